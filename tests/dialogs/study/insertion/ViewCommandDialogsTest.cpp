#include "tests/dialogs/DrivenDialog.h"
#include "dialogs/study/insertion/SelectImageDialog.h"
#include "dialogs/study/insertion/ViewCommandDialogs.h"

#include "core/Service.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Display.h"
#include "SuiteResources.h"
#include "ui/window/ControlFunctions.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "shell/settings/SetupStudySettings.h"
#include "study/Study.h"
#include "core/text/StdString.h"
#include "ui/sys/FileQuestions.h"
#include "tests/support/MessagePump.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Answers every question with one path, and keeps the question asked.
class OnePathChooser : public FileChooser
{
public:
    // An empty answer plays the user's cancel: the result is false and the caller's file is left
    // untouched.
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        // Kept before the answer is looked at, so that a cancelled question can be examined as
        // well.
        asked = question;
        if (answer.empty())
            return false;
        *chosen = File(answer.c_str());
        return true;
    }
    std::string answer;
    // Holds just the latest question; a test must read it before the next picker call overwrites
    // it.
    FileQuestion asked;
};

// The order of the members matters: the service holds the address of the chooser and the dialogs
// are built from the setup, so both come after what they use and are destroyed before it.
class ViewCommandDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Its own: another part may run a test of this fixture at once.
        program = testsupport::PerTestOutput("viewcommanddialogs");
        // Only the folder is made. The library named by the first test is never written to it, so
        // that test judges the place of a path and not whether the file exists.
        std::filesystem::create_directories(program / "Modules");
        platform::SetProgramFolder(program.string());
        platform::SetMessageBoxEcho(false);
        // The log is shared by the whole process; emptied here, it lets a test count its own
        // messages from zero.
        platform::ClearMessageBoxLog();
    }
    // Undoes the process-wide folder and echo settings. The message log may keep entries, since
    // the next SetUp empties it.
    void TearDown() override
    {
        platform::SetProgramFolder("");
        platform::SetMessageBoxEcho(true);
    }

    // The controls, the resources and a headless screen, for the dialogs.
    static bool StartScreen()
    {
        // Registration comes first, and its failure leaves before a display is installed; the
        // callers assert the result because no dialog can be driven without the controls.
        if (!platform::RegisterStandardControls())
            return false;
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        return true;
    }

    std::filesystem::path program;
    OnePathChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};
    ::Setup setup;
    StudyViewInsertDialogs dialogs{setup};
};

} // namespace

TEST_F(ViewCommandDialogsTest, AnExternalLibraryComesOnlyFromTheModulesFolder)
{
    // The accepted case: the path comes back unchanged and no message is shown.
    chooser.answer = (program / "Modules" / "Carte.so").string();
    EXPECT_EQ(std::string(dialogs.ChooseExternLibrary().GetText()), chooser.answer);
    EXPECT_EQ(ToStdString(chooser.asked.initialFolder), platform::GetModulesFolder());
    EXPECT_EQ(std::string(chooser.asked.title.GetText()), "Ouvrir une librairie externe");
    EXPECT_EQ(std::string(chooser.asked.filter.GetText()), "Librairie externe (*.so)|*.so|Tous fichiers (*.*)|*.*||");
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());

    // Three ways of being outside: beside the Modules folder, through it and out again, and
    // elsewhere altogether. The second begins with the text of the Modules path, so comparing
    // prefixes alone would accept it; the ".." has to be resolved first.
    for (const std::filesystem::path& outside :
         {program / "Carte.so", program / "Modules" / ".." / "Carte.so", std::filesystem::path("/tmp/Carte.so")})
    {
        // Emptied on each pass, so that the count of one belongs to this path's refusal and not to
        // the one before.
        platform::ClearMessageBoxLog();
        chooser.answer = outside.string();
        EXPECT_TRUE(dialogs.ChooseExternLibrary().IsEmpty()) << outside;
        EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u) << "the refusal is told";
    }
    // A cancel also gives an empty result. The log still holds the last refusal here, which is why
    // it is not checked again.
    chooser.answer.clear();
    EXPECT_TRUE(dialogs.ChooseExternLibrary().IsEmpty()) << "cancelled";
}

