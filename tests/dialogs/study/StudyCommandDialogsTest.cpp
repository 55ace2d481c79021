/*
 * Drives the report, download, computation and rules dialogs through window messages on a headless
 * display, then compares the study, the settings or the recorded actions with values worked out by
 * hand. A test sets up the study, hands one step to Driven or a list of steps to
 * SteppedComputationWizard, and starts the modal loop, which runs them while the window is open.
 * Subclasses replace printing, saving and downloading by recording. Several dialogs remember their
 * last choice in static state, so tests set that state before opening one, and some put it back
 * afterwards.
 */
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "dialogs/study/computation/BasicModelsDialog.h"
#include "dialogs/study/computation/ComputationPages.h"
#include "dialogs/study/computation/ComputationWizard.h"
#include "dialogs/study/DownloadDialog.h"
#include "dialogs/study/ReportsDialog.h"
#include "dialogs/study/computation/RulesBlock.h"
#include "dialogs/study/computation/ScriptSyntaxCatalogue.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "dialogs/study/start/StudyIconButtons.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "platform/win/MessageBox.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/ScriptServices.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "sheets/SheetServices.h"
#include "shell/settings/Setup.h"
#include "stats/StatisticRules.h"
#include "stats/hooks/Sample.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "study/profiles/Report.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/hooks/ProgressDialogs.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/DialogBases.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

// Fixed answers for the sheets; a form number that is set is dropped, so 128 comes back whatever
// was stored.
class CommandDialogsSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 90; }
};

// Texts are compared as UTF-8 so that accented expected strings written in this source match.
std::string CommandUtf8(const String& text) { return text.ToUTF8().GetText(); }

// Sends what a control sends its parent: id in the low word, notification code in the high word,
// the control's handle in lParam. SendMessage returns after the handler has run, so a check may
// follow at once. Tests call it after changing a control by code, to have the dialog react to the
// new state.
void CommandNotify(Window& dialog, int id, unsigned code)
{
    (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), code),
                                reinterpret_cast<platform::LPARAM>(dialog.GetItem(id).GetHandle()));
}

// For list boxes only; combo boxes answer to CB_GETCOUNT, which the tests send themselves.
int CommandListCount(Window& dialog, int id)
{
    return static_cast<int>(platform::SendMessage(dialog.GetItem(id).GetHandle(), platform::LB_GETCOUNT, 0, 0));
}

bool CommandEnabled(Window& dialog, int id) { return platform::IsWindowEnabled(dialog.GetItem(id).GetHandle()); }

// Looks for an exact match anywhere in the log since it was last cleared. An old message still
// counts, so clear the log before checking that a later action raises a given text. Literal brings
// the expected text into the form the log holds.
bool LoggedMessage(const char* text)
{
    for (const platform::MessageBoxRecord& record : platform::GetMessageBoxLog())
        if (record.text == Literal(text).GetText())
            return true;
    return false;
}

class StudyCommandDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    // Controls and resources are registered before a test makes its first dialog. If the
    // registration fails, the assertion ends SetUp here and the test body is not run.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        StartDrawingObjects(96);
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File("/tmp/commanddialogs.que"), String("commanddialogs"));
        study.sheets = std::make_unique<SheetList>(&study);
        study.path = File("/tmp/commanddialogs.hyp");
    }
    // Turns the echo back on and pairs StartDrawingObjects, so the next SetUp can start them
    // again.
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        StopDrawingObjects();
    }

    // The sheet list owns the new sheet; the reference is good as long as the list holds it. The
    // kind decides whether it counts as a view: kinds 1 and 2 are offered to reports, kind 4, a
    // form, is not.
    Sheet& NewSheet(int kind, const char* name)
    {
        Sheet* sheet = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        sheet->kind = kind;
        SetLanguageText(sheet->names, Literal(name));
        return *sheet;
    }

    // Declaration order matters: the settings are built before the services that point at them,
    // and the study comes last, so it is built and destroyed while both services are in place.
    PlainStudySettings studySettings;
    CommandDialogsSheetSettings sheetSettings;
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    Study study;
};

// The three actions recorded instead of printed or written.
class RecordedReportsDialog : public ReportsDialog
{
public:
    using ReportsDialog::ReportsDialog;
    // One entry per action in call order, a verb and the report's name, so a refused action shows
    // as an absent entry.
    std::vector<std::string> actions;

protected:
    void PrintReport(Report& report) override { actions.push_back("print " + CommandUtf8(report.name)); }
    void SaveHtml(Report& report) override { actions.push_back("html " + CommandUtf8(report.name)); }
    void SaveToOffice(Report& report) override { actions.push_back("office " + CommandUtf8(report.name)); }
};

} // namespace

TEST_F(StudyCommandDialogsTest, ReportsDialogMakesTheFirstReportWithEveryView)
{
    NewSheet(1, "Tableau");
    NewSheet(4, "Formulaire");
    NewSheet(2, "Graphe");
    // The last argument decides whether the HTML button, control 18, is shown.
    Driven<RecordedReportsDialog> dialog(study, 5, false);
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(IsShown(w, 18)) << "no HTML export from the sheet printing dialog";
        EXPECT_EQ(CommandUtf8(w.GetItemText(3)), "Rapport n°1");
        EXPECT_FALSE(CommandEnabled(w, 5)) << "the only report cannot be deleted";
        // List 6 holds the views left over, list 11 those of the report. The first report, made by
        // the dialog itself, takes all the views at once, so list 6 is empty.
        EXPECT_EQ(CommandListCount(w, 6), 0);
        EXPECT_EQ(CommandListCount(w, 11), 2) << "the form is no view of a report";
        EXPECT_TRUE(w.IsItemChecked(12));
        EXPECT_FALSE(CommandEnabled(w, 7));
        EXPECT_FALSE(CommandEnabled(w, 8));
        EXPECT_TRUE(CommandEnabled(w, 10));
        // "<<" then ">>": every view back, in the study's order.
        Driven<RecordedReportsDialog>::Click(w, 10);
        // Button 10 empties the report into list 6 and button 8 takes everything back; each is
        // enabled only while it has something to move.
        EXPECT_EQ(CommandListCount(w, 6), 2);
        EXPECT_TRUE(CommandEnabled(w, 8));
        EXPECT_FALSE(CommandEnabled(w, 10));
        Driven<RecordedReportsDialog>::Click(w, 8);
        EXPECT_EQ(CommandListCount(w, 6), 0);
        EXPECT_FALSE(CommandEnabled(w, 8));
        // A new report: the second, empty, in mode 0.
        Driven<RecordedReportsDialog>::Click(w, 4);
        EXPECT_EQ(CommandUtf8(w.GetItemText(3)), "Rapport n°2");
        EXPECT_TRUE(CommandEnabled(w, 5));
        EXPECT_EQ(CommandListCount(w, 11), 0);
        EXPECT_FALSE(w.IsItemChecked(12));
        // One view picked and the report printed.
        (void)platform::SendMessage(w.GetItem(6).GetHandle(), platform::LB_SETSEL, 1, 1);
        // Index 1 of the leftover views is "Graphe", since they stand in the study's order with
        // the form left out. Selecting by message does not tell the dialog, hence this
        // notification, which enables button 7.
        CommandNotify(w, 6, platform::LBN_SELCHANGE);
        EXPECT_TRUE(CommandEnabled(w, 7));
        Driven<RecordedReportsDialog>::Click(w, 7);
        Driven<RecordedReportsDialog>::Click(w, 17);
    };
    // Cancel only closes this dialog: the reports made and edited in the step are in the study
    // afterwards, as the checks below show.
    dialog.press = platform::IDCANCEL;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    ASSERT_EQ(study.reports.GetCount(), 2);
    EXPECT_EQ(study.reports.selected, 1) << "the report shown is the study's current one";
    ASSERT_EQ(study.reports[1]->views.GetCount(), 1);
    EXPECT_EQ(CommandUtf8(study.reports[1]->views[0]->GetNameInCurrentLanguage()), "Graphe");
    EXPECT_EQ(dialog.actions, std::vector<std::string>{"print Rapport n°2"});
}

