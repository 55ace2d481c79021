#pragma once

#include <vector>

// The normalised principal components of n criteria: the sums of the first
// pass over the observations, the correlations, the factors by power
// iteration with deflation, and each observation's coordinates. Knows
// nothing of the survey: the passes hand it each observation's values.
namespace quorin
{

struct MapBlock;

inline constexpr double MissingValue = 32767.0;
inline constexpr int MaximumAcpCriteria = 255;
// The iteration of one factor stops after this many steps, keeping its last
// state, when the tolerance is never met (two dominant eigenvalues of
// opposite sign never meet it).
inline constexpr int MaximumPowerIterations = 10000;

enum AcpError : int
{
    AcpNoError = 0,
    AcpNoValidObservation = 2,
    AcpZeroDeviation = 3,
    // The iteration met a value that is not a number.
    AcpNotConverged = 4,
};

class AcpComputation
{
public:
    AcpComputation() : AcpComputation(0) {}
    explicit AcpComputation(int criteria);
    void Reset(int criteria);
    int Criteria() const { return n; }

    // Pass 1 for one selected observation (values 32767.0 for a non-response).
    // The result says whether the observation is excluded from the map (any
    // non-response); ignoring non-responses skips it, else they count 0.
    bool Accumulate(const std::vector<double>& x, bool ignoreNonResponses);
    // Means, deviations and correlations; the error (the failing criterion in
    // zeroCriterion for a zero deviation).
    int ComputeCorrelations();
    // factorCount factors from a copy of the correlation matrix.
    int ExtractFactors(int factorCount);
    // The factors in decreasing order of their eigenvalues.
    void SortFactors();
    // Pass 2: the observation's factorCount coordinates and its squared distance.
    void Coordinates(const std::vector<double>& x, double* coordinates, double& d2) const;
    // The loadings, shares and contributions of the extraction, and the
    // correlations, as the map block stores them.
    void StoreFactorResults(MapBlock& block) const;

    int observations = 0;
    int excluded = 0;
    int replaced = 0;
    int valid = 0;
    int error = AcpNoError;
    int zeroCriterion = -1;
    int factors = 0;
    std::vector<double> sums;
    std::vector<double> means;
    std::vector<double> deviations;
    // Row-major n x n.
    std::vector<double> products;
    std::vector<double> correlations;
    std::vector<double> eigenvalues;
    // One row of n per factor.
    std::vector<double> loadings;
    // Iterations each factor took.
    std::vector<int> iterations;

    double R(int i, int j) const { return correlations[static_cast<std::size_t>(i * n + j)]; }
    double Loading(int k, int i) const { return loadings[static_cast<std::size_t>(k * n + i)]; }

private:
    int n = 0;
    // The observation's values being added, non-responses as 0.
    std::vector<double> counted;
};

// The eigenvalue and vector of the largest eigenvalue of the symmetric n x n
// matrix c (row-major) by the power iteration from start, tolerance 1e-6 then
// 1e-5 after ten steps; c is deflated by the last iterate afterwards.
struct PowerResult
{
    double eigenvalue = 0.0;
    std::vector<double> vector;
    int iterations = 0;
    bool finite = true;
};
PowerResult PowerIterate(std::vector<double>& c, int n, const std::vector<double>& start);
// Where the iteration for the next factor of c (deflated) starts: ones, or a
// criterion's own axis when ones has nothing left of c.
std::vector<double> FactorStart(const std::vector<double>& c, int n);

} // namespace quorin
