/*
 * Fits a least-squares equation to correlations that are already in the work block. The model is
 * copied into a draft, the elimination tableau is rebuilt, and terms are pivoted in list order or
 * by forward selection. After the pivots, T(0, 0) holds 1 - R², column 0 the standardized
 * coefficients and the extra rows the inverse; these are turned back into raw units with the means
 * and deviations. The draft replaces the caller's model only on success, but the tableau and
 * anyInModel may change even without a new equation.
 */
#include "analysis/analyses/regression/RegressionModel.h"

#include "analysis/analyses/regression/CorrelationWork.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

// What one computation found, before it is kept.
struct RegressionDraft
{
    RegressionModel model;
    std::vector<int> terms;
};

// What R² would gain if term i were pivoted next, read from the tableau as the earlier pivots left
// it. A pivot at or below the zero limit counts as no gain, which also avoids dividing by it.
double StepwiseGain(const CorrelationWork& w, int i)
{
    const double diagonal = w.T(i, i);
    return std::fabs(diagonal) <= RegressionZeroPivot ? 0.0 : w.T(0, i) * w.T(i, 0) / diagonal;
}

void PivotTermsInListOrder(CorrelationWork& w, RegressionDraft& d)
{
    // Index 0 is the variable to explain, so it is never pivoted. A variable whose pivot fails is
    // passed over and the later ones are still tried.
    for (int i = 1; i < w.n; i++)
        if (d.model.variables[static_cast<std::size_t>(i)].inModel == 1 && PivotTableau(w, i))
            d.terms.push_back(i);
}

// The first term: the largest |r| with the variable to explain (the first
// in the list on equality); when every one is 0, the first model variable.
int FirstStepwiseTerm(const CorrelationWork& w, const RegressionModel& m)
{
    int chosen = -1;
    int firstInModel = -1;
    double best = 0.0;
    for (int i = 1; i < w.n; i++)
    {
        if (m.variables[static_cast<std::size_t>(i)].inModel != 1)
            continue;
        if (firstInModel < 0)
            firstInModel = i;
        if (std::fabs(w.R(0, i)) > best)
        {
            best = std::fabs(w.R(0, i));
            chosen = i;
        }
    }
    return chosen >= 0 ? chosen : firstInModel;
}

// Relies on entryOrder being -1 for every variable that has not entered. When no gain is above 0
// it returns the first one left, whose pivot may then fail and end the selection; -1 means none is
// left.
int NextStepwiseTerm(const CorrelationWork& w, const RegressionModel& m)
{
    int chosen = -1;
    int firstLeft = -1;
    double best = 0.0;
    for (int i = 1; i < w.n; i++)
    {
        const RegressionVariable& v = m.variables[static_cast<std::size_t>(i)];
        if (v.inModel != 1 || v.entryOrder != -1)
            continue;
        if (firstLeft < 0)
            firstLeft = i;
        if (const double gain = StepwiseGain(w, i); gain > best)
        {
            best = gain;
            chosen = i;
        }
    }
    return chosen >= 0 ? chosen : firstLeft;
}

// Forward selection: terms enter while each adds at least 0.01 to R² (the
// one that adds less is the last); a term whose pivot is zero adds nothing
// and does not enter.
void PivotStepwise(CorrelationWork& w, RegressionDraft& d, int modelCount)
{
    double oneMinusR2 = 1.0;
    for (int order = 1; order <= modelCount; order++)
    {
        const int k = order == 1 ? FirstStepwiseTerm(w, d.model) : NextStepwiseTerm(w, d.model);
        if (k < 0 || !PivotTableau(w, k))
            return;
        RegressionVariable& v = d.model.variables[static_cast<std::size_t>(k)];
        v.entryOrder = order;
        // T(0, 0) is 1 - R² after the pivot, so the gain is its drop: from 1 to 0.36 is 0.64, then
        // from 0.36 to 0.355 is 0.005. That second term is below the limit, yet it has already
        // been recorded and stays in the equation.
        v.r2Gain = oneMinusR2 - w.T(0, 0);
        oneMinusR2 = w.T(0, 0);
        d.terms.push_back(k);
        if (order == 1 && modelCount < 2)
            return;
        if (std::fabs(v.r2Gain) < StepwiseMinimumGain)
            return;
    }
}