TEST_F(StudyCommandDialogsTest, ReportsDialogRefusesIncompleteReports)
{
    NewSheet(1, "Tableau");
    Driven<RecordedReportsDialog> dialog(study, 0, true);
    dialog.step = [&](Window& w) {
        EXPECT_TRUE(IsShown(w, 18));
        // Mode 2 without a variable: neither printed nor closed.
        w.CheckItem(13, true);
        // The box is ticked by code first and the click sent after it, so the handler reads the
        // new state.
        Driven<RecordedReportsDialog>::Click(w, 13);
        EXPECT_TRUE(CommandEnabled(w, 14));
        EXPECT_FALSE(w.IsItemChecked(12)) << "the two modes exclude each other";
        // Both the Office export and closing check the report first. With the categories mode on
        // and no variable chosen, each is refused, so the dialog is still open for the rest of the
        // step.
        Driven<RecordedReportsDialog>::Click(w, 19);
        Driven<RecordedReportsDialog>::Click(w, platform::IDCANCEL);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
        EXPECT_TRUE(LoggedMessage("Sélectionner une variable."));
        // Back to mode 0 with no view: refused while the study holds views.
        w.CheckItem(13, false);
        Driven<RecordedReportsDialog>::Click(w, 13);
        // Empties the view list, which leaves a report in mode 0 with no view.
        Driven<RecordedReportsDialog>::Click(w, 10);
        // The earlier refusals are dropped, so the text found next comes from the HTML button.
        platform::ClearMessageBoxLog();
        Driven<RecordedReportsDialog>::Click(w, 18);
        EXPECT_TRUE(LoggedMessage("Sélectionner au moins une vue."));
        // With the views taken back, the same button goes through and leaves the single recorded
        // action.
        Driven<RecordedReportsDialog>::Click(w, 8);
        Driven<RecordedReportsDialog>::Click(w, 18);
    };
    dialog.press = platform::IDCANCEL;
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_EQ(dialog.actions, std::vector<std::string>{"html Rapport n°1"});
    ASSERT_FALSE(study.reports.IsEmpty());
    EXPECT_EQ(study.reports[0]->samplesMode, 0);
}

TEST_F(StudyCommandDialogsTest, ReportsOfManyStrataAskFirst)
{
    NewSheet(1, "Tableau");
    for (int i = 0; i < 150; i++)
    {
        // P0 to P149; with the whole sample that makes 151 reports, enough for the question to be
        // asked.
        auto* profile = new Profile();
        profile->SetName(String("P") + Variant(i).ToString());
        study.profiles.Add(profile);
    }
    Driven<RecordedReportsDialog> dialog(study, 0, true);
    dialog.step = [&](Window& w) {
        // The answer is queued before the click, since the question is asked and answered inside
        // it.
        platform::QueueMessageBoxAnswer(platform::IDCANCEL);
        Driven<RecordedReportsDialog>::Click(w, 17);
        platform::QueueMessageBoxAnswer(platform::IDOK);
        Driven<RecordedReportsDialog>::Click(w, 19);
    };
    dialog.press = platform::IDCANCEL;
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(LoggedMessage("Créer 151 rapports ?")) << "the whole sample and 150 strata";
    EXPECT_EQ(dialog.actions, std::vector<std::string>{"office Rapport n°1"}) << "cancel stops the printing";
}

