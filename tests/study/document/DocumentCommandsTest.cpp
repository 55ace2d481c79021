/*
 * Runs the commands, stage changes and script openings of a Document against fake windows, dialogs
 * and sheets, and compares what those fakes recorded. The fixture installs the services first;
 * WithSheets then gives its document a database and sheets, and Run or Enabled sends a command id
 * through the same entry point. The document answers by calling the installed services, whose
 * records are checked afterwards. Table-driven tests reuse one document for all their rows, so
 * they reset the records and the window state at the start of a row. The last two tests build
 * their own documents from a questionnaire file.
 */
#include "study/document/Document.h"
#include "core/text/StdString.h"

#include "platform/framework/CommandTarget.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "script/study/NewStudyRequest.h"
#include "platform/framework/DocumentTemplate.h"
#include "study/document/DocumentAccelerators.h"
#include "study/StudyScriptOpener.h"
#include "study/WorkStages.h"
#include "survey/files/DBase.h"
#include "tests/study/document/DocumentCommandsSupport.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <deque>

using namespace studytest;

namespace
{

class DocumentCommandsTest : public ::testing::Test
{
protected:
    // The message box log and its echo are shared by the whole process: the log is emptied so that
    // counts start from zero, and the destructor turns the echo back on for other tests.
    DocumentCommandsTest()
    {
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
        shell.values.openMode = 2;
    }
    ~DocumentCommandsTest() override { platform::SetMessageBoxEcho(true); }

