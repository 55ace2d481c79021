#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSurveyData.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// In the "Analyser" menu: "&Corrélations..." (command 67), the row above
// "Régression multiple...".
constexpr int CorrelationItemY = 159;
constexpr const char* VariablesTitle = "^Corr.*lation entre deux variables";
// In its dialog: the combos of the ordinate and of the abscissa, the first
// line of an opened combo's list under its middle and a line's height (its
// lists: note, age, revenu), OK.
constexpr int CombosX = 311, OrdinateComboY = 40, AbscissaComboY = 66;
constexpr int ComboItemX = 211, ComboFirstLine = 20, ComboLine = 13;
constexpr int VariablesOkX = 318, VariablesOkY = 406;
// The window of the two variables, not the regression's "CORRELATIONS MULTIPLES".
constexpr const char* WindowTitle = "^CORRELATION($|[^S])";

// The numbers of the comment's line that starts with head ("" when none);
// the spaces that group the digits of a number are taken out first.
std::vector<double> NumbersOfLine(const std::string& text, const std::string& head)
{
    const std::size_t start = text.find(head);
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + head.size();
    const std::size_t end = text.find_first_of("\r\n", from);
    const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    std::string joined;
    for (std::size_t i = 0; i < line.size(); i++)
        if (!(line[i] == ' ' && i > 0 && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i - 1])) &&
              std::isdigit(static_cast<unsigned char>(line[i + 1]))))
            joined += line[i];
    return NumbersIn(joined);
}

class QuorinCorrelationRoad : public QuorinRoad
{
};

} // namespace

// The correlation of two numeric variables as a user reaches it: "Analyser"
// > "Corrélations...", "revenu" in ordinate (the last numeric question of
// the first list) and "note" in abscissa (the first of the second), OK. The
// window "CORRELATION" shows the scatter plot; "Copier en texte" with the
// legend carries its comment out, whose correlation, slope and intercept
// are R's cor and lm on the same records.
TEST_P(QuorinCorrelationRoad, TheCommentCopiedAsTextIsRsLine)
{
    const std::string csv = root + "/records.csv";
    ASSERT_TRUE(WriteQuestionsCsv(surveyFolder + "/enquete.que", {"note", "revenu"}, csv));
    const std::vector<double> reference = NumbersFromR(
        "d <- read.csv('" + csv + "'); m <- lm(revenu ~ note, data = d); "
        "cat(sprintf('%.10f', c(cor(d[['revenu']], d[['note']], use = 'complete.obs'), coef(m)[['note']], "
        "coef(m)[['(Intercept)']], nobs(m))))",
        root + "/r.txt");
    ASSERT_EQ(reference.size(), 4u) << ReadWholeFile(csv);

    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, CorrelationItemY));
    const unsigned long variables = ActivateWhenShown(VariablesTitle);
    ASSERT_NE(variables, 0u);
    (void)session->WaitScreenStill();
    // The ordinate's combo, its last entry; the abscissa's, its first.
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, CombosX, OrdinateComboY));
    ASSERT_TRUE(
        session->ClickInWindowAndAnswer(variables, ComboItemX, OrdinateComboY + ComboFirstLine + 2 * ComboLine));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, CombosX, AbscissaComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, ComboItemX, AbscissaComboY + ComboFirstLine));
    Shoot("variables");
    ASSERT_TRUE(session->ClickInWindow(variables, VariablesOkX, VariablesOkY));
    const unsigned long window = ActivateWhenShown(WindowTitle);
    ASSERT_NE(window, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    Shoot("plot");
    ASSERT_TRUE(WriteScreenshot(session->GetDisplayName(), std::string(ROADS_OUTPUT_DIR) + "/correlation_scatter_plot.png"));

    // The title and the legend (the comment): "Légende" is three boxes below the title.
    const std::string copied = CopyElementsAsText(window, "space Tab Tab Tab space");
    EXPECT_NE(copied.find("Corr\xC3\xA9lation revenu / note"), std::string::npos) << copied;
    // "Le graphique montre les N points de coordonnées note ; revenu".
    const std::vector<double> shown = NumbersOfLine(copied, "Le graphique montre les ");
    ASSERT_FALSE(shown.empty()) << copied;
    EXPECT_EQ(shown[0], reference[3]) << copied;
    // "revenu = b * note + a", the results' two decimals.
    const std::vector<double> line = NumbersOfLine(copied, "Equation de la droite de r\xC3\xA9gression : ");
    ASSERT_EQ(line.size(), 2u) << copied;
    EXPECT_NEAR(line[0], reference[1], 5.01e-3) << copied;
    EXPECT_NEAR(line[1], reference[2], 5.01e-3) << copied;
    // "Coefficient de corrélation : ±r (note explique #% de la variance de revenu)".
    const std::vector<double> r = NumbersOfLine(copied, "Coefficient de corr\xC3\xA9lation : ");
    ASSERT_EQ(r.size(), 2u) << copied;
    EXPECT_NEAR(r[0], reference[0], 5.01e-3) << copied;
    EXPECT_EQ(r[1], static_cast<int>(100.0 * reference[0] * reference[0])) << copied;

    ASSERT_TRUE(session->Activate(window));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone(WindowTitle));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinCorrelationRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