// The category question's list names the survey's questions as the settings
// do: numbered when they number names.
TEST_F(StudyCommandDialogsTest, ReportsDialogNamesTheQuestionsAsTheSettingsDo)
{
    NewSheet(1, "Tableau");
    study.database->SetRecordCount(1);
    (void)studytest::AddQuestion(*study.database, TypeNumeric, "Note");
    (void)studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    for (const bool numbered : {false, true})
    {
        dialogtest::PlainPageSettings plain;
        dialogtest::NumberedPageSettings numberedNames;
        // Scoped to one pass of the loop, so each dialog opens under its own naming. The settings
        // objects are declared before it and so outlive it.
        ScopedService<FormPageSettings> settings(numbered ? &numberedNames : &plain);
        std::vector<std::string> shown;
        Driven<RecordedReportsDialog> dialog(study, 0, false);
        dialog.step = [&](Window& w) {
            // The entries are read while the dialog is open; its combo box is gone once DoModal
            // returns.
            const platform::HWND list = w.GetItem(14).GetHandle();
            const int count = static_cast<int>(platform::SendMessage(list, platform::CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; i++)
            {
                // CB_GETLBTEXT writes the text and its terminator without being told the buffer's
                // size; the labels here are far shorter than 64.
                char text[64] = {};
                (void)platform::SendMessage(list, platform::CB_GETLBTEXT, static_cast<platform::WPARAM>(i),
                                            reinterpret_cast<platform::LPARAM>(text));
                shown.emplace_back(text);
            }
        };
        dialog.press = platform::IDCANCEL;
        (void)dialog.DoModal(nullptr);
        const std::vector<std::string> expected =
            numbered ? std::vector<std::string>{"1. Note", "2. Age"} : std::vector<std::string>{"Note", "Age"};
        EXPECT_EQ(shown, expected) << (numbered ? "numbered" : "plain");
    }
}

namespace {

class RecordedDownloadDialog : public DownloadDialog
{
public:
    using DownloadDialog::DownloadDialog;
    std::vector<std::pair<std::string, bool>> downloads;

protected:
    // Takes the place of the transfer, so DoModal can return OK without a network.
    void Download(const String& address, bool replace) override
    {
        downloads.emplace_back(CommandUtf8(address), replace);
    }
};

} // namespace

TEST(DownloadAddressTest, ServerBaseLeavesTheSchemesDefaultPortOut)
{
    struct Case
    {
        const char* host;
        int port;
        const char* base;
    };
    // Port 80 is left out for http and for a host without a scheme, which becomes http; port 443
    // is left out for https alone. Port 80 under https is therefore written.
    const Case cases[] = {
        {"serveur.fr", 80, "http://serveur.fr"},
        {"serveur.fr", 8080, "http://serveur.fr:8080"},
        {"https://serveur.fr", 443, "https://serveur.fr"},
        {"https://serveur.fr", 80, "https://serveur.fr:80"},
        {"http://serveur.fr", 443, "http://serveur.fr:443"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandUtf8(DownloadDialog::MakeServerBase(c.host, c.port)), c.base) << c.host << " " << c.port;
    // The download query comes after the head of every study request, its
    // language first.
    EXPECT_EQ(CommandUtf8(DownloadDialog::MakeServerAddress("http://h", "jean", "a&b", "ventes", false, "X1", "FR")),
              "http://h/jean/ventes/ventes.hyp?lang=FR&query=download&usr=jean&pwd=a%26b&id=X1");
    // The flag swaps the .hyp extension for .qvnx, and an empty id still leaves its parameter in
    // place.
    EXPECT_EQ(CommandUtf8(DownloadDialog::MakeServerAddress("http://h", "jean", "p", "ventes", true, "", "EN")),
              "http://h/jean/ventes/ventes.qvnx?lang=EN&query=download&usr=jean&pwd=p&id=");
}

TEST_F(StudyCommandDialogsTest, DownloadOfAnAnswersFileKeepsItFirstAndOnce)
{
    ::Setup setup;
    // Two remembered files; the second differs from the path typed later only in case.
    study.urls.Add("/data/b.txt");
    study.urls.Add("/data/A.txt");
    // Static, so it is set here rather than inherited from whichever test ran before.
    DownloadDialog::RememberedSource() = DownloadDialog::SourceOnline;
    Driven<RecordedDownloadDialog> dialog(setup, study, false);
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(IsShown(w, 21));
        w.SetListSelection(3, DownloadDialog::SourceFile);
        CommandNotify(w, 3, platform::LBN_SELCHANGE);
        EXPECT_TRUE(IsShown(w, 21));
        EXPECT_TRUE(IsShown(w, 23));
        EXPECT_FALSE(IsShown(w, 5)) << "no study name for a file";
        EXPECT_FALSE(CommandEnabled(w, 25)) << "without the permission the answers are completed";
        w.SetItemText(21, "/data/a.txt");
        // Entry 1 is chosen by code even though the control is disabled; without the permission
        // the download must still be told not to replace.
        w.SetComboSelection(25, 1);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(dialog.downloads.size(), 1u);
    EXPECT_EQ(dialog.downloads[0].first, "/data/a.txt");
    EXPECT_FALSE(dialog.downloads[0].second);
    ASSERT_EQ(study.urls.GetCount(), 2);
    // The typed path matches /data/A.txt without regard to case: the old entry goes, the new
    // spelling stands first, and the count stays 2.
    EXPECT_EQ(CommandUtf8(study.urls.GetAt(0)), "/data/a.txt");
    EXPECT_EQ(CommandUtf8(study.urls.GetAt(1)), "/data/b.txt");

    // The file source comes back; with the permission "Remplacer" replaces.
    Driven<RecordedDownloadDialog> again(setup, study, true);
    again.step = [&](Window& w) {
        EXPECT_EQ(w.GetListSelection(3), DownloadDialog::SourceFile);
        EXPECT_EQ(CommandUtf8(w.GetItemText(21)), "/data/a.txt");
        // The same entry as before, now with the dialog's third argument true, so the flag comes
        // out true.
        w.SetComboSelection(25, 1);
    };
    EXPECT_EQ(again.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(again.downloads.size(), 1u);
    EXPECT_TRUE(again.downloads[0].second);
}

TEST_F(StudyCommandDialogsTest, DownloadFromAServerNeedsAnAccount)
{
    ::Setup setup;
    // The remembered source is the online one, but with Destination set to "1" the dialog opens on
    // the server source all the same.
    DownloadDialog::RememberedSource() = DownloadDialog::SourceOnline;
    setup.SetSetting("Publication", "Destination", "1");
    study.id = "S7";
    Driven<RecordedDownloadDialog> dialog(setup, study, true);
    dialog.step = [&](Window& w) {
        EXPECT_EQ(w.GetListSelection(3), DownloadDialog::SourceServer) << "the last server used was another one";
        EXPECT_TRUE(IsShown(w, 13));
        EXPECT_FALSE(IsShown(w, 6));
        // Becomes ventes2024 in the address: lower case, accent removed, space and exclamation
        // mark dropped.
        w.SetItemText(5, Literal("Ventés 2024!"));
        w.SetItemText(13, "serveur.fr");
        w.SetItemText(15, "80");
        // An empty user name is refused even with a password given; filling it in lets the next OK
        // through.
        w.SetItemText(17, "");
        w.SetItemText(19, "secret");
        Driven<RecordedDownloadDialog>::Click(w, platform::IDOK);
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
        EXPECT_TRUE(LoggedMessage("Nom et/ou mot de passe incorrects !"));
        w.SetItemText(17, "jean");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(dialog.downloads.size(), 1u);
    // Port 80 is absent from the address as the scheme's default, and the study's id S7 closes the
    // query.
    EXPECT_EQ(dialog.downloads[0].first,
              "http://serveur.fr/jean/ventes2024/ventes2024.hyp?lang=FR&query=download&usr=jean&pwd=secret&id=S7");
    // The host and the user name of the accepted OK are written to the settings.
    EXPECT_EQ(CommandUtf8(setup.GetSetting("Serveur", "Hôte")), "serveur.fr");
    EXPECT_EQ(CommandUtf8(setup.GetSetting("Publication", "Utilisateur")), "jean");
}

namespace {

// Runs the wizard's steps inside its modal loop.
class SteppedComputationWizard : public ComputationWizard
{
public:
    using ComputationWizard::ComputationWizard;
    // Run in order; a step usually ends by pressing the button that leads to the next one or
    // cancels.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    // The steps are queued before DoModal because that call does not return until the wizard
    // closes. The lambdas hold references to the sheet and to the elements of steps, so the vector
    // must not change while the wizard runs.
    int RunWizard(PropSheet& wizard) override
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

// Wraps the page showing now. After a button has changed the page, call it again: the earlier
// Window still refers to the page left.
Window ComputationActivePage(PropSheet& wizard) { return Window(wizard.GetActivePage()->GetHandle()); }

class ComputationWizardTest : public StudyCommandDialogsTest
{
protected:
    // Adds four observations of Note, 2, 4, 6 and 8, on which the expected values of the wizard
    // tests rest. The remembered kind and automatic flag are static, so they are reset for each
    // test.
    void SetUp() override
    {
        StudyCommandDialogsTest::SetUp();
        study.database->SetRecordCount(4);
        note = studytest::AddQuestion(*study.database, TypeNumeric, "Note");
        studytest::SetNumbers(*note, {2, 4, 6, 8});
        ComputationWizard::RememberedKind() = ComputationNewVariable;
        ComputationWizard::RememberedAutomatic() = true;
    }

    // The caller owns the table and declares it before the wizard, which works on it; some tests
    // read its rows after Run.
    std::unique_ptr<QuorinBasicVariables> MakeTable()
    {
        auto table = std::make_unique<QuorinBasicVariables>(study.GetSurvey(), &study.statistics, nullptr, 1, true);
        table->anyQuestionWritable = true;
        return table;
    }

    Question* note = nullptr;
};

} // namespace

TEST_F(ComputationWizardTest, NewVariableIsCreatedFromTheScriptsValues)
{
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_FALSE(IsShown(page, 6)) << "no computed question: no recompute all";
            EXPECT_TRUE(page.IsItemChecked(3));
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_FALSE(IsShown(page, 4)) << "no question to choose for a new variable";
            page.SetItemText(8, "Note * 10");
            CommandNotify(page, 8, platform::EN_CHANGE);
            // Next checks the script, runs it on the observations and then shows the results.
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::ResultsPage);
            const platform::HWND list = page.GetItem(3).GetHandle();
            EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 4);
            // Column 0 is the observation's number counted from 1, column 1 its value: row 2 is
            // observation 3, so 6 * 10 = 60.
            EXPECT_EQ(CommandUtf8(GetListCtrlText(list, 2, 0)), "3");
            EXPECT_EQ(CommandUtf8(GetListCtrlText(list, 2, 1)), "60");
            EXPECT_FALSE(IsShown(page, 4)) << "fewer than 1000 observations";
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::QuestionPage);
            EXPECT_EQ(CommandUtf8(page.GetItemText(4)), "Note * 10") << "a one-line script is its own label";
            // Already the name of the first question, so Finish has to find a variant.
            page.SetItemText(6, "Note");
            w.PressButton(platform::ID_WIZFINISH);
        },
    };
    int choice = -1;
    ASSERT_TRUE(wizard.Run(choice));
    EXPECT_EQ(choice, ComputationNewVariable);
    Survey& survey = *study.GetSurvey();
    ASSERT_EQ(survey.GetQuestionCount(), 2);
    // Appended after Note. Its value in the last observation is 8 * 10 = 80.
    Question* made = survey.GetQuestion(1);
    EXPECT_NE(CommandUtf8(made->GetName()), "Note") << "a taken name gets a numbered variant";
    EXPECT_EQ(made->GetSystemKind(), 0) << "computed automatically";
    EXPECT_EQ(CommandUtf8(*made->GetRecord().Basic), "Note * 10");
    EXPECT_EQ(CommandUtf8(made->GetValueText(3, -1)), "80");
}

