/*
 * Passes the normal and chi-square functions on to the statistics core, and computes here the F
 * distribution, on which Student's confidence rests, and the z of two proportions.
 */
#include "analysis/tabulation/Probability.h"

#include "stats/Probability.h"

#include <cmath>

namespace quorin
{

double NormalCDF(double x) { return NormalDistribution(x); }

double InverseNormal(double p) { return NormalInverse(p); }

double ChiSquareCDF(double x, int n) { return ChiSquareDistribution(x, n); }

// Same value as ChiSquareCDF with the arguments in the other order; a swapped call still compiles,
// as int and double convert.
double ChiSquareConfidence(int n, double x) { return ChiSquareDistribution(x, n); }

double FisherCDF(double x, double m, double n)
{
    // Degrees of freedom of 0 would divide by zero: no test, no confidence.
    if (x < 0.0000001 || m <= 0 || n <= 0 || !std::isfinite(x))
        return x > 0.0 && std::isinf(x) && m > 0 && n > 0 ? 0.99999 : 0.0;
    double a = 0.2222222222222222 / m;
    double b = 0.2222222222222222 / n;
    double logX = std::log(x);
    double z = ((1.0 - b) * std::exp(logX / 3.0) + a - 1.0) / std::sqrt(a + b * std::exp(2.0 * logX / 3.0));
    if (n <= 3)
        z = z * (1.0 + 0.08 * z * z * z * z / (n * n * n));
    if (z > 6.0)
        return 0.99999;
    if (z == 0.0)
        return 0.5;
    double k = 1.0 / (1.0 + 0.2316419 * std::fabs(z));
    double d = 0.39894228 * std::exp(-z * z / 2.0);
    double p = 0.319382 * k - 0.356564 * k * k + 1.781478 * k * k * k - 1.821256 * k * k * k * k +
               1.330274 * k * k * k * k * k;
    // d * p is the tail beyond |z|, so a positive z takes its complement.
    return z > 0.0 ? 1.0 - d * p : d * p;
}

// The square of Student's T follows F with 1 and n degrees of freedom, so -2 and 2 both become 4.
double StudentConfidence(double t, double n) { return FisherCDF(t * t, 1, n); }

double TwoSidedNormalConfidence(double z) { return NormalTwoSided(z); }

double NormalCriticalValue(double c) { return NormalQuantile(c); }

double TwoProportionZ(double p1, double p2, double m, double n)
{
    double denominator = m > 0 && n > 0 ? std::sqrt(p1 * (1.0 - p1) / m + p2 * (1.0 - p2) / n) : 0.0;
    // The negated comparison also catches a NaN denominator. Proportions of 0.5 and 0.4 on bases
    // of 100 give 0.1 / 0.07, about 1.43.
    if (!(denominator > 0.0) || !std::isfinite(denominator))
        return p1 == p2 ? 0.0 : UndefinedStatistic;
    return std::fabs(p1 - p2) / denominator;
}

} // namespace quorin