    // A study of five observations with the given sheets (name, kind).
    void WithSheets(std::initializer_list<std::pair<const char*, int>> list)
    {
        // The folder carries the name of the running test and is emptied first, so tests neither
        // share files nor see those of an earlier run.
        const std::string folder = TestFolder(
            (std::string("document_commands_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()).c_str());
        // The computation saves the study: it goes to the test's folder.
        document.path = File((folder + "/etude.hyp").c_str());
        // The stage commands that need observations rely on these five records; a test that wants
        // none sets the record count to 0.
        document.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
        for (const auto& [name, kind] : list)
        {
            // Kinds from 4 up are forms, lower ones are views: {"Saisie", 4} makes a form,
            // {"Tableaux", 1} a view.
            owned.push_back(std::make_unique<Sheet>(name, kind >= 4));
            owned.back()->kind = kind;
            // The study's list holds plain pointers; owned keeps the sheets alive.
            Sheets(document).sheets.push_back(owned.back().get());
        }
    }
    // Position in the study's list, which also holds the sheets added by commands: after
    // WithSheets with two entries, the first new sheet is at 2. The index is not checked.
    Sheet* SheetAt(int i) { return Sheets(document).sheets[static_cast<size_t>(i)]; }
    // True means that the document handled the command, not that the command achieved anything: a
    // cancelled wizard still gives true.
    bool Run(unsigned command) { return document.OnCmdMsg(command, nullptr); }
    bool Enabled(unsigned command)
    {
        // Passing a state turns the call into a question about the command instead of running it.
        // The expectation first makes sure that the document knows the command, since the state of
        // an unhandled one would mean nothing.
        platform::CommandState state(command, nullptr);
        EXPECT_TRUE(document.OnCmdMsg(command, &state)) << command;
        return state.IsEnabled();
    }

    // Member order matters. The environment and the fakes come before the document, which must
    // find the sheet factory and the services installed when it is built and still there when it
    // is destroyed.
    StudyEnvironment environment;
    ShellValuesScope shell;
    DialogsScope dialogs;
    FakeDocumentShell windows;
    FakeDocumentDialogs wizards;
    // Declared before the document, so the sheets outlive the list that points to them.
    std::vector<std::unique_ptr<Sheet>> owned;
    Document document;
};

// The stage dialog answers from a list (then OK).
class QueuedStageDialogs : public FakeDialogs
{
public:
    bool ShowStageDialog(Study&) override
    {
        stagesShown++;
        // An empty queue means OK, which ends any loop that shows the dialog again after a
        // refusal.
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<bool> answers;
};

} // namespace

TEST_F(DocumentCommandsTest, AllowedStagesFollowTheTextAndTheInterviewMode)
{
    struct Case
    {
        const char* allowed;
        bool interview;
        const char* expected; // one character per stage 1 to 6
        int count;
    };
    // An empty text allows all six stages, but a text without a valid digit, such as "9x", allows
    // none. Interview mode keeps only stages 4 to 6 of what the text allows, so "123" leaves
    // nothing.
    const Case cases[] = {
        {"", false, "111111", 6},  {"25", false, "010010", 2}, {"123", true, "000000", 0},
        {"", true, "000111", 3},   {"4", false, "000100", 1},  {"9x", false, "000000", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.allowed);
        windows.allowed = c.allowed;
        windows.interview = c.interview;
        std::string got;
        for (int stage = 1; stage <= 6; stage++)
            got += IsStageAllowed(stage) ? '1' : '0';
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(CountAllowedStages(), c.count);
        // Numbers outside 1 to 6 are refused even when the text sets no limit.
        EXPECT_FALSE(IsStageAllowed(0));
        EXPECT_FALSE(IsStageAllowed(7));
    }
}

TEST_F(DocumentCommandsTest, TheStartStageIsTakenOnce)
{
    struct Case
    {
        const char* allowed;
        int pending;
        int expected;
    };
    // A pending stage is returned only if it exists and is allowed: 7 gives 0, and 3 under "25"
    // gives 0. When a single stage is allowed it wins over the pending one: "4" with 2 pending
    // gives 4, as it does with none pending.
    const Case cases[] = {
        {"", 3, 3}, {"", 0, 0}, {"", 7, 0}, {"25", 3, 0}, {"25", 5, 5}, {"4", 0, 4}, {"4", 2, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.allowed) + " " + std::to_string(c.pending));
        windows.allowed = c.allowed;
        windows.startStage = c.pending;
        EXPECT_EQ(TakeStartStage(), c.expected);
        // The pending stage is used up even when it was refused or replaced, so it cannot come
        // back at a later start.
        EXPECT_EQ(windows.startStage, 0);
    }
}

TEST_F(DocumentCommandsTest, StageCommandsAreEnabledByStageAndObservations)
{
    WithSheets({{"Page", 0}});
    // In stage order, 1 to 6: under "25" the second and fifth commands stay enabled and the first
    // is greyed.
    const unsigned stageCommands[] = {35236, 35235, 35237, 35240, 35241, 35239};
    for (unsigned command : stageCommands)
        EXPECT_TRUE(Enabled(command)) << command;
    windows.allowed = "25";
    EXPECT_FALSE(Enabled(35236));
    EXPECT_TRUE(Enabled(35235));
    EXPECT_TRUE(Enabled(35241));
    // Lifting the stage limit leaves the number of observations as the only reason for greying
    // below. Stages 3 and 5 need at least one; stages 2 and 4 do not.
    windows.allowed.clear();
    document.database->SetRecordCount(0);
    EXPECT_FALSE(Enabled(35237));
    EXPECT_FALSE(Enabled(35241));
    EXPECT_TRUE(Enabled(35235));
    EXPECT_TRUE(Enabled(35240));
    // Import follows its setting; embedded objects have no links.
    windows.importAllowed = false;
    EXPECT_FALSE(Enabled(35060));
    EXPECT_FALSE(Enabled(57857));
}

// "Explorer et Analyser..." on the view it would show, already active with no form
// shown, would change nothing: it is greyed there, and enabled wherever it acts.
TEST_F(DocumentCommandsTest, TheExplorationStageIsGreyedOnItsOwnView)
{
    WithSheets({{"Page", 0}, {"Saisie", 4}, {"Tableaux", 1}});
    // The current view is the sheet the command would bring to the front, so the rows compare the
    // active sheet with it.
    Sheets(document).currentView = SheetAt(0);
    struct Case
    {
        Sheet* active;
        std::set<const Sheet*> shown;
        bool enabled;
    } cases[] = {
        {SheetAt(0), {SheetAt(0)}, false},
        {SheetAt(0), {SheetAt(0), SheetAt(2)}, false},
        {SheetAt(0), {SheetAt(0), SheetAt(1)}, true}, // the form would close
        {SheetAt(2), {SheetAt(0), SheetAt(2)}, true}, // another view comes in front
        {SheetAt(1), {SheetAt(1)}, true},
        {nullptr, {}, true},
    };
    for (const Case& c : cases)
    {
        // The rows have no text to tell them apart, so the trace gives the row's index.
        SCOPED_TRACE(&c - cases);
        windows.activeSheet = c.active;
        windows.shown = c.shown;
        EXPECT_EQ(Enabled(35240), c.enabled);
        EXPECT_TRUE(Enabled(35236)) << "the forms' stage is never greyed so";
    }
}

TEST_F(DocumentCommandsTest, GoingToStageFourWithoutViewOpensTheWizardAndCancellingChangesNothing)
{
    WithSheets({{"Saisie", 4}});
    wizards.finish = false;
    EXPECT_FALSE(document.GoToStage(4, nullptr, 1, false));
    // Without any view, stage 4 goes straight to the board pages, the same ones as for a new
    // tables sheet, and never offers the sheet type.
    EXPECT_EQ(wizards.wizards, std::vector<std::string>{"view:board boardstyle"});
    // The wizard works on a sheet that already exists, so cancelling has to leave neither that
    // sheet nor the modified mark behind.
    EXPECT_EQ(Sheets(document).GetCount(), 1);
    EXPECT_FALSE(document.IsModified());
    // Editing is switched off before the wizard and back on after the cancel, because the user
    // returns to the sheet they were on.
    EXPECT_EQ(windows.editing, (std::vector<bool>{false, true}));
    EXPECT_EQ(shell.values.sheetsShown, 0);

    // From the dialog, the editing tools stay off.
    windows.editing.clear();
    EXPECT_FALSE(document.GoToStage(4, nullptr, 1, true));
    EXPECT_EQ(windows.editing, std::vector<bool>{false});

    // Finishing gives the study its first view, a tables sheet.
    wizards.finish = true;
    windows.editing.clear();
    EXPECT_TRUE(document.GoToStage(4, nullptr, 1, false));
    ASSERT_EQ(Sheets(document).GetCount(), 2);
    EXPECT_EQ(SheetAt(1)->kind, 1);
    EXPECT_EQ(windows.rememberedType, 1);
    EXPECT_TRUE(document.IsModified());
    // Checked with ASSERT because calling back() on an empty vector is undefined.
    ASSERT_FALSE(windows.editing.empty());
    EXPECT_EQ(windows.editing.back(), true);
}

TEST_F(DocumentCommandsTest, GoingToAStageShowsItsSheetAndClosesTheOtherFamily)
{
    WithSheets({{"Page", 0}, {"Saisie", 4}, {"Tableaux", 1}});
    Sheets(document).currentView = SheetAt(2);
    windows.shown = {SheetAt(0), SheetAt(1), SheetAt(2)};
    // Stage 5 works on views, so the form is the sheet that closes. The recorded action "5,1,4"
    // holds the stage, the value passed in and the stage to return to.
    EXPECT_TRUE(document.GoToStage(5, nullptr, 1, false));
    EXPECT_EQ(windows.closed, std::vector<std::string>{"Saisie"});
    EXPECT_EQ(windows.formActions, std::vector<std::string>{"5,1,4"});
    EXPECT_EQ(windows.editing, std::vector<bool>{false});
    EXPECT_EQ(windows.studyWindowClosed, 1);
    EXPECT_EQ(shell.values.sheetsShown, 1);

    struct Case
    {
        int stage;
        bool dialog;
        bool studyWindow;
        bool activeForm;
        const char* action; // none when null
        bool editing;
    };
    // The last number of the action depends on where the user came from: 4 from a view, 1 from a
    // form, 6 from the study window. Coming from the dialog gives 0, even in the row where the
    // study window and a form are both active. Stages 1 and 4 leave no action and keep editing on.
    const Case cases[] = {
        {2, false, false, false, "2,1,4", false}, {3, false, true, false, "3,1,6", false},
        {2, false, false, true, "2,1,1", false},  {3, true, true, true, "3,1,0", false},
        {1, false, false, false, nullptr, true},  {4, false, false, false, nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stage);
        windows.formActions.clear();
        windows.editing.clear();
        windows.closed.clear();
        windows.studyWindowActive = c.studyWindow;
        windows.activeSheet = c.activeForm ? SheetAt(1) : SheetAt(0);
        // Filled again for each row, since closing a view takes its sheet out of the set.
        windows.shown = {SheetAt(0), SheetAt(1), SheetAt(2)};
        EXPECT_TRUE(document.GoToStage(c.stage, nullptr, 1, c.dialog));
        EXPECT_EQ(windows.formActions, c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{});
        EXPECT_EQ(windows.editing, std::vector<bool>{c.editing});
        const bool formStage = c.stage <= 3;
        // Sheets close from the end of the list to its start: "Tableaux" at position 2 goes before
        // "Page" at 0.
        const std::vector<std::string> closed = formStage ? std::vector<std::string>{"Tableaux", "Page"}
                                                           : std::vector<std::string>{"Saisie"};
        EXPECT_EQ(windows.closed, closed);
    }

    // Stage 6: the study's own window, every sheet closed, editing on.
    windows.closed.clear();
    windows.editing.clear();
    // Stage 6 spares neither family: the form and the view both close, again last position first.
    windows.shown = {SheetAt(0), SheetAt(1)};
    EXPECT_TRUE(Run(35239));
    EXPECT_EQ(windows.studyWindowActivated, 1);
    EXPECT_EQ(windows.closed, (std::vector<std::string>{"Saisie", "Page"}));
    EXPECT_EQ(windows.editing, std::vector<bool>{true});
}

TEST_F(DocumentCommandsTest, CancellingTheSaveQuestionShowsTheStageDialogAgain)
{
    WithSheets({{"Page", 0}});
    QueuedStageDialogs stages;
    // Takes the place of the fixture's dialogs until the end of this test.
    ScopedService<StudyDialogs> installed(&stages);
    document.SetModifiedFlag(true);
    // The first dialog is refused, which leads to closing the study and so to the save question.
    // Cancelling that question brings the dialog back, and the queue, now empty, answers OK: two
    // dialogs, one question.
    stages.answers = {false};
    platform::QueueMessageBoxAnswer(2); // cancel the save question
    EXPECT_TRUE(Run(35238));
    EXPECT_EQ(stages.stagesShown, 2);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find(ToStdString(Literal("Enregistrer les modifications"))),
              std::string::npos);
    EXPECT_TRUE(document.IsModified());

    // "No" closes the study without saving: the dialog is not shown again.
    platform::ClearMessageBoxLog();
    stages.stagesShown = 0;
    stages.answers = {false};
    platform::QueueMessageBoxAnswer(7);
    EXPECT_TRUE(Run(35238));
    EXPECT_EQ(stages.stagesShown, 1);
}

// "Fermer l'étude" asks about a modified study: "Annuler" keeps it open and
// modified, "Non" closes it without saving.
TEST_F(DocumentCommandsTest, ClosingAModifiedStudyAsksFirst)
{
    WithSheets({{"Page", 0}});
    document.SetModifiedFlag(true);
    platform::QueueMessageBoxAnswer(2);
    // The command counts as handled even though the user kept the study open.
    EXPECT_TRUE(Run(platform::ID_FILE_CLOSE));
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find(ToStdString(Literal("Enregistrer les modifications"))),
              std::string::npos);
    EXPECT_TRUE(document.IsModified());
    EXPECT_NE(document.GetSurvey(), nullptr);

