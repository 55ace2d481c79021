/*
 * Builds lists of a study's answers as HTML pages and checks their rows, shading, order, fonts and
 * saved files. The base fixture fills a small in-memory study with a text, a numeric and a closed
 * question. Some tests then turn a definition such as "[Nom];[Age]" straight into HTML, while
 * others run the real dialog on a headless display. In the dialog tests a step callback types the
 * definition and clicks controls by number from inside the modal loop, and menu choices are queued
 * before the click that opens the menu. What the dialog wrote is read back from disk once it has
 * closed.
 */
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "dialogs/database/DatabaseListControls.h"
#include "dialogs/database/ValueListDialog.h"
#include "dialogs/study/Browser.h"
#include "objects/cards/variable/VariableObject.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "ui/htmlview/HtmlDocument.h"
#include "ui/htmlview/HtmlView.h"
#include "dialogs/database/ValueListHtml.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/view/commands/ViewCommandTable.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "platform/win/Menus.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/DialogBases.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{

// Counts matches that do not overlap. The part must not be empty, or the search would stay at the
// same position and not end.
int ValueListCount(const std::string& text, const std::string& part)
{
    int count = 0;
    // Each search resumes just past the previous match, so "aa" is counted once in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ValueListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // Pages are "shown" by a program that opens nothing.
        SetShellOpener("true");
        study.database = std::make_unique<DBase>(File(""), String(""));
        study.sheets = std::make_unique<SheetList>(&study);
        // Observations are numbered 0 to 3. Number 2 gets no name, no age and code 0, so it
        // answers nothing; the tests on skipped rows and on the unanswered category depend on
        // that.
        study.database->SetRecordCount(4);
        name = studytest::AddQuestion(*study.database, TypeText, "Nom");
        name->SetText(0, "Anne");
        name->SetText(1, "Bruno");
        name->SetText(3, "Dora");
        age = studytest::AddQuestion(*study.database, TypeNumeric, "Age");
        studytest::SetNumbers(*age, {30, 40, 0, 50});
        // SetNumbers has just stored a 0 for this observation; clearing it makes the age
        // unanswered instead of zero.
        age->ClearValue(2);
        sex = studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "Homme;Femme");
        // Codes count from 1 in the order of the captions: 1 is Homme, 2 is Femme and 0 is no
        // answer. Anne and Dora are therefore Femme, and Bruno is Homme.
        studytest::SetCodes(*sex, {2, 1, 0, 2});
    }
    // The opener command is not held by the fixture, so the one set by SetUp or by a test has to
    // be replaced here.
    void TearDown() override { SetShellOpener(""); }

    // With no sort question the rows follow the observation order, or its reverse when descending
    // is set. The check inside is an EXPECT because ASSERT cannot be used in a function that
    // returns a value; after a failure the caller still gets whatever text was produced.
    std::string Build(const char* definition, const Question* sortBy = nullptr, bool descending = false)
    {
        ValueListRequest request;
        request.definition = definition;
        request.sortBy = sortBy;
        request.descending = descending;
        String html;
        EXPECT_TRUE(BuildValueListHtml(study, request, html));
        return html.GetText();
    }

    // Members are destroyed in reverse order, so the settings and their registration must stay
    // declared ahead of the study to outlive it.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    Study study;
    // These point to questions that SetUp adds to the study's database; the fixture does not
    // delete them.
    Question* name = nullptr;
    Question* age = nullptr;
    Question* sex = nullptr;
};

