/*
 * Runs the dialogs that open a study without a real screen: the password question, the stage
 * chooser, the source wizard and the opening of a survey file. The fixture installs a headless
 * display, message prompts whose boxes are logged, and one recording shell registered as two
 * services. A modal call blocks until its dialog closes, so each test first prepares what will
 * happen inside it: a step callback on the driven dialog, steps queued on the display, or queued
 * message box answers. Afterwards it checks the return value and what the shell, the file chooser
 * and the message log recorded.
 */
#include "tests/dialogs/DrivenDialog.h"
#include "tests/dialogs/objects/DocumentDialogsRecorder.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "dialogs/study/start/StageDialog.h"
#include "dialogs/study/StudyOwnDialogs.h"
#include "dialogs/import/SurveyImport.h"
#include "dialogs/study/SurveyPasswordDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/framework/WindowBase.h"
#include "platform/gdi/Color.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/app/ProgramValues.h"
#include "study/document/Document.h"
#include "study/document/DocumentShell.h"
#include "study/LanguageTexts.h"
#include "study/StudyShellValues.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "tests/web/client/ClientTestSupport.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/draw/ScreenDC.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxPrompts.h"
#include "ui/window/ControlFunctions.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

// The shell as the stages see it: the allowed stages as set, every entered
// stage and shown sheet recorded.
class OwnDialogsShell : public DocumentShell, public StudyShellValues
{
public:
    // One digit per stage, so "124" allows stages 1, 2 and 4. Left empty, as by default, it still
    // lets the chooser open and stages be entered.
    String GetAllowedStages() const override { return String(allowed.c_str()); }
    bool IsInterviewMode() const override { return false; }
    // Reading the stage resets it to 0, so a second read in the same run finds nothing pending.
    int TakePendingStartStage() override { return std::exchange(startStage, 0); }
    bool IsImportAllowed() const override { return true; }
    // Keeps the stage and the value as a pair and drops the third argument; the scanner test
    // expects {2, 1} here.
    void SetPendingFormAction(int stage, int value, int) override { formActions.push_back({stage, value}); }
    void ActivateStudyWindow(Study&) override { studyWindows++; }
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    Sheet* GetActiveSheet() const override { return nullptr; }
    bool IsSheetShown(const Sheet&) const override { return false; }
    void CloseSheetView(Sheet&) override {}
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool, bool) override {}
    // Hands the command over and leaves an empty string behind, which lets a test tell from the
    // field that the command was taken.
    String TakePendingMenuCommand() override { return String(std::exchange(menuCommand, std::string()).c_str()); }
    // Reports success whatever the text is, so the caller proceeds as if the command had been
    // found and run.
    bool RunMenuCommandByText(const String& text) override
    {
        ranMenuCommands.push_back(text.GetText());
        return true;
    }
    // Keeps the calls in order, not just the last state: the chooser test relies on seeing false
    // before true.
    void ShowWorkArea(bool show) override { workAreaCalls.push_back(show); }

    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    // Keeps the address of a sheet owned by its document's list, so comparisons have to be made
    // while that document is still alive.
    void ShowSheet(Study&, Sheet& sheet) override { shownSheets.push_back(&sheet); }

    std::string allowed;
    int startStage = 0;
    std::string menuCommand;
    std::vector<std::string> ranMenuCommands;
    std::vector<bool> workAreaCalls;
    // Counts entries into stage 6, the stage that opens the study window instead of showing a
    // sheet.
    int studyWindows = 0;
    std::vector<std::pair<int, int>> formActions;
    std::vector<Sheet*> shownSheets;
};

// Answers file questions from a field instead of a dialog. Refused questions are recorded as well,
// so the indexes into the list count them too.
class ScriptedSourceChooser : public FileChooser
{
public:
    // An empty answer plays the user who cancels: the result is false and the caller's file is
    // left untouched. The question is recorded before that decision.
    bool Choose(const FileQuestion& question, File* chosen) override
    {
        questions.push_back(question);
        if (answer.IsEmpty())
            return false;
        *chosen = answer;
        return true;
    }
    File answer;
    std::vector<FileQuestion> questions;
};

std::string OwnUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Copies the texts and leaves the log as it is, so a test that loops over cases has to clear the
// log itself before each one.
std::vector<std::string> OwnMessages()
{
    std::vector<std::string> texts;
    for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
        texts.push_back(OwnUtf8(String(record.text.c_str())));
    return texts;
}

int OwnListCount(Window& dialog, int id)
{
    return static_cast<int>(platform::SendMessage(dialog.GetItem(id).GetHandle(), platform::LB_GETCOUNT, 0, 0));
}

std::string OwnListText(Window& dialog, int id, int index)
{
    return OwnUtf8(GetListBoxText(dialog.GetItem(id).GetHandle(), index));
}

// Looks for a fragment, not a whole message, because some texts go on with a file name. The wanted
// text passes through the same conversions as the logged ones, so accents compare equal. An empty
// log gives false.
bool OwnMessageHas(const char* french)
{
    const std::string wanted = OwnUtf8(Literal(french));
    for (const std::string& text : OwnMessages())
        if (text.find(wanted) != std::string::npos)
            return true;
    return false;
}

class StudyOwnDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without the
        // control classes its dialogs are built from.
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        // Each test gets a new display, so steps left in the queue by an earlier test cannot reach
        // this one. The limit is set while the pointer is still held here, since ownership then
        // passes to the platform.
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // The log outlives a single test, and several tests check that it is empty or holds an
        // exact number of messages.
        platform::ClearMessageBoxLog();
        folder = testsupport::PerTestOutput("dialogs");
        // Emptied first because some tests depend on a file being absent, and one left by an
        // earlier run would change their result.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Undoes the echo setting made in SetUp, which is global and would otherwise carry over
        // into other tests.
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }

    // The cast holds because SetUp installed a HeadlessDisplay; a test that puts in another kind
    // of display must not call this.
    platform::HeadlessDisplay& Screen() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }

    // A survey of two questions over the given number of observations.
    static std::unique_ptr<DBase> MakeSurvey(const std::string& file, int observations)
    {
        // Built in memory only: nothing is written to the path, which serves both as the source
        // and as the database file.
        auto database = std::make_unique<DBase>(File(file.c_str()), String());
        database->SetDatabaseFile(File(file.c_str()));
        // Sets the count without adding any answers. That is enough for texts such as "2 variables
        // - 3 observations" and for the buttons that depend on having observations.
        database->SetRecordCount(observations);
        studytest::AddQuestion(*database, TypeClosed, "Q1", "a;b");
        studytest::AddQuestion(*database, TypeNumeric, "Age");
        return database;
    }

    // The questionnaire written on disk, with the password when one is given.
    void WriteSurvey(const std::string& file, const char* password)
    {
        std::unique_ptr<DBase> database = MakeSurvey(file, 0);
        if (password)
        {
            // A fatal assertion in a helper leaves the helper, not the test: the failure is
            // reported, but the calling test continues without the file.
            ASSERT_TRUE(database->SetPassword(String(password)));
        }
        ASSERT_TRUE(database->WriteQuestionnaireFile(database->GetFile(), true));
    }

    static Sheet& AddSheet(Study& owner, int kind, const char* name)
    {
        // The cast requires the owner's sheets to be a SheetList already, so for a Document this
        // comes after PrepareDocument. The list takes ownership, and the returned reference is
        // good for as long as the list keeps the sheet.
        Sheet* sheet = static_cast<SheetList&>(*owner.sheets).Add(std::make_unique<Sheet>(&owner));
        // The kind decides where the stage dialog lists the sheet: 4 and 5 appear among the forms,
        // 1 and 2 among the views.
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return *sheet;
    }

    // A document in memory with its survey and a sheet list.
    void PrepareDocument(Document& document, int observations)
    {
        // Replaces both the survey and the sheet list, so sheets added before this call would be
        // lost.
        document.database = MakeSurvey(PathOf("etude.que"), observations);
        document.sheets = std::make_unique<SheetList>(&document);
    }

    std::filesystem::path folder;
    PlainStudySettings studySettings;
    OwnDialogsShell shell;
    // The registrations are declared after the objects they point to. Members are destroyed in
    // reverse order, so each registration ends before its object does.
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<DocumentShell> shellService{&shell};
    // The same shell object again under its second interface, so calls made through either service
    // end up in one set of records.
    ScopedService<StudyShellValues> valuesService{&shell};
    MessageBoxPrompts prompts;
    ScopedService<UserPrompts> promptsService{&prompts};
};

} // namespace