TEST_F(ViewCommandDialogsTest, PicturesAndMediaAreExistingFilesOfTheChooser)
{
    chooser.answer = "/images/logo.png";
    EXPECT_STREQ(dialogs.AskImageFile(String()).GetText(), "/images/logo.png");
    EXPECT_TRUE(chooser.asked.fileMustExist);
    EXPECT_FALSE(chooser.asked.save);
    EXPECT_FALSE(chooser.asked.title.IsEmpty()) << "a default title";
    // Without a study, a media file is taken as it is, asked with its kind's title.
    EXPECT_STREQ(dialogs.ChooseMedia(nullptr, 1).GetText(), "/images/logo.png");
    // The title is what tells the kinds apart, as the answer is the same for all of them: kind 1
    // asks for a sound and kind 3 for an animation.
    EXPECT_STREQ(chooser.asked.title.GetText(), "Ouvrir un son");
    EXPECT_STREQ(dialogs.ChooseMedia(nullptr, 3).GetText(), "/images/logo.png");
    EXPECT_STREQ(chooser.asked.title.GetText(), "Ouvrir une animation");
    EXPECT_STREQ(dialogs.ChoosePicture(nullptr, false).GetText(), "/images/logo.png");
    EXPECT_STREQ(chooser.asked.title.GetText(), "Ouvrir une illustration");
    chooser.answer.clear();
    EXPECT_TRUE(dialogs.AskImageFile(String()).IsEmpty());
}