TEST_F(ValueListTest, OneCellPerPieceAndTheShadingSkipsEmptyRows)
{
    // The plain text "fin" gives even the unanswered third observation something to write, so all
    // four rows appear: 3 pieces times 4 rows is 12 cells.
    const std::string html = Build("[Nom];[Age];fin");
    EXPECT_EQ(ValueListCount(html, "<td>"), 12) << "three cells in each of the four rows";
    EXPECT_EQ(ValueListCount(html, "fin<br>"), 4) << "the plain text on every row";
    // Without plain text the third observation has only empty pieces, and its row is left out.
    const std::string empty = Build("[Nom];[Age]");
    EXPECT_EQ(ValueListCount(empty, "<tr"), 3) << "the third observation answers nothing";
    // Shading alternates over the rows written, not over observation numbers: Anne is shaded,
    // Bruno plain, Dora shaded, which gives 2. Alternating on the numbers 0, 1 and 3 would shade
    // Anne alone.
    EXPECT_EQ(ValueListCount(empty, "bgcolor=\"#EDF3FE\""), 2) << "first and third written rows";
    EXPECT_LT(empty.find("Bruno"), empty.find("Dora"));
    const std::string reversed = Build("[Nom]", nullptr, true);
    EXPECT_LT(reversed.find("Dora"), reversed.find("Anne"));
    EXPECT_EQ(ValueListCount(Build(""), "<table"), 0) << "no definition, an empty page";
}

TEST_F(ValueListTest, AClosedSortSplitsTheListByCategory)
{
    // Bruno falls under Homme, Anne and Dora under Femme, and the third observation under the
    // unanswered heading, which makes three tables. That last heading is expected even though its
    // only observation has no name to list.
    const std::string html = Build("[Nom]", sex);
    EXPECT_EQ(ValueListCount(html, "<table"), 3);
    const std::size_t men = html.find("<b>Homme</b>");
    const std::size_t women = html.find("<b>Femme</b>");
    const std::size_t none = html.find("<b>Non r");
    ASSERT_NE(men, std::string::npos);
    ASSERT_NE(women, std::string::npos);
    ASSERT_NE(none, std::string::npos);
    EXPECT_LT(men, html.find("Bruno"));
    EXPECT_LT(women, html.find("Anne"));
}

TEST_F(ValueListTest, TheCompleteRecordListsEveryQuestion)
{
    // The complete record has one line per question, in the order they were added, with the
    // caption followed by the same name in brackets. The closing rule of 80 dashes has no line
    // break after it.
    const std::string text = DBaseListEditDialog::CompleteRecord(*study.database).GetText();
    EXPECT_EQ(text, "Nom : [Nom]\r\nAge : [Age]\r\nSexe : [Sexe]\r\n" + std::string(80, '-'));
}

TEST_F(ValueListTest, SavedDefinitionsKeepOneCopyAndTheEditorOpensWithoutAny)
{
    // The cast holds because SetUp put a SheetList there.
    Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    sheet->Rebind();
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    // Kept in a named function object so that the step can queue itself again. The steps refer to
    // locals of this test, so they have to run while DoModal is still on the stack.
    std::function<void()> editWhenOpen;
    int waits = 0;
    Window list;
    editWhenOpen = [&] {
        // Looks up the top window afresh on each turn, since the editor may not exist yet. After
        // 499 waits of 2 ms it stops waiting and goes on, so a missing editor cannot keep the test
        // turning forever.
        Window editor(platform::GetTopWindow(nullptr));
        // The editor opens by itself once its timer has run: until then, wait.
        if (editor.GetText() != Literal("Texte de la liste structurée") && ++waits < 500)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Queuing again instead of looping gives control back to the modal loop, which has to
            // run the timer that opens the editor.
            screen.QueueStep(editWhenOpen);
            return;
        }
        // Control 5 puts the complete record into the editor and control 1 accepts it; the saved
        // definition checked below is that same text.
        dialogtest::Driven<Dialog>::Click(editor, 5);
        dialogtest::Driven<Dialog>::Click(editor, 1);
        // Queued so that the click closing the editor can finish before the list window behind it
        // is used. Control 8 is clicked twice on purpose: the second save of the same definition
        // must not add another entry.
        screen.QueueStep([&list] {
            dialogtest::Driven<Dialog>::Click(list, 8);
            dialogtest::Driven<Dialog>::Click(list, 8);
            dialogtest::Driven<Dialog>::Click(list, 1);
        });
    };
    // Remembers the list window for the later step, because by then the editor has been the top
    // window.
    dialog.step = [&](Window& w) {
        list = w;
        screen.QueueStep(editWhenOpen);
    };
    // Here the queued click on control 1 ends the dialog. The other dialog tests leave press alone
    // and do not click that control themselves.
    dialog.press = 0;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(study.structuredLists.GetCount(), 1) << "saved once";
    // Definitions are stored in their caret-escaped form, so the expected text is escaped too.
    EXPECT_EQ(study.structuredLists.GetAt(0), DBaseListEditDialog::CompleteRecord(*study.database).EscapeCaret());
    std::ifstream page(ToNativePath(dialog.GetPageFile()));
    std::stringstream shown;
    shown << page.rdbuf();
    EXPECT_EQ(ValueListCount(shown.str(), "Nom : Anne"), 1) << "the list was built after the edit";
    study.structuredLists.RemoveAll();
}