// The comparison respects case and spaces: "Secret" passes silently, while "secret" and "Secret "
// with a trailing space are refused. Answering the refusal with Cancel ends the dialog with
// IDCANCEL.
TEST_F(StudyOwnDialogsTest, PasswordIsComparedAsTyped)
{
    struct Case
    {
        const char* typed;
        int messageAnswer; // 0: no message expected
        int expected;
    };
    const Case cases[] = {
        {"Secret", 0, platform::IDOK},
        {"secret", platform::IDCANCEL, platform::IDCANCEL},
        {"Secret ", platform::IDCANCEL, platform::IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        platform::ClearMessageBoxLog();
        std::unique_ptr<DBase> survey = MakeSurvey(PathOf("mdp.que"), 0);
        ASSERT_TRUE(survey->SetPassword(String("Secret")));
        Driven<PasswordDialog> dialog(String("ventes"), *survey);
        std::string caption;
        // The step fills in the password field and presses nothing; the driver's own button press
        // afterwards submits it.
        dialog.step = [&](Window& w) {
            caption = OwnUtf8(w.GetText());
            w.SetItemText(5, String(c.typed));
        };
        // Queued before DoModal, because the message box opens inside that call. The accepted case
        // queues nothing, as no box would use the answer up.
        if (c.messageAnswer)
            platform::QueueMessageBoxAnswer(c.messageAnswer);
        EXPECT_EQ(dialog.DoModal(nullptr), c.expected);
        EXPECT_EQ(caption, "ventes");
        // Checked both ways: the message has to appear for a refusal and has to be absent when the
        // password is right.
        EXPECT_EQ(OwnMessageHas("Mot de passe incorrect !"), c.messageAnswer != 0);
    }
}

// The counterpart of cancelling the refusal: OK on the message returns to the dialog, which keeps
// the typed text and accepts a corrected password.
TEST_F(StudyOwnDialogsTest, PasswordRefusalWithOkOffersAnotherTry)
{
    std::unique_ptr<DBase> survey = MakeSurvey(PathOf("mdp.que"), 0);
    ASSERT_TRUE(survey->SetPassword(String("Secret")));
    Driven<PasswordDialog> dialog(String("ventes"), *survey);
    bool stayedOpen = false;
    std::string kept;
    dialog.step = [&](Window& w) {
        w.SetItemText(5, String("SECRET"));
        // Has to come before the click, since the click opens the message box and does not return
        // until it has been answered.
        platform::QueueMessageBoxAnswer(platform::IDOK);
        Driven<PasswordDialog>::Click(w, platform::IDOK);
        // Read straight after the refused click, while the dialog is still up; after DoModal it
        // could no longer be told whether it had stayed open.
        stayedOpen = !platform::IsDialogEnded(w.GetHandle());
        kept = OwnUtf8(w.GetItemText(5));
        // Corrects the entry so that the driver's press after this step succeeds and DoModal
        // returns IDOK.
        w.SetItemText(5, String("Secret"));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, "SECRET");
    // One message for the wrong try and none for the right one.
    EXPECT_EQ(OwnMessages().size(), 1u);
}

TEST_F(StudyOwnDialogsTest, OneAllowedStageIsEnteredWithoutTheDialog)
{
    Document document;
    PrepareDocument(document, 3);
    Sheet& view = AddSheet(document, 1, "Tris");
    // With a single stage allowed there is nothing to choose, so Run goes straight to stage 4 and
    // shows the one view of the document.
    shell.allowed = "4";
    Driven<StageDialog> dialog(document);
    EXPECT_TRUE(dialog.Run());
    EXPECT_FALSE(dialog.shown);
    ASSERT_EQ(shell.shownSheets.size(), 1u);
    EXPECT_EQ(shell.shownSheets[0], &view);
}

TEST_F(StudyOwnDialogsTest, StartStageGivenAtStartUpIsEnteredAtOnce)
{
    Document document;
    PrepareDocument(document, 3);
    // The allowed stages are left empty here, so it is the pending stage alone that keeps the
    // dialog from being shown.
    shell.startStage = 6;
    Driven<StageDialog> dialog(document);
    EXPECT_TRUE(dialog.Run());
    EXPECT_FALSE(dialog.shown);
    EXPECT_EQ(shell.studyWindows, 1);
}

TEST_F(StudyOwnDialogsTest, MenuCommandGivenAtStartUpRunsOnceTheStageIsEntered)
{
    Document document;
    PrepareDocument(document, 3);
    shell.startStage = 6;
    // The text has to arrive at the shell unchanged, with its ampersand, tab and shortcut.
    shell.menuCommand = "&Imprimer...\tCtrl+P";
    Driven<StageDialog> dialog(document);
    EXPECT_TRUE(dialog.Run());
    ASSERT_EQ(shell.ranMenuCommands.size(), 1u);
    EXPECT_EQ(shell.ranMenuCommands[0], "&Imprimer...\tCtrl+P");
    EXPECT_TRUE(shell.menuCommand.empty()) << "read once";
    EXPECT_TRUE(shell.workAreaCalls.empty()) << "no chooser shown, no no-stage state";
}

TEST_F(StudyOwnDialogsTest, ChooserPutsTheMainWindowInTheNoStageStateFirst)
{
    Document document;
    PrepareDocument(document, 0);
    AddSheet(document, 1, "Tris");
    Driven<StageDialog> dialog(document);
    std::vector<bool> callsWhenShown;
    dialog.step = [&](Window& w) {
        // Copied while the dialog is up, since by the end of Run the shell's list has grown to
        // {false, true}. The copy shows that the work area was hidden before the choice and not
        // after it.
        callsWhenShown = shell.workAreaCalls;
        Driven<StageDialog>::Click(w, StageDialog::ExploreId);
    };
    EXPECT_TRUE(dialog.Run());
    EXPECT_TRUE(dialog.shown);
    EXPECT_EQ(callsWhenShown, std::vector<bool>{false});
    EXPECT_EQ(shell.workAreaCalls, (std::vector<bool>{false, true}));
    // No menu command was pending, so the shell must not be asked to run an empty one.
    EXPECT_TRUE(shell.ranMenuCommands.empty());
}

TEST_F(StudyOwnDialogsTest, DialogListsFormsAndViewsAndEntersTheChosenOne)
{
    Document document;
    PrepareDocument(document, 0);
    AddSheet(document, 5, "Ecran");
    Sheet& printed = AddSheet(document, 4, "Papier");
    // Set on the second form, so the scanner button should be hidden at first and appear when the
    // selection moves to index 1.
    printed.scanner = true;
    AddSheet(document, 1, "Tris");
    Sheet& graph = AddSheet(document, 2, "Graphe");
    Driven<StageDialog> dialog(document);
    dialog.step = [&](Window& w) {
        // The name comes from the survey file "etude.que", shown without folder or extension.
        EXPECT_EQ(OwnUtf8(w.GetItemText(32)), "etude");
        EXPECT_EQ(OwnListCount(w, StageDialog::FormsListId), 2);
        EXPECT_EQ(OwnListText(w, StageDialog::FormsListId, 0), "Ecran");
        EXPECT_EQ(OwnListCount(w, StageDialog::ViewsListId), 2);
        EXPECT_EQ(OwnListText(w, StageDialog::ViewsListId, 1), "Graphe");
        EXPECT_EQ(OwnUtf8(w.GetItemText(34)), "2 variables - 0 observations");
        // Each group of stage buttons is centred on its list.
        const platform::Rect views = w.GetItemRect(StageDialog::ViewsListId);
        // Middle of the span from the top of the group's first button to the bottom of its last.
        // The comparisons allow one pixel, because halving whole numbers can round the two middles
        // differently.
        const int groupMiddle =
            (w.GetItemRect(StageDialog::ExploreId).top + w.GetItemRect(StageDialog::ResultsId).bottom) / 2;
        EXPECT_NEAR(groupMiddle, (views.top + views.bottom) / 2, 1);
        const platform::Rect formsList = w.GetItemRect(StageDialog::FormsListId);
        const int formsMiddle =
            (w.GetItemRect(StageDialog::DefineFormsId).top + w.GetItemRect(StageDialog::ConsultId).bottom) / 2;
        EXPECT_NEAR(formsMiddle, (formsList.top + formsList.bottom) / 2, 1);
        // A screen form hides "Scanner"; a printed form read by scanner shows it.
        EXPECT_FALSE(IsShown(w, StageDialog::ScannerId));
        // Selecting a line from code sends no notification, unlike a user's click, so
        // LBN_SELCHANGE is sent by hand on the next line to make the dialog update its buttons.
        w.SetListSelection(StageDialog::FormsListId, 1);
        Driven<StageDialog>::Click(w, StageDialog::FormsListId, platform::LBN_SELCHANGE);
        EXPECT_TRUE(IsShown(w, StageDialog::ScannerId));
        // No observation: nothing to consult nor results to see.
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(StageDialog::ConsultId).GetHandle()));
        EXPECT_FALSE(platform::IsWindowEnabled(w.GetItem(StageDialog::ResultsId).GetHandle()));
        // No notification follows this selection: the click on the button has to pick up the
        // list's current line, index 1, which is "Graphe".
        w.SetListSelection(StageDialog::ViewsListId, 1);
        Driven<StageDialog>::Click(w, StageDialog::ExploreId);
    };
    EXPECT_TRUE(dialog.Run());
    EXPECT_TRUE(dialog.shown);
    ASSERT_EQ(shell.shownSheets.size(), 1u);
    EXPECT_EQ(shell.shownSheets.back(), &graph);
}

