#include "analysis/analyses/regression/CorrelationWork.h"
#include "analysis/analyses/regression/RegressionModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace quorin;

namespace
{

// Columns of one small data set: the variable to explain first.
using RegColumns = std::vector<std::vector<double>>;

CorrelationWork RegWorkOf(const RegColumns& columns)
{
    CorrelationWork work;
    EXPECT_TRUE(AllocCorrelationWork(work, static_cast<int>(columns.size())));
    for (std::size_t row = 0; row < columns[0].size(); row++)
    {
        std::vector<double> values;
        for (const auto& column : columns)
            values.push_back(column[row]);
        AddToCorrelationSums(work, values.data());
    }
    EXPECT_EQ(CorrelationsComputed, FinishCorrelations(work, static_cast<double>(columns[0].size())).status);
    return work;
}

void RegExpectClose(double expected, double actual, double tolerance)
{
    EXPECT_NEAR(expected, actual, tolerance * std::max(1.0, std::fabs(expected)));
}

const RegColumns RegSmallModel = {
    {3, 5, 4, 8, 9}, // y
    {1, 2, 3, 4, 5}, // x1
    {2, 1, 4, 3, 5}, // x2
};
const RegColumns RegThreeTerms = {
    {12, 15, 11, 19, 22, 18, 25, 27},
    {1, 2, 3, 4, 5, 6, 7, 8},
    {3, 1, 4, 1, 5, 9, 2, 6},
    {10, 12, 9, 15, 14, 11, 16, 18},
};
// x1 explains nearly everything; x4 adds less than 0.01 and x2 even less.
const RegColumns RegOneStrongTerm = {
    {2, 4, 5, 8, 10, 12, 13, 16},
    {1, 2, 3, 4, 5, 6, 7, 8},
    {3, 1, 4, 1, 5, 9, 2, 6},
    {5, 3, 6, 2, 7, 4, 8, 1},
};

struct RegModelCase
{
    const char* name;
    const RegColumns* data;
    bool stepwise;
    // The values of R: coef(summary(lm(...))) and summary(lm(...))$r.squared.
    std::vector<double> coefficients; // intercept first, then by entry (0 for a variable out of the equation)
    std::vector<double> errors;       // by entry, 0 for entry 0 and variables out of the equation
    std::vector<double> tValues;
    double r2;
    std::vector<int> entryOrders;
};

const RegModelCase RegModelCases[] = {
    // R: s <- summary(lm(y ~ x1 + x2)); coef(s); s$r.squared
    {"two terms", &RegSmallModel, false,
     {1.79999999999999982, 2.16666666666666607, -0.83333333333333248},
     {0.0, 0.50000000000000044, 0.50000000000000044},
     {0.0, 4.3333333333333286, -1.6666666666666634},
     0.93283582089552219,
     {0, 1, 2}},
    // R: s <- summary(lm(y ~ x1 + x2 + x3)); coef(s); s$r.squared
    {"three terms", &RegThreeTerms, false,
     {-2.64796479647964889, 0.78217821782178465, 0.17711771177117613, 1.30033003300329963},
     {0.0, 0.56910589165946179, 0.33484796789935506, 0.39176672411906677},
     {0.0, 1.37439838400024827, 0.52894963909236636, 3.31914364581944410},
     0.96767306788482321,
     {0, 1, 2, 3}},
    // Stepwise, every term enters (x3, x1, then x2 adding 0.0023): the full model.
    {"stepwise, all enter", &RegThreeTerms, true,
     {-2.64796479647964889, 0.78217821782178465, 0.17711771177117613, 1.30033003300329963},
     {0.0, 0.56910589165946179, 0.33484796789935506, 0.39176672411906677},
     {0.0, 1.37439838400024827, 0.52894963909236636, 3.31914364581944410},
     0.96767306788482321,
     {0, 2, 3, 1}},
    // Stepwise: x1, then x4 adds 0.0037 and is the last term; x2 never enters.
    // R: s <- summary(lm(y ~ x1 + x4)); coef(s); s$r.squared
    {"stepwise, stops", &RegOneStrongTerm, true,
     {0.42499999999999788, 1.97045454545454590, 0.0, -0.12045454545454547},
     {0.0, 0.064370762317393082, 0.0, 0.064370762317393096},
     {0.0, 30.61101771233996871, 0.0, -1.87126175173473808},
     0.99475418840977747,
     {0, 1, -1, 2}},
};

} // namespace

