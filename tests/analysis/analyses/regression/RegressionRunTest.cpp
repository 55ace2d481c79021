/*
 * Runs the regression from survey answers to results and compares the model, the values per
 * observation, the messages and the texts with R or with fixed expectations. A test builds a
 * survey, chooses its questions, sets the options the run reads, calls RunRegression and then
 * looks at the shared state behind Regression() and CurrentResult(). Because that state outlives a
 * call, a later step can change the model without reading the answers again, and the order of
 * settings, run and checks matters.
 */
#include "tests/analysis/analyses/regression/RegressionTestSupport.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/DistributionComparison.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quorin;

namespace
{

// One inner list per question, with entry i belonging to observation i.
const std::vector<std::vector<double>> RunSmallModel = {
    {3, 5, 4, 8, 9}, // y
    {1, 2, 3, 4, 5}, // x1
    {2, 1, 4, 3, 5}, // x2
};

} // namespace

// Adds to the shared fixture the two steps these tests repeat: choosing questions, and reading
// back one value per observation from the model of the last run.
class RegressionRunTest : public RegressionFixture
{
protected:
    // Takes question indexes. Their order matters: the first is the variable to explain and the
    // others explain it.
    void Choose(const std::vector<int>& questions) { RegressionQuestionList() = questions; }
    // Needs a successful run before it, since the values come from the model then in the shared
    // state. The kind selects fitted values or residuals, and the result has one entry per
    // observation, including those left out of the model.
    std::vector<double> CreationValues(int kind)
    {
        std::vector<double> values;
        for (int i = 0; i < doc.observationCount; i++)
            values.push_back(ComputeRegressionValue(kind, i, GetAnswerField(doc, -1, i)));
        return values;
    }
};

// For the first observation the model gives 1.8 + 2.1667 x 1 - 0.8333 x 2 = 2.3. The answer is 3,
// which leaves a residual of 0.7.
TEST_F(RegressionRunTest, ThePassGivesRsModelAndItsResidualsAndFittedValues)
{
    MakeSurvey({"y", "x1", "x2"}, RunSmallModel);
    Choose({0, 1, 2});
    ASSERT_EQ(1, RunRegression());
    const RegressionState& s = Regression();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(3u, s.model.variables.size());
    // R: coef(lm(y ~ x1 + x2)); summary(...)$r.squared
    EXPECT_NEAR(1.8, s.model.variables[0].coefficient, 1e-9);
    EXPECT_NEAR(2.16666666666666607, s.model.variables[1].coefficient, 1e-9);
    EXPECT_NEAR(-0.83333333333333248, s.model.variables[2].coefficient, 1e-9);
    EXPECT_NEAR(0.93283582089552219, s.model.R2(), 1e-9);
    EXPECT_EQ(5.0, s.Count());
    ResultTable* table = CurrentResult();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(11, table->Kind);
    EXPECT_EQ(3, table->RowCount);
    // x2 is the third variable chosen but its header is at index 3, so the variables' headers are
    // counted from 1.
    EXPECT_EQ("x2", table->ColumnHeaders[3]);
    EXPECT_EQ(1, table->DisplayForm);
    // R: fitted(lm(y ~ x1 + x2)); residuals(lm(y ~ x1 + x2))
    const std::vector<double> fitted = {2.2999999999999998, 5.3000000000000007, 4.9666666666666686, 7.9666666666666659,
                                        8.4666666666666668};
    const std::vector<double> residuals = {0.700000000000000400, -0.300000000000000433, -0.966666666666668339,
                                           0.033333333333334381, 0.533333333333333659};
    const std::vector<double> computed = CreationValues(RegressionComputedKind);
    const std::vector<double> left = CreationValues(RegressionResidualKind);
    ASSERT_EQ(5u, computed.size());
    for (std::size_t i = 0; i < 5; i++)
    {
        EXPECT_NEAR(fitted[i], computed[i], 1e-9);
        EXPECT_NEAR(residuals[i], left[i], 1e-9);
    }
}