// With numbered names chosen in the settings, the wizard's lists show the
// questions by their place and name.
TEST_F(ComputationWizardTest, TheQuestionsAreShownAsTheSettingsName)
{
    dialogtest::NumberedPageSettings numbered;
    ScopedService<FormPageSettings> settings(&numbered);
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            // List 17 offers the variables; with Note alone in the survey it holds one entry,
            // numbered 1.
            const platform::HWND calculator = page.GetItem(17).GetHandle();
            ASSERT_EQ(platform::SendMessage(calculator, platform::LB_GETCOUNT, 0, 0), 1);
            char text[64] = {};
            (void)platform::SendMessage(calculator, platform::LB_GETTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
            EXPECT_STREQ(text, "1. Note");
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    (void)wizard.Run(choice);
}

// Only the kind checked has its description shown, whichever kind it follows.
TEST_F(ComputationWizardTest, TheKindPageShowsTheCheckedKindsDescriptionAlone)
{
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            const int radios[] = {3, 4, 5};
            const int texts[] = {7, 8, 9};
            // The sequence reaches each of the three kinds and comes back to kind 2 from another
            // one, so a description left visible by the previous kind would be noticed.
            for (int pick : {2, 1, 0, 2})
            {
                SCOPED_TRACE(pick);
                // The radios are set one by one because checking one by code does not clear the
                // others.
                for (int radio : radios)
                    page.CheckItem(radio, radio == radios[pick]);
                CommandNotify(page, radios[pick], platform::BN_CLICKED);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(IsShown(page, texts[i]), i == pick) << texts[i];
            }
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
}

// The kind page carries its own title; the pages after it the kind's, and going back gives it again.
TEST_F(ComputationWizardTest, TheKindPageHasItsOwnTitle)
{
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    // Filled across the three steps and compared after Run; the vector outlives the wizard's loop.
    std::vector<std::string> titles;
    const auto title = [&titles](PropSheet& w) {
        titles.push_back(CommandUtf8(Window(w.platform::WindowBase::GetHandle()).GetText()));
    };
    wizard.steps = {
        [&](PropSheet& w) {
            title(w);
            w.PressButton(platform::ID_WIZNEXT);
        },
        [&](PropSheet& w) {
            title(w);
            // Back from the source page: the third title must be the first one again, not the
            // kind's.
            w.PressButton(platform::ID_WIZBACK);
        },
        [&](PropSheet& w) {
            title(w);
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(titles, (std::vector<std::string>{"Choix du type de calcul", "Calculer une nouvelle variable",
                                                "Choix du type de calcul"}));
}

TEST_F(ComputationWizardTest, AScriptErrorKeepsTheSourcePage)
{
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            // The check looks at the syntax, not at values: a division by zero is accepted, while
            // an unknown name with an open parenthesis is an error.
            page.SetItemText(8, "Note / 0");
            CommandNotify(page, 8, platform::EN_CHANGE);
            // Button 10 checks the script without leaving the page; control 15 shows the error
            // text and stays hidden when there is none.
            Driven<RecordedReportsDialog>::Click(page, 10);
            EXPECT_FALSE(IsShown(page, 15)) << "division by zero passes the check";
            page.SetItemText(8, "Inconnue(");
            CommandNotify(page, 8, platform::EN_CHANGE);
            w.PressButton(platform::ID_WIZNEXT);
            // The page change is refused, so page still wraps the active page and its error text
            // can be read.
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::SourcePage);
            EXPECT_TRUE(IsShown(page, 15));
            EXPECT_FALSE(page.GetItemText(15).IsEmpty());
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(study.GetSurvey()->GetQuestionCount(), 1) << "cancel applies nothing";
}

TEST_F(ComputationWizardTest, RunOnRecordsLeavesItsRowsToTheDocument)
{
    auto table = MakeTable();
    // Set after SetUp's reset and before the wizard is built, so it opens on the run.
    ComputationWizard::RememberedKind() = ComputationRun;
    study.computeScript = "Note = Note + 1";
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) {
            EXPECT_TRUE(ComputationActivePage(w).IsItemChecked(5));
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_EQ(CommandUtf8(page.GetItemText(8)), "Note = Note + 1") << "the study's computation text";
            EXPECT_TRUE(IsShown(page, 12));
            EXPECT_FALSE(IsShown(page, 14)) << "no automatic computation for a run";
            w.PressButton(platform::ID_WIZNEXT);
        },
        [](PropSheet& w) { w.PressButton(platform::ID_WIZFINISH); },
    };
    int choice = -1;
    ASSERT_TRUE(wizard.Run(choice));
    // For a run, Run reports this choice and leaves the rows in the table; the question keeps its
    // values until ApplyComputationRows is called.
    EXPECT_EQ(choice, ComputationChoiceRunOnRecords);
    EXPECT_EQ(CommandUtf8(note->GetValueText(0, -1)), "2") << "nothing written before the document applies it";
    const std::vector<const Question*> columns = ComputationColumns(*table);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0], note);
    // One line per observation, each ended by CR LF: 2, 4, 6 and 8 plus 1.
    EXPECT_EQ(CommandUtf8(ComputationTransferText(*table, columns)), "3\r\n5\r\n7\r\n9\r\n");
    ApplyComputationRows(*table);
    EXPECT_EQ(CommandUtf8(note->GetValueText(3, -1)), "9");
}