// Lists the names, then saves the page through the page menu's first entry.
void ValueListSaveNames(Window& w)
{
    w.SetItemText(5, "[Nom]");
    // Sends the edit-change notification that typing into a combo box would cause, so the dialog
    // learns of the new text.
    dialogtest::Driven<Dialog>::Click(w, 5, platform::CBN_EDITCHANGE);
    // Must be queued before the click: control 12 opens the page menu, which then takes the
    // waiting choice.
    platform::QueuePopupMenuChoice(1);
    dialogtest::Driven<Dialog>::Click(w, 12);
}

TEST_F(ValueListTest, ThePageMenuSavesTheListAsAnHtmlFile)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "valuelist";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "Liste.htm";
    // A file left by an earlier run would otherwise satisfy the check even if nothing were saved.
    std::filesystem::remove(target);
    study.path = File((folder / "Enquete.hyp").string().c_str());
    // With a definition already saved, the editor does not open by itself over the list.
    study.structuredLists.AddString("[Nom]");
    dialogtest::AnsweringChooser chooser;
    chooser.answer = target.string();
    ScopedService<FileChooser> chooserService{&chooser};
    Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    sheet->Rebind();
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    dialog.step = ValueListSaveNames;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(chooser.asked.title.GetText(), "Exporter");
    // The proposed name is the study's path with its extension changed, Enquete.hyp becoming
    // Enquete.htm. The chooser answers with another name, Liste.htm, and the page must land there.
    EXPECT_EQ(chooser.asked.proposedName, File((folder / "Enquete.htm").string().c_str()));
    std::ifstream saved(target);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(ValueListCount(text.str(), "Bruno<br>"), 1);
    study.structuredLists.RemoveAll();
}

// Listed for a card, the values take the card's table font; without a
// card, the page names no font of its own.
TEST_F(ValueListTest, AListForACardIsWrittenInTheCardsTableFont)
{
    dialogtest::PlainResultsSetup resultsSetup;
    ScopedService<ResultsSetup> resultsService{&resultsSetup};
    dialogtest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> resultSettingsService{&resultSettings};
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "valuelist-font";
    std::filesystem::create_directories(folder);
    study.path = File((folder / "Enquete.hyp").string().c_str());
    Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
    sheet->Rebind();
    auto made = std::make_unique<VariableObject>(sheet, String("Sexe"));
    made->SetProperty(24, Variant(String("Verdana"))); // the table group's face and size
    made->SetProperty(25, Variant(11));
    made->SetProperty(18, Variant(String("Tahoma"))); // the description's: not the list's
    // The sheet takes ownership of the card; this pointer is valid only until the card is removed
    // at the end of the first case.
    Object* card = sheet->AddObject(std::move(made), false, false);
    // One run of the dialog: the object it is opened for, the file the page is saved to, and
    // whether the card's font must appear in it.
    struct Case
    {
        Object* object;
        const char* file;
        bool verdana;
    };
    // The order matters. The case with the card comes first and ends by removing it, so the second
    // case runs on a sheet without cards.
    for (const Case& c : {Case{card, "Carte.htm", true}, Case{nullptr, "Vue.htm", false}})
    {
        SCOPED_TRACE(c.file);
        const std::filesystem::path target = folder / c.file;
        std::filesystem::remove(target);
        dialogtest::AnsweringChooser chooser;
        chooser.answer = target.string();
        ScopedService<FileChooser> chooserService{&chooser};
        dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, c.object, false);
        dialog.step = ValueListSaveNames;
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        std::ifstream saved(target);
        std::stringstream text;
        text << saved.rdbuf();
        // Proves the page really holds the list; an empty file would also lack both fonts and pass
        // the checks for their absence.
        EXPECT_EQ(ValueListCount(text.str(), "Bruno<br>"), 1);
        EXPECT_EQ(text.str().find("Verdana") != std::string::npos, c.verdana);
        EXPECT_EQ(text.str().find("Tahoma"), std::string::npos);
        if (c.verdana)
            EXPECT_NE(text.str().find("11pt"), std::string::npos);
        // Without a card given, the sheet's only card would be found: taken out, none is.
        if (c.object)
            sheet->RemoveObject(card);
    }
}