    platform::QueueMessageBoxAnswer(7);
    EXPECT_TRUE(Run(platform::ID_FILE_CLOSE));
    // The log was not cleared after the first question, so it now holds both.
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 2u);
    // The document object survives the closing of its study; a null survey is the sign that the
    // study is gone.
    EXPECT_EQ(document.GetSurvey(), nullptr);
}

TEST_F(DocumentCommandsTest, DecimalCommandsNeverGoBelowZero)
{
    WithSheets({{"Page", 0}});
    struct Case
    {
        int decimals;
        int percents;
        unsigned command;
        int expectedDecimals;
        int expectedPercents;
    };
    // Each count stops at zero on its own: 2 and 0 become 1 and 0 with 35227. With 35226 both go
    // up by one, so 2 and 1 become 3 and 2.
    const Case cases[] = {
        {0, 0, 35227, 0, 0}, {2, 0, 35227, 1, 0}, {0, 0, 35226, 1, 1}, {2, 1, 35226, 3, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        document.decimals = c.decimals;
        document.percentDecimals = c.percents;
        // The two counters are added because either kind of refresh will do, and compared with
        // their earlier sum because they keep growing from row to row.
        const int invalidated = Sheets(document).allInvalidated + Sheets(document).samplesInvalidated;
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(document.decimals, c.expectedDecimals);
        EXPECT_EQ(document.percentDecimals, c.expectedPercents);
        // Refreshed: the sheets were told to recompute.
        EXPECT_GT(Sheets(document).allInvalidated + Sheets(document).samplesInvalidated, invalidated);
    }
}

TEST_F(DocumentCommandsTest, TheNewSheetCommandFollowsTheActiveSheet)
{
    WithSheets({{"Page", 0}, {"Saisie", 4}});
    // With a form in front the command makes a form; with a view in front, a view. The order of
    // the two wizard entries shows this.
    windows.activeSheet = SheetAt(1);
    EXPECT_TRUE(Run(57648));
    windows.activeSheet = SheetAt(0);
    EXPECT_TRUE(Run(33331));
    EXPECT_EQ(wizards.wizards, (std::vector<std::string>{"form", "view:type style test board boardstyle"}));
    ASSERT_EQ(Sheets(document).GetCount(), 4);
    // New sheets go to the end of the list: the form lands at position 2, the view made after it
    // at 3.
    EXPECT_EQ(SheetAt(2)->kind, 4);
    EXPECT_TRUE(wizards.tips.empty());
}

TEST_F(DocumentCommandsTest, NewViewPagesFollowTheFlags)
{
    struct Case
    {
        bool tables;
        bool graph;
        const char* pages;
        int kind;
    };
    // Each flag already settles the sheet type, so the type page is dropped: tables keep only the
    // board pages and give kind 1, a graph keeps style and test and gives kind 2. The space that
    // ends the graph row comes from the way the fake joins its words.
    const Case cases[] = {
        {false, false, "view:type style test board boardstyle", 0},
        {true, false, "view:board boardstyle", 1},
        {false, true, "view:style test ", 2},
    };
    WithSheets({{"Page", 0}, {"Graphe", 2}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pages);
        // The sheets made by earlier rows stay in the study; only the wizard record starts afresh.
        wizards.wizards.clear();
        Sheet* sheet = document.NewViewSheet(c.tables, c.graph);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(wizards.wizards, std::vector<std::string>{c.pages});
        EXPECT_EQ(sheet->kind, c.kind);
    }
}

TEST_F(DocumentCommandsTest, TheTipToCloseViewsShowsOncePerRun)
{
    WithSheets({{"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"5", 0}, {"6", 0}, {"7", 0}});
    // Eight views do not bring the tip. Of the two that follow, one shows it and the other must
    // not repeat it, hence a single entry at the end.
    ASSERT_NE(document.NewViewSheet(false, false), nullptr); // the eighth
    EXPECT_TRUE(wizards.tips.empty());
    ASSERT_NE(document.NewViewSheet(false, false), nullptr);
    ASSERT_NE(document.NewViewSheet(false, false), nullptr);
    EXPECT_EQ(wizards.tips, std::vector<std::string>{"FermerVues"});
}

TEST_F(DocumentCommandsTest, DialogCommandsReachTheirDialogs)
{
    WithSheets({{"Page", 0}, {"Saisie", 4}});
    windows.activeSheet = SheetAt(1);
    // The commands match the expected calls one for one, in the same order; the first two both
    // open the reports. With the form in front, 35249 lists the forms.
    const unsigned commands[] = {35101, 33307, 35060, 35063, 35059, 35061, 35057, 35062, 35249, 35166, 35121};
    for (unsigned command : commands)
        EXPECT_TRUE(Run(command)) << command;
    EXPECT_EQ(wizards.calls,
              (std::vector<std::string>{"reports", "reports", "download", "profiles", "database0+edit",
                                        "database1+edit", "relations", "replace", "sheets:forms", "setup33151",
                                        "setup33154"}));
    // Without stage 3 the tables are read only.
    wizards.calls.clear();
    // The command still runs under "45"; only the "+edit" mark disappears.
    windows.allowed = "45";
    EXPECT_TRUE(Run(35059));
    EXPECT_EQ(wizards.calls, std::vector<std::string>{"database0"});
}

TEST_F(DocumentCommandsTest, TheComputationRunsOnlyForItsChoice)
{
    WithSheets({{"Page", 0}});
    struct Case
    {
        int choice;
        bool finish;
        std::vector<std::string> calls;
    };
    // Only choice 6 in a finished wizard runs the computation. The third row matters because the
    // fake hands back 6 even when cancelled, so the choice alone must not start it.
    const Case cases[] = {{6, true, {"run"}}, {3, true, {}}, {6, false, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        wizards.calls.clear();
        wizards.computationChoice = c.choice;
        wizards.finish = c.finish;
        EXPECT_TRUE(Run(35058));
        EXPECT_EQ(wizards.calls, c.calls);
    }
}

TEST_F(DocumentCommandsTest, ANewProfileIsKeptOnlyWhenConfirmed)
{
    WithSheets({{"Page", 0}});
    // Counts are compared with this starting value, so the test does not depend on how many
    // profiles a new study has.
    const int before = document.profiles.GetCount();
    wizards.finish = false;
    document.NewProfile();
    EXPECT_EQ(document.profiles.GetCount(), before);
    wizards.finish = true;
    document.NewProfile();
    ASSERT_EQ(document.profiles.GetCount(), before + 1);
    // The old count is the index of the added profile, which must also have become the current
    // one.
    EXPECT_EQ(document.currentProfile, document.profiles[before]);
}

TEST_F(DocumentCommandsTest, TheStageDialogKeysAreF3AndEscape)
{
    int count = 0;
    const platform::ACCEL* keys = GetDocumentAccelerators(count);
    std::vector<std::string> got;
    // Each key is written as "flags:key>command", so one comparison covers content, order and
    // number of entries.
    for (int i = 0; i < count; i++)
        got.push_back(std::to_string(keys[i].fVirt) + ":" + std::to_string(keys[i].key) + ">" +
                      std::to_string(keys[i].cmd));
    const std::string virtualKey = std::to_string(platform::FVIRTKEY);
    const std::string alt = std::to_string(platform::FALT);
    // The two stage dialog entries are virtual keys. The two decimal entries have the Alt flag
    // without FVIRTKEY, so their key is a character code.
    EXPECT_EQ(got, (std::vector<std::string>{virtualKey + ":" + std::to_string(platform::VK_F3) + ">35238",
                                             virtualKey + ":" + std::to_string(platform::VK_ESCAPE) + ">35238",
                                             alt + ":44>35226", alt + ":63>35227"}));
}

TEST_F(DocumentCommandsTest, AScriptsNewStudyGetsItsFirstSheetWithoutTheStageDialog)
{
    const std::string folder = TestFolder("document_script_new");
    std::unique_ptr<DBase> source = MakeDatabase((folder + "/d.que").c_str());
    // The new study is read from this questionnaire file, so it has to be on disk before
    // OnNewDocument runs.
    ASSERT_TRUE(source->WriteQuestionnaireFile(source->GetFile(), true));
    Document::SetPendingSource(source->GetFile(), String());
    // The source, kind and style are requests kept outside the document: they must be set before
    // OnNewDocument, which takes them into account.
    SetNewStudySheetKind(0);
    SetNewStudyStyleName("S");
    Document created;
    // Entries read "kind:name". The name S exists for kinds 2 and 0, so the name alone does not
    // identify the style wanted for kind 0.
    Sheets(created).styles = {"2:S", "0:Autre", "0:S"};
    const bool made = created.OnNewDocument();
    // The requests outlive the test, so they are reset before the checks: a failing ASSERT leaves
    // the function and would otherwise pass them on to the next test.
    SetNewStudySheetKind(-1);
    SetNewStudyStyleName(String());
    EXPECT_TRUE(made);
    ASSERT_EQ(Sheets(created).GetCount(), 1);
    EXPECT_EQ(Sheets(created).GetAt(0)->kind, 0);
    EXPECT_EQ(dialogs.dialogs.stagesShown, 0);
    EXPECT_EQ(shell.values.editingEnabled, 1);
    EXPECT_EQ(shell.values.sheetsShown, 1);
}

TEST_F(DocumentCommandsTest, ScriptFilesOpenStudiesThroughTheTemplate)
{
    const std::string folder = TestFolder("document_script_open");
    std::unique_ptr<DBase> source = MakeDatabase((folder + "/d.que").c_str());
    ASSERT_TRUE(source->WriteQuestionnaireFile(source->GetFile(), true));
    // The template makes a new Document through this function for each file opened, so the number
    // of documents tells whether an opening succeeded.
    platform::DocumentTemplate documents("Talvek!\nTalvek!\nTalvek!\n\n.hyp\nTalvek\nEtude Talvek!",
                                         [] { return std::make_unique<Document>(); }, nullptr, nullptr);
    StudyScriptOpener opener(documents);
    // A questionnaire without its study makes a new study from it.
    EXPECT_TRUE(opener.OpenDocumentFile((folder + "/d.que").c_str()));
    EXPECT_EQ(documents.GetDocuments().size(), 1u);
    // The questionnaire's path already names the source, so the user is not asked for one.
    EXPECT_EQ(dialogs.dialogs.sourcesAsked, 0);
    // A study file that is not there opens nothing.
    platform::SetMessageBoxEcho(false);
    EXPECT_FALSE(opener.OpenDocumentFile((folder + "/absent.hyp").c_str()));
    // Still one document: the failed opening leaves no empty study behind and does not touch the
    // one already open.
    EXPECT_EQ(documents.GetDocuments().size(), 1u);
}
