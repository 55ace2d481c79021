#pragma once

// Distribution functions of the significance tests. Closed-form approximations
// with fixed constants: no state, no allocation, no error reports; inputs
// outside the useful range give fixed limit values. Every probability is a
// lower-tail value P(X <= x) as a fraction.

// P(Z <= x) for the standard normal Z.
[[nodiscard]] double NormalDistribution(double x);

// z with NormalDistribution(z) = p, found by a 16-step bisection in [-4, 4].
[[nodiscard]] double NormalInverse(double p);

// P(|Z| < x) for x >= 0.
[[nodiscard]] double NormalTwoSided(double x);

// Two-sided critical value of the confidence level c (a fraction).
[[nodiscard]] double NormalQuantile(double c);

// z statistic of two proportions (fractions) of samples of sizes n1 and n2;
// 0 when it is not a finite number (zero variance or zero size).
[[nodiscard]] double ProportionsZ(double p1, double p2, double n1, double n2);

// P(chi-square with n degrees of freedom <= x); 0 for x <= 0 or n < 0.
[[nodiscard]] double ChiSquareDistribution(double x, int n);
[[nodiscard]] double ChiSquareDistribution(int n, double x);

// P(F(d1, d2) <= f); 0 when a degree of freedom is 0 or below.
[[nodiscard]] double FDistribution(double f, double d1, double d2);

// Two-sided P(|T_nu| <= |t|), that is FDistribution(t * t, 1, nu).
[[nodiscard]] double StudentDistribution(double t, double nu);
