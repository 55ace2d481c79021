#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadFiles.h"

#include "core/text/NumberText.h"
#include "dialogs/objects/results/CardResultsReport.h"
#include "stats/Statistics.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace roads
{
namespace
{

// In the views (1600x1000): an empty place of the view, the buttons of
// "region" and "loisirs", "Insertion > Groupe" and the group card made of them.
constexpr int EmptyX = 691, EmptyY = 461, RegionX = 335, LeisureX = 392, ButtonsY = 161;
constexpr int InsertMenuX = 202, InsertMenuY = 31, GroupItemX = 233, GroupItemY = 71;
constexpr int GroupCardX = 386, GroupCardY = 184;
// The group's property sheet, from its top left corner: its "Graphique" tab,
// the chart model's picture button.
constexpr int GraphicTabX = 228, GraphicTabY = 41, ModelButtonX = 373, ModelButtonY = 86;
// The models' grid of the installed catalogue (from the sheet's corner): "mapping0",
// the second picture of its third row.
constexpr int MapModelX = 401, MapModelY = 204, MapButtonX = 69, MapButtonY = 138;
// The card options, from their top left corner: the "Analyse" tab.
constexpr int AnalysisTabX = 161, AnalysisTabY = 41, NumbersX = 99, NumbersY = 397;
// The results dialog, from its top left corner: "Transférer" and its menu's
// "Enregistrer...", "Fermer".
constexpr int TransferX = 58, TransferY = 404, SaveItemX = 66, SaveItemY = 427;
constexpr int CloseResultsX = 554, CloseResultsY = 404;
constexpr const char* ResultsDialog = "^Coordonn.*es factorielles$";
constexpr const char* GroupSheet = "^Propri.*t.*s des groupes$";
constexpr const char* CardOptions = "^Options des cartes$";

// The report the statistics engine gives for a group card of these questions
// of the survey (the road's settings: no thousands grouping, the language's
// decimal character).
std::string EngineReport(const std::string& questionnaire, const std::vector<std::string>& names)
{
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return {};
    Questions questions;
    ArrayList<StatisticRules> rules;
    for (const std::string& name : names)
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            if (survey.GetQuestion(q)->GetName().ToUTF8().GetText() == name)
            {
                questions.Add(survey.GetQuestion(q));
                rules.Add(new StatisticRules());
            }
    if (questions.GetCount() != static_cast<int>(names.size()))
        return {};
    Statistics statistics;
    Samples none;
    // The program's French decimal comma.
    const char user = GetUserDecimalChar(), language = GetLanguageDecimalChar();
    SetDecimalChars('*', ',');
    // The program numbers question names unless its settings say otherwise.
    const String report = BuildCardResultsReport(
        statistics.GetStatisticXXX(none, questions, rules, FactorAnalysisOptions()), false, true);
    SetDecimalChars(user, language);
    rules.RemoveAll();
    // The text file holds the program's 8-bit text.
    return report.GetText();
}

// talvek run from a folder of the road's own, with the data folder the build
// installs beside the program (its contents catalogue names the group cards'
// factorial map model).
class TalvekCardResultsRoad : public TalvekRoad
{
protected:
    void SetUp() override
    {
        TalvekRoad::SetUp();
        // The clicks are placed on the standard style's title buttons.
        UseStandardStyles();
        std::filesystem::remove(root + "/report.txt");
        const std::string data = root + "/program/Fichiers";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(root + "/program");
        program = root + "/program/talvek";
        std::filesystem::copy_file(TALVEK_PROGRAM, program, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy(std::filesystem::path(TALVEK_PROGRAM).parent_path() / "Fichiers", data,
                              std::filesystem::copy_options::recursive);
    }

    std::string program;
};

} // namespace

// The sample study's view: "region" and "loisirs" grouped; the group's
// "Graphique" page takes the model "mapping0", whose "Carte..." opens the card
// options; "Résultats numériques..." on their "Analyse" page shows the
// factorial report, saved by "Transférer > Enregistrer...": the file holds the
// report the statistics engine gives for those two questions.
TEST_P(TalvekCardResultsRoad, TheNumericalResultsOfAGroupMapAreSavedAsTheEngineReportsThem)
{
    ASSERT_TRUE(Launch(talvek, program.c_str(), {"enquete.hyp"}, "talvek.log", variables));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_NE(EnterViews(study), 0u);
    // Only "region" and "loisirs" selected, then grouped.
    ASSERT_TRUE(ClickAndWait(EmptyX, EmptyY));
    ASSERT_TRUE(ClickAndWait(RegionX, ButtonsY));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "shift"}, output));
    ASSERT_TRUE(ClickAndWait(LeisureX, ButtonsY));
    ASSERT_TRUE(session->XdoTool({"keyup", "shift"}, output));
    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(GroupItemX, GroupItemY));
    Shoot("group");
    ASSERT_TRUE(DoubleClickAt(GroupCardX, GroupCardY));
    ASSERT_NE(session->FindWindow(GroupSheet), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, GraphicTabX, GraphicTabY));
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, ModelButtonX, ModelButtonY));
    Shoot("models");
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, MapModelX, MapModelY));
    Shoot("map-page");
    // "Carte..." closes the sheet as OK and opens the card options.
    ASSERT_TRUE(ClickInDialogAndWait(GroupSheet, MapButtonX, MapButtonY));
    ASSERT_NE(session->FindWindow(CardOptions), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(CardOptions, AnalysisTabX, AnalysisTabY));
    Shoot("analysis-page");
    ASSERT_TRUE(ClickInDialogAndWait(CardOptions, NumbersX, NumbersY));
    ASSERT_NE(session->FindWindow(ResultsDialog), 0u);
    Shoot("results");
    ASSERT_TRUE(ClickInDialogAndWait(ResultsDialog, TransferX, TransferY));
    Shoot("transfer-menu");
    ASSERT_TRUE(ClickInDialogAndWait(ResultsDialog, SaveItemX, SaveItemY));
    Shoot("save-dialog");
    const std::string saved = root + "/report.txt";
    ASSERT_TRUE(session->Type(saved));
    ASSERT_TRUE(session->Keys("Return"));
    EXPECT_TRUE(WaitForFile(saved, 5000));
    ASSERT_TRUE(session->WaitWindowGone("^Exporter$"));
    Shoot("saved");
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string reference = EngineReport(studyFolder + "/enquete.que", {"region", "loisirs"});
    ASSERT_FALSE(reference.empty());
    EXPECT_NE(reference.find("\r\n"), std::string::npos) << "a report, not a message";
    EXPECT_EQ(ReadWholeFile(saved), reference);

    ASSERT_TRUE(ClickInDialogAndWait(ResultsDialog, CloseResultsX, CloseResultsY));
    ASSERT_TRUE(session->WaitWindowGone(ResultsDialog));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone(CardOptions));
    // The view has a new card: the study asks to be saved, and "Non" leaves it as it was.
    ASSERT_NO_FATAL_FAILURE(QuitViewsAnswering(false));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekCardResultsRoad, ::testing::Values(false), RoadName);

} // namespace roads