TEST_F(StudyOwnDialogsTest, ScannerEntersDataEntryWithTheScannerFlag)
{
    Document document;
    PrepareDocument(document, 2);
    Sheet& printed = AddSheet(document, 4, "Papier");
    printed.scanner = true;
    // Stage 6 is left out, which is why the button for editing the questionnaire has to be hidden
    // below.
    shell.allowed = "124";
    Driven<StageDialog> dialog(document);
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(IsShown(w, StageDialog::EditQuestionnaireId));
        EXPECT_TRUE(IsShown(w, StageDialog::ScannerId));
        Driven<StageDialog>::Click(w, StageDialog::ScannerId);
    };
    EXPECT_TRUE(dialog.Run());
    ASSERT_EQ(shell.formActions.size(), 1u);
    // Stage 2 with the value 1: the value is what the shell receives to mark entry by scanner.
    EXPECT_EQ(shell.formActions[0], std::make_pair(2, 1));
    ASSERT_FALSE(shell.shownSheets.empty());
    EXPECT_EQ(shell.shownSheets.back(), &printed);
}

// No button is chosen in this test, so the driver's default press decides. The sheet shown, or the
// study window, tells which stage that press stood for.
TEST_F(StudyOwnDialogsTest, EnterTakesTheFirstAllowedStageInItsOrder)
{
    struct Case
    {
        const char* allowed;
        bool studyWindow; // stage 6, else a sheet is shown
        int sheetKind;
    };
    // Empty leads to stage 6, "145" to the view of kind 1 and "12" to the form of kind 4. The -1
    // in the first row is not compared, because no sheet is expected there.
    const Case cases[] = {{"", true, -1}, {"145", false, 1}, {"12", false, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.allowed);
        // Assigning a new value clears every record but keeps the object at its address, so the
        // registered services still point to it.
        shell = OwnDialogsShell();
        shell.allowed = c.allowed;
        Document document;
        PrepareDocument(document, 2);
        AddSheet(document, 4, "Papier");
        AddSheet(document, 1, "Tris");
        Driven<StageDialog> dialog(document);
        EXPECT_TRUE(dialog.Run());
        EXPECT_TRUE(dialog.shown);
        EXPECT_EQ(shell.studyWindows, c.studyWindow ? 1 : 0);
        if (!c.studyWindow)
        {
            ASSERT_EQ(shell.shownSheets.size(), 1u);
            EXPECT_EQ(shell.shownSheets[0]->kind, c.sheetKind);
        }
    }
}

// Both ways out have to make Run return false and leave the shell's records empty. The shell is
// not reset between the two passes, so the second check also covers the first.
TEST_F(StudyOwnDialogsTest, QuitAndCloseEnterNoStage)
{
    for (int button : {StageDialog::QuitId, platform::IDCANCEL})
    {
        SCOPED_TRACE(button);
        Document document;
        PrepareDocument(document, 2);
        Driven<StageDialog> dialog(document);
        dialog.press = button;
        EXPECT_FALSE(dialog.Run());
        EXPECT_EQ(shell.studyWindows, 0);
        EXPECT_TRUE(shell.shownSheets.empty());
    }
}

// "Voir les tables" opens the database sheet over the study window, which
// stays clickable: its "Quitter" then closes the sheet too and ends the
// choice, instead of waiting behind the sheet's own loop.
class NestedSheetDialogs : public DocumentDialogsRecorder
{
public:
    // What matters is a second modal loop running inside the stage dialog's own, so the password
    // template is enough to play the sheet.
    void ShowDatabaseProperties(Study&, int, bool) override
    {
        Driven<Dialog> sheet("IDD_STUDY_PASSWORD");
        // Runs once the inner dialog is up, which is the moment at which a test can act on the
        // window beneath it.
        sheet.step = [this](Window&) {
            if (onShown)
                onShown();
        };
        // Tells how the sheet was closed: IDCANCEL when closing the choice took it down as well.
        ended = static_cast<int>(sheet.DoModal(nullptr));
    }
    std::function<void()> onShown;
    // The starting 0 is neither IDOK nor IDCANCEL, so a sheet that was not opened at all also
    // fails the test.
    int ended = 0;
};

TEST_F(StudyOwnDialogsTest, QuitWithTheDatabaseSheetOpenClosesTheSheetAndEndsTheChoice)
{
    NestedSheetDialogs dialogs;
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    Document document;
    PrepareDocument(document, 2);
    Driven<StageDialog> dialog(document);
    dialog.step = [&](Window& w) {
        // Set from within the step because it needs the open stage window. The captured reference
        // stays valid, since the callback runs during the click below, before this step returns.
        dialogs.onShown = [&w] { Driven<StageDialog>::Click(w, StageDialog::QuitId); };
        Driven<StageDialog>::Click(w, StageDialog::TablesId);
    };
    // Would enter a stage if the choice were still open after the step, so a false result from Run
    // shows that the earlier Quit took effect.
    dialog.press = platform::IDOK;
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(dialogs.ended, static_cast<int>(platform::IDCANCEL)) << "the sheet waited for its own button";
    EXPECT_TRUE(shell.shownSheets.empty()) << "no stage entered";
}

