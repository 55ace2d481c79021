/*
 * Runs the observation viewer on a headless display and checks what it shows and what its commands
 * do. A test fills a small survey, queues the steps that will act on the dialog, and only then
 * calls ShowObservationViewer, which works through them while it is open. Look is the common step:
 * it records the dialog in seen and then presses a command, so the last step queued has to press
 * 1, which closes the viewer. The later tests queue their own steps to follow links, transfers,
 * scrolling and fonts, with recording services standing in for the program's own.
 */
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quorin;
using platform::HWND;

namespace
{

// The state of the viewer at one step; entry i of seen is what the i-th Look found before it
// pressed its command.
struct SeenViewer
{
    std::string title;
    std::string count;
    bool listShown = false;
    bool imagesEnabled = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    int lines = 0;
    bool pictureShown = false;
};

} // namespace

class ViewerWindowTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // Turned off for the test and on again in TearDown, because the setting outlives the
        // fixture.
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Question A is always there; with picture set, P follows it and is marked as holding a
    // picture, which is what enables the viewer's picture choice.
    void Survey(bool picture)
    {
        AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
        if (picture)
            AddQuestion({7, 1, 2, 2, 40, "P"});
        OpenSurvey();
        if (picture)
            doc.Question(1).ImageAssociee = 1;
        doc.surveyFolder = folder;
    }
    void Answer(unsigned char category, const std::string& picture = "")
    {
        // The fields are the record without its 16 other bytes: the category in byte 0, the
        // picture name from byte 1. A picture name may only be given after Survey(true), since
        // otherwise the record has no field to hold it.
        std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
        fields[0] = category;
        std::copy(picture.begin(), picture.end(), fields.begin() + 1);
        AppendObservation(fields);
    }
    // Reads the viewer, then presses the command (WM_COMMAND, after a radio check when given).
    void Look(int command, int radio = 0)
    {
        // The step captures command and radio by value because Look has returned long before the
        // step runs.
        Display().QueueStep([this, command, radio] {
            HWND dialog = platform::GetActiveWindow();
            SeenViewer s;
            char text[256] = "";
            platform::GetWindowText(dialog, text, sizeof text);
            s.title = text;
            platform::GetDlgItemText(dialog, 14, text, sizeof text);
            s.count = text;
            s.listShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 10));
            s.imagesEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 12));
            s.previousEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 3));
            s.nextEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 4));
            s.lines = static_cast<int>(platform::SendDlgItemMessage(dialog, 10, platform::LB_GETCOUNT, 0, 0));
            // The picture has no flag of its own here: it counts as shown when neither the answers
            // list (10) nor the text (15) is visible.
            s.pictureShown = !s.listShown && !platform::IsWindowVisible(platform::GetDlgItem(dialog, 15));
            // Painting the whole dialog draws the picture window too.
            EXPECT_TRUE(platform::HeadlessDisplay::SaveWindowPng(dialog, Path("viewer.png")));
            seen.push_back(s);
            // The radio is checked first, as a real click would do, so the dialog finds the new
            // choice when the command arrives.
            if (radio != 0)
                platform::CheckRadioButton(dialog, 12, 16, radio);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(command), 0);
        });
    }
    std::vector<SeenViewer> seen;
};

TEST_F(ViewerWindowTest, WithoutPictureQuestionTheAnswersShowAndOneObservationIsCounted)
{
    Survey(false);
    Answer(2);
    Look(1);
    // The two numbers are the first and last observation, both included: 0, 0 shows one
    // observation, which leaves nothing to step to on either side.
    ASSERT_EQ(ShowObservationViewer(doc, 0, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].listShown);
    EXPECT_FALSE(seen[0].imagesEnabled);
    EXPECT_FALSE(seen[0].previousEnabled);
    EXPECT_FALSE(seen[0].nextEnabled);
    EXPECT_EQ(seen[0].lines, 1);
    EXPECT_EQ(seen[0].count, FrenchText("1 obs. concernée"));
    EXPECT_EQ(seen[0].title, FrenchText("Réponses de l'observation n° 1"));
}