TEST_F(ViewCommandDialogsTest, ShapeChooserListsThePicturesOfTheChosenCategory)
{
    ASSERT_TRUE(StartScreen());
    const std::filesystem::path shapes = program / "Formes";
    std::filesystem::create_directories(shapes);
    // Written out of alphabetical order, with one extension in capitals and one file that is no
    // picture. The contents are a single letter, so the expected list can come only from the
    // names: a.gif, then b.PNG.
    for (const char* name : {"b.PNG", "a.gif", "notes.txt"})
        std::ofstream(shapes / name) << "x";
    // Both names are relative and are looked up under the program folder. No folder is made for
    // the second category, which must still be listed.
    setup.catalogue.mediaPaths = {{String("Formes"), String("Formes")}, {String("Vide"), String("Vide")}};
    // Out of range on purpose: with two categories the valid indexes are 0 and 1, so 5 has to be
    // brought down to 1.
    SelectImageDialog::RememberedCategory() = 5;

    dialogtest::Driven<SelectImageDialog> dialog(setup, Literal("Sélectionner une forme graphique"));
    std::vector<std::string> lines;
    dialog.step = [&](Window& w) {
        EXPECT_TRUE(dialogtest::IsShown(w, 4)) << "two categories";
        EXPECT_EQ(w.GetComboSelection(4), 1) << "an index beyond the list gives the last category";
        // Changing a combo's selection by program sends no CBN_SELCHANGE, so the notification is
        // sent by hand; without it the list would keep the pictures of the former category.
        w.SetComboSelection(4, 0);
        (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(4, platform::CBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(w.GetItem(4).GetHandle()));
        for (int i = 0; i < 2; ++i)
            lines.push_back(GetListBoxText(w.GetItem(5).GetHandle(), i).GetText());
        // The loop above reads exactly two lines; the count shows that notes.txt is not hiding as
        // a third.
        EXPECT_EQ(platform::SendMessage(w.GetItem(5).GetHandle(), platform::LB_GETCOUNT, 0, 0), 2);
        w.SetListSelection(5, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.gif", "b.PNG"}));
    EXPECT_EQ(ToStdString(dialog.GetChosenFile()), (shapes / "b.PNG").string());
    // The category changed inside the dialog replaces the out-of-range 5 once OK is pressed.
    EXPECT_EQ(SelectImageDialog::RememberedCategory(), 0);

    // "Autre..." takes any picture file through the chooser.
    chooser.answer = "/images/forme.emf";
    dialogtest::Driven<SelectImageDialog> other(setup, Literal("Sélectionner une forme graphique"));
    other.step = [](Window& w) { dialogtest::Driven<SelectImageDialog>::Click(w, 6); };
    EXPECT_EQ(other.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ToStdString(other.GetChosenFile()), "/images/forme.emf");
    EXPECT_STREQ(chooser.asked.title.GetText(), "Ouvrir une illustration");
}

// With the sheet's study, what the pickers give is the stored form: a file of
// the study's folder by its relative name, asked with its kind's title.
TEST_F(ViewCommandDialogsTest, TheInsertPickersGiveTheStudysStoredForm)
{
    SetupStudySettings settings{setup};
    ScopedService<StudySettings> settingsService{&settings};
    const std::filesystem::path folder = program / "etude";
    std::filesystem::create_directories(folder / "images");
    std::ofstream(folder / "images" / "photo.png") << "x";
    Study study;
    // Names are made relative to the folder of this path. The study file itself is not created;
    // only its location matters.
    study.path = File((folder / "Etude.hyp").string().c_str());
    chooser.answer = (folder / "images" / "photo.png").string();
    struct Case
    {
        int kind; // -1: the picture's open dialog
        const char* title;
    };
    // The same file is asked for through five entries, so only the title may differ from one pass
    // to the next.
    const Case cases[] = {{-1, "Ouvrir une illustration"}, {0, "Ouvrir une vidéo, un son, une animation"},
                          {1, "Ouvrir un son"}, {2, "Ouvrir une vidéo"}, {3, "Ouvrir une animation"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const String chosen = c.kind < 0 ? dialogs.ChoosePicture(&study, false) : dialogs.ChooseMedia(&study, c.kind);
        // The full path ends in etude/images/photo.png; taking away the study's folder leaves
        // images/photo.png.
        EXPECT_EQ(ToStdString(chosen), "images/photo.png");
        EXPECT_EQ(std::string(chooser.asked.title.ToUTF8().GetText()), c.title);
    }
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << "a file of the study's folder needs no copy";
}

// The chooser shows each picture as a thumbnail in its own 80-pixel cell,
// reduced to fit above its name (never enlarged); choosing a thumbnail by a
// click or the arrows gives the same file as choosing its line did.
TEST_F(ViewCommandDialogsTest, ShapeChooserShowsEachPictureInItsCellAndAThumbnailChoosesIt)
{
    ASSERT_TRUE(StartScreen());
    const std::filesystem::path shapes = program / "Vignettes";
    std::filesystem::create_directories(shapes);
    struct Picture
    {
        const char* name;
        int width, height;
        std::uint32_t argb;
    };
    // Wider than a cell, smaller than a cell, taller than a cell.
    const Picture made[] = {{"a.png", 300, 100, 0xFFFF0000u}, {"b.PNG", 20, 16, 0xFF0000FFu},
                            {"c.png", 50, 400, 0xFF00A000u}};
    for (const Picture& p : made)
    {
        const std::shared_ptr<platform::Bitmap> bitmap = platform::Bitmap::Create(p.width, p.height);
        bitmap->Fill(p.argb);
        ASSERT_EQ(platform::SavePng(*bitmap, (shapes / p.name).string()), platform::ImageError::None);
    }
    setup.catalogue.mediaPaths = {{String("Vignettes"), String("Vignettes")}};
    SelectImageDialog::RememberedCategory() = 0;

    using Chooser = dialogtest::Driven<SelectImageDialog>;
    Chooser dialog(setup, Literal("Sélectionner une forme graphique"));
    dialog.step = [&](Window& w) {
        const platform::HWND list = w.GetItem(5).GetHandle();
        (void)platform::ShowWindow(w.GetHandle(), platform::SW_SHOW);
        (void)platform::UpdateWindow(w.GetHandle());
        // The list is repainted on each turn of the message loop until no thumbnail is pending;
        // rendering earlier could catch cells still without their picture. A failing ASSERT leaves
        // only this callback, not the whole test.
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            (void)platform::UpdateWindow(list);
            return !dialog.GetThumbnails().IsWaiting();
        })) << "the pictures load on the timer";
        (void)platform::SendMessage(list, platform::LB_SETCURSEL, 1, 0);
        (void)platform::UpdateWindow(list);
        const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(w.GetHandle());
        ASSERT_NE(image, nullptr);
        // Reads the colour at a point given in the list's client coordinates. The rendered image
        // includes the window's frame, so the point is moved to the dialog's client area and then
        // shifted by the distance between frame and client origin. With the frame at (100, 100)
        // and the client origin at (103, 125), a point mapped to (10, 10) is read at (13, 35).
        const auto pixel = [&](platform::Point p) {
            platform::MapWindowPoints(list, w.GetHandle(), &p, 1);
            platform::Rect frame;
            platform::GetWindowRect(w.GetHandle(), &frame);
            platform::Point origin{0, 0};
            platform::ClientToScreen(w.GetHandle(), &origin);
            return image->GetPixel(p.x + origin.x - frame.left, p.y + origin.y - frame.top);
        };
        platform::Rect client;
        platform::GetClientRect(list, &client);
        // Whole cells that fit in one column, at least 1 because the loop divides by it. A client
        // height of 170 gives 2 rows, so picture 2 stands at 2 / 2 * 80 = 80, the top of the
        // second column.
        const int rows = std::max(client.Height() / ImagesList::CellSize, 1);
        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE(made[k].name);
            platform::Rect cell;
            ASSERT_EQ(platform::SendMessage(list, platform::LB_GETITEMRECT, static_cast<platform::WPARAM>(k),
                                            reinterpret_cast<platform::LPARAM>(&cell)),
                      1);
            EXPECT_EQ(cell.Width(), ImagesList::CellSize);
            EXPECT_EQ(cell.Height(), ImagesList::CellSize);
            EXPECT_EQ(cell.left, k / rows * ImagesList::CellSize) << "the cells run down the columns";
            platform::controls::ClientDC dc(list);
            const int textHeight = dc ? dc->GetTextMetrics().height : 0;
            const platform::Rect shown = dialog.GetThumbnails().PictureRect(cell, k, textHeight);
            ASSERT_FALSE(shown.IsEmpty());
            EXPECT_GE(shown.left, cell.left + ImagesList::Margin);
            EXPECT_LE(shown.right, cell.right - ImagesList::Margin);
            EXPECT_GE(shown.top, cell.top + ImagesList::Margin);
            EXPECT_LE(shown.bottom, cell.bottom - textHeight - ImagesList::Margin) << "above the name";
            // The 300 by 100 picture has to shrink to fit its 80-pixel cell, while the 20 by 16
            // one must not grow to fill it.
            EXPECT_TRUE(shown.Width() <= made[k].width && shown.Height() <= made[k].height) << "never enlarged";
            if (k == 1)
            {
                EXPECT_EQ(shown.Width(), made[k].width) << "a small picture keeps its size";
            }
            EXPECT_EQ(pixel({(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2}), made[k].argb);
            EXPECT_EQ(pixel({shown.left - 2, (shown.top + shown.bottom) / 2}) == made[k].argb, false)
                << "the picture stops at its place";
            // A point in the cell's corner, outside the picture's margins, shows the background:
            // white, except in cell 1, which was selected before the image was rendered.
            const std::uint32_t background = pixel({cell.left + 1, cell.top + 1});
            EXPECT_EQ(background == 0xFFFFFFFFu, k != 1) << "the chosen cell is highlighted";
        }
        // A click on the third thumbnail, then a column back and one down.
        const auto selected = [&] { return static_cast<int>(platform::SendMessage(list, platform::LB_GETCURSEL, 0, 0)); };
        platform::Rect third;
        (void)platform::SendMessage(list, platform::LB_GETITEMRECT, 2, reinterpret_cast<platform::LPARAM>(&third));
        // Halfway across the 80-pixel cell and above the name, so the click falls on the
        // thumbnail's part of the cell.
        platform::Point at{third.left + 40, third.top + 20};
        platform::ClientToScreen(list, &at);
        platform::InjectMouse(platform::WM_LBUTTONDOWN, at);
        platform::InjectMouse(platform::WM_LBUTTONUP, at);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return selected() == 2; }));
        EXPECT_EQ(ToStdString(dialog.GetThumbnails().GetSelectedFile()), (shapes / "c.png").string());
        platform::HeadlessDisplay::PressKey(platform::VK_LEFT);
        // Left goes back by a whole column, that is by rows items, and stops at 0. With two or
        // more rows the selection goes from 2 to 0 and Down then brings it to 1. The check after
        // the dialog expects b.PNG, so it relies on the list being at least two cells high.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return selected() == std::max(2 - rows, 0); }));
        platform::HeadlessDisplay::PressKey(platform::VK_DOWN);
        EXPECT_TRUE(testsupport::PumpUntil([&] { return selected() == std::max(2 - rows, 0) + 1; }));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ToStdString(dialog.GetChosenFile()), (shapes / "b.PNG").string());

    // Choosing the same picture by its line, as before.
    Chooser byLine(setup, Literal("Sélectionner une forme graphique"));
    // The selection is set without any notification, so OK has to read it from the list itself.
    byLine.step = [](Window& w) { w.SetListSelection(5, 1); };
    EXPECT_EQ(byLine.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(byLine.GetChosenFile(), dialog.GetChosenFile());
}
