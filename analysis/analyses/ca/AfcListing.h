#pragma once

#include <string>
#include <vector>

// The correspondence analysis listing of the current cross table, computed
// again from its cells by the Jacobi decomposition (independently of the
// map's power iterations) and written as tab-separated text.
namespace quorin
{

struct ResultTable;

// The listing's numbers: K = J - 1 axes by decreasing eigenvalue; per axis
// k (0-based) the coordinates, contributions (percent) and squared cosines
// of the columns j and rows i. NaN where a value is undefined (an empty
// line, or an axis of eigenvalue 0).
struct AfcNumbers
{
    int rows = 0;
    int columns = 0;
    int axes = 0;
    double totalInertia = 0.0;
    std::vector<double> eigenvalues;
    std::vector<double> columnCoordinates;
    std::vector<double> columnContributions;
    std::vector<double> columnCosines;
    std::vector<double> rowCoordinates;
    std::vector<double> rowContributions;
    std::vector<double> rowCosines;
    std::size_t At(int line, int k) const { return static_cast<std::size_t>(line * axes + k); }
};

// cells: (rows + 1) x (columns + 1), row-major, the last row and column the
// totals and the corner the grand total, as a result table holds them.
AfcNumbers ComputeAfcNumbers(const std::vector<double>& cells, int rows, int columns);

// The whole listing text; names are the row and column questions' variables.
std::string AfcListingText(const ResultTable& table, const std::string& rowName, const std::string& columnName);

// Appends the listing of the current result table to the file.
void WriteAfcListing(const std::string& path);

// The listing's texts by number (numbers of the paper texts, from 21000).
std::string ListingText(int number, const char* frenchUtf8);
// A number with a C-locale format, then the program's punctuation; "-" for NaN.
std::string ListingNumber(const char* format, double value);
// A tab, "   f%d\t" per axis, CR LF.
std::string AxisHeaderLine(int axes);

} // namespace quorin
