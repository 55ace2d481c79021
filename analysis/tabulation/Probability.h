#pragma once

// The distribution functions of the analysis program's significance tests.
// Each returns the lower-tail probability P(X <= x) as a fraction; no state,
// no allocation, no failure. Where the formula, switch points and saturation
// values are those of the statistics core, the core computes them.
namespace quorin
{

// The missing value that TwoProportionZ gives for an undefined difference.
inline constexpr double UndefinedStatistic = 32767.0;

[[nodiscard]] double NormalCDF(double x);
// x with NormalCDF(x) = p, by bisection within [-4, 4].
[[nodiscard]] double InverseNormal(double p);
[[nodiscard]] double ChiSquareCDF(double x, int n);
[[nodiscard]] double ChiSquareConfidence(int n, double x);
// The cube-root normal approximation with its own six-decimal coefficients
// and its one saturation value (0.99999 above z = 6). The degrees of freedom
// need not be whole: weighted, they come from a total of weights.
[[nodiscard]] double FisherCDF(double x, double m, double n);
// P(|T| <= |t|) for Student's T with n degrees of freedom.
[[nodiscard]] double StudentConfidence(double t, double n);
[[nodiscard]] double TwoSidedNormalConfidence(double z);
[[nodiscard]] double NormalCriticalValue(double c);
// |p1 - p2| / sqrt(p1 (1 - p1) / m + p2 (1 - p2) / n); with a zero (or
// undefined) denominator 0 when the proportions are equal, else 32767.0.
// The bases need not be whole: weighted, they are totals of weights.
[[nodiscard]] double TwoProportionZ(double p1, double p2, double m, double n);

} // namespace quorin
