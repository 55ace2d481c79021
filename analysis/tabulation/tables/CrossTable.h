#pragma once

#include <memory>
#include <string>

// The cross table (result kind 2) and the tables that share its computation
// (kinds 4, 5, 6 and 15): layout from a programmed pair's cross record,
// shown values by content mode, chi-square, framed cells, title and notes.
namespace quorin
{

// What the cells of a cross table show (CellContentMode), one at a time.
enum CrossContent : int
{
    CrossCounts = 1,
    CrossRowPercent = 2,
    CrossColumnPercent = 4,
    CrossTotalPercent = 8,
    CrossContributions = 64,
    CrossDeviations = 128,
    CrossShares = 256,
    CrossExpected = 512,
    CrossMeanRanks = 1024,
};

void BuildCrossTableLayout();
void FillCrossCounts();
// 1 when every row of the current table is still at its initial place.
int RowsInCategoryOrder();
void SetRowWidths();
std::unique_ptr<char[]> NewQuestionMarksText();

void ComputeCrossTable();
void ComputeChiSquare();
void ComputeCrossTableMargins();
void ComputeMeanRanks();
void BuildCrossTableTitle();
void BuildCrossTableComment();
struct ResultTable;
// Why the chi-square asked for is not there (-1): a table of one line, or a
// line of r rows by c columns of counts without any count (a filter that
// empties a category), whose expected counts are 0. Empty when neither.
std::string ChiSquareLeftOutSentence(const ResultTable& t, int r, int c);

} // namespace quorin
