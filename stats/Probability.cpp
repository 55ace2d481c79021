/*
 * Computes normal, chi-square, F and Student probabilities and inverts the normal one.
 * NormalDistribution is the base: the inverse bisects on it, and the chi-square code uses it above
 * 40 degrees of freedom and, for odd n, from x = 12.25 on. Below those bounds finite or quickly
 * shrinking series are summed. Student goes through F, which carries its own copy of the normal
 * tail polynomial.
 */
#include "stats/Probability.h"

#include <cmath>

namespace
{

// Lower half of the inverse normal: bisection of [-4, 0] until the interval
// is narrower than 0.0001, which takes 16 halvings.
double LowerNormalInverse(double p)
{
    double lo = -4.0;
    double hi = 0.0;
    double m = -2.0;
    for (;;)
    {
        // The distribution rises with m, so a value above p puts the root to the left. A p under
        // about 0.00003 ends next to -4.
        if (NormalDistribution(m) > p)
            hi = m;
        else
            lo = m;
        m = (lo + hi) * 0.5;
        if (hi - lo < 0.0001)
            return m;
    }
}

// Sum of exp(-x/2) (x/2)^k / k! for k below n/2 (n even).
double EvenChiSquareTail(double x, int n)
{
    double term = x > 160.0 ? 0.0 : std::exp(-x / 2.0);
    double sum = 0.0;
    for (int k = 0; k < n / 2; ++k)
    {
        // Each term comes from the one before: for n = 4 and x = 2 they are 0.3679 and 0.3679,
        // giving 1 - 0.7358 = 0.2642.
        if (k > 0)
            term = term * x / (2.0 * k);
        // Below x = 1 each further term is less than half the last, so the rest cannot matter.
        if (x < 1.0 && !(term > 1e-7))
            break;
        sum += term;
    }
    return 1.0 - sum;
}

// Odd n, large x: complement series around the n = 1 distribution.
double OddChiSquareUpper(double x, int n)
{
    double u = x > 160.0 ? 0.0 : std::exp(-x / 2.0) * std::sqrt(0.6366197723675814 * x);
    double sum = 0.0;
    for (int r = 1; r <= (n - 1) / 2; ++r)
    {
        // The divisors run 3, 5, 7; with n = 1 the loop adds nothing and only the normal part
        // remains.
        if (r > 1)
            u = u * x / (2.0 * (r - 1) + 1.0);
        sum += u;
    }
    return 2.0 * NormalDistribution(std::sqrt(x)) - 1.0 - sum;
}

// Odd n, small x: the upward series of the lower tail.
double OddChiSquareLower(double x, int n)
{
    double v = std::exp(-x / 2.0) * std::sqrt(0.6366197723675814 * x);
    for (int i = 3; i <= n; i += 2)
    {
        if (x < 1.0 && !(v > 1e-7))
            break;
        v = v * x / i;
    }
    double sum = v;
    // Once j exceeds x the terms shrink, which ends the loop. After the early break above, v is
    // already too small to enter it.
    for (int j = n + 2; v > 1e-6; j += 2)
    {
        v = v * x / j;
        sum += v;
    }
    return sum;
}

} // namespace

double NormalDistribution(double x)
{
    if (x > 6.0)
        return 0.99999999;
    if (x < -6.0)
        return 1e-8;
    double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    double phi = std::exp(-x * x / 2.0) / std::sqrt(6.283185307179586);
    double poly = t * (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
    double p = 1.0 - phi * poly;
    // The polynomial gives the upper tail of |x|; a negative x takes the mirror value, so -1 gives
    // 1 - 0.8413 = 0.1587.
    return x >= 0.0 ? p : 1.0 - p;
}

double NormalInverse(double p)
{
    if (p == 0.0)
        return -4.0;
    if (p == 1.0)
        return 4.0;
    if (p < 0.5)
        return LowerNormalInverse(p);
    if (p > 0.5)
        return -LowerNormalInverse(1.0 - p);
    return 0.0; // 0.5, and a value that is not a number
}

double NormalTwoSided(double x)
{
    return 1.0 - 2.0 * (1.0 - NormalDistribution(x));
}

double NormalQuantile(double c)
{
    // For c = 0.95 this inverts 0.975 and gives about 1.96.
    return NormalInverse(1.0 - (1.0 - c) * 0.5);
}

double ProportionsZ(double p1, double p2, double n1, double n2)
{
    double z = std::fabs(p1 - p2) / std::sqrt(p1 * (1.0 - p1) / n1 + p2 * (1.0 - p2) / n2);
    return std::isfinite(z) ? z : 0.0;
}

double ChiSquareDistribution(double x, int n)
{
    if (!(x > 0.0) || n < 0)
        return 0.0;
    if (n > 40)
    {
        // Wilson-Hilferty: the cube root of x/n is nearly normal with mean 1 - 2/(9n) and variance
        // 2/(9n).
        double cubeRoot = std::exp(std::log(x / n) / 3.0);
        return NormalDistribution((cubeRoot - 1.0 + 2.0 / (9.0 * n)) * std::sqrt(4.5 * n));
    }
    if (n % 2 == 0)
        return EvenChiSquareTail(x, n);
    if (x >= 12.25)
        return OddChiSquareUpper(x, n);
    return OddChiSquareLower(x, n);
}

double ChiSquareDistribution(int n, double x)
{
    return ChiSquareDistribution(x, n);
}

double FDistribution(double f, double d1, double d2)
{
    if (!(d1 > 0.0) || !(d2 > 0.0) || !(f >= 1e-7))
        return 0.0;
    // Must precede the formula, where an infinite f would give infinity over infinity.
    if (std::isinf(f))
        return 0.99999;
    double a = 0.2222222222222222 / d1;
    double b = 0.2222222222222222 / d2;
    double logF = std::log(f);
    double z = ((1.0 - b) * std::exp(logF / 3.0) - (1.0 - a)) / std::sqrt(a + b * std::exp(2.0 * logF / 3.0));
    if (d2 <= 3.0)
        z = z * (1.0 + 0.08 * (z * z * z * z) / (d2 * d2 * d2));
    if (z > 6.0)
        return 0.99999;
    if (z < -6.0)
        return 0.00001;
    if (z == 0.0)
        return 0.5;
    double t = 1.0 / (1.0 + 0.2316419 * std::fabs(z));
    double poly = t * (0.319382 + t * (-0.356564 + t * (1.781478 + t * (-1.821256 + t * 1.330274))));
    double q = 0.39894228 * std::exp(-z * z / 2.0) * poly;
    return z > 0.0 ? 1.0 - q : q;
}

double StudentDistribution(double t, double nu)
{
    return FDistribution(t * t, 1.0, nu);
}