TEST(RegressionModelTest, CoefficientsErrorsAndR2MatchR)
{
    for (const RegModelCase& c : RegModelCases)
    {
        SCOPED_TRACE(c.name);
        CorrelationWork work = RegWorkOf(*c.data);
        const double count = static_cast<double>((*c.data)[0].size());
        RegressionModel model;
        ResetRegressionModel(model, work.n);
        model.stepwise = c.stepwise;
        ASSERT_EQ(ModelComputed, ComputeRegressionModel(work, model, count));
        ASSERT_EQ(static_cast<std::size_t>(work.n), model.variables.size());
        RegExpectClose(c.r2, model.R2(), 1e-9);
        for (int i = 0; i < work.n; i++)
        {
            SCOPED_TRACE(i);
            const RegressionVariable& v = model.variables[static_cast<std::size_t>(i)];
            EXPECT_EQ(c.entryOrders[static_cast<std::size_t>(i)], v.entryOrder);
            RegExpectClose(c.coefficients[static_cast<std::size_t>(i)], v.coefficient, 1e-9);
            if (i == 0)
                continue;
            RegExpectClose(c.errors[static_cast<std::size_t>(i)], v.standardError, 1e-6);
            const double t = v.standardError == 0.0 ? 0.0 : v.coefficient / v.standardError;
            RegExpectClose(c.tValues[static_cast<std::size_t>(i)], t, 1e-6);
            // The partial F of one term is its t value squared.
            RegExpectClose(c.tValues[static_cast<std::size_t>(i)] * c.tValues[static_cast<std::size_t>(i)], v.partialF, 1e-6);
        }
    }
}

TEST(RegressionModelTest, StepwiseGainsAreTheIncreasesOfR2)
{
    struct GainCase
    {
        const RegColumns* data;
        // R: summary(lm(y ~ x3))$r.squared, then (x3 + x1), then the full model.
        std::vector<double> r2ByStep;
        std::vector<int> entries; // in their order of entry
    };
    const GainCase cases[] = {
        {&RegThreeTerms, {0.88442739661228365, 0.9654118982214237, 0.96767306788482321}, {3, 1, 2}},
        // R: summary(lm(y ~ x1))$r.squared, summary(lm(y ~ x1 + x4))$r.squared
        {&RegOneStrongTerm, {0.99108042008344122, 0.99475418840977747}, {1, 3}},
    };
    for (const GainCase& c : cases)
    {
        CorrelationWork work = RegWorkOf(*c.data);
        RegressionModel model;
        ResetRegressionModel(model, work.n);
        model.stepwise = true;
        ASSERT_EQ(ModelComputed, ComputeRegressionModel(work, model, static_cast<double>((*c.data)[0].size())));
        ASSERT_EQ(c.entries, model.terms);
        double before = 0.0;
        for (std::size_t k = 0; k < c.entries.size(); k++)
        {
            RegExpectClose(c.r2ByStep[k] - before, model.variables[static_cast<std::size_t>(c.entries[k])].r2Gain, 1e-9);
            before = c.r2ByStep[k];
        }
        // The partial F of the last term is that of the term that entered last.
        EXPECT_EQ(model.variables[static_cast<std::size_t>(c.entries.back())].partialF, model.lastPartialF);
    }
}

TEST(RegressionModelTest, StepwiseWithOneVariableRunsOnlyTheFirstStep)
{
    CorrelationWork work = RegWorkOf(RegSmallModel);
    RegressionModel model;
    ResetRegressionModel(model, work.n);
    model.stepwise = true;
    model.variables[2].inModel = 0;
    ASSERT_EQ(ModelComputed, ComputeRegressionModel(work, model, 5.0));
    EXPECT_EQ(std::vector<int>{1}, model.terms);
    EXPECT_EQ(1, model.variables[1].entryOrder);
    EXPECT_EQ(-1, model.variables[2].entryOrder);
    // R: cor(y, x1)^2 is the whole gain of the only step.
    RegExpectClose(0.91627083267228915 * 0.91627083267228915, model.variables[1].r2Gain, 1e-9);
}

TEST(RegressionModelTest, TakingEveryVariableOutKeepsThePreviousModel)
{
    CorrelationWork work = RegWorkOf(RegSmallModel);
    RegressionModel model;
    ResetRegressionModel(model, work.n);
    ASSERT_EQ(ModelComputed, ComputeRegressionModel(work, model, 5.0));
    const RegressionModel before = model;
    model.variables[1].inModel = 0;
    model.variables[2].inModel = 0;
    EXPECT_EQ(ModelUnchanged, ComputeRegressionModel(work, model, 5.0));
    EXPECT_FALSE(model.anyInModel);
    EXPECT_EQ(before.terms, model.terms);
    EXPECT_EQ(before.multipleR, model.multipleR);
    for (int i = 0; i < work.n; i++)
        EXPECT_EQ(before.variables[static_cast<std::size_t>(i)].coefficient, model.variables[static_cast<std::size_t>(i)].coefficient);
}

