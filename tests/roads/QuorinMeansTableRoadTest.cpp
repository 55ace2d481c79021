#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSurveyData.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// In the "Analyser" menu: "Tableaux de moyennes..." (command 70).
constexpr int MeansItemY = 113;
// In the variables dialog: the combo of the closed questions, the rows of the list of numeric questions (note,
// age, revenu) and OK.
constexpr int RowComboX = 296, RowComboY = 40;
// Its list opened under it: sexe, region, ...
constexpr int RowItemX = 171, RegionItemY = 73;
constexpr int ListRowX = 74, FirstListRowY = 92, ListRowHeight = 13;
constexpr int VariablesOkX = 318, VariablesOkY = 371;
// In the analysis window: its buttons "Tests" and "Graphique".
constexpr int TestsX = 96, TestsY = 35, ChartX = 96, ChartY = 58;

class QuorinMeansTableRoad : public QuorinRoad
{
protected:
    [[nodiscard]] bool ClickWithKey(unsigned long window, int x, int y, const std::string& key)
    {
        std::string output;
        if (!session->XdoTool({"keydown", key}, output))
            return false;
        const bool clicked = session->ClickInWindowAndAnswer(window, x, y);
        return session->XdoTool({"keyup", key}, output) && clicked;
    }
};

// The lines "<criterion> : V_inter = #, V_intra = #, F = #, 1-p = #%" in order.
std::vector<std::vector<double>> FisherLines(const std::string& text)
{
    std::vector<std::vector<double>> lines;
    for (std::size_t at = text.find("V_inter = "); at != std::string::npos; at = text.find("V_inter = ", at + 1))
    {
        const std::size_t end = text.find_first_of("\r\n", at);
        lines.push_back(NumbersIn(text.substr(at, end == std::string::npos ? std::string::npos : end - at)));
    }
    return lines;
}

} // namespace

// The table of means as a user reaches it: "Analyser" > "Tableaux de
// moyennes...", the closed question "region" in rows, "age" and "revenu" in
// columns, OK; "Tests" with the results of Fisher's test. The comment,
// copied as text with the legend, holds the analysis of variance of each
// criterion, whose figures are R's anova of the same records; "Graphique"
// draws the profiles, kept as a PNG.
TEST_P(QuorinMeansTableRoad, TheFisherLinesOfTheCommentAreRsAnova)
{
    const std::string csv = root + "/records.csv";
    ASSERT_TRUE(WriteQuestionsCsv(surveyFolder + "/enquete.que", {"region", "age", "revenu"}, csv));
    // Mean squares between and within the categories (non-response a
    // category of its own when there is one), and F, for each criterion.
    const std::vector<double> reference = NumbersFromR(
        "d <- read.csv('" + csv + "'); g <- addNA(factor(d[['region']]), ifany = TRUE); "
        "for (v in c('age', 'revenu')) { a <- anova(lm(d[[v]] ~ g)); "
        "cat(sprintf('%.10f', c(a[['Mean Sq']][1], a[['Mean Sq']][2], a[['F value']][1])), ''); }",
        root + "/r.txt");
    ASSERT_EQ(reference.size(), 6u) << ReadWholeFile(csv);

    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, MeansItemY));
    const unsigned long variables = ActivateWhenShown("^Tableaux de moyennes$");
    ASSERT_NE(variables, 0u);
    (void)session->WaitScreenStill();
    // The combo of the closed questions: sexe, then region.
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, RowComboX, RowComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, RowItemX, RegionItemY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, ListRowX, FirstListRowY + ListRowHeight));
    ASSERT_TRUE(ClickWithKey(variables, ListRowX, FirstListRowY + 2 * ListRowHeight, "ctrl"));
    Shoot("variables");
    ASSERT_TRUE(session->ClickInWindow(variables, VariablesOkX, VariablesOkY));
    EXPECT_TRUE(session->WaitWindowGone("^Tableaux de moyennes$"));
    (void)session->WaitScreenStill();
    const unsigned long window = ActivateWhenShown("[Mm][Oo][Yy][Ee][Nn][Nn][Ee][Ss]");
    ASSERT_NE(window, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("table");
    ASSERT_TRUE(session->ClickInWindow(window, TestsX, TestsY));
    const unsigned long tests = ActivateWhenShown("^Tests statistiques sur un tableau de moyennes");
    ASSERT_NE(tests, 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->Keys("alt+a"));
    Shoot("tests");
    ASSERT_TRUE(session->Keys("Return"));
    EXPECT_TRUE(session->WaitWindowGone("^Tests statistiques"));
    (void)session->WaitScreenStill();
    Shoot("fisher");

    // The title and the legend (the comment).
    const std::string copied = CopyElementsAsText(window, "space Tab Tab Tab space");
    {
        std::ofstream out(root + "/copied.txt", std::ios::binary);
        out << copied;
    }
    EXPECT_NE(copied.find("Résultats du test de Fisher"), std::string::npos) << copied;
    const std::vector<std::vector<double>> fisher = FisherLines(copied);
    ASSERT_EQ(fisher.size(), 2u) << copied;
    for (std::size_t c = 0; c < 2; c++)
    {
        ASSERT_GE(fisher[c].size(), 3u) << copied;
        // Two decimals in the comment.
        EXPECT_NEAR(fisher[c][0], reference[3 * c], 0.00501 + 5e-7 * reference[3 * c]) << "V_inter " << c;
        EXPECT_NEAR(fisher[c][1], reference[3 * c + 1], 0.00501 + 5e-7 * reference[3 * c + 1]) << "V_intra " << c;
        EXPECT_NEAR(fisher[c][2], reference[3 * c + 2], 0.00501) << "F " << c;
    }

    ASSERT_TRUE(session->Activate(window));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(window, ChartX, ChartY));
    Shoot("profiles");
    ASSERT_TRUE(WriteScreenshot(session->GetDisplayName(), std::string(ROADS_OUTPUT_DIR) + "/means_profiles_chart.png"));

    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMeansTableRoad, ::testing::Values(false), RoadName);

} // namespace roads