// The run's script is saved where the user says; a file that cannot be
// written is said, never taken for saved.
TEST_F(ComputationWizardTest, SavingTheRunsScriptWritesItOrSaysItFailed)
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "computationscript";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Answers the file dialog with the path held in answer. That path is changed between the two
    // clicks, so one chooser serves both the good and the bad path.
    dialogtest::AnsweringChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};
    auto table = MakeTable();
    ComputationWizard::RememberedKind() = ComputationRun;
    ComputationWizard::EditorMode() = 0;
    study.computeScript = "Note = Note + 1";
    SteppedComputationWizard wizard(study, *table);
    const std::string saved = (folder / "calcul.txt").string();
    // The folder "absent" is not created, so opening the file fails.
    const std::string unwritable = (folder / "absent" / "calcul.txt").string();
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [&](PropSheet& w) {
            Window page = ComputationActivePage(w);
            ASSERT_TRUE(IsShown(page, 13));
            chooser.answer = saved;
            Driven<RecordedReportsDialog>::Click(page, 13);
            // Success raises no message. This has to be checked before the failing save, since the
            // log keeps its entries.
            EXPECT_FALSE(LoggedMessage("Impossible d'enregistrer le fichier."));
            chooser.answer = unwritable;
            Driven<RecordedReportsDialog>::Click(page, 13);
            EXPECT_TRUE(LoggedMessage("Impossible d'enregistrer le fichier."));
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    String bytes;
    ASSERT_TRUE(ReadFileBytes(String(saved.c_str()), bytes));
    // Byte for byte the script, with no line end added; the failed save left the first file
    // intact.
    EXPECT_EQ(CommandUtf8(bytes), "Note = Note + 1");
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(ComputationWizardTest, RowsOutsideTheStratumStayUnchanged)
{
    auto table = MakeTable();
    table->Reset(nullptr, -1);
    // Rows as the source page's run leaves them: observation 1 not computed.
    for (int row = 0; row < 3; row++)
    {
        auto result = std::make_unique<QuorinBasicVariables::Result>();
        // A null question stands for the variable being created.
        result->questions.Add(nullptr);
        // The rows get 0, the marker and 10; the transfer turns the marker into "(non modifiée)".
        // The temporaries behind GetText live until the end of this statement, so the pointer is
        // good during Add.
        result->values.Add(row == 1 ? UnassignedMarker : Variant(row * 5).ToString().GetText());
        table->results.push_back(std::move(result));
    }
    const std::vector<const Question*> columns = ComputationColumns(*table);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0], nullptr) << "the new variable's column";
    EXPECT_EQ(CommandUtf8(ComputationTransferText(*table, columns)), "0\r\n(non modifiée)\r\n10\r\n");
    // Row 7 lies past the three results and is reported as unchanged too, not as an error.
    EXPECT_EQ(CommandUtf8(ComputationRowValue(*table, 7, nullptr)), "(non modifiée)");
}

