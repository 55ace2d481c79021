/*
 * Drives the new-survey wizard, and the search for model questionnaires behind it, without a
 * screen. Questionnaires are written to a folder per test, queued steps act on whichever dialog is
 * active, and scripted services answer the file and save dialogs. A wizard test queues one step
 * for each dialog it expects, in order, before the call that opens them, then checks the global
 * survey, the wizard state and the files on disk. Because those globals and the settings outlive a
 * test, the fixture resets them around each one.
 */
#include "analysis/design/wizard/ModelFinder.h"
#include "analysis/design/wizard/NewSurveyWizard.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/que/QueCodec.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace quorin;

namespace
{

using platform::HWND;

// Parent folders are created first, so a test may name a file in a subfolder that does not exist
// yet. The assertion only leaves this helper: a failed write marks the calling test as failed, but
// that test runs on.
void WriteModel(const std::string& path, const char* title, const char* language, const char* comment = "")
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QuestionnaireDescription d;
    d.Version = 5000;
    d.Titre.Set(title);
    d.Commentaire.Set(comment);
    d.Langue.Set(language);
    d.filePath = path.c_str();
    ASSERT_EQ(WriteQuestionnaireDescription(nullptr, d), 0);
}

// Binary mode keeps the bytes as they are, so equal results mean equal contents. A file that
// cannot be opened gives an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Folder(const char* name)
{
    // One folder per test as well: the suite's shards run side by side.
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/" + name + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left under the same name, so that a search finds only the files
    // this test writes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(ModelFinderTest, OnlyModelsOfTheWorkingLanguageAreFoundAndLinksAreNotFollowed)
{
    const std::string folder = Folder("models-find");
    // This file and the next are valid French questionnaires, so only their names can keep them
    // out of the result.
    WriteModel(folder + "/enquete1.que", "E", "FR");
    WriteModel(folder + "/biblio.que", "B", "FR");
    WriteModel(folder + "/m.que", "Le mod\xE8le", "FR", "Lire d'abord");
    WriteModel(folder + "/sub/n.que", "N", "EN");
    // The link leads back to the folder above it. A search that followed it would meet m.que again
    // below sub/loop, and the count of one would no longer hold.
    std::filesystem::create_directory_symlink(folder, folder + "/sub/loop");
    const std::vector<ModelSurvey> found = FindModelSurveys(folder, "FR");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, folder + "/m.que");
    EXPECT_EQ(found[0].title, "Le mod\xE8le");
    EXPECT_EQ(found[0].instructions, "Lire d'abord");
    // The other language's model lies in the subfolder: it is searched.
    const std::vector<ModelSurvey> english = FindModelSurveys(folder, "EN");
    ASSERT_EQ(english.size(), 1u);
    EXPECT_EQ(english[0].path, folder + "/sub/n.que");
}

TEST(ModelFinderTest, AModelNameIsTestedExactlyAsWritten)
{
    // Letter case matters both in the refused names and in the extension: enquete1.que is refused
    // while Enquete1.que is offered, and m.QUE is refused. The monbiblio.que row shows that
    // biblio.que is refused as an ending too, not just as a whole name.
    const struct
    {
        const char* name;
        bool offered;
    } cases[] = {{"m.que", true},          {"enquete1.que", false}, {"monbiblio.que", false},
                 {"Enquete1.que", true},   {"Biblio.que", true},    {"m.QUE", false},
                 {"m.que.bak", false},     {"que", false},          {"sondage.qvnx", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsModelFileName(c.name), c.offered) << c.name;
}

TEST(ModelFinderTest, AFileThatIsNoQuestionnaireIsNotOffered)
{
    const std::string folder = Folder("models-damaged");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the search reads it.
    std::ofstream(folder + "/x.que") << "pas un questionnaire";
    EXPECT_TRUE(FindModelSurveys(folder, "FR").empty());
    // A folder that does not exist gives an empty list, just like a folder without models.
    EXPECT_TRUE(FindModelSurveys(folder + "/absent", "FR").empty());
}

// Records the file dialogs asked for and answers with a path (empty: cancelled).
class ScriptedFileDialogs : public FileDialogRunner
{
public:
    bool Run(const FileDialogRequest& request, std::string* path, int*) override
    {
        // Recorded before the answer is looked at, so a cancelled dialog leaves its title too.
        titles.push_back(request.title);
        if (answer.empty())
            return false;
        *path = answer;
        return true;
    }
    std::vector<std::string> titles;
    std::string answer;
};

// The opening services of a quiet program whose save dialog gives a name.
class NamingOpening : public QuietOpening
{
public:
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice& choice) override
    {
        // Counted before the refusal below, so a test can tell a refused name from one that was
        // never asked for. The choice is written only when a name is given.
        asked++;
        if (saveAs.empty())
            return false;
        choice.path = saveAs;
        return true;
    }
    std::string saveAs;
    int asked = 0;
};

class NewSurveyWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
        folder = Folder("wizard");
        // The copy must be taken before the two folders are redirected, or TearDown would put back
        // this test's folders instead of the former ones.
        savedSettings = CurrentSettings();
        CurrentSettings().modelsFolder = folder + "/models";
        CurrentSettings().surveysFolder = folder;
        // Tests read the mode and the first step from this state after the wizard has run, so it
        // has to start from its defaults.
        NewSurveyWizard() = NewSurveyWizardState{};
        (void)CloseSurvey(TheSurvey());
    }
    void TearDown() override
    {
        (void)CloseSurvey(TheSurvey());
        TheSurvey().modified = false;
        // Settings, wizard state and designer state are reached through global functions and
        // outlive the fixture. Without these resets the next test would start with this one's
        // folders and choices.
        CurrentSettings() = savedSettings;
        NewSurveyWizard() = NewSurveyWizardState{};
        Designer() = DesignerState{};
    }
    // The cast holds because SetUp installs a HeadlessDisplay before a test body runs.
    static platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    static void OnDialog(std::function<void(HWND)> step)
    {
        // The active window is looked up when the step runs, not when it is queued, because the
        // dialog does not exist yet at that time. Steps that capture a test's locals by reference
        // rely on the wizard running before the test returns.
        Display().QueueStep([step] { step(platform::GetActiveWindow()); });
    }
    // Sends what a click on a button sends: the id in the low word and a notification code of
    // zero. SendMessage returns after the dialog has handled it, so the next line sees the effect.
    static void Command(HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // Step 1 left by a button with radio 4 and one of its choices.
    static void AdaptWith(int choice, int button)
    {
        // Captured by value, since the step runs after AdaptWith has returned. Choice 5 leads to
        // the mode NewFromModel and choice 6 to NewFromExisting.
        OnDialog([choice, button](HWND dialog) {
            Command(dialog, 4);
            Command(dialog, choice);
            Command(dialog, button);
        });
    }
    static bool IsStep(HWND dialog, int step)
    {
        // Each step's own control: radio 7, list 9, combo 17 with edit 6, the lone radio pair.
        switch (step)
        {
        // Ids are shared between steps, so a single one does not settle it. Control 7 also exists
        // in step 2, where it shows a model's instructions, and control 6 in step 3; the absence
        // of 9 and 17 rules those two out.
        case 1: return platform::GetDlgItem(dialog, 7) != nullptr && platform::GetDlgItem(dialog, 9) == nullptr &&
                       platform::GetDlgItem(dialog, 6) != nullptr && platform::GetDlgItem(dialog, 17) == nullptr;
        case 2: return platform::GetDlgItem(dialog, 9) != nullptr;
        case 3: return platform::GetDlgItem(dialog, 17) != nullptr && platform::GetDlgItem(dialog, 6) != nullptr;
        default: return platform::GetDlgItem(dialog, 10) != nullptr && platform::GetDlgItem(dialog, 5) == nullptr;
        }
    }

    std::string folder;
    Settings savedSettings;
    // Declared before the ScopedService members that take its address, so it is destroyed after
    // them. One object stands behind four services, so a test sets its answers and reads its count
    // in one place.
    NamingOpening opening;
    ScopedService<SurveyOpeningServices> openingService{&opening};
    ScopedService<DocumentPrompts> promptsService{&opening};
    ScopedService<SurveyPasswordDialogs> passwordsService{&opening};
    ScopedService<SurveyViews> viewsService{&opening};
    ScriptedFileDialogs files;
    ScopedService<FileDialogRunner> filesService{&files};
};

TEST_F(NewSurveyWizardTest, TwoNewSurveysOfOneRunAreNumberedOneAfterTheOther)
{
    // Both calls succeed with no dialog step queued, unlike the NewSurvey(0) tests, which queue a
    // step for each dialog. The survey has a name but no file name yet.
    ASSERT_EQ(NewSurvey(2), 1);
    EXPECT_TRUE(TheSurvey().surveyOpen);
    EXPECT_EQ(TheSurvey().surveyName, "Enquete1");
    EXPECT_TRUE(TheSurvey().surveyFileName.empty());
    ASSERT_EQ(NewSurvey(-1), 1);
    EXPECT_EQ(TheSurvey().surveyName, "Enquete2");
    EXPECT_EQ(Display().PendingSteps(), 0u);
}