TEST_F(StudyOwnDialogsTest, SurveyOpensFromItsQuestionnaireFile)
{
    WriteSurvey(PathOf("etude.que"), nullptr);
    DBase database{File(PathOf("etude.que").c_str()), String()};
    database.SetDatabaseFile(File(PathOf("etude.que").c_str()));
    // With false as second argument a failure simply returns; the test with true shows another
    // questionnaire being offered instead. The logged messages are printed to explain an
    // unexpected refusal.
    EXPECT_TRUE(OpenSurveyDatabase(database, false)) << testing::PrintToString(OwnMessages());
    EXPECT_EQ(database.GetQuestionCount(), 2);
    EXPECT_TRUE(OwnMessages().empty());
}

TEST_F(StudyOwnDialogsTest, SurveyThatCannotOpenSaysWhy)
{
    struct Case
    {
        const char* source;
        const char* file;
        const char* said;
    };
    // The first row names a questionnaire that does not exist. The second sets no database file,
    // so it is the source itself that has to be opened.
    const Case cases[] = {
        {"absente.que", "absente.que", "Ouverture de l'enquête"},
        // Text files import; another program's database has no engine here.
        {"donnees.xls", "", "Ouverture de la base de données "},
    };
    // The file does exist, so the refusal checked for this row is not due to a missing file.
    std::ofstream(PathOf("donnees.xls")) << "a;b\n1;2\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        platform::ClearMessageBoxLog();
        DBase database{File(PathOf(c.source).c_str()), String()};
        // Tests for an empty text: the database file is set in the first row and left unset in the
        // second.
        if (*c.file)
            database.SetDatabaseFile(File(PathOf(c.file).c_str()));
        EXPECT_FALSE(OpenSurveyDatabase(database, false));
        EXPECT_TRUE(OwnMessageHas(c.said)) << testing::PrintToString(OwnMessages());
        // Fatal, because calling back() on an empty list in the next line would be undefined.
        ASSERT_FALSE(OwnMessages().empty());
        EXPECT_TRUE(OwnMessages().back().find(PathOf(c.source)) != std::string::npos);
    }
}

TEST_F(StudyOwnDialogsTest, MissingSurveyFileFallsBackToItsSourceWhenAsked)
{
    WriteSurvey(PathOf("origine.que"), nullptr);
    for (int answer : {platform::IDYES, platform::IDNO})
    {
        SCOPED_TRACE(answer);
        platform::ClearMessageBoxLog();
        DBase database{File(PathOf("origine.que").c_str()), String()};
        // The source "origine.que" exists while the database file "perdue.que" does not, and that
        // is the situation in which the original is proposed.
        database.SetDatabaseFile(File(PathOf("perdue.que").c_str()));
        // Two boxes appear in turn and take the answers in this order: OK acknowledges the
        // failure, then Yes or No answers the offer to open the original.
        platform::QueueMessageBoxAnswer(platform::IDOK);
        platform::QueueMessageBoxAnswer(answer);
        EXPECT_EQ(OpenSurveyDatabase(database, false), answer == platform::IDYES);
        EXPECT_TRUE(OwnMessageHas("Souhaitez-vous ouvrir la base de données originale "));
        // Yes loads the two questions of the source; No leaves the database empty.
        EXPECT_EQ(database.GetQuestionCount(), answer == platform::IDYES ? 2 : 0);
    }
}

TEST_F(StudyOwnDialogsTest, FailedOpenOffersAnotherQuestionnaire)
{
    WriteSurvey(PathOf("autre.que"), nullptr);
    ScriptedSourceChooser chooser;
    chooser.answer = File(PathOf("autre.que").c_str());
    ScopedService<FileChooser> chooserService(&chooser);
    DBase database{File(PathOf("absente.que").c_str()), String()};
    database.SetDatabaseFile(File(PathOf("absente.que").c_str()));
    // The source wizard: a data file, the first choice, is asked on Next.
    Screen().QueueStep([] {
        // The cast gives null when the active window is not a property sheet, and the assertion
        // then leaves this step before a button is pressed on it.
        auto* sheet =
            dynamic_cast<platform::PropertySheetBase*>(platform::WindowBase::FromHandle(platform::GetActiveWindow()));
        ASSERT_NE(sheet, nullptr);
        sheet->PressButton(platform::ID_WIZNEXT);
    });
    // With true, the failure leads to the source wizard rather than straight to false, and opening
    // goes on with the file chosen there.
    EXPECT_TRUE(OpenSurveyDatabase(database, true));
    // A step still pending would mean that the wizard had not come up.
    EXPECT_EQ(Screen().PendingSteps(), 0u);
    ASSERT_EQ(chooser.questions.size(), 1u);
    // The chooser starts in the folder of the questionnaire that could not be opened.
    EXPECT_EQ(OwnUtf8(chooser.questions[0].initialFolder), folder.string());
    EXPECT_EQ(database.GetQuestionCount(), 2);
    // The database object is the same one, now pointing to the chosen file instead of the missing
    // one.
    EXPECT_EQ(std::string(database.GetFile().GetText()), PathOf("autre.que"));
}