TEST(RegressionModelTest, TooFewObservationsForTheTermsIsRefused)
{
    // Three observations, two terms: no residual variance is left.
    const RegColumns data = {{3, 5, 4}, {1, 2, 3}, {2, 1, 5}};
    CorrelationWork work = RegWorkOf(data);
    RegressionModel model;
    ResetRegressionModel(model, work.n);
    EXPECT_EQ(ModelRefused, ComputeRegressionModel(work, model, 3.0));
    EXPECT_TRUE(model.terms.empty());
    // One term fits: N - k - 1 = 1.
    model.variables[2].inModel = 0;
    EXPECT_EQ(ModelComputed, ComputeRegressionModel(work, model, 3.0));
}

TEST(RegressionModelTest, CorrelationsMatchRAndDependenceIsFoundEitherSign)
{
    // R: cor(1:5, c(2, 5, 3, 4, 8))
    CorrelationWork two = RegWorkOf({{2, 5, 3, 4, 8}, {1, 2, 3, 4, 5}});
    RegExpectClose(0.75548310171778965, two.R(0, 1), 1e-9);
    EXPECT_EQ(two.R(0, 1), two.R(1, 0));
    RegExpectClose(1.0, two.R(0, 0), 1e-12);
    EXPECT_EQ((std::pair<int, int>{-1, -1}), FindDependentPair(two));

    struct DependenceCase
    {
        const char* name;
        RegColumns data;
        std::pair<int, int> pair;
    };
    const DependenceCase cases[] = {
        {"x2 = 2 x1 + 1", {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}}, {1, 2}},
        {"x2 = -x1", {{3, 5, 4, 8, 9}, {1, 2, 3, 4, 5}, {-1, -2, -3, -4, -5}}, {1, 2}},
        {"y = 10 x1", {{10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}}, {0, 1}},
    };
    for (const DependenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorrelationWork work = RegWorkOf(c.data);
        EXPECT_EQ(c.pair, FindDependentPair(work));
    }
}

TEST(RegressionModelTest, ZeroDeviationAndNoObservationAreReported)
{
    struct ErrorCase
    {
        const char* name;
        RegColumns data;
        double count;
        int status;
        int variable;
    };
    const ErrorCase cases[] = {
        // 0.3 summed five times and squared: rounding leaves a tiny negative variance.
        {"constant 0.3", {{3, 5, 4, 8, 9}, {0.3, 0.3, 0.3, 0.3, 0.3}}, 5.0, CorrelationZeroDeviation, 1},
        {"constant integer", {{7, 7, 7}, {1, 2, 3}}, 3.0, CorrelationZeroDeviation, 0},
        // Its sums leave a variance of 5e-12: only the unchanging values tell.
        {"constant 123.456", {{1, 2, 3, 4, 5}, {123.456, 123.456, 123.456, 123.456, 123.456}}, 5.0, CorrelationZeroDeviation, 1},
        {"nothing valid", {{}, {}}, 0.0, CorrelationNoObservation, -1},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorrelationWork work;
        ASSERT_TRUE(AllocCorrelationWork(work, static_cast<int>(c.data.size())));
        for (std::size_t row = 0; row < c.data[0].size(); row++)
        {
            std::vector<double> values;
            for (const auto& column : c.data)
                values.push_back(column[row]);
            AddToCorrelationSums(work, values.data());
        }
        const CorrelationOutcome outcome = FinishCorrelations(work, c.count);
        EXPECT_EQ(c.status, outcome.status);
        EXPECT_EQ(c.variable, outcome.variable);
        for (double sd : work.deviations)
            EXPECT_FALSE(std::isnan(sd));
    }
}

TEST(RegressionModelTest, AZeroPivotLeavesTheTableauAsItWas)
{
    CorrelationWork work = RegWorkOf(RegSmallModel);
    BuildEliminationTableau(work);
    // The tableau's shape: correlations, the identity beside, minus the identity under.
    EXPECT_EQ(work.R(1, 2), work.T(1, 2));
    EXPECT_EQ(1.0, work.T(1, 3));
    EXPECT_EQ(0.0, work.T(0, 3));
    EXPECT_EQ(-1.0, work.T(3, 1));
    EXPECT_EQ(0.0, work.T(3, 3));
    work.T(1, 1) = 1e-13;
    const std::vector<double> before = work.tableau;
    EXPECT_FALSE(PivotTableau(work, 1));
    EXPECT_EQ(before, work.tableau);
    EXPECT_TRUE(PivotTableau(work, 2));
    EXPECT_NE(before, work.tableau);
}