TEST_F(ViewerWindowTest, ThePictureModeShowsTheObservationsBitmapAndSteps)
{
    Survey(true);
    Answer(1, "photo12.jpg");
    Answer(2, "abime.jpg");
    std::filesystem::create_directories(folder + "/images");
    auto bitmap = platform::Bitmap::Create(40, 30);
    ASSERT_TRUE(bitmap);
    bitmap->Fill(0xFF336699u);
    // The file lies in the images folder under the survey folder and ends in .BMP although the
    // answer says .jpg; the title expected below carries the name of the file found.
    ASSERT_EQ(platform::SaveBmp(*bitmap, folder + "/images/photo12.BMP"), platform::ImageError::None);
    // Plain text under a bitmap's name, to make the second observation's picture unreadable.
    WriteFile(folder + "/images/abime.BMP", "pas une image");
    // The first Look sees the answers and switches to the picture, the second sees photo12 and
    // steps on with command 4, the third sees the unreadable file and closes.
    Look(12, 12);
    Look(4);
    Look(1);
    ASSERT_EQ(ShowObservationViewer(doc, 0, 1), 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].listShown);
    EXPECT_TRUE(seen[0].imagesEnabled);
    EXPECT_EQ(seen[0].count, FrenchText("2 obs. concernées"));
    EXPECT_TRUE(seen[1].pictureShown);
    EXPECT_NE(seen[1].title.find("photo12.BMP"), std::string::npos);
    EXPECT_FALSE(seen[1].previousEnabled);
    EXPECT_TRUE(seen[1].nextEnabled);
    // A file that is no bitmap: the status instead of a name.
    EXPECT_EQ(seen[2].title.find("abime"), std::string::npos);
    EXPECT_TRUE(seen[2].previousEnabled);
    // The state can still be read after the viewer has closed, and it describes the last
    // observation shown.
    EXPECT_EQ(LastViewerState().status, ImageUnreadable);
    EXPECT_EQ(LastViewerState().displayMode, 1);
}

TEST_F(ViewerWindowTest, TheProgramsViewerHookIsFilled)
{
    ObservationViewerHooks& hooks = ObservationViewer();
    // hooks refers to the shared hooks while before is a copy, so the last line can put back what
    // was installed and other tests are not affected.
    const ObservationViewerHooks before = hooks;
    InstallObservationViewer();
    EXPECT_TRUE(static_cast<bool>(hooks.showViewer));
    EXPECT_TRUE(static_cast<bool>(hooks.currentObservation));
    hooks = before;
}

