#pragma once

#include <string>
#include <vector>

// The principal components listings: the correlation matrix of the chosen
// questions decomposed again by Jacobi, the variance, coordinates and
// contributions of the variables, and for the analysis of the chosen
// questions its illustrative categories and every observation.
namespace quorin
{

struct ResultTable;
struct TableAcp;

// m variables: their names, the m x m correlations (row-major), means and
// standard deviations as the principal components pass left them.
struct AcpListingInput
{
    std::vector<std::string> names;
    std::vector<double> correlations;
    std::vector<double> means;
    std::vector<double> deviations;
};

// Eigenvalues (1-based, d[1..m]), eigenvectors V[i][j] (1-based columns) and
// the axes' order by decreasing eigenvalue (0-based list of columns).
struct AcpDecomposition
{
    int m = 0;
    std::vector<double> d;
    std::vector<double> v;
    std::vector<int> order;
    double V(int i, int j) const { return v[static_cast<std::size_t>(i * (m + 1) + j)]; }
    double Axis(int k) const { return d[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]; }
};

AcpDecomposition DecomposeCorrelations(const AcpListingInput& in);

// Sections 1 to 6: the title and names, the correlations, the variance, the
// variables' coordinates and contributions. For a table of means the
// evaluated variable's name heads the names and the titles differ.
std::string AcpListingHead(const AcpListingInput& in, const AcpDecomposition& e, bool meansTable,
                           const std::string& evaluatedName);

// One observation of the values as read (32767.0 missing): its line, numbered
// from 1, labelled when a label is given; count is the answers file's.
std::string AcpObservationLine(const AcpListingInput& in, const AcpDecomposition& e, int number,
                               const std::string* label, const std::vector<double>& x, int count);

// The illustrative categories: their labels and the observations' values
// with their categories (0 none). Observations missing a chosen question
// are left out of the means, as they are of the observation lines.
std::string AcpIllustrativeSection(const AcpListingInput& in, const AcpDecomposition& e, const std::string& name,
                                   const std::vector<std::string>& labels,
                                   const std::vector<std::vector<double>>& values, const std::vector<int>& categories);

// The criteria of a table of means (its columns' titles) with the
// correlations of their means over the table's rows, as its map's analysis
// computed them.
AcpListingInput TableAcpInput(const ResultTable& table, const TableAcp& acp);

// The listings of the current principal components analysis and of the
// factor map of the current table of means (kind 3, headed by its evaluated
// question; computed first when its map has not been), appended to the file.
void WriteAcpListing(const std::string& path);
void WriteMeansAcpListing(const std::string& path);

} // namespace quorin