// A refused model is expected to return 0, show exactly one message and leave the list of terms
// empty.
TEST_F(RegressionRunTest, DependentOrConstantVariablesRefuseTheModel)
{
    struct Case
    {
        const char* name;
        std::vector<double> x2;
        const char* message;
    };
    // The French texts are UTF-8 bytes. A literal is broken after an escape such as \xA9 when the
    // next letter is also a hexadecimal digit, as in "airement", because the escape would
    // otherwise swallow that letter.
    const Case cases[] = {
        // The correlation computed is 0.9999999999999999, not 1.
        {"x2 = 2 x1 + 1", {3, 5, 7, 9, 11},
         "Les variables 'x1' et 'x2' sont lin\xC3\xA9" "airement d\xC3\xA9pendantes. Une doit \xC3\xAAtre retir\xC3\xA9" "e du mod\xC3\xA8le."},
        {"x2 = -x1", {-1, -2, -3, -4, -5},
         "Les variables 'x1' et 'x2' sont lin\xC3\xA9" "airement d\xC3\xA9pendantes. Une doit \xC3\xAAtre retir\xC3\xA9" "e du mod\xC3\xA8le."},
        {"x2 constant 0.3", {0.3, 0.3, 0.3, 0.3, 0.3}, "La variable 'x2' a un \xC3\xA9" "cart-type nul."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Messages pile up within one fixture, so each case sets it up afresh and the count of one
        // below concerns this case alone.
        SetUp();
        MakeSurvey({"y", "x1", "x2"}, {RunSmallModel[0], RunSmallModel[1], c.x2});
        Choose({0, 1, 2});
        EXPECT_EQ(0, RunRegression());
        ASSERT_EQ(1u, messages.shown.size());
        EXPECT_EQ(c.message, messages.shown[0]);
        EXPECT_TRUE(Regression().model.terms.empty());
        TearDown();
    }
}

TEST_F(RegressionRunTest, NonResponsesIgnoredOrCountedAsZero)
{
    // The third observation has no x2.
    MakeSurvey({"y", "x1", "x2"}, {RunSmallModel[0], RunSmallModel[1], {2, 1, 32767, 3, 5}});
    struct Case
    {
        int setting;
        double count;
        int excluded;
        // The 0 expected when non-responses count as zero does not come from the fit. With x2
        // taken as 0 the model is 1.4 + 1.1 x1 + 0.5 x2, which gives 4.7 for the third observation
        // against an answer of 4, a residual of -0.7. An observation with a missing answer gets 0
        // as its created value instead.
        double residualOfThird;
    };
    const Case cases[] = {
        {1, 4.0, 1, RegressionMissing},
        {0, 5.0, 0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.setting);
        // Set before the run, which copies the choice into its state as nonResponseAsZero.
        RegressionNonResponseSetting() = c.setting;
        Choose({0, 1, 2});
        ASSERT_EQ(1, RunRegression());
        const RegressionState& s = Regression();
        EXPECT_EQ(c.count, s.Count());
        EXPECT_EQ(c.excluded, s.excludedCount);
        // The missing answer is counted under both settings; what changes is whether its
        // observation is excluded.
        EXPECT_EQ(1, s.missingCount);
        EXPECT_EQ(c.setting == 0, s.nonResponseAsZero);
        const std::vector<double> left = CreationValues(RegressionResidualKind);
        ASSERT_EQ(5u, left.size());
        EXPECT_EQ(c.residualOfThird, left[2]);
        // Leaving out the third observation must not cost the others their residuals.
        EXPECT_NE(RegressionMissing, left[0]);
        // The comment says what became of the missing value.
        RegressionMap().displayMode = RegressionEquationMode;
        const std::string comment = Utf8(RegressionComment());
        EXPECT_NE(std::string::npos,
                  comment.find(c.setting == 0 ? "La valeur 0 est attribu\xC3\xA9" "e aux non-r\xC3\xA9ponses."
                                              : "1 observations ne sont pas prises en compte"))
            << comment;
    }
}

// With N observations and k terms, N - k - 1 must stay above zero: two terms give 3 - 2 - 1 = 0
// and are refused, one term gives 1 and is accepted.
TEST_F(RegressionRunTest, ModelChangesReuseTheCorrelationsAndRefusalsKeepThePreviousModel)
{
    // Three observations: two terms leave no residual variance.
    MakeSurvey({"y", "x1", "x2"}, {{3, 5, 4}, {1, 2, 3}, {2, 1, 5}});
    Choose({0, 1, 2});
    EXPECT_EQ(0, RunRegression());
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Pas assez d'observations pour ce mod\xC3\xA8le.", messages.shown[0]);
    // A reference to the shared state, so the inModel flags changed below are those the next
    // computation reads.
    RegressionState& s = Regression();
    // With x2 taken out the model is computed without a new pass.
    s.model.variables[2].inModel = 0;
    // The refused run still left its correlations in place, which is what this call works from.
    EXPECT_EQ(1, ComputeRegressionModel());
    const std::vector<int> terms = s.model.terms;
    EXPECT_EQ(std::vector<int>{1}, terms);
    const double slope = s.model.variables[1].coefficient;
    // Putting x2 back is refused: the one-term model stays.
    s.model.variables[2].inModel = 1;
    // A refusal here returns -1, unlike the 0 of a whole run that fails.
    EXPECT_EQ(-1, ComputeRegressionModel());
    EXPECT_EQ(terms, s.model.terms);
    // Compared exactly, since a refused computation must not rewrite the earlier coefficients.
    EXPECT_EQ(slope, s.model.variables[1].coefficient);
    // One message from the refused run and one from the refused change; the accepted model in
    // between added none.
    EXPECT_EQ(2u, messages.shown.size());
}

TEST_F(RegressionRunTest, NothingComputedGivesNoTextAndNoValue)
{
    MakeSurvey({"y", "x1"}, {{1, 2, 4}, {1, 2, 3}});
    // Fewer than two variables: no regression.
    Choose({0});
    EXPECT_EQ(0, RunRegression());
    EXPECT_EQ("", RegressionTitle());
    EXPECT_EQ("", RegressionComment());
    EXPECT_EQ("", TwoVariableTitle());
    // The missing marker is returned rather than 0, which could be taken for a real fitted value.
    EXPECT_EQ(RegressionMissing, ComputeRegressionValue(RegressionComputedKind, 0, GetAnswerField(doc, -1, 0)));
    EXPECT_EQ(nullptr, CurrentResult());
}

// Each reads the answers in its own single pass: the counts of the tables
// stay as they were (stale), no counting pass runs before it.
TEST_F(RegressionRunTest, OnePassEachAndNoCountingPassBefore)
{
    MakeSurvey({"y", "x1", "x2"}, RunSmallModel);
    // The checks after the runs mean something only if the counts are stale at the start.
    ASSERT_FALSE(doc.selection.countsValid);
    Choose({0, 1, 2});
    RegressionMap().displayMode = RegressionEquationMode;
    ASSERT_EQ(1, RunRegression());
    EXPECT_EQ(RegressionEquationMode, CurrentResult()->mapBlock->displayMode) << "the display set before the run";
    EXPECT_FALSE(doc.selection.countsValid);
    // Shows that the run did read the five observations itself, although the table counts are
    // still stale.
    EXPECT_EQ(5, Regression().selectedCount);
    // The two-variable analysis reports through the same Regression() state, so the work of the
    // first run is released before the second begins.
    FreeRegressionWork();
    Choose({0, 1});
    ASSERT_EQ(1, PrepareTwoVariableData());
    EXPECT_FALSE(doc.selection.countsValid);
    EXPECT_EQ(5, Regression().selectedCount);
    FreeTwoVariableWork();
}

namespace
{

// Marks a missing answer in the columns below; AlphaByR writes it as NA.
constexpr double M = 32767.0;

// y, three explanatory variables with missing values (y missing where the
// others are not, row 9) and a weight.
const std::vector<std::vector<double>> AlphaColumns = {
    {3, 5, 4, 8, 9, 7, 2, 6, M, 4},
    {1, 2, 3, 4, 5, 6, M, 8, 2, 3},
    {2, 1, 4, 3, 5, M, 3, 7, 2, 6},
    {1.5, 2.5, 2, M, 4.5, 5, 1, 6.5, 3, 2},
    {1, 2, 1, 1.5, 1, 2, 1, 0.5, 1, 3},
};

// Alpha by its formula in R over x1..x3: the item variances (each over its
// answers; missing as 0; weighted over its answers), the variance of the
// totals over the observations answering all three, unweighted. R gives
// 0.9793485560779045, 0.87897918065815972 and 1.0905354172209663.
std::vector<double> AlphaByR(const std::string& folder)
{
    // Both files go into the fixture's folder: the columns for R to read, and R's three results.
    const std::string data = folder + "/alpha.txt";
    const std::string out = data + ".r";
    std::FILE* file = std::fopen(data.c_str(), "w");
    for (std::size_t row = 0; file != nullptr && row < AlphaColumns[0].size(); row++)
        for (std::size_t k = 0; k < AlphaColumns.size(); k++)
        {
            // The text stays "NA" for a missing answer. Other values are written with 17
            // significant digits, enough for a double to come back from text unchanged.
            char value[64] = "NA";
            if (AlphaColumns[k][row] != M)
                std::snprintf(value, sizeof value, "%.17g", AlphaColumns[k][row]);
            std::fprintf(file, "%s%s", value, k + 1 < AlphaColumns.size() ? " " : "\n");
        }
    if (file != nullptr)
        std::fclose(file);
    // Columns 2 to 4 are x1 to x3 and column 5 is the weight; y is read but not used. The factor 3
    // / 2 is k / (k - 1) for three items. Seven of the ten rows answer all three and enter the
    // variance of the totals, among them row 9, where y is missing.
    const std::string script =
        "d <- read.table(\"" + data + "\"); x <- d[, 2:4]; w <- d[, 5]; "
        "tot <- rowSums(x)[complete.cases(x)]; a <- function(v) 3 / 2 * (1 - sum(v) / var(tot)); "
        "z <- x; z[is.na(z)] <- 0; "
        "wv <- function(v) { ok <- !is.na(v); W <- sum(w[ok]); (sum(w[ok] * v[ok]^2) - sum(w[ok] * v[ok])^2 / W) / (W - 1) }; "
        "cat(sprintf(\"%.17g\", c(a(apply(x, 2, var, na.rm = TRUE)), a(apply(z, 2, var)), a(sapply(x, wv)))), file = \"" +
        out + "\")";
    std::vector<double> values;
    // The script is passed to the shell between single quotes, so neither it nor the folder's path
    // may contain one. A missing Rscript or a failing script gives a non-zero status and an empty
    // result.
    if (std::system(("Rscript -e '" + script + "' 2>/dev/null").c_str()) != 0)
        return values;
    file = std::fopen(out.c_str(), "r");
    double v = 0.0;
    while (file != nullptr && std::fscanf(file, "%lf", &v) == 1)
        values.push_back(v);
    if (file != nullptr)
        std::fclose(file);
    return values;
}

} // namespace

// The matrix display's alpha comes from the regression's own pass: no
// counting pass runs, and it equals both R's formula and the shared
// reliability routine over the counts (to the bit), with non-responses
// ignored, taken as 0, and weighted.
TEST_F(RegressionRunTest, AlphaFromThePassEqualsRAndTheCountsRoutine)
{
    // Read first because the cases below index three values; with any other number of results the
    // test is skipped, not failed.
    const std::vector<double> r = AlphaByR(folder);
    if (r.size() != 3)
        GTEST_SKIP() << "Rscript is not available";
    MakeSurvey({"y", "x1", "x2", "x3", "w"}, AlphaColumns);
    // The questions the alpha covers, by index: neither y (0) nor the weight (4) belongs to the
    // scale.
    const std::vector<int> explanatory = {1, 2, 3};
    struct Case
    {
        const char* name;
        int nonResponse;
        bool weighted;
        double alpha;
    };
    const Case cases[] = {
        {"ignored", 1, false, r[0]},
        {"as zero", 0, false, r[1]},
        {"weighted", 1, true, r[2]},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        doc.weightingOn = c.weighted;
        doc.weightQuestion = c.weighted ? 4 : -1;
        // The comparison at the end of a case uses the routine that works from counts. Clearing
        // them keeps one case's weighting and non-response choice out of the next, and lets the
        // check on countsValid hold.
        ClearEngineCounts();
        RegressionNonResponseSetting() = c.nonResponse;
        // The alpha goes with the matrix display, so mode and flag must be set before the run for
        // its pass to compute it.
        RegressionMap().displayMode = RegressionCorrelationsMode;
        RegressionMap().displayFlags = RegressionMatrixBit;
        Choose({0, 1, 2, 3});
        ASSERT_EQ(1, RunRegression());
        ASSERT_NE(std::string::npos, CurrentResult()->Notes.find("Alpha de Cronbach"));
        EXPECT_FALSE(doc.selection.countsValid) << "no counting pass for the alpha";
        const double alpha = Regression().alpha;
        EXPECT_NEAR(c.alpha, alpha, 1e-12);
        // Called after the check on countsValid, since this routine needs the counts that the
        // regression must do without. The equality is exact, while R's figure is allowed 1e-12, so
        // a change in the order of the sums on either side can break it.
        EXPECT_EQ(CronbachAlpha(explanatory, c.nonResponse == 0), alpha);
        FreeRegressionWork();
    }
}

// A new computation (a change of sample, say) puts back in place the
// category centroids' labels the user moved.
TEST_F(RegressionRunTest, ANewComputationPutsMovedLabelsBack)
{
    MakeSurvey({"y", "x1", "x2"}, RunSmallModel);
    Choose({0, 1, 2});
    ASSERT_EQ(1, RunRegression());
    (void)NewMapBlock(CurrentResult()->Kind, 0);
    // Stands in for the user's dragging: the offsets are written straight into the shared labels.
    CentroidLabels()[3].dx = 9;
    CentroidLabels()[3].dy = 2;
    CentroidLabels()[1].width = 40;
    // Same questions and same answers as before, so computing again is enough to reset the
    // offsets, without any change in the data.
    ASSERT_EQ(1, RunRegression());
    EXPECT_EQ(CentroidLabels()[3].dx, 0);
    EXPECT_EQ(CentroidLabels()[3].dy, 0);
}
