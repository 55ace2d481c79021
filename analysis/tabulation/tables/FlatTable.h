#pragma once

// The flat table (result kind 1): the distribution of one question with its
// non-response and total rows, frequencies or a test column, and the boxing
// of the cells that carry a significant chi-square.
namespace quorin
{

struct ResultTable;

// Lays out the current kind-1 table for its question, counts, computes it
// and applies the tabulation options.
void BuildFlatTable();
void FillFlatCounts();
void ComputeFlatTable();
void FlatChiSquare();

// Flat-table cell contents (CellContentMode).
enum FlatContent : int
{
    FlatFrequencies = 0x10,
    FlatIntervals = 0x20,
    FlatContributions = 0x40,
    FlatDeviations = 0x80,
    FlatShares = 0x100,
    FlatExpected = 0x200,
};

// The expected count of data row i of the count column (equal or reference shares).
double FlatExpectedCount(const ResultTable& table, int row);
// Degrees of freedom of the flat chi-square: R - 2, plus 1 for a multiple
// or ranked question.
int FlatDegreesOfFreedom(const ResultTable& table);

} // namespace quorin