TEST_F(ComputationWizardTest, SourcePageEditorsInsertIntoTheSource)
{
    auto table = MakeTable();
    // Mode 0 is the calculator; the mode is static, and an earlier opening may have left another.
    ComputationWizard::EditorMode() = 0;
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            // Calculator: a variable of the numeric list, then keys.
            EXPECT_TRUE(IsShown(page, 40));
            EXPECT_FALSE(IsShown(page, 18));
            page.SetListSelection(17, 0);
            CommandNotify(page, 17, platform::LBN_SELCHANGE);
            Driven<RecordedReportsDialog>::Click(page, 23);
            Driven<RecordedReportsDialog>::Click(page, 54);
            Driven<RecordedReportsDialog>::Click(page, 42);
            // Three clicks build this: the chosen variable by 23, then the operator and the digit
            // by 54 and 42.
            EXPECT_EQ(CommandUtf8(page.GetItemText(8)), "Note * 1");
            // Assisted editor: a function of the mathematical category.
            page.SetComboSelection(16, 1);
            // Switching the editor hides the keys and shows the category and function lists in
            // their place; the source typed so far is kept.
            CommandNotify(page, 16, platform::CBN_SELCHANGE);
            EXPECT_FALSE(IsShown(page, 40));
            EXPECT_TRUE(IsShown(page, 19));
            page.SetListSelection(18, 3);
            CommandNotify(page, 18, platform::LBN_SELCHANGE);
            page.SetListSelection(19, 0);
            CommandNotify(page, 19, platform::LBN_SELCHANGE);
            EXPECT_TRUE(IsShown(page, 21));
            EXPECT_EQ(CommandUtf8(page.GetItemText(21)), "Abs(nombre)");
            Driven<RecordedReportsDialog>::Click(page, 23);
            // The function goes in where the last insertion ended, with no blank added before it.
            EXPECT_EQ(CommandUtf8(page.GetItemText(8)), "Note * 1Abs()");
            // Plain editor: no button at all, "Suivant" still checks and runs.
            page.SetComboSelection(16, 2);
            CommandNotify(page, 16, platform::CBN_SELCHANGE);
            for (int id : {9, 10, 14, 19, 23, 40})
                EXPECT_FALSE(IsShown(page, id)) << id;
            page.SetItemText(8, "Note + 1");
            CommandNotify(page, 8, platform::EN_CHANGE);
            w.PressButton(platform::ID_WIZNEXT);
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::ResultsPage);
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(ComputationWizard::EditorMode(), 2) << "the mode is kept for the next opening";
    // Put back so that a later test opens in the calculator.
    ComputationWizard::EditorMode() = 0;
}

TEST(ScriptSyntaxCatalogueTest, CategoriesInsertByTheirRules)
{
    // No fixture here, so the script services are installed by the test itself.
    InstallScriptServices();
    EXPECT_EQ(ScriptCatalogueCategories(true).GetCount(), 12);
    EXPECT_EQ(ScriptCatalogueCategories(false).GetCount(), 11) << "no control structures in the formula dialogs";
    struct Case
    {
        int category;
        int item;
        const char* text;
        const char* insertion;
    };
    // The category decides the form: functions get a pair of parentheses, operators a blank on
    // each side, constants nothing.
    const Case cases[] = {
        {2, 0, "Moyenne", "Moyenne()"},
        {3, 7, "ValAléatoire", "ValAléatoire()"},
        {4, 6, "Mod", " Mod "},
        {6, 1, "<>", " <> "},
        {10, 1, "Vrai", "Vrai"},
    };
    for (const Case& c : cases)
    {
        const std::vector<ScriptCatalogueItem> items = ScriptCatalogueItems(c.category, nullptr);
        // Has to be fatal, as the next two lines index the list with c.item.
        ASSERT_GT(static_cast<int>(items.size()), c.item) << c.text;
        EXPECT_EQ(CommandUtf8(items[static_cast<size_t>(c.item)].text), c.text);
        EXPECT_EQ(CommandUtf8(items[static_cast<size_t>(c.item)].insertion), c.insertion);
    }
    const std::vector<ScriptCatalogueItem> control = ScriptCatalogueItems(ScriptCatalogueControl, nullptr);
    ASSERT_FALSE(control.empty());
    EXPECT_EQ(CommandUtf8(control[0].insertion), "Si <condition> Alors\r\n    <instructions>\r\nFinSi\r\n")
        << "a control structure inserts its template";
    const std::vector<ScriptCatalogueItem> properties = ScriptCatalogueItems(ScriptCatalogueProperties, nullptr);
    ASSERT_FALSE(properties.empty());
    // A property follows an object, so its insertion starts with the dot.
    EXPECT_EQ(CommandUtf8(properties[0].insertion).front(), '.');
}