// Needs at least one term and count > k + 1. With sd0 = 10, rest = 0.36, 11 observations and one
// term, R is 0.8 and the residual scale is sqrt(36 / 9) = 2.
void StoreRegressionCoefficients(const CorrelationWork& w, RegressionDraft& d, double count)
{
    RegressionModel& m = d.model;
    const int n = w.n;
    const int k = static_cast<int>(d.terms.size());
    const double rest = w.T(0, 0);
    const double sd0 = w.deviations[0];
    m.multipleR = std::sqrt(std::max(0.0, 1.0 - rest));
    m.residualScale = std::sqrt(std::max(0.0, sd0 * sd0 * rest / (count - k - 1)));
    double constant = w.means[0];
    for (int i : d.terms)
    {
        RegressionVariable& v = m.variables[static_cast<std::size_t>(i)];
        const double sdi = w.deviations[static_cast<std::size_t>(i)];
        // The inverse of the terms' correlations sits after the n original rows: with n = 4,
        // variables 1 to 3 are at 4 to 6.
        const double inverse = w.T(n + i - 1, n + i - 1);
        // Standardized to raw units: 0.8 with deviations 10 and 2 gives b = 4. With an inverse of
        // 1 and a residual scale of 2 the standard error is 1, and the partial F is 9 x 0.64 /
        // 0.36 = 16, the square of b over its error.
        v.coefficient = w.T(i, 0) * sd0 / sdi;
        v.standardError = std::sqrt(std::max(0.0, inverse)) * m.residualScale / sdi;
        v.partialF = 0.0;
        if (rest != 0.0 && inverse != 0.0)
            v.partialF = std::fabs((count - 1 - k) * w.T(i, 0) * w.T(i, 0) / rest / inverse);
        constant -= v.coefficient * w.means[static_cast<std::size_t>(i)];
    }
    m.variables[0].coefficient = constant;
    m.terms = d.terms;
    // Stepwise: the term that entered last; otherwise the last in list order.
    const int last = m.stepwise ? d.terms.back() : *std::max_element(d.terms.begin(), d.terms.end());
    m.lastPartialF = m.variables[static_cast<std::size_t>(last)].partialF;
}

} // namespace

// Differs from inModel: a variable can be in the model and still be no term, because its pivot was
// zero or the stepwise selection stopped before it.
bool RegressionModel::IsTerm(int i) const
{
    return std::find(terms.begin(), terms.end(), i) != terms.end();
}

void ResetRegressionModel(RegressionModel& model, int n)
{
    // Replaces the whole model, so the stepwise flag and the terms go back to their defaults too;
    // a caller that wants stepwise mode sets it afterwards.
    model = RegressionModel{};
    model.variables.assign(static_cast<std::size_t>(std::max(n, 0)), RegressionVariable{});
    for (int i = 0; i < n; i++)
    {
        model.variables[static_cast<std::size_t>(i)].entryOrder = i;
        model.variables[static_cast<std::size_t>(i)].inModel = 1;
    }
}

ModelOutcome ComputeRegressionModel(CorrelationWork& work, RegressionModel& model, double count)
{
    const int n = work.n;
    int modelCount = 0;
    for (int i = 1; i < n; i++)
        modelCount += model.variables[static_cast<std::size_t>(i)].inModel == 1 ? 1 : 0;
    model.anyInModel = modelCount > 0;
    if (modelCount == 0)
        return ModelUnchanged;
    // The copy carries the inModel and stepwise choices along, while a refusal leaves the caller's
    // equation as it was.
    RegressionDraft d{model, {}};
    d.model.terms.clear();
    for (int i = 1; i < n; i++)
    {
        RegressionVariable& v = d.model.variables[static_cast<std::size_t>(i)];
        v.entryOrder = model.stepwise ? -1 : i;
        v.coefficient = v.standardError = v.partialF = v.r2Gain = 0.0;
    }
    BuildEliminationTableau(work);
    if (model.stepwise)
        PivotStepwise(work, d, modelCount);
    else
        PivotTermsInListOrder(work, d);
    // Terms that really entered are counted, not the variables asked for: 5 observations with 4
    // terms leave 0 degrees of freedom and are refused. The test also guarantees the nonempty list
    // that the storing step needs.
    const int k = static_cast<int>(d.terms.size());
    if (k == 0 || count - k - 1 <= 0.0)
        return ModelRefused;
    // A variable of the model whose pivot was zero is no term: it keeps no order.
    for (int i = 1; i < n; i++)
        if (!model.stepwise && std::find(d.terms.begin(), d.terms.end(), i) == d.terms.end())
            d.model.variables[static_cast<std::size_t>(i)].entryOrder = d.model.variables[static_cast<std::size_t>(i)].inModel == 1 ? -1 : i;
    StoreRegressionCoefficients(work, d, count);
    model = d.model;
    return ModelComputed;
}

} // namespace quorin
