#pragma once

#include <string>
#include <vector>

// The multiple correspondence analysis listing of the chosen closed
// questions: their Burt table over every observation of the answers file,
// the weighted table decomposed by Jacobi, the categories' coordinates,
// contributions and squared cosines, the questions' contributions and every
// observation on the first two axes.
namespace quorin
{

struct McaQuestion
{
    std::string name;
    // Category labels, 1 to NbModalites.
    std::vector<std::string> labels;
};

// Per chosen question the categories in its answer slots (0 none).
using McaObservation = std::vector<std::vector<int>>;

struct McaNumbers
{
    int p = 0;
    int axes = 0;
    // The "lien total": the sum of the kept eigenvalues.
    double link = 0.0;
    double trace = 0.0;
    // (p + 1) x (p + 1), 1-based: counts, the analysed matrix after the decomposition.
    std::vector<double> burt;
    std::vector<double> analysed;
    std::vector<double> f;
    // Kept axes by decreasing eigenvalue; per category i (0-based) and axis k.
    std::vector<double> eigenvalues;
    std::vector<double> coordinates;
    std::vector<double> contributions;
    std::vector<double> cosines;
    // Per question and axis.
    std::vector<double> questionContributions;
    double B(int i, int j) const { return burt[static_cast<std::size_t>(i * (p + 1) + j)]; }
    double S(int i, int j) const { return analysed[static_cast<std::size_t>(i * (p + 1) + j)]; }
    std::size_t At(int i, int k) const { return static_cast<std::size_t>(i * axes + k); }
};

// Eigenvalues above this or below McaLowBound are not axes (the trivial
// one and the null ones).
inline constexpr double McaHighBound = 0.9999;
inline constexpr double McaLowBound = 0.0001;

McaNumbers ComputeMcaNumbers(const std::vector<McaQuestion>& questions,
                             const std::vector<McaObservation>& observations);

// The whole listing; labels (one per observation) when the colouring
// question is a closed one, else null.
std::string McaListingText(const std::vector<McaQuestion>& questions, const std::vector<McaObservation>& observations,
                           const std::vector<std::string>* labels);

// The listing of the chosen questions over the answers file, appended to the file.
void WriteMcaListing(const std::string& path);

} // namespace quorin