TEST_F(NewSurveyWizardTest, TerminerInStepOneOfAModelGoesOnToStepTwoWhichNeedsAModel)
{
    bool stepTwo = false;
    bool keptOpen = false;
    AdaptWith(5, WizardFinish);
    OnDialog([&](HWND dialog) {
        stepTwo = IsStep(dialog, 2);
        // No model in the folder: Terminer leaves the step open.
        Command(dialog, WizardFinish);
        // Has to be checked inside the step, because the dialog is gone once the wizard returns.
        // The cancel that follows is what lets it return.
        keptOpen = platform::IsWindow(dialog) && platform::GetActiveWindow() == dialog;
        Command(dialog, WizardCancel);
    });
    EXPECT_FALSE(RunNewSurveyWizard(0));
    EXPECT_TRUE(stepTwo);
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(NewSurveyWizard().mode, NewFromModel);
    // With no model chosen, the wizard never got as far as asking for the name of a copy.
    EXPECT_EQ(opening.asked, 0);
}

TEST_F(NewSurveyWizardTest, TerminerInStepOneOfAnExistingQuestionnaireAsksForIt)
{
    AdaptWith(6, WizardFinish);
    // The scripted answer is empty, so the file dialog counts as cancelled and the wizard returns
    // false. The mode chosen in step 1 is kept all the same.
    EXPECT_FALSE(RunNewSurveyWizard(0));
    ASSERT_EQ(files.titles.size(), 1u);
    EXPECT_EQ(files.titles[0], FrenchText("Indiquer le questionnaire à reprendre"));
    EXPECT_EQ(NewSurveyWizard().mode, NewFromExisting);
}

TEST_F(NewSurveyWizardTest, AnExistingQuestionnaireIsCopiedUnderItsNewNameAndOpened)
{
    WriteModel(folder + "/ancien.que", "Ancien", "FR");
    const std::string before = Slurp(folder + "/ancien.que");
    // The source comes from the file dialog and the copy's name from the save service, so step 1
    // is the only wizard dialog that needs a queued step.
    files.answer = folder + "/ancien.que";
    opening.saveAs = folder + "/repris.que";
    AdaptWith(6, WizardNext);
    ASSERT_EQ(NewSurvey(0), 1);
    EXPECT_TRUE(TheSurvey().surveyOpen);
    EXPECT_EQ(TheSurvey().surveyFileName, folder + "/repris.que");
    EXPECT_STREQ(TheSurvey().questionnaire.Titre.Get(), "Ancien");
    // Comparing the bytes shows that opening and saving the copy wrote nothing into the source.
    EXPECT_EQ(Slurp(folder + "/ancien.que"), before);
}

TEST_F(NewSurveyWizardTest, AModelIsCopiedThenOnlyTerminerIsLeftAndTheModelStaysAsItWas)
{
    WriteModel(folder + "/models/m.que", "Mod\xE8le", "FR", "Consigne du mod\xE8le");
    const std::string model = Slurp(folder + "/models/m.que");
    opening.saveAs = folder + "/copie.que";
    std::string listed, instructions, shownTitle;
    std::vector<int> enabled;
    AdaptWith(5, WizardNext);
    OnDialog([&](HWND dialog) {
        GetListItemText(dialog, 9, 0, &listed);
        (void)GetDlgItemString(dialog, 7, &instructions, 200);
        // No selection command is sent before this one, so the only model listed must already be
        // selected when the step opens.
        Command(dialog, WizardNext);
    });
    OnDialog([&](HWND dialog) {
        // Gathers which of the four buttons can be used. The check after the run accepts 22 alone,
        // so the dialog can be left in one way only.
        for (int id : {2, 20, 21, 22})
            if (IsDlgItemEnabled(dialog, id))
                enabled.push_back(id);
        (void)GetDlgItemString(dialog, 3, &shownTitle, 600);
        SetDlgItemString(dialog, 3, "Nouveau titre");
        Command(dialog, WizardCancel); // disabled: nothing happens
        Command(dialog, WizardFinish);
    });
    ASSERT_EQ(NewSurvey(0), 1);
    EXPECT_EQ(listed, "Mod\xE8le");
    EXPECT_EQ(instructions, "Consigne du mod\xE8le");
    EXPECT_EQ(enabled, std::vector<int>{22});
    EXPECT_EQ(shownTitle, "Mod\xE8le");
    EXPECT_EQ(TheSurvey().surveyFileName, folder + "/copie.que");
    EXPECT_EQ(TheSurvey().surveyName, "copie");
    QuestionnaireDescription saved;
    saved.filePath = (folder + "/copie.que").c_str();
    // Reads the copy from disk instead of asking the open survey, which shows that the title typed
    // in the last step was saved. Reading stops after the header, where the title is.
    ASSERT_EQ(ReadQuestionnaireDescription(nullptr, saved, QueStopAfterHeader), QueReadDone);
    EXPECT_STREQ(saved.Titre.Get(), "Nouveau titre");
    EXPECT_EQ(Slurp(folder + "/models/m.que"), model);
}

