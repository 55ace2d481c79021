/*
 * Drives survey imports from dBase, ODBC and text sources, and checks both the questions that
 * result and the messages shown when a source fails to open. A headless display stands in for the
 * screen: a test queues steps, then calls code that opens a modal dialog, and the steps run inside
 * that dialog's loop. The queue must therefore be filled before the call that blocks. The fixture
 * gives every test a new display, an emptied folder and a cleared message box log, because display
 * and log are shared through the platform layer. Small helpers send dialogs the notifications that
 * a user's clicks and typing would cause.
 */
#include <gtest/gtest.h>

#include "tests/dialogs/DialogsTestSupport.h"
#include "core/Service.h"
#include "dialogs/import/ImportFieldPages.h"
#include "dialogs/import/ImportSourcePages.h"
#include "dialogs/import/ImportText.h"
#include "dialogs/import/SurveyImport.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "SuiteResources.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "tests/support/DBaseFixture.h"
#include "tests/support/OdbcFixture.h"
#include "tests/support/TestOutput.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string SourcesUtf8(const String& text) { return text.ToUTF8().GetText(); }

// The cast is unchecked, so it holds only once SetUp has installed a HeadlessDisplay.
platform::HeadlessDisplay& SourcesScreen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

// Plays the part of a control notifying its parent: the id goes in the low word, the notification
// code in the high word and the control's handle in lParam. SendMessage returns after the handler
// has run, so a test can check the result on its next line.
void SourcesCommand(Window& window, int id, unsigned code)
{
    (void)platform::SendMessage(window.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(window.GetItem(id).GetHandle()));
}

void SourcesClick(Window& window, int id) { SourcesCommand(window, id, platform::BN_CLICKED); }

// The text goes in before EN_CHANGE is sent, so that a handler reading the control finds the new
// value.
void SourcesType(Window& window, int id, const char* text)
{
    window.SetItemText(id, Literal(text));
    SourcesCommand(window, id, platform::EN_CHANGE);
}

// Reads the rows through the list box's own messages, so tests compare what the control holds.
// Rows with two columns come back with a tab between them, as in "Note\ta;b".
std::vector<std::string> SourcesListLines(Window& window, int id)
{
    std::vector<std::string> lines;
    const auto count = platform::SendMessage(window.GetItem(id).GetHandle(), platform::LB_GETCOUNT, 0, 0);
    for (int i = 0; i < static_cast<int>(count); i++)
        lines.push_back(SourcesUtf8(GetListBoxText(window.GetItem(id).GetHandle(), i)));
    return lines;
}

bool SourcesShown(Window& window, int id) { return platform::IsWindowVisible(window.GetItem(id).GetHandle()); }

// Answers the file question without a dialog. An empty answer returns false, the result for no
// file chosen, and the questions received are kept for inspection.
class SourcesChooser : public FileChooser
{
public:
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        questions.push_back(question);
        *chosen = answer;
        return !answer.IsEmpty();
    }
    File answer;
    std::vector<FileQuestion> questions;
};

// Runs the wizard's steps inside its modal loop.
class SteppedSourcePages : public TextImportPages
{
public:
    // The queued lambdas refer to these elements directly, so the vector must stay unchanged while
    // the wizard runs.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    // DoModal blocks until the wizard closes, so the steps are queued first. They capture the
    // wizard by reference and are usable only during this call; a test that finds no pending steps
    // afterwards knows that none was left over.
    int RunWizard(PropSheet& wizard) override
    {
        for (auto& step : steps)
            SourcesScreen().QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

// Provides the controls, resources, display and shell values that the import dialogs rely on.
class ImportSourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("importsources");
        // Removes what an earlier run left, so that a file found here was written by the current
        // test.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        // A new display per test also means a new step queue, so steps left by one test cannot run
        // in the next.
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // Tests count the logged message boxes, so entries from earlier tests must not remain.
        platform::ClearMessageBoxLog();
    }
    // The echo setting outlives the fixture, so it is put back for whatever tests run next.
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    // Binary mode keeps line ends exactly as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    String Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return String((folder / name).string().c_str());
    }

    std::filesystem::path folder;
    // Declared before the service that holds its address: members are destroyed in reverse order,
    // so the service goes first.
    dialogtest::QuietShellValues values;
    ScopedService<StudyShellValues> valuesService{&values};
};