// Runs a shell command and returns what it wrote to standard output. The result is empty if the
// pipe cannot be opened, and the exit status is ignored, so callers must judge by the text.
std::string ValueListReadCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t got = 0;
    // Appends by length, so output longer than the buffer arrives in pieces and zero bytes are
    // kept.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    (void)pclose(pipe);
    return out;
}

// Three observations, the third's name typed as markup.
class ValueListViewerTest : public ValueListTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the study and the name question used below.
        ValueListTest::SetUp();
        // Drops the fourth observation, Dora. The third now has a name but still no age, so all
        // three observations give a row.
        study.database->SetRecordCount(3);
        name->SetText(2, "<b>x</b>");
        // One folder per test: the suite's shards run side by side.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) /
                 (std::string("valuelist-viewer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->Rebind();
        study.structuredLists.AddString("[Nom];[Age];texte");
    }
    void TearDown() override
    {
        // The answer set by the printing test captures that test's local string by reference, so
        // it must not stay installed once the test has returned.
        platform::SetPrintDialogAnswer(nullptr);
        study.structuredLists.RemoveAll();
        ValueListTest::TearDown();
    }

    // Hides the base fixture's Build for the tests of this class: it fills in the definition of an
    // open dialog and has control 6 make the page, instead of returning HTML.
    static void Build(Window& w)
    {
        w.SetItemText(5, "[Nom];[Age];texte");
        dialogtest::Driven<Dialog>::Click(w, 5, platform::CBN_EDITCHANGE);
        dialogtest::Driven<Dialog>::Click(w, 6);
    }

    std::filesystem::path folder;
    Sheet* sheet = nullptr;
};

