#pragma once

#include <vector>

// The factors of the multiple correspondence analysis from its Burt table
// (one entry per category and non-response entry of the analysed questions):
// the table weighed by the entries' masses, the trivial factor taken out
// first, then each factor by the power iteration carried on until its
// vector settles, from a start within what the factors before it left;
// coordinates, shares and contributions of the entries.
namespace quorin
{

struct McaFactors
{
    int entries = 0;
    int factors = 0;
    std::vector<double> eigenvalues;
    // One row of `entries` per factor.
    std::vector<double> coordinates;
    std::vector<double> contributions;
    // The factors' shares of the total inertia p / q - 1, in hundredths of a percent.
    std::vector<int> shares;
    int error = 0;
    double Coordinate(int k, int i) const { return coordinates[static_cast<std::size_t>(k * entries + i)]; }
    double Contribution(int k, int i) const { return contributions[static_cast<std::size_t>(k * entries + i)]; }
};

// burt: p x p, row-major (its upper triangle is kept: the table is made
// symmetric from it); questions q and answer slots s of the analysed
// questions. An entry whose diagonal is 0 has no mass: the table is refused
// (AcpZeroDeviation), as is an iteration that meets a value that is not a
// number (AcpNotConverged). The caller hides the observations far from the
// plane afterwards, from its own observations' coordinates.
McaFactors ComputeMcaFactors(std::vector<double> burt, int p, int questions, int slots, int factorCount);

} // namespace quorin