// Name, dBase type letter, width and decimals. The date column takes eight characters, year first:
// "20090305" is 5 March 2009.
const std::vector<testsupport::DBaseFixtureField> SourcesPanelFields = {
    {"SEXE", 'N', 1, 0}, {"VILLE", 'C', 8, 0}, {"NE", 'D', 8, 0}};

} // namespace

TEST_F(ImportSourcesTest, ADBaseSourceBecomesTheSurvey)
{
    // The flag on the second row marks it deleted. The rows left are Paris, Lyon and Paris, so
    // record 1 of the import is the file's third row.
    const String path = Write("panel.dbf", testsupport::DBaseFixtureBytes(SourcesPanelFields,
                                                                          {{{"1", "Paris", "20090305"}},
                                                                           {{"2", "Lyon", "20100101"}, true},
                                                                           {{"2", "Lyon", "20101231"}},
                                                                           {{"1", "Paris", "20110615"}}}));
    DBase database{File(path), String()};
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported));
    EXPECT_TRUE(imported);
    ASSERT_EQ(database.GetQuestionCount(), 3);
    EXPECT_EQ(database.GetRecordCount(), 3) << "the deleted record is not imported";
    EXPECT_EQ(SourcesUtf8(database.GetQuestion(1)->GetName()), "VILLE");
    // A text column with few distinct values becomes a closed question, yet its value still reads
    // back as the original text.
    EXPECT_TRUE(database.GetQuestion(1)->IsClosed());
    EXPECT_EQ(SourcesUtf8(database.GetQuestion(1)->GetValueText(1, -1)), "Lyon");
    EXPECT_EQ(database.GetQuestion(2)->GetType(), static_cast<unsigned>(TypeDate));
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(ImportSourcesTest, ASourceThatDoesNotOpenSaysWhyAndLeavesTheSurveyEmpty)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // One damaged file per format, each with the reason its reader gives. The Excel reason is left
    // without its closing parenthesis, so further detail may follow it in the message.
    const Case cases[] = {
        {"cut.dbf", testsupport::DBaseFixtureBytes(SourcesPanelFields, {{{"1", "Paris", "20090305"}}}, 900),
         " (Fichier dBase tronqué)."},
        {"sheet.xls", "not a workbook", " (Fichier Excel illisible"},
        {"base.mdb", "not a database", " (Fichier Access illisible)."},
        {"table.db", "not a table", " (Fichier Paradox trop court)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is cleared on every pass, since each case expects exactly one message box.
        platform::ClearMessageBoxLog();
        DBase database{File(Write(c.name, c.bytes)), String()};
        EXPECT_FALSE(OpenSurveyDatabase(database, false));
        EXPECT_EQ(database.GetQuestionCount(), 0);
        ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
        const std::string shown = SourcesUtf8(String(platform::GetMessageBoxLog()[0].text.c_str()));
        const std::string expectedStart =
            "Ouverture de la base de données \"" + SourcesUtf8(database.GetFile()) + "\" impossible";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file's name and the failure.
        EXPECT_EQ(shown.rfind(expectedStart, 0), 0u) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        // The general causes follow the specific reason in the same box, whatever the format.
        EXPECT_NE(shown.find("\n\nLes causes possibles de cet échec sont :\n- Le pilote correspondant"),
                  std::string::npos);
        EXPECT_NE(shown.find("\n- La base de données ne contient aucune table"), std::string::npos);
        EXPECT_NE(shown.find("\n  (pour les fichiers Excel, les tables sont les zones de données nommées dans "
                             "les feuilles de calcul)"),
                  std::string::npos);
    }
}