// A downloaded survey is offered its own name among the user's documents,
// not its address with the questionnaire's extension.
TEST_F(StudyOwnDialogsTest, ADownloadedSurveyProposesItsNameAmongTheDocuments)
{
    WriteSurvey(PathOf("sondage.que"), nullptr);
    const std::filesystem::path documents = folder / "Documents";
    std::filesystem::create_directories(documents);
    const char* before = std::getenv("XDG_DOCUMENTS_DIR");
    // Copied at once, because setenv may invalidate the text getenv pointed to. Afterwards the
    // pointer serves only to tell whether the variable had been set.
    const std::string kept = before ? before : "";
    setenv("XDG_DOCUMENTS_DIR", documents.string().c_str(), 1);
    ScriptedSourceChooser chooser;
    ScopedService<FileChooser> chooserService(&chooser);
    // The source is the questionnaire's path with ".net" added; the expected proposal is its bare
    // name, "sondage.que".
    DBase database{File((PathOf("sondage.que") + ".net").c_str()), "survey ann pw"};
    StudyOwnDialogs dialogs;
    // The chooser has no answer yet, so this run is refused after its question, which is still
    // recorded as the first.
    EXPECT_FALSE(dialogs.RunImportWizard(database, nullptr, false, true, true)) << "no name given";
    ASSERT_EQ(chooser.questions.size(), 1u);
    EXPECT_EQ(OwnUtf8(chooser.questions[0].title), "Enregistrer l'enquête");
    EXPECT_EQ(OwnUtf8(chooser.questions[0].initialFolder), documents.string());
    EXPECT_EQ(OwnUtf8(chooser.questions[0].proposedName), "sondage.que");

    chooser.answer = File((documents / "sondage.que").string().c_str());
    // A fresh database for the second run, so nothing from the refused one can influence it.
    DBase saved{File((PathOf("sondage.que") + ".net").c_str()), "survey ann pw"};
    EXPECT_TRUE(dialogs.RunImportWizard(saved, nullptr, false, true, true));
    EXPECT_TRUE(std::filesystem::exists(documents / "sondage.que"));

    // An address ending in "/" proposes its folder's name, not ".que".
    std::ifstream in(PathOf("sondage.que"), std::ios::binary);
    // The doubled parentheses keep this from being read as a function declaration. The file is
    // opened in binary so that the server sends its exact bytes.
    const std::string questionnaire((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ClientSettingsScope scope;
    LocalServer server(
        [&questionnaire](const std::string& request) {
            // A search limited to position 0, so it is a test for the start of the request. The
            // address "/sondages/.net" is expected to be fetched as "/sondages/.que"; other paths
            // get a 404.
            const bool found = request.rfind("GET /sondages/.que ", 0) == 0;
            const std::string body = found ? questionnaire : std::string("absent");
            return std::string("HTTP/1.1 ") + (found ? "200 OK" : "404 Not Found") +
                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        },
        3);
    // Back to refusing, as only the proposed name matters in this run.
    chooser.answer = File();
    DBase folderAddress{File(("http://127.0.0.1:" + PortText(server.GetPort()) + "/sondages/.net").c_str()),
                        "survey ann pw"};
    EXPECT_FALSE(dialogs.RunImportWizard(folderAddress, nullptr, false, true, true));
    // The third question, after the refused and the accepted run; fatal because the next line
    // reads index 2.
    ASSERT_EQ(chooser.questions.size(), 3u);
    EXPECT_EQ(OwnUtf8(chooser.questions[2].proposedName), "sondages.que");
    // Put back as it was: a variable that had not been set is removed, not left as an empty text.
    if (before)
        setenv("XDG_DOCUMENTS_DIR", kept.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
}

TEST_F(StudyOwnDialogsTest, NewStudySourceIsTheChosenQuestionnaire)
{
    ScriptedSourceChooser chooser;
    ScopedService<FileChooser> chooserService(&chooser);
    StudyOwnDialogs dialogs;
    // The source wizard's first page: a data file, then Next asks for it;
    // no file keeps the page, where Cancel ends.
    const auto pressOnSourcePage = [this](std::vector<unsigned> buttons) {
        Screen().QueueStep([buttons] {
            auto* sheet = dynamic_cast<platform::PropertySheetBase*>(
                platform::WindowBase::FromHandle(platform::GetActiveWindow()));
            ASSERT_NE(sheet, nullptr);
            for (unsigned button : buttons)
                sheet->PressButton(button);
        });
    };
    // The chooser has no answer yet, so Next asks for a file, gets none and leaves the page in
    // place; Cancel then ends the wizard with no source.
    pressOnSourcePage({platform::ID_WIZNEXT, platform::IDCANCEL});
    EXPECT_EQ(dialogs.ChooseImportSource(), nullptr);
    // This file is not created on disk: choosing a source only names it, and nothing is opened
    // here.
    chooser.answer = File(PathOf("nouvelle.que").c_str());
    pressOnSourcePage({platform::ID_WIZNEXT});
    std::unique_ptr<DBase> chosen = dialogs.ChooseImportSource();
    EXPECT_EQ(Screen().PendingSteps(), 0u);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen->GetSource().GetText()), PathOf("nouvelle.que"));
    // For a questionnaire, the source and the database file are one and the same.
    EXPECT_EQ(std::string(chosen->GetFile().GetText()), PathOf("nouvelle.que"));
    // One question per wizard run, the refused one included.
    EXPECT_EQ(chooser.questions.size(), 2u);
    ASSERT_FALSE(chooser.questions.empty());
    EXPECT_EQ(OwnUtf8(chooser.questions.back().title), "Ouvrir une base de données");
}

// The study opened by the document with the real dialogs: the password and
// the stage are answered on the headless screen.
TEST_F(StudyOwnDialogsTest, DocumentOpensAStudyThroughTheRealDialogs)
{
    // The password is stored in the questionnaire on disk, so opening the study has to ask for it.
    WriteSurvey(PathOf("etude.que"), "Secret");
    SheetPartsFactory parts;
    ScopedService<StudyPartsFactory> partsService(&parts);
    {
        // The study that is written lives in a block of its own and is gone before the document
        // opens the file.
        Study source;
        source.path = File(PathOf("etude.hyp").c_str());
        source.SetDatabase(MakeSurvey(PathOf("etude.que"), 0));
        // A study holds at least one sheet.
        AddSheet(source, 1, "Tris");
        String keyed;
        {
            // The streams end with this inner block, before the text they fill is read and saved.
            BufferOutputStream buffer(keyed);
            PropertyOutputStream stream(buffer);
            source.WriteKeyed(stream);
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is opened below. Binary mode keeps the line ends as they were written.
        std::ofstream(PathOf("etude.hyp"), std::ios::binary) << keyed.GetText();
    }
    struct Case
    {
        const char* typed;
        bool opened;
    };
    const Case cases[] = {{"Secret", true}, {"faux", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        shell = OwnDialogsShell();
        platform::ClearMessageBoxLog();
        // Remembered because the installation is global; it is put back right after the opening,
        // before any check.
        StudyDialogs* previous = Service<StudyDialogs>::Find();
        InstallStudyOwnDialogs();
        std::string text = c.typed;
        // Answers the first dialog. The step owns a copy of the typed text, as it runs only when
        // OnOpenDocument reaches the password question.
        Screen().QueueStep([text] {
            Window dialog(platform::GetActiveWindow());
            dialog.SetItemText(5, String(text.c_str()));
            Driven<PasswordDialog>::Click(dialog, platform::IDOK);
        });
        // The stage dialog appears only after a right password. Queued in the other case, this
        // step would stay pending and fail the check on the queue below.
        if (c.opened)
            Screen().QueueStep([] {
                Window dialog(platform::GetActiveWindow());
                Driven<StageDialog>::Click(dialog, StageDialog::EditQuestionnaireId);
            });
        else
            platform::QueueMessageBoxAnswer(platform::IDCANCEL);
        Document document;
        const bool opened = document.OnOpenDocument(PathOf("etude.hyp"));
        Service<StudyDialogs>::Install(previous);
        EXPECT_EQ(opened, c.opened) << testing::PrintToString(OwnMessages());
        EXPECT_EQ(Screen().PendingSteps(), 0u);
        // The step clicked the button for editing the questionnaire, which enters stage 6 and so
        // opens the study window once.
        EXPECT_EQ(shell.studyWindows, c.opened ? 1 : 0);
        if (c.opened)
        {
            EXPECT_EQ(document.database->GetQuestionCount(), 2);
            // The one sheet added to the source came through the writing and the reading back.
            EXPECT_EQ(document.sheets->GetCount(), 1);
        }
        EXPECT_EQ(OwnMessageHas("Mot de passe incorrect !"), !c.opened);
    }
}

TEST_F(StudyOwnDialogsTest, ReaderModeOffersOnlyToCloseTheProgram)
{
    ProgramValues& values = GetProgramValues();
    // The mode is a global program value, so it is saved here and restored straight after Run,
    // before the expectations.
    const bool before = values.readerMode;
    values.readerMode = true;
    Document document;
    PrepareDocument(document, 2);
    Driven<StageDialog> dialog(document);
    std::string quitText;
    // Starts as true so that a step that did not run fails the check at the end.
    bool closeShown = true;
    dialog.step = [&](Window& w) {
        quitText = OwnUtf8(w.GetItemText(StageDialog::QuitId));
        closeShown = IsShown(w, platform::IDCANCEL);
    };
    // The button for IDCANCEL is hidden in this mode, yet its command still has to end the choice
    // without entering a stage.
    dialog.press = platform::IDCANCEL;
    const bool entered = dialog.Run();
    values.readerMode = before;
    EXPECT_FALSE(entered);
    EXPECT_EQ(quitText, "Fermer");
    EXPECT_FALSE(closeShown);
}

namespace {

// The colour (0x00BBGGRR) of a point of the dialog's client area in its picture.
int StageColourAt(const platform::Bitmap& image, platform::HWND dialog, platform::Point p)
{
    // The picture covers the whole window with its frame, while the point is in client
    // coordinates. With the frame at (100, 100) and the client origin at (103, 126) on the screen,
    // the client point (2, 2) is read at (5, 28).
    platform::Rect frame;
    (void)platform::GetWindowRect(dialog, &frame);
    platform::Point origin{0, 0};
    (void)platform::ClientToScreen(dialog, &origin);
    return static_cast<int>(platform::ColorRefFromArgb(image.GetPixel(p.x + origin.x - frame.left,
                                                                        p.y + origin.y - frame.top)));
}

// How many pixels of the colour (or, for -1, nearly black) lie in the client rectangle.
int StageCountColour(const platform::Bitmap& image, platform::HWND dialog, const platform::Rect& r, int colour)
{
    int count = 0;
    // The right and bottom edges are excluded, as usual for such rectangles, so an empty one
    // counts 0.
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++)
        {
            const int at = StageColourAt(image, dialog, {x, y});
            // Each channel has to be below 0x40, so the softened edges of black letters count too:
            // 0x202020 is dark, while the dark red 0x00006E is not.
            const bool dark = (at & 0xFF) < 0x40 && ((at >> 8) & 0xFF) < 0x40 && ((at >> 16) & 0xFF) < 0x40;
            count += (colour == -1 ? dark : at == colour) ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(StudyOwnDialogsTest, StageDialogPaintsItsBackgroundTitleListsAndButtons)
{
    Document document;
    PrepareDocument(document, 3);
    AddSheet(document, 5, "Ecran");
    AddSheet(document, 1, "Tris");
    Driven<StageDialog> dialog(document);
    dialog.press = platform::IDCANCEL;
    // The checks run inside the step because the window exists only while Run is in progress.
    dialog.step = [&](Window& w) {
        (void)platform::ShowWindow(w.GetHandle(), platform::SW_SHOW);
        const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(w.GetHandle());
        ASSERT_NE(image, nullptr);
        (void)platform::HeadlessDisplay::SaveWindowPng(w.GetHandle(), (folder / "stages.png").string());
        const platform::HWND hwnd = w.GetHandle();
        // The sky of the background picture at the top left corner.
        const int corner = StageColourAt(*image, hwnd, {2, 2});
        // In this byte order blue is the high byte and red the low one. Full blue with red below
        // 0xF0 means a tint of blue and rules out plain white, 0xFFFFFF.
        EXPECT_EQ((corner >> 16) & 0xFF, 0xFF) << std::hex << corner;
        EXPECT_LT(corner & 0xFF, 0xF0) << std::hex << corner;
        // The title in its colour, its place ending 70 pixels below the top.
        const platform::Rect client = w.GetClientRect();
        EXPECT_GT(StageCountColour(*image, hwnd, {0, 0, client.right, StageDialog::TitleBottom},
                                   StageDialog::TitleColor),
                  0);
        // The lists on their own background; the first line selected, on a
        // band of the title's colour across the line (a lone line in that
        // colour on the list's background read as a heading over an empty box).
        const platform::Rect forms = w.GetItemRect(StageDialog::FormsListId);
        // Taken near the right edge of the line, so the band has to reach across the list and not
        // just lie behind the letters.
        EXPECT_EQ(StageColourAt(*image, hwnd, {forms.right - 24, forms.top + 4}), StageDialog::TitleColor);
        // Below its one line too: the list is not an empty box under a heading.
        EXPECT_EQ(StageColourAt(*image, hwnd, {forms.right - 24, forms.bottom - 6}), StageDialog::ListBackground);
        EXPECT_GT(StageCountColour(*image, hwnd, forms, StageDialog::TitleColor), 0) << "the selected line";
        // A stage button's text in the normal colour, with its bullet.
        const platform::Rect explore = w.GetItemRect(StageDialog::ExploreId);
        EXPECT_GT(StageCountColour(*image, hwnd, explore, 0x00006E), 0);
        // The two lines about the survey at the bottom, in black.
        EXPECT_GT(StageCountColour(*image, hwnd, {0, client.bottom - 30, client.right, client.bottom - 4}, -1), 0);
        // Every stage button stays drawn by the dialog, the default one too.
        for (int id : {StageDialog::EditQuestionnaireId, StageDialog::ExploreId, StageDialog::QuitId})
        {
            const auto style = static_cast<platform::DWORD>(
                platform::GetWindowLong(w.GetItem(id).GetHandle(), platform::GWL_STYLE));
            // The button type is one value within the mask, not a separate flag, so a change to
            // the default push button type would replace BS_OWNERDRAW. Comparing the masked value
            // reveals that.
            EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW)) << id;
        }
        EXPECT_FALSE(IsShown(w, 33)) << "painted, not shown as an item";
        EXPECT_EQ(OwnUtf8(w.GetItemText(34)), "2 variables - 3 observations");
    };
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(dialog.shown);
}

// The two survey lines at the bottom as the program lays them out (the
// drawing objects of its own start-up, the suite's fonts on the headless
// display): each a line of its font high, inside the window, one above the
// other, clear of every item shown, and inked where they are said to be.
TEST_F(StudyOwnDialogsTest, StageDialogSurveyLinesLieApartBelowTheItems)
{
    StopDrawingObjects(); // the program's start-up is what must start them
    // The start-up adds settings files to a shared stack; the count taken here tells the end of
    // the test how far to take it down again.
    const int settingsBefore = GetSettingsFileCount();
    InitUiToolkit("talvek.ini");
    Document document;
    PrepareDocument(document, 3);
    AddSheet(document, 5, "Ecran");
    AddSheet(document, 1, "Tris");
    Driven<StageDialog> dialog(document);
    dialog.press = platform::IDCANCEL;
    dialog.step = [&](Window& w) {
        (void)platform::ShowWindow(w.GetHandle(), platform::SW_SHOW);
        ScreenDC dc;
        // The expected height is measured with this font on the test's own device context and then
        // compared with the boxes the dialog reports.
        Font lineFont(String("MS Sans Serif"), 8, 0);
        const int lineHeight = dc.GetTextMetrics(lineFont).height;
        // Rules out a missing or degenerate font, whose tiny height would let the comparisons
        // below pass without meaning much.
        ASSERT_GE(lineHeight, 10);
        const std::array<platform::Rect, 2> lines = dialog.GetSurveyLineBoxes(dc);
        const platform::Rect client = w.GetClientRect();
        const std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(w.GetHandle());
        ASSERT_NE(image, nullptr);
        for (const platform::Rect& line : lines)
        {
            EXPECT_EQ(line.Height(), lineHeight);
            EXPECT_GT(line.Width(), 0);
            EXPECT_TRUE(line.left >= client.left && line.right <= client.right && line.top >= client.top &&
                        line.bottom <= client.bottom)
                << line.left << "," << line.top << " " << line.Width() << "x" << line.Height();
            // Ties the reported box to the picture: the text has to be painted inside it, not
            // merely planned there.
            EXPECT_GT(StageCountColour(*image, w.GetHandle(), line, -1), 0) << "no ink on the line";
            for (const int id : {StageDialog::EditQuestionnaireId, StageDialog::DefineFormsId, StageDialog::EnterDataId,
                                 StageDialog::ScannerId, StageDialog::ConsultId, StageDialog::ExploreId,
                                 StageDialog::ResultsId, StageDialog::TablesId, StageDialog::ImportId,
                                 StageDialog::QuitId, static_cast<int>(platform::IDCANCEL), StageDialog::FormsListId,
                                 StageDialog::ViewsListId})
            {
                // A hidden item may share the place of a line, since nothing of it is drawn.
                if (!IsShown(w, id))
                    continue;
                const platform::Rect item = w.GetItemRect(id);
                // Two rectangles overlap when each begins before the other ends, in both
                // directions. Touching is allowed: an item ending at 200 and a line starting at
                // 200 do not overlap.
                EXPECT_FALSE(item.left < line.right && line.left < item.right && item.top < line.bottom &&
                             line.top < item.bottom)
                    << "item " << id << " at " << item.left << "," << item.top << " " << item.Width() << "x"
                    << item.Height();
            }
        }
        EXPECT_LE(lines[0].bottom, lines[1].top) << "the survey's name above its counts";
    };
    EXPECT_FALSE(dialog.Run());
    // The checks above live in the step, so this makes sure that the dialog came up for them.
    EXPECT_TRUE(dialog.shown);
    // Removes just the files added during this test and leaves those that were there before.
    while (GetSettingsFileCount() > settingsBefore)
        PopSettingsFile();
}
