#pragma once

#include <utility>
#include <vector>

// The work block of a correlation or a regression over n variables: during
// the pass the sums of the values and of their products, then the means,
// the standard deviations (divided by N) and the correlation matrix, and the
// elimination tableau that the regression builds around that matrix.
namespace quorin
{

// Tolerances of the exact tests: a standard deviation this small against
// its mean is zero, a correlation this close to 1 in size makes two
// variables dependent, a pivot this small is zero.
inline constexpr double RegressionZeroDeviationRatio = 1e-12;
inline constexpr double RegressionDependenceMargin = 1e-9;
inline constexpr double RegressionZeroPivot = 1e-12;

struct CorrelationWork
{
    int n = 0;
    // The sums during the pass, then the means.
    std::vector<double> means;
    std::vector<double> deviations;
    // Row-major n x n: the sums of products (upper triangle) during the
    // pass, then the correlations (both triangles).
    std::vector<double> matrix;
    // Row-major (2n - 1) x (2n - 1), and the state before the last pivot.
    std::vector<double> tableau;
    std::vector<double> copy;
    // The smallest and largest value of each variable: a variable that never
    // varies has a zero deviation however the sums round.
    std::vector<double> lows;
    std::vector<double> highs;
    double summed = 0.0;

    int Side() const { return 2 * n - 1; }
    double& R(int i, int j) { return matrix[static_cast<std::size_t>(i) * n + j]; }
    double R(int i, int j) const { return matrix[static_cast<std::size_t>(i) * n + j]; }
    double& T(int i, int j) { return tableau[static_cast<std::size_t>(i) * Side() + j]; }
    double T(int i, int j) const { return tableau[static_cast<std::size_t>(i) * Side() + j]; }
};

// Zero-filled for n variables (1 to 255); false when memory is short (the
// block is then empty).
[[nodiscard]] bool AllocCorrelationWork(CorrelationWork& work, int n);
void FreeCorrelationWork(CorrelationWork& work);

// One observation's n values (missing ones already replaced).
void AddToCorrelationSums(CorrelationWork& work, const double* values);

enum CorrelationStatus : int
{
    CorrelationsComputed = 0,
    CorrelationNoObservation = 2,
    CorrelationZeroDeviation = 3,
};
struct CorrelationOutcome
{
    int status = CorrelationsComputed;
    // The variable of a zero deviation.
    int variable = -1;
};
// Means, deviations and correlations over count observations; a variance
// that rounding made negative counts as 0, and a variable whose values were
// all equal has a zero deviation.
CorrelationOutcome FinishCorrelations(CorrelationWork& work, double count);

// The first pair (i < j) whose correlation is 1 or -1 within the margin;
// {-1, -1} when none.
std::pair<int, int> FindDependentPair(const CorrelationWork& work);

// The tableau around the correlation matrix: the matrix top left, the
// identity beside the explanatory rows, minus the identity under the
// explanatory columns.
void BuildEliminationTableau(CorrelationWork& work);
// Gauss-Jordan step on variable k; false (tableau unchanged) when the pivot is zero.
bool PivotTableau(CorrelationWork& work, int k);

} // namespace quorin