TEST_F(ImportSourcesTest, AnOdbcSourceOffersItsDataSourcesThenItsTables)
{
    testsupport::RegisterSqliteDataSource(folder, "Enquetes", "enquetes.db");
    // The value 'a;b' is there to give a field with several answers in one cell; the second Notes
    // record holds just 'b'.
    ASSERT_TRUE(testsupport::RunOdbcStatements(
        "Enquetes", {"CREATE TABLE Clients (Nom TEXT, Age INTEGER)", "INSERT INTO Clients VALUES ('Ann', 34)",
                     "CREATE TABLE Notes (Sujet TEXT, Note TEXT)", "INSERT INTO Notes VALUES ('maths', 'a;b')",
                     "INSERT INTO Notes VALUES ('latin', 'b')"}));
    DBase database{File("ODBC"), String()};
    SteppedSourcePages pages;
    std::vector<std::string> offered;
    // The data source dialog opens before the wizard, so its step is queued here, ahead of those
    // RunWizard adds. It has no PropSheet to receive and finds its window as the active one.
    SourcesScreen().QueueStep([&offered] {
        Window dialog(platform::GetActiveWindow());
        offered = SourcesListLines(dialog, 3);
        // If the name is absent, the index is one past the last row; the check on the offered
        // names after the import then reports it.
        const auto line = std::find(offered.begin(), offered.end(), "Enquetes");
        dialog.SetListSelection(3, static_cast<int>(line - offered.begin()));
        SourcesClick(dialog, platform::IDOK);
    });
    // One step per wizard page. Each ends by pressing Next or Finish, so the following step finds
    // the next page active.
    pages.steps = {
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            EXPECT_EQ(SourcesUtf8(w.GetActivePage()->GetTitle().c_str()), "Table");
            std::vector<std::string> tables = SourcesListLines(page, 3);
            // Sorted so that the test does not depend on the order in which tables are listed. The
            // row to select is looked up in an unsorted copy, because it must match the control.
            std::sort(tables.begin(), tables.end());
            EXPECT_EQ(tables, (std::vector<std::string>{"Clients", "Notes"}));
            const std::vector<std::string> listed = SourcesListLines(page, 3);
            page.SetListSelection(3, static_cast<int>(std::find(listed.begin(), listed.end(), "Notes") - listed.begin()));
            SourcesCommand(page, 3, platform::LBN_SELCHANGE);
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            // The field page shows names beside the first record's values. Going on without
            // choosing any field brings both into the survey.
            EXPECT_EQ(SourcesListLines(page, 3), (std::vector<std::string>{"Sujet\tmaths", "Note\ta;b"}));
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page(w.GetActivePage()->GetHandle());
            // Row 1 is Note. Its values "a;b" and "b" are split at the semicolon, which gives the
            // categories a and b.
            page.SetListSelection(3, 1);
            SourcesCommand(page, 3, platform::LBN_SELCHANGE);
            EXPECT_EQ(SourcesListLines(page, 8), (std::vector<std::string>{"a", "b"}));
            EXPECT_TRUE(SourcesShown(page, 11));
            EXPECT_FALSE(SourcesShown(page, 9)) << "the list mode first";
            // Control 11 switches from the category list (8) to the edit box (9), and control 10
            // switches back. The edit box holds the same categories joined by " ; ".
            SourcesClick(page, 11);
            EXPECT_TRUE(SourcesShown(page, 9));
            EXPECT_TRUE(SourcesShown(page, 10));
            EXPECT_FALSE(SourcesShown(page, 8));
            EXPECT_EQ(SourcesUtf8(page.GetItemText(9)), "a ; b");
            // Leaving edit mode tidies the typed text: from c, b, a blank and c again, the blank
            // and the repeated c are dropped and the rest is listed as b, c.
            SourcesType(page, 9, "c ; b ;  ; c");
            SourcesClick(page, 10);
            EXPECT_TRUE(SourcesShown(page, 8));
            EXPECT_EQ(SourcesListLines(page, 8), (std::vector<std::string>{"b", "c"}));
            w.PressButton(platform::ID_WIZFINISH);
        },
    };
    bool imported = false;
    ASSERT_TRUE(OpenSurveyDatabase(database, false, nullptr, &imported, &pages));
    // No step is left, so the dialog and the three wizard pages were all reached.
    EXPECT_EQ(SourcesScreen().PendingSteps(), 0u);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Enquetes"), offered.end());
    ASSERT_EQ(database.GetQuestionCount(), 2);
    EXPECT_EQ(SourcesUtf8(database.GetQuestion(0)->GetName()), "Sujet");
    EXPECT_EQ(database.GetRecordCount(), 2);
    const Strings categories = database.GetQuestion(1)->GetModalities();
    ASSERT_EQ(categories.GetCount(), 2) << "the categories typed in edit mode";
    EXPECT_EQ(SourcesUtf8(categories.GetAt(0)), "b");
    EXPECT_EQ(SourcesUtf8(categories.GetAt(1)), "c");
}