namespace
{

// Takes the place of the link opener: it notes each address and reports success without opening
// anything.
class RecordingViewerLinks : public LinkOpener
{
public:
    bool OpenLink(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// Takes the place of the report: it reads the file during the call, so the text is kept even if
// the file is gone afterwards. Binary mode leaves the line ends as they were written.
class RecordingViewerReport : public TextFileTargets
{
public:
    void AppendToReport(const std::string& path) override
    {
        std::ifstream in(path, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void SaveTextFileAs(const std::string&) override {}
    std::string contents;
};

// WM_COMMAND carries the control id in the low 16 bits and the notification in the high 16. The
// message is sent, so its effect is complete when this returns.
void PressIn(HWND dialog, int id, unsigned notification = 0)
{
    (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                static_cast<platform::WPARAM>(id | (notification << 16)), 0);
}

} // namespace

// A double click on an answer line opens the address it holds; "Transférer..."
// in the text mode sends the title and the shown text.
TEST_F(ViewerWindowTest, ALinkOpensOnDoubleClickAndTheTextModeTransfersItsText)
{
    AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
    AddQuestion({6, 1, 2, 2, 49, "T"});
    OpenSurvey();
    std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
    fields[0] = 1;
    // The text ends at the star, which is missing from the transferred text expected below.
    AppendObservation(fields, "voir http://www.exemple.fr/page ici*");
    RecordingViewerLinks links;
    // The recorder is declared before the object that installs it, so it is destroyed after it and
    // stays valid as long as it is installed.
    ScopedService<LinkOpener> linksInstalled(&links);
    RecordingViewerReport report;
    ScopedService<TextFileTargets> reportInstalled(&report);
    std::string title;
    HWND viewer = nullptr;
    Display().QueueStep([&] {
        // The handle is kept for the last step, because the active window is another dialog while
        // the transfer choice is open.
        HWND dialog = viewer = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(dialog, 10, platform::LB_SETCURSEL, 1, 0);
        PressIn(dialog, 10, platform::LBN_DBLCLK);
        platform::CheckRadioButton(dialog, 12, 16, 16);
        PressIn(dialog, 16);
        char text[256] = "";
        platform::GetWindowText(dialog, text, sizeof text);
        title = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 6, 0);
    });
    // Command 6 was posted, so the first step could end and this one can answer the transfer
    // dialog that the command opened.
    Display().QueueStep([] { PressIn(platform::GetActiveWindow(), TransferReport); });
    Display().QueueStep([&] { PressIn(viewer, 1); });
    ASSERT_EQ(ShowObservationViewer(doc, 0, 0), 1);
    EXPECT_EQ(links.opened, (std::vector<std::string>{"http://www.exemple.fr/page"}));
    EXPECT_EQ(title, FrenchText("Texte de l'observation n° 1 : T"));
    EXPECT_EQ(report.contents, title + "\r\n \r\nvoir http://www.exemple.fr/page ici");
}

// Stepping to the next observation keeps the answers list's first shown
// line; the list scrolls sideways over long answers.
TEST_F(ViewerWindowTest, TheAnswersListKeepsItsTopLineFromOneObservationToTheNext)
{
    for (int q = 0; q < 40; q++)
    {
        const std::string name = "Q" + std::to_string(q);
        AddQuestion({1, 1, 2, 2, 49, name.c_str(), "a;b", 2});
    }
    OpenSurvey();
    for (int i = 0; i < 2; i++)
        AppendObservation(std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize - 16), 1));
    platform::LRESULT top = -1, extent = -1;
    // The top line is set on the first observation and read after command 4 has moved to the
    // second. PressIn sends its message, so the list has been filled again by then.
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(dialog, 10, platform::LB_SETTOPINDEX, 12, 0);
        PressIn(dialog, 4);
        top = platform::SendDlgItemMessage(dialog, 10, platform::LB_GETTOPINDEX, 0, 0);
        extent = platform::SendDlgItemMessage(dialog, 10, platform::LB_GETHORIZONTALEXTENT, 0, 0);
        PressIn(dialog, 1);
    });
    ASSERT_EQ(ShowObservationViewer(doc, 0, 1), 1);
    EXPECT_EQ(top, 12);
    EXPECT_EQ(extent, 3072);
}

// The answers list and the text take the program's list font, the mode
// choices and the count its interface font.
TEST_F(ViewerWindowTest, TheListsTakeTheListFontAndTheChoicesTheInterfaceFont)
{
    // The shared fonts have to exist before they are asked for and before the viewer opens and
    // hands them to its controls.
    CreateInterfaceFonts();
    CreateDocumentFonts();
    const platform::HFONT list = GetSharedFont(SharedFont::Questionnaire);
    const platform::HFONT face = GetSharedFont(SharedFont::Interface);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(face, nullptr);
    Survey(false);
    Answer(1);
    std::vector<platform::HFONT> fonts;
    Display().QueueStep([&] {
        HWND dialog = platform::GetActiveWindow();
        // The order of the ids is the order of the expected fonts: 10 and 15, the list and the
        // text, come first, then the choices and the count.
        for (int id : {10, 15, 12, 13, 14, 16})
            fonts.push_back(GetDlgItemFont(dialog, id));
        PressIn(dialog, 1);
    });
    ASSERT_EQ(ShowObservationViewer(doc, 0, 0), 1);
    // The fonts are deleted only once the viewer has closed and no longer draws with them; the
    // comparison below uses just the handle values.
    DeleteSharedGdi();
    EXPECT_EQ(fonts, (std::vector<platform::HFONT>{list, list, face, face, face, face}));
}