TEST_F(ValueListViewerTest, TheListShowsInTheViewerOneShadedRowInTwoWithTypedMarkupAsText)
{
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    // Filled inside the step, while the browser window exists, and examined after the dialog has
    // closed.
    std::vector<platform::Rect> rows;
    std::string text;
    std::shared_ptr<platform::Bitmap> shot;
    platform::Point origin;
    dialog.step = [&](Window& w) {
        Build(w);
        Browser* browser = dialog.GetControls().GetBrowser();
        ASSERT_NE(nullptr, browser);
        EXPECT_EQ(ToNativePath(dialog.GetPageFile()), browser->GetView().GetLocation());
        const HtmlDocument& page = browser->GetView().GetDocument();
        rows = page.GetBoxes("tr");
        text = page.GetText();
        const std::string png = (folder / "liste.png").string();
        // The window is saved as an image and loaded again so that its pixels can be read one by
        // one.
        ASSERT_TRUE(platform::HeadlessDisplay::SaveWindowPng(browser->GetHandle(), png));
        ASSERT_EQ(platform::ImageError::None, platform::LoadImageFile(png, shot));
        platform::Rect window;
        ASSERT_TRUE(platform::GetWindowRect(browser->GetHandle(), &window));
        // The image covers the whole window, but row boxes are relative to the page area. Turning
        // the client corner into screen coordinates and taking off the window's corner gives the
        // offset between them: a window at (100, 50) with its client corner at (102, 52) gives (2,
        // 2).
        platform::ClientToScreen(browser->GetHandle(), &origin);
        origin.x -= window.left;
        origin.y -= window.top;
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // An ASSERT failing in the step leaves only the lambda, so the results are checked again here
    // before they are used.
    ASSERT_EQ(3u, rows.size()) << "one row per observation";
    ASSERT_NE(nullptr, shot);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        platform::Rect row = rows[i];
        row.Offset(origin.x, origin.y);
        // Stops before any pixel below the image is read.
        ASSERT_LE(row.bottom, shot->Height()) << "inside the window";
        int shaded = 0;
        // The colour compared is the page's #EDF3FE with a full alpha byte in front. Right and
        // bottom edges are exclusive.
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.right; ++x)
                shaded += shot->GetPixel(x, y) == 0xFFEDF3FE ? 1 : 0;
        // Rows count from 0, so the middle one is the plain row and must not hold a single shaded
        // pixel.
        if (i == 1)
        {
            EXPECT_EQ(0, shaded);
        }
        else
        {
            // More than half is enough, since letters cover part of the background: a row of 100
            // by 20 pixels needs at least 1001 shaded ones.
            EXPECT_GT(shaded * 2, row.Width() * row.Height());
        }
    }
    // The tags must survive as visible characters; read as markup, they would leave only the x in
    // the page text.
    EXPECT_NE(std::string::npos, text.find("<b>x</b>")) << text;
    EXPECT_NE(std::string::npos, text.find("Bruno"));
}

TEST_F(ValueListViewerTest, PrintingMakesAPdfWithTheNamesAndTheBrowserGetsTheSameFile)
{
    const std::string pdf = (folder / "liste.pdf").string();
    // Stands in for the user at the print dialog: it sends the output to the PDF file and returns
    // true to accept.
    platform::SetPrintDialogAnswer([&pdf](platform::PRINTDLG& question) {
        question.settings.outputFile = pdf;
        return true;
    });
    const std::filesystem::path record = folder / "ouvert.txt";
    const std::filesystem::path opener = folder / "opener.sh";
    // The opener runs on its own: it writes aside and renames, so the test
    // never reads the record half written.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << ".part' && mv '"
                          << record.string() << ".part' '" << record.string() << "'\n";
    // The script needs the execute permission to be started as the opener.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Replaces the do-nothing opener from SetUp with the script, which records its first argument,
    // the file it is asked to open.
    SetShellOpener(String(opener.string().c_str()));
    dialogtest::Driven<DBaseListDialog> dialog(study, *sheet, nullptr, false);
    dialog.step = [](Window& w) {
        Build(w);
        // Each click consumes one queued choice, so they are queued in turn: entry 2 prints the
        // page and entry 4 hands it to the opener.
        platform::QueuePopupMenuChoice(2);
        dialogtest::Driven<Dialog>::Click(w, 12);
        platform::QueuePopupMenuChoice(4);
        dialogtest::Driven<Dialog>::Click(w, 12);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // The final dash makes pdftotext write to standard output, where the pipe can read it. The
    // tool has to be installed, or the text comes back empty and the checks fail.
    const std::string text = ValueListReadCommand("pdftotext '" + pdf + "' -");
    for (const char* shown : {"Anne", "Bruno", "<b>x</b>"})
        EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in\n" << text;
    (void)testsupport::WaitUntil([&] { return std::filesystem::exists(record); });
    // The result of the wait is not checked: if the record did not appear, the target stays empty
    // and the comparison below fails.
    std::ifstream opened(record);
    std::string target;
    std::getline(opened, target);
    EXPECT_EQ(ToNativePath(dialog.GetPageFile()), target);
}

TEST_F(ValueListTest, TheViewHasTheCommand) { EXPECT_NE(FindViewCommand(35029), nullptr); }

} // namespace
