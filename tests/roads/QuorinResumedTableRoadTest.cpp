#include "tests/roads/QuorinRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the home panel's analysis tab (template units): "Analyse des données".
constexpr int DataAnalysisX = 107, DataAnalysisY = 127;
// In "Analyse des données": "Tableaux croisés".
constexpr int CrossTablesX = 396, CrossTablesY = 136;
// In the analysis window: "Valeurs" and "Supprimer".
constexpr int ValuesX = 33, ValuesY = 35;
constexpr int DeleteX = 340, DeleteY = 35;
// In "Supprimer des lignes / colonnes": the list's first line and the lines' height.
constexpr int FirstElementX = 60, FirstElementY = 66, ElementHeight = 13;
// In "Programmer des tris croisés": the combos V1 and V2, and in their open
// lists the first line and the lines' height.
constexpr int FirstComboX = 273, FirstComboY = 211, SecondComboX = 273, SecondComboY = 240;
constexpr int ListedX = 65, ListedBelowCombo = 18, ListedHeight = 13;
// Its list's first entry.
constexpr int FirstEntryX = 60, FirstEntryY = 44;

constexpr const char* CrossTitle = "^TABLEAU CROISE : ";

// Every answer of a survey as text, observation after observation.
std::vector<std::string> AnswersOf(const std::string& questionnaire)
{
    std::vector<std::string> answers;
    DBase survey(File(questionnaire.c_str()), "enquete");
    if (!survey.Open(0, false, nullptr))
        return answers;
    for (int o = 0; o < survey.GetRecordCount(); ++o)
        for (int q = 0; q < survey.GetQuestionCount(); ++q)
            answers.push_back(survey.GetQuestion(q)->GetValueText(o, 0).GetText());
    return answers;
}

class QuorinResumedTableRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickAndWait(unsigned long window, int x, int y)
    {
        return session->ClickInWindowAndAnswer(window, x, y);
    }

    // "Programmer des tris croisés" from the analysis stage's "Analyse des
    // données" (its "Tableaux croisés"); 0 when it never shows.
    unsigned long OpenCrossTablesDialog(const WindowBox& panel)
    {
        // Under load a click while the stage is changing is lost: the tab
        // is chosen again (it is idempotent) until the dialog shows.
        unsigned long chooser = 0;
        for (int attempt = 0; attempt < 5 && chooser == 0; ++attempt)
        {
            if (!ShowAnalysisTab())
                return 0;
            (void)session->WaitScreenStill(1000 + 1000 * attempt);
            if (!ClickInPanel(panel, DataAnalysisX, DataAnalysisY))
                return 0;
            chooser = session->FindWindow("^Analyse des donn", 5000);
        }
        if (chooser == 0 || !session->Activate(chooser) || !ClickAndWait(chooser, CrossTablesX, CrossTablesY))
            return 0;
        return ActivateWhenShown("^Programmer des tris crois");
    }
};

} // namespace