TEST_F(NewSurveyWizardTest, TerminerOnAModelKeepsTheModelsOwnHeader)
{
    WriteModel(folder + "/models/m.que", "Mod\xE8le", "FR", "Commentaire du mod\xE8le");
    opening.saveAs = folder + "/copie.que";
    AdaptWith(5, WizardNext);
    // Finishing from the list passes over the step where the title could be changed, so two queued
    // steps are enough and the copy keeps the model's title and comment.
    OnDialog([](HWND dialog) { Command(dialog, WizardFinish); });
    ASSERT_EQ(NewSurvey(0), 1);
    EXPECT_STREQ(TheSurvey().questionnaire.Titre.Get(), "Mod\xE8le");
    EXPECT_STREQ(TheSurvey().questionnaire.Commentaire.Get(), "Commentaire du mod\xE8le");
}

TEST_F(NewSurveyWizardTest, ARefusedCopyNameCancelsTheWholeCreation)
{
    WriteModel(folder + "/models/m.que", "Mod\xE8le", "FR");
    AdaptWith(5, WizardNext);
    OnDialog([](HWND dialog) { Command(dialog, WizardFinish); });
    // No save name is set, so the save dialog is refused. The count of one shows that the name is
    // not asked for a second time.
    EXPECT_EQ(NewSurvey(0), 0);
    EXPECT_EQ(opening.asked, 1);
    EXPECT_FALSE(TheSurvey().surveyOpen);
}

TEST_F(NewSurveyWizardTest, AnEmptySurveyTakesTheTextsAndTheFirstStepOfTheLastStep)
{
    int firstStepRadio = 0;
    OnDialog([](HWND dialog) {
        Command(dialog, 3);
        Command(dialog, WizardNext);
    });
    OnDialog([](HWND dialog) {
        SetDlgItemString(dialog, 3, "Satisfaction");
        SetDlgItemString(dialog, 5, "Institut");
        Command(dialog, WizardNext);
    });
    OnDialog([&](HWND dialog) {
        // Read before the next command changes the radios, to catch the default choice. Zero would
        // mean that neither was checked.
        firstStepRadio = IsDlgItemChecked(dialog, 4) ? 4 : IsDlgItemChecked(dialog, 3) ? 3 : 0;
        Command(dialog, 3);
        Command(dialog, WizardFinish);
    });
    ASSERT_EQ(NewSurvey(0), 1);
    EXPECT_EQ(firstStepRadio, 4); // "Rédiger la première question" at first
    // Radio 3, picked in the last step, is stored as 0.
    EXPECT_EQ(NewSurveyWizard().firstStep, 0);
    EXPECT_STREQ(TheSurvey().questionnaire.Titre.Get(), "Satisfaction");
    EXPECT_STREQ(TheSurvey().questionnaire.Organisme.Get(), "Institut");
    EXPECT_EQ(TheSurvey().surveyName, "Enquete1");
    EXPECT_EQ(TheSurvey().questionnaire.RenvoisActifs, 1); // skip rules apply from the start
}

TEST_F(NewSurveyWizardTest, CancellingOpensTheFormerSurveyAgain)
{
    WriteModel(folder + "/avant.que", "Avant", "FR");
    // The name is set first because OpenNamed is given no path of its own.
    TheSurvey().surveyFileName = folder + "/avant.que";
    OpenSurvey(TheSurvey(), OpenNamed);
    ASSERT_TRUE(TheSurvey().surveyOpen);
    OnDialog([](HWND dialog) { Command(dialog, WizardCancel); });
    // Zero says that no survey was created; the one open before must then be open under its own
    // file name.
    EXPECT_EQ(NewSurvey(0), 0);
    EXPECT_TRUE(TheSurvey().surveyOpen);
    EXPECT_EQ(TheSurvey().surveyFileName, folder + "/avant.que");
}

} // namespace