// Cancelling is not a failure: the call returns false, but no message box appears and the survey
// stays empty.
TEST_F(ImportSourcesTest, ClosingTheDataSourceChoiceCancelsQuietly)
{
    testsupport::RegisterSqliteDataSource(folder, "Vide", "vide.db");
    DBase database{File("ODBC"), String()};
    TextImportPages pages;
    SourcesScreen().QueueStep([] {
        Window dialog(platform::GetActiveWindow());
        SourcesClick(dialog, platform::IDCANCEL);
    });
    EXPECT_FALSE(OpenSurveyDatabase(database, false, nullptr, nullptr, &pages));
    EXPECT_EQ(database.GetQuestionCount(), 0);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

namespace {

// One text file, the edits made on its format page in order, and the options and field count
// expected afterwards.
struct SourcesFormatCase
{
    const char* text;
    std::vector<std::function<void(Window&)>> edits;
    const char* options; // null: the page cannot finish
    const char* count;
};

} // namespace

TEST_F(ImportSourcesTest, TheTextFormatPageDetectsShowsAndStoresTheFormat)
{
    // The options store the names line flag second, then the labels line flag, the separator's
    // character code, the line end's code and the missing-value characters. In the first case 59
    // is the semicolon and 10 the line feed.
    const SourcesFormatCase cases[] = {
        {"Name;Age\nAnn;34\nBob;51\n", {}, "1 1 0 59 10 -", "2 champ(s) correspondant(s) :"},
        {"Name;Age\nAnn;34\n",
         {[](Window& page) {
              EXPECT_TRUE(SourcesShown(page, 7)) << "a semicolon is an other separator";
              EXPECT_EQ(SourcesUtf8(page.GetItemText(7)), ";");
              // Row 1 is the tab, stored as 9. No line contains one, so each line is a single
              // field and the count drops from 2 to 1.
              page.SetComboSelection(6, 1);
              SourcesCommand(page, 6, platform::CBN_SELCHANGE);
              EXPECT_FALSE(SourcesShown(page, 7));
              page.CheckItem(4, false);
              SourcesClick(page, 4);
              SourcesType(page, 10, ".");
          }},
         "1 0 0 9 10 .", "1 champ(s) correspondant(s) :"},
        {"A|B|C\n1|2|3\n",
         {[](Window& page) {
              // Row 3 is the free separator, typed in control 7; "|" is stored as 124 and gives
              // three fields. The 0 typed in control 3 does not reach the options, whose first
              // number stays 1.
              page.SetComboSelection(6, 3);
              SourcesCommand(page, 6, platform::CBN_SELCHANGE);
              SourcesType(page, 7, "|");
              SourcesType(page, 3, "0");
          }},
         "1 1 0 124 10 -", "3 champ(s) correspondant(s) :"},
        {"", {}, nullptr, "0 champ(s) correspondant(s) :"},
    };
    int n = 0;
    for (const SourcesFormatCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        SourcesChooser chooser;
        // The counter gives each case its own file name.
        chooser.answer = File(Write("format" + std::to_string(n++) + ".txt", c.text));
        ScopedService<FileChooser> chooserService(&chooser);
        std::string count;
        std::string preview;
        // Queued before ChooseSurveySource, which does not return until the sheet closes. The
        // texts are copied out because the page cannot be read after that.
        SourcesScreen().QueueStep([&c, &count, &preview] {
            Window sheetWindow(platform::GetActiveWindow());
            auto* sheet =
                dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(sheetWindow.GetHandle()));
            ASSERT_NE(sheet, nullptr);
            // A data file, the first choice, leads to the text file's format.
            sheet->PressButton(platform::ID_WIZNEXT);
            Window page(sheet->GetActivePage()->GetHandle());
            for (const auto& edit : c.edits)
                edit(page);
            count = SourcesUtf8(page.GetItemText(11));
            preview = SourcesUtf8(page.GetItemText(13));
            // With an empty file Finish leaves the sheet open, so Cancel is needed to end the
            // modal loop.
            sheet->PressButton(platform::ID_WIZFINISH);
            if (c.options == nullptr)
                sheet->PressButton(platform::IDCANCEL);
        });
        std::unique_ptr<DBase> chosen = ChooseSurveySource();
        EXPECT_EQ(SourcesScreen().PendingSteps(), 0u);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(preview, c.text);
        // A source must come back exactly when options are expected; the cancelled case gives
        // null.
        ASSERT_EQ(chosen != nullptr, c.options != nullptr);
        if (chosen)
        {
            EXPECT_EQ(SourcesUtf8(chosen->GetParameters()), c.options);
        }
    }
}
