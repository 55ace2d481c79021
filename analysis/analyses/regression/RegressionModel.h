#pragma once

#include <vector>

// The least-squares model of the variable to explain (variable 0) on the
// explanatory variables, computed on the correlations by one Gauss-Jordan
// pivot per term, in list order or by forward selection (stepwise).
namespace quorin
{

struct CorrelationWork;

// A stepwise term that adds less than this to R² is the last one.
inline constexpr double StepwiseMinimumGain = 0.01;

struct RegressionVariable
{
    // 1 in the model, 0 taken out; entry 0 is always 1.
    int inModel = 0;
    // The raw coefficient b; for entry 0 the constant term.
    double coefficient = 0.0;
    double standardError = 0.0;
    // Without its sign.
    double partialF = 0.0;
    // Stepwise: what R² gained when the term entered.
    double r2Gain = 0.0;
    // Outside stepwise mode the entry's own index; in stepwise mode the rank
    // at which the term entered (1, 2 ...), -1 when it never did.
    int entryOrder = 0;
};

struct RegressionModel
{
    std::vector<RegressionVariable> variables;
    bool stepwise = false;
    double multipleR = 0.0;
    // s = sqrt(sd0² (1 - R²) / (N - k - 1)) with the deviations divided by N.
    double residualScale = 0.0;
    double lastPartialF = 0.0;
    // At least one explanatory variable is in the model.
    bool anyInModel = false;
    // The terms of the last equation computed, in the order they entered
    // (list order outside stepwise mode).
    std::vector<int> terms;

    int TermCount() const { return static_cast<int>(terms.size()); }
    bool IsTerm(int i) const;
    double R2() const { return multipleR * multipleR; }
};

// Every entry back to its own order, in the model, with nothing computed.
void ResetRegressionModel(RegressionModel& model, int n);

enum ModelOutcome : int
{
    // No explanatory variable in the model: the previous results stay.
    ModelUnchanged = 0,
    ModelComputed = 1,
    // Too few observations for the terms (N <= k + 1): the previous model stays.
    ModelRefused = 2,
};
// The model on the correlations of the work block over count observations.
ModelOutcome ComputeRegressionModel(CorrelationWork& work, RegressionModel& model, double count);

} // namespace quorin
