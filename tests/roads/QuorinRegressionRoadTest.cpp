#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadScreenshot.h"
#include "tests/roads/RoadSurveyData.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// In the "Analyser" menu: "Régression multiple..." (command 74), the row
// above the principal components.
constexpr int RegressionItemY = 179;
// In the variables dialog: the combo of the variable to explain, "@" (every
// question of the list) and OK.
constexpr int ExplainedComboX = 311, ExplainedComboY = 40;
// Its list opened under it: note, age, revenu.
constexpr int ExplainedItemX = 211, IncomeItemY = 86;
constexpr int AllButtonX = 363, AllButtonY = 329;
constexpr int VariablesOkX = 318, VariablesOkY = 406;
// In the regression window, whose controls keep their distance to its
// right edge: the display radios "&Régression" and "Pro&fils", then the
// chart kind "x = Moy. / y = Corr.".
constexpr int RadiosFromRight = 124, RegressionRadioY = 56, ProfilesRadioY = 75;
constexpr int ChartKindFromRight = 112, TwoCriteriaRadioY = 121;

// The coefficients of the printed equation "y = +a * x1 +b * x2 +c", in its
// order: the terms, then the constant; empty when the line is not there.
std::vector<double> EquationNumbers(const std::string& text, const std::string& explained)
{
    const std::size_t start = text.find(explained + " = ");
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + explained.size() + 3;
    const std::size_t end = text.find_first_of("\r\n", from);
    // The names of the terms carry no digits in this survey.
    return NumbersIn(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
}

class QuorinRegressionRoad : public QuorinRoad
{
protected:
    // The sample's "age" and "revenu" move together (one is refused as
    // linearly dependent on the other): the copy gets incomes that differ
    // from that line, then is read again as the run's starting point.
    void MakeIncomesIndependent()
    {
        {
            DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
            ASSERT_TRUE(survey.Open(0, false, nullptr));
            Question* income = nullptr;
            for (int q = 0; q < survey.GetQuestionCount(); q++)
                if (ToStdString(survey.GetQuestion(q)->GetName()) == "revenu")
                    income = survey.GetQuestion(q);
            ASSERT_NE(income, nullptr);
            int changed = 0;
            for (int o = 0; o < survey.GetRecordCount(); o++)
                if (!income->IsMissing(o, false))
                {
                    income->SetNumericValue(o, income->GetNumericValue(o, 0) + 150.0 * (o % 3) - 40.0 * (o % 2), 0);
                    changed++;
                }
            ASSERT_GT(changed, 4);
            ASSERT_TRUE(survey.Save());
        }
        before = ReadFolder(surveyFolder);
    }

    void Keep(const std::string& name, const std::string& text)
    {
        std::ofstream out(root + "/" + name, std::ios::binary);
        out << text;
    }
};

} // namespace

// The multiple regression as a user reaches it: "Analyser" > "Régression
// multiple...", "revenu" explained by the other numeric questions ("@"),
// OK. The window's "Régression" display shows the equation; "Copier en
// texte" with the legend carries it out, and its coefficients are R's lm
// on the same records; "Profils" > "x = Moy. / y = Corr." draws the
// two-criteria chart, kept as a PNG.
TEST_P(QuorinRegressionRoad, TheEquationCopiedAsTextIsRsModel)
{
    MakeIncomesIndependent();
    if (HasFatalFailure())
        return;
    const std::string csv = root + "/records.csv";
    ASSERT_TRUE(WriteQuestionsCsv(surveyFolder + "/enquete.que", {"note", "age", "revenu"}, csv));
    const std::vector<double> reference = NumbersFromR(
        "d <- read.csv('" + csv + "'); m <- lm(revenu ~ note + age, data = d); "
        "cat(sprintf('%.10f', c(coef(m)[['note']], coef(m)[['age']], coef(m)[['(Intercept)']], summary(m)[['r.squared']])))",
        root + "/r.txt");
    ASSERT_EQ(reference.size(), 4u) << ReadWholeFile(csv);

    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseAnalyseItem(main, RegressionItemY));
    const unsigned long variables = ActivateWhenShown("^R.*gression multiple$");
    ASSERT_NE(variables, 0u);
    (void)session->WaitScreenStill();
    // The combo of the variable to explain, its last entry.
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, ExplainedComboX, ExplainedComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, ExplainedItemX, IncomeItemY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(variables, AllButtonX, AllButtonY));
    Shoot("variables");
    ASSERT_TRUE(session->ClickInWindow(variables, VariablesOkX, VariablesOkY));
    const unsigned long window = ActivateWhenShown("^CORRELATIONS MULTIPLES");
    ASSERT_NE(window, 0u) << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(window, box));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(window, box.width - RadiosFromRight, RegressionRadioY));
    Shoot("equation");

    // The title and the legend (the comment): "Légende" is three boxes below
    // the title (the chart's box is not offered to a copy as text).
    const std::string copied = CopyElementsAsText(window, "space Tab Tab Tab space");
    Keep("copied.txt", copied);
    EXPECT_NE(copied.find("Equation de la r"), std::string::npos) << copied;
    const std::vector<double> printed = EquationNumbers(copied, "revenu");
    ASSERT_EQ(printed.size(), 3u) << copied;
    // Three decimals in the equation.
    EXPECT_NEAR(printed[0], reference[0], 5.01e-4) << copied;
    EXPECT_NEAR(printed[1], reference[1], 5.01e-4) << copied;
    EXPECT_NEAR(printed[2], reference[2], 5.01e-4) << copied;
    // "Les 2 variables expliquent #% de la variance de revenu", one decimal.
    const std::size_t share = copied.find("Les 2 variables expliquent ");
    ASSERT_NE(share, std::string::npos) << copied;
    const std::vector<double> percent = NumbersIn(copied.substr(share + 27, 12));
    ASSERT_FALSE(percent.empty());
    EXPECT_NEAR(percent[0], 100.0 * reference[3], 0.0501);

    // The two-criteria chart of the regression.
    ASSERT_TRUE(session->Activate(window));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(window, box.width - RadiosFromRight, ProfilesRadioY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(window, box.width - ChartKindFromRight, TwoCriteriaRadioY));
    Shoot("two-criteria");
    ASSERT_TRUE(WriteScreenshot(session->GetDisplayName(),
                                std::string(ROADS_OUTPUT_DIR) + "/regression_two_criteria_chart.png"));

    ASSERT_TRUE(session->Activate(window));
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone("^CORRELATIONS MULTIPLES"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinRegressionRoad, ::testing::Values(false), RoadName);

} // namespace roads