TEST_F(StudyCommandDialogsTest, RulesDialogWritesTheRecordOnlyOnOk)
{
    Question* age = studytest::AddQuestion(*study.database, TypeNumeric, "Age");
    struct Case
    {
        int press;
        int ignoreNotConcerned;
        int rank;
    };
    // OK must write the ticked box into the record and Cancel must leave 0. The rank stays 0 in
    // both, for its own box is not ticked and the typed 4 is ignored.
    const Case cases[] = {{platform::IDOK, 1, 0}, {platform::IDCANCEL, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.press);
        StatisticRules rules;
        rules.answerRank = 0;
        // With the selector at 0 the question's type picks the rules shown: entry 2 for a numeric
        // one.
        RulesBlock::SelectorState() = 0;
        Driven<StatisticRulesDialog> dialog(rules, &study, age);
        dialog.press = c.press;
        dialog.step = [](Window& w) {
            EXPECT_TRUE(w.IsItemChecked(StatisticRulesDialog::IgnoreMissingId));
            EXPECT_FALSE(w.IsItemChecked(StatisticRulesDialog::IgnoreNotConcernedId));
            const int b = StatisticRulesDialog::BlockBase;
            EXPECT_EQ(w.GetComboSelection(b), 2) << "a numeric question shows the numbers' rules";
            EXPECT_TRUE(IsShown(w, b + RulesBlock::NumberClasses));
            EXPECT_FALSE(IsShown(w, b + RulesBlock::RankOn));
            // Ranks are stored from 0 and shown from 1.
            EXPECT_EQ(CommandUtf8(w.GetItemText(b + RulesBlock::Rank)), "1") << "rank 0 shows 1";
            w.CheckItem(StatisticRulesDialog::IgnoreNotConcernedId, true);
            w.SetItemText(b + RulesBlock::Rank, "4"); // not ticked: stays 0
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(rules.ignoreNotConcerned, c.ignoreNotConcerned);
        EXPECT_EQ(rules.answerRank, c.rank);
    }
    RulesBlock::SelectorState() = 0;
}

// The dialog holds the whole block: the text rules reach their dictionaries
// and the code rules their code dictionary.
TEST_F(StudyCommandDialogsTest, TheRulesDialogHoldsEveryControlOfTheBlock)
{
    StatisticRules rules;
    // Selector 3 shows the text rules; no question is given, so the state alone decides.
    RulesBlock::SelectorState() = 3;
    Driven<StatisticRulesDialog> dialog(rules, &study, nullptr);
    dialog.step = [](Window& w) {
        const int b = StatisticRulesDialog::BlockBase;
        // All 36 offsets from BlockBase must exist, as the controls are addressed by base plus
        // offset.
        for (int offset = 0; offset <= 35; ++offset)
            EXPECT_NE(w.GetItem(b + offset).GetHandle(), nullptr) << offset;
        EXPECT_TRUE(IsShown(w, b + RulesBlock::TextDictionaries));
        EXPECT_STREQ(w.GetItemText(b + RulesBlock::TextDictionaries).GetText(), "Dictionnaires...");
        EXPECT_STREQ(w.GetItemText(b + RulesBlock::CodeDictionaryButton).GetText(), "...");
    };
    dialog.press = platform::IDCANCEL;
    (void)dialog.DoModal(nullptr);
    RulesBlock::SelectorState() = 0;
}

// The code dictionary's category list holds the columns of its header line,
// the stored one selected; OK keeps it.
TEST_F(StudyCommandDialogsTest, TheCodeDictionaryOffersItsHeaderColumns)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("rules-code-dictionary");
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "regions.dic";
    // Columns are separated by =. The four names of the header give three entries in the list, as
    // checked below.
    std::ofstream(file) << "Code=Libelle=Zone=Pays\nA=Alpha=Nord=FR\nB=Beta=Sud=ES\n";
    struct Case
    {
        int column;
        int press;
    };
    // Two different columns, so a list that selects the same entry each time cannot pass.
    for (const Case& c : {Case{2, platform::IDOK}, Case{1, platform::IDOK}})
    {
        StatisticRules rules;
        rules.useCodeDictionary = 1;
        rules.codeDictionary = String(file.string().c_str());
        rules.codeDictionaryColumn = c.column;
        RulesBlock::SelectorState() = 4;
        Driven<StatisticRulesDialog> dialog(rules, &study, nullptr);
        dialog.press = c.press;
        dialog.step = [&](Window& w) {
            const platform::HWND list = w.GetItem(StatisticRulesDialog::BlockBase + RulesBlock::CodeDictionaryColumn).GetHandle();
            ASSERT_EQ(platform::SendMessage(list, platform::CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(w.GetComboSelection(StatisticRulesDialog::BlockBase + RulesBlock::CodeDictionaryColumn), c.column);
        };
        (void)dialog.DoModal(nullptr);
        // The index is the same in both directions: a stored 2 selects entry 2 and OK stores 2
        // again.
        EXPECT_EQ(rules.codeDictionaryColumn, c.column);
    }
    RulesBlock::SelectorState() = 0;
}

// The code dictionary shown is what OK stores, as a full path; "###" (cards
// that disagree) keeps the record's own.
TEST_F(StudyCommandDialogsTest, TheCodeDictionaryShownIsStored)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("rules-code-dictionary-stored");
    std::filesystem::create_directories(folder);
    // The cases below keep pointers into this string, so it must stay unchanged while they are
    // used.
    const std::string file = (folder / "codes.dic").string();
    std::ofstream(file) << "Code=Libelle\nA=Alpha\n";
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // A typed full path is stored as it is, ### leaves ancien.dic in place, and an empty field
    // clears the record.
    const Case cases[] = {{file.c_str(), file.c_str()}, {"###", "ancien.dic"}, {"", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        StatisticRules rules;
        rules.useCodeDictionary = 1;
        rules.codeDictionary = "ancien.dic";
        RulesBlock::SelectorState() = 4;
        Driven<StatisticRulesDialog> dialog(rules, &study, nullptr);
        dialog.step = [&](Window& w) { w.SetItemText(StatisticRulesDialog::BlockBase + RulesBlock::CodeDictionary, c.typed); };
        EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
        EXPECT_EQ(CommandUtf8(rules.codeDictionary), c.stored);
    }
    RulesBlock::SelectorState() = 0;
}

TEST_F(StudyCommandDialogsTest, ReportsRulesEditTheReportsOwnRules)
{
    NewSheet(1, "Tableau");
    studytest::AddQuestion(*study.database, TypeClosed, "Sexe", "Homme;Femme");
    Driven<RecordedReportsDialog> dialog(study, 0, true);
    // Shows that the rules dialog was reached; without it the inner step could be skipped
    // unnoticed.
    bool opened = false;
    dialog.step = [&](Window& w) {
        EXPECT_FALSE(CommandEnabled(w, 16)) << "rules only for the categories mode";
        w.CheckItem(13, true);
        Driven<RecordedReportsDialog>::Click(w, 13);
        w.SetComboSelection(14, 0);
        CommandNotify(w, 14, platform::CBN_SELCHANGE);
        EXPECT_TRUE(CommandEnabled(w, 16));
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // Queued before the click because the click on 16 opens a modal dialog and returns only
        // after it closes. The queued step runs in that inner loop, where the active window is the
        // rules dialog.
        screen.QueueStep([&opened] {
            Window rules(platform::GetActiveWindow());
            opened = CommandUtf8(rules.GetText()) == "Règles de calcul";
            rules.CheckItem(StatisticRulesDialog::IgnoreMissingId, false);
            Driven<RecordedReportsDialog>::Click(rules, platform::IDOK);
        });
        Driven<RecordedReportsDialog>::Click(w, 16);
    };
    // Cancelling the reports dialog does not undo rules accepted with OK in the inner one.
    dialog.press = platform::IDCANCEL;
    (void)dialog.DoModal(nullptr);
    EXPECT_TRUE(opened);
    ASSERT_FALSE(study.reports.IsEmpty());
    EXPECT_EQ(study.reports[0]->rules.ignoreMissing, 0) << "the report's rules, written on OK";
}

namespace {

// A progress dialog whose user asks to stop at the given step.
class StoppingProgress : public ProgressDialogs
{
public:
    // stopAt counts from 1 over all the dialogs opened on this object, since Open does not reset
    // steps.
    explicit StoppingProgress(int stopAt) : stopAt(stopAt) {}
    std::vector<std::string> titles;
    int steps = 0;

    std::unique_ptr<ProgressSteps> Open(const String& title, int, bool cancellable) override
    {
        EXPECT_TRUE(cancellable);
        titles.push_back(CommandUtf8(title));
        class Steps : public ProgressSteps
        {
        public:
            // Refers back to the StoppingProgress, which must outlive the objects Open returns.
            explicit Steps(StoppingProgress& owner) : owner(owner) {}
            // Returns true to ask for a stop: with stopAt 2 the first step gives false and the
            // second true.
            bool Step() override { return ++owner.steps >= owner.stopAt; }

        private:
            StoppingProgress& owner;
        };
        return std::make_unique<Steps>(*this);
    }

private:
    int stopAt;
};

} // namespace

TEST_F(ComputationWizardTest, ACancelledRunStaysOnTheSourcePage)
{
    auto table = MakeTable();
    // The run has four observations, so a stop at step 2 falls in the middle.
    StoppingProgress progress(2);
    ScopedService<ProgressDialogs> progressService{&progress};
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [](PropSheet& w) {
            Window page = ComputationActivePage(w);
            page.SetItemText(8, "Note + 1");
            CommandNotify(page, 8, platform::EN_CHANGE);
            w.PressButton(platform::ID_WIZNEXT);
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::SourcePage) << "the wait was cancelled";
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(progress.titles, std::vector<std::string>{"Calculer une nouvelle variable"}) << "the kind's title";
    // No step is taken after the stop.
    EXPECT_EQ(progress.steps, 2);
}

TEST_F(ComputationWizardTest, TransferPreparationCountsRowsAndStops)
{
    auto table = MakeTable();
    table->Reset(nullptr, -1);
    for (int row = 0; row < 3; row++)
    {
        auto result = std::make_unique<QuorinBasicVariables::Result>();
        result->questions.Add(nullptr);
        result->values.Add(Variant(row).ToString().GetText());
        table->results.push_back(std::move(result));
    }
    const std::vector<const Question*> columns = ComputationColumns(*table);
    struct Case
    {
        int stopAt;
        bool complete;
        const char* text;
    };
    // The callback is asked once before each row. With three rows, stopAt 4 is not reached, 2 lets
    // one row through and 1 stops before the first. Text already built stays in the result.
    const Case cases[] = {{4, true, "0\r\n1\r\n2\r\n"}, {2, false, "0\r\n"}, {1, false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stopAt);
        int steps = 0;
        String text;
        EXPECT_EQ(ComputationTransferText(*table, columns, text, [&] { return ++steps >= c.stopAt; }), c.complete);
        EXPECT_EQ(CommandUtf8(text), c.text);
    }
}

TEST_F(ComputationWizardTest, QuestionListTogglesAreIconsWithTips)
{
    auto table = MakeTable();
    Question* computed = studytest::AddQuestion(*study.database, TypeNumeric, "Double");
    // A script in Basic makes the question a computed one, which is what the second toggle filters
    // on.
    computed->GetRecord().Basic = String("Double = Note * 2");
    ComputationWizard::RememberedKind() = ComputationRecompute;
    SteppedComputationWizard wizard(study, *table);
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [computed](PropSheet& w) {
            Window page = ComputationActivePage(w);
            for (int id : {5, 6})
            {
                // The button type is a number in the low bits of the style, not a flag, hence the
                // mask before comparing.
                const auto style = static_cast<platform::DWORD>(
                    platform::GetWindowLong(page.GetItem(id).GetHandle(), platform::GWL_STYLE));
                EXPECT_EQ(style & platform::BS_TYPEMASK, static_cast<platform::DWORD>(platform::BS_OWNERDRAW)) << id;
            }
            EXPECT_FALSE(IsShown(page, 5)) << "all questions are listed";
            EXPECT_TRUE(IsShown(page, 6));
            EXPECT_EQ(platform::SendMessage(page.GetItem(4).GetHandle(), platform::CB_GETCOUNT, 0, 0), 2);
            // The two toggles take turns: the one pressed hides and the other shows. The filter
            // leaves one question, and its script is loaded into the source box.
            Driven<RecordedReportsDialog>::Click(page, 6);
            EXPECT_EQ(platform::SendMessage(page.GetItem(4).GetHandle(), platform::CB_GETCOUNT, 0, 0), 1)
                << "only the computed question";
            EXPECT_TRUE(IsShown(page, 5));
            EXPECT_FALSE(IsShown(page, 6));
            EXPECT_EQ(CommandUtf8(page.GetItemText(8)), CommandUtf8(*computed->GetRecord().Basic));
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
}

TEST_F(ComputationWizardTest, ModelsTextBecomesTheSource)
{
    auto table = MakeTable();
    // Static selection of the models dialog, set so the test does not depend on earlier ones.
    BasicModelsDialog::RememberedModel() = 0;
    SteppedComputationWizard wizard(study, *table);
    bool modelsShown = false;
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [&modelsShown](PropSheet& w) {
            Window page = ComputationActivePage(w);
            EXPECT_TRUE(IsShown(page, 25));
            auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
            // Queued first, as it runs inside the modal loop that the click on 25 starts; that
            // click returns once OK closes the models window.
            screen.QueueStep([&modelsShown] {
                Window models(platform::GetActiveWindow());
                modelsShown = CommandUtf8(models.GetText()) == "Modèles";
                Driven<RecordedReportsDialog>::Click(models, BasicModelsDialog::NewButton);
                // V1 is a placeholder; the first entry of its combo box, Note, replaces it, so the
                // page receives Note * 3.
                models.SetItemText(BasicModelsDialog::CodeEdit, "V1 * 3");
                CommandNotify(models, BasicModelsDialog::CodeEdit, platform::EN_CHANGE);
                models.SetComboSelection(BasicModelsDialog::FirstPlaceholderCombo, 0);
                CommandNotify(models, BasicModelsDialog::FirstPlaceholderCombo, platform::CBN_SELCHANGE);
                Driven<RecordedReportsDialog>::Click(models, platform::IDOK);
            });
            Driven<RecordedReportsDialog>::Click(page, 25);
            EXPECT_EQ(CommandUtf8(page.GetItemText(8)), "Note * 3");
            w.PressButton(platform::ID_WIZNEXT);
            EXPECT_EQ(w.GetActiveIndex(), ComputationPages::ResultsPage) << "the model's text runs";
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_TRUE(modelsShown);
}

// The source page opens with the focus in the edit box, the caret after the
// source, not on the page's first control.
TEST_F(ComputationWizardTest, TheSourcePageGivesTheFocusToItsEditBox)
{
    auto table = MakeTable();
    SteppedComputationWizard wizard(study, *table);
    // Not the id expected below, so a step that did not run fails the check.
    int focused = 0;
    wizard.steps = {
        [](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
        [&focused](PropSheet& w) {
            // Read at the start of the step, before a message is sent to the page, so the focus is
            // where opening the page left it.
            focused = platform::GetDlgCtrlID(platform::GetFocus());
            w.PressButton(platform::IDCANCEL);
        },
    };
    int choice = -1;
    (void)wizard.Run(choice);
    EXPECT_EQ(focused, 8);
}