// The sample survey: the analysis stage's "Analyse des données", "Tableaux
// croisés" (command 64) programs region x sexe and "Analyser" shows it;
// "Valeurs..." sets row percentages and "Supprimer" takes two rows away.
// Then "Reprendre une analyse..." (command 84, Ctrl+A) runs the entry again:
// the table comes back whole with its row percentages, its exported text
// (Ctrl+E) the same lines as before the removal and as a fresh table of the
// same pair; the questionnaire keeps the list and the history.
TEST_P(QuorinResumedTableRoad, ACrossTableResumedFromTheHistoryIsTheFreshTableWithItsValues)
{
    WindowBox panel;
    const unsigned long main = StartAtHomePanel(panel);
    ASSERT_NE(main, 0u);
    unsigned long program = OpenCrossTablesDialog(panel);
    ASSERT_NE(program, 0u) << ReadWholeFile(root + "/quorin.log");
    // V1: the second question (region), V2: the first (sexe), from their lists.
    ASSERT_TRUE(ClickAndWait(program, FirstComboX, FirstComboY));
    ASSERT_TRUE(ClickAndWait(program, ListedX, FirstComboY + ListedBelowCombo + ListedHeight));
    ASSERT_TRUE(ClickAndWait(program, SecondComboX, SecondComboY));
    ASSERT_TRUE(ClickAndWait(program, ListedX, SecondComboY + ListedBelowCombo));
    Shoot("cross-pair");
    ASSERT_TRUE(session->KeysAndAnswer("alt+c"));
    Shoot("cross-list");
    ASSERT_TRUE(session->Keys("alt+a"));
    unsigned long table = ActivateWhenShown(CrossTitle);
    ASSERT_NE(table, 0u) << "no cross table";
    Shoot("cross-table");

    ASSERT_TRUE(ClickAndWait(table, ValuesX, ValuesY));
    ASSERT_NE(ActivateWhenShown("^Valeurs du tableau crois"), 0u);
    ASSERT_TRUE(session->Keys("alt+l"));
    Shoot("row-percentages");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Valeurs du tableau crois"));
    (void)session->WaitScreenStill();
    Shoot("percentages");
    const std::string shown = ExportShownTable(table, "shown.txt");
    ASSERT_NE(shown.find('%'), std::string::npos) << shown;

    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(ClickAndWait(table, DeleteX, DeleteY));
    const unsigned long removal = ActivateWhenShown("^Supprimer|^Regrouper");
    ASSERT_NE(removal, 0u);
    ASSERT_TRUE(ClickAndWait(removal, FirstElementX, FirstElementY));
    std::string output;
    ASSERT_TRUE(session->XdoTool({"keydown", "ctrl"}, output));
    const bool second = ClickAndWait(removal, FirstElementX, FirstElementY + ElementHeight);
    ASSERT_TRUE(session->XdoTool({"keyup", "ctrl"}, output));
    ASSERT_TRUE(second);
    Shoot("rows-chosen");
    ASSERT_TRUE(session->KeysAndAnswer("Return"));
    Shoot("rows-removed");
    const std::string edited = ExportShownTable(table, "edited.txt");
    EXPECT_NE(edited, shown);

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+a"));
    ASSERT_NE(ActivateWhenShown("^Reprendre une analyse$"), 0u);
    Shoot("history");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Reprendre une analyse$"));
    table = ActivateWhenShown(CrossTitle);
    ASSERT_NE(table, 0u) << "the resumed table";
    Shoot("resumed");
    const std::string resumed = ExportShownTable(table, "resumed.txt");
    EXPECT_EQ(resumed, shown);

    // A fresh table of the same pair, the values being those the history
    // gave back: the same lines.
    ASSERT_TRUE(session->Activate(table));
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone(CrossTitle));
    program = OpenCrossTablesDialog(panel);
    ASSERT_NE(program, 0u);
    ASSERT_TRUE(ClickAndWait(program, FirstEntryX, FirstEntryY));
    Shoot("listed-pair");
    ASSERT_TRUE(session->Keys("alt+a"));
    table = ActivateWhenShown(CrossTitle);
    ASSERT_NE(table, 0u) << "the fresh table";
    EXPECT_EQ(ExportShownTable(table, "fresh.txt"), resumed);

    // The list of cross tables and the history went into the questionnaire,
    // alone: the study and answers files keep their every byte.
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "enquete.que changed; ");
    const std::vector<std::string> answers = AnswersOf(surveyFolder + "/enquete.que");
    EXPECT_FALSE(answers.empty());
    EXPECT_EQ(answers, AnswersOf(std::string(SUITE_SOURCE_DIR) + "/data/samples/enquete.que"));
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
    const std::string questionnaire = ReadWholeFile(surveyFolder + "/enquete.que");
    const std::size_t analyses = questionnaire.find("\nAnalyses");
    ASSERT_NE(analyses, std::string::npos);
    EXPECT_NE(questionnaire.find("Type=2", analyses), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinResumedTableRoad, ::testing::Values(false), RoadName);

} // namespace roads
