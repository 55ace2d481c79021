#pragma once

#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/ResultWorkBlocks.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <array>
#include <memory>
#include <vector>

// The table of means of one closed question by numeric criteria (result
// kind 3): the categories make the rows, the criteria the columns; every cell
// keeps the weighted sums from which its mean, deviation, count, sum or share
// is computed again after each edit, and every criterion its one-way
// analysis of variance.
namespace quorin
{

inline constexpr int CategoryMeansKind = 3;
inline constexpr double MeansMissingValue = 32767.0;
// stats[5] of the table's record: 0 after an analysis of variance on full
// cells, -1 when some cell has no observation.
inline constexpr int EmptyCellMarker = 5;
// The result flag of a table whose principal components (its map) are in
// its map block; cleared whenever the figures are computed again.
inline constexpr std::uint32_t MeansPcaComputedBit = 1;

// Cell contents (cellContent).
enum MeansCellContent : int
{
    ShowMeans = 1,
    ShowDeviations = 2,
    ShowCounts = 3,
    ShowSums = 4,
    ShowShares = 5,
};

// displayFlags and testFlags bits of a table of means.
inline constexpr int MeansIntegerDisplay = 4;
inline constexpr int MeansFramedCells = 8;
inline constexpr int MeansMeanInBrackets = 16;
inline constexpr int MarkDifferentMeans = 0x100;
inline constexpr int MarkDiscriminatingCriteria = 0x200;
inline constexpr int WriteFisherResults = 0x400;
// A discriminating criterion's heading cell.
inline constexpr std::uint32_t DiscriminatingCriterion = 0x4400;

// The analysis of variance of one criterion column.
struct MeansVariance
{
    double inter = 0.0;
    double intra = 0.0;
    double F = 0.0;
    double confidence = 0.0;
};

// Per category and criterion: [0] weight without a value, [1] sum of
// weight x value, [2] of weight x value squared, [3] the weight.
using MeansAccumulator = std::array<double, 10>;

// Everything a table of kind 3 holds beside the result table. The table's
// Source points at `counts`; the record lives until the next table of means.
struct CategoryMeansRecord
{
    // rowQuestion the evaluated question; stats the table's statistics block.
    QuestionAccumulator counts;
    std::vector<int> criteria;
    int categoryCount = 0;
    // (K + 1) x C records, category 0 the non-response.
    std::vector<MeansAccumulator> accumulators;
    // The work planes: S sums, P weights (column 0 the row's weight, column
    // c the weight without a value), Q squares, and the means.
    ResultGrid<double> S;
    ResultGrid<double> P;
    ResultGrid<double> Q;
    ResultGrid<double> means;
    std::vector<MeansVariance> variance = std::vector<MeansVariance>(ResultSlots);
    // One word per column, moved with the columns.
    std::vector<std::uint32_t> columnWords = std::vector<std::uint32_t>(ResultSlots, 0u);

    MeansAccumulator& Accumulator(int category, int criterion)
    {
        return accumulators[static_cast<std::size_t>(category) * criteria.size() + static_cast<std::size_t>(criterion)];
    }
};

// The record of the current table when it is a table of means; else null.
CategoryMeansRecord* CurrentCategoryMeans();
// The record of the last table of means, whatever the current table (the
// tests and the charts of a released table read it); null before the first.
CategoryMeansRecord* LastCategoryMeans();
void ReleaseCategoryMeans();

// The fixed limits of the profile charts: shared by every table of means of
// the run (the dispersion width beside the means blocks).
double& MeansFixedMinimum();
double& MeansFixedMaximum();

// The options of a table read from a table that is not to change.
inline int MeansContent(const ResultTable& t) { return t.Profile[14]; }
inline int MeansDisplayFlags(const ResultTable& t) { return t.Profile[17]; }
inline int MeansTestFlags(const ResultTable& t) { return t.Profile[18]; }
inline bool MeansAsZero(const ResultTable& t) { return t.Profile[19] != 0; }
inline int MeansChartType(const ResultTable& t) { return t.Profile[23]; }

// The count of observations of a cell: P[r][0] - P[r][c] while non-responses
// are ignored, P[r][0] while they count as 0.
double MeansCellCount(const ResultTable& table, const CategoryMeansRecord& record, int row, int column);
// count 0: 32767.0; count 1: 0; else sqrt((Q - S^2 / n) / (n - 1)).
double MeansStandardDeviation(double S, double Q, double n);

// Frees the current result and makes a table of means of the evaluated
// question by the criteria (ChosenQuestionList), with its record; 1.
int CreateCategoryMeansTable(int rowQuestion, const std::vector<int>& criteria);

} // namespace quorin
