#pragma once

#include "analysis/tabulation/ResultGrid.h"

#include <string>
#include <vector>

// Tables of numbers (result kind 21): a group of numeric questions laid out
// as a grid row after row, each cell one statistic of its question (mean,
// standard deviation, count, sum, or a share of the sums), with a total row
// and a total column. A share or deviation whose base is 0 is the missing
// value, written "-".
namespace quorin
{

struct ResultTable;

inline constexpr int NumbersTableKind = 21;

enum NumbersContent : int
{
    NumbersMeans = 1,
    NumbersDeviations = 2,
    NumbersCounts = 3,
    NumbersSums = 4,
    NumbersShareOfTotal = 5,
    NumbersShareOfRow = 6,
    NumbersShareOfColumn = 7,
};

// The question group shown: its questions in grid order and its columns.
struct NumbersGroup
{
    std::string name; // the heading of the title column when set
    int number = -1;  // the group's number in the survey, -1 for none
    int columns = 1;
    std::vector<int> questions;
};

// The three accumulators of the cells (totals included) and whether some
// question has non-answers.
struct NumbersAccumulators
{
    ResultGrid<double> count, sum, squares;
    bool someNonAnswers = false;
};
NumbersAccumulators& CurrentNumbersAccumulators();

// Titles, flags and accumulators from the counts of the group's questions,
// then the values (ComputeNumbersTable).
void FillNumbersTable(ResultTable& t, const NumbersGroup& group);
// The values of the table's statistic (CellContentMode) into its shown
// values, their integer parts into its cells; selectedCount divides every
// cell when non-responses count as 0.
void ComputeNumbersTable(ResultTable& t, double selectedCount);
std::string NumbersCellText(const ResultTable& t, int row, int column);
// The sentences appended to the table's notes.
std::string NumbersTableComment(const ResultTable& t);
// "TABLEAUX DE NOMBRES", or the group's name for a table opened on a group.
std::string NumbersTableTitle(const ResultTable& t);

// The group the current table of numbers shows (its rebuilds use it).
NumbersGroup& CurrentNumbersGroup();
// A new current table of numbers on the group, laid out, computed and
// titled; 1 when made, 0 for a group without a full row.
int BuildNumbersTable(const NumbersGroup& group);
// Closes the active view, builds the table and opens the analysis window on
// it; 1 when the window opened.
int OpenNumbersTable(const NumbersGroup& group);
// "Aucun test n'est disponible ...": the tests of these tables.
void NumbersNoTests();

} // namespace quorin
