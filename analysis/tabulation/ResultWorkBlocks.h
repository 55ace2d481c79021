#pragma once

#include "analysis/tabulation/ResultGrid.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The work blocks that hang on the current result table and go with it:
// typed records, owned by the table, moved with its rows and columns where
// they hold per-cell or per-column values.
namespace quorin
{

// Two per-cell companions of the values (a table of means: the weighted
// sums, and the category weights with the weights that carry no value).
struct PairMatrices
{
    ResultGrid<double> first;
    ResultGrid<double> second;
};

// One entry of a per-column table of a table of means; the first value is
// the one used.
using MeansColumnEntry = std::array<double, 3>;

enum MeansColumnTable
{
    BetweenGroupsVariance = 0,
    WithinGroupsVariance = 1,
    FisherStatistic = 2,
    FisherConfidence = 3,
};

// The per-cell sums of squares of a table of means, then its means data.
struct MeanMatrices
{
    MeanMatrices();

    ResultGrid<double> squares;
    // The means counts record; the table's Source points at it while it is
    // a table of means.
    std::unique_ptr<QuestionAccumulator> meansCounts;
    // Moved with the columns.
    std::vector<std::uint32_t> columnWord;
    std::array<std::vector<MeansColumnEntry>, 4> columnTables;
};

// The dispersion width of the dispersion chart (0 none, 1 or 2 standard
// deviations): shared by every table of means of the run.
int& MeansDispersionWidth();

// The characteristics table's block (kind 7 only).
struct CharacteristicsBlock
{
    CharacteristicsBlock();

    // [2] the number of characteristics available.
    std::array<std::uint32_t, 4> header{};
    ResultGrid<std::uint32_t> matrix;
    std::vector<std::uint32_t> perRow;

    std::uint32_t AvailableCount() const { return header[2]; }
};

// The definition record of a multiple, juxtaposed, broken-down, summary or
// compound table (and of the comparison of two evaluations): the layout of
// a count record, with the table's own lists where a count record has none.
// The table's Source points at it.
struct CompoundDefinition : QuestionAccumulator
{
    std::array<std::int32_t, 4> words{};
    int countBytes = 0;
    // The lists of the record's words 8, 9, 10, 13 and 14.
    std::array<std::vector<std::int32_t>, 5> lists;
};

// Kinds that carry a definition record.
bool KindHasCompoundBlock(int kind);

} // namespace quorin
