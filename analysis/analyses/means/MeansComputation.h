#pragma once

// The computation of a table of means (the kind-3 step of the result
// computation): the analysis of variance of every criterion, the marks of the
// significant means and criteria, the total row rebuilt from the rows shown
// and the values the cells show.
namespace quorin
{

struct ResultTable;
struct CategoryMeansRecord;

void ComputeCategoryMeans();
void ComputeMeansVariance(ResultTable& table, CategoryMeansRecord& record);
void MarkSignificantMeans(ResultTable& table, CategoryMeansRecord& record);

// Student's t between cells (r1, c1) and (r2, c2): -1 when a cell has no
// observation, 0 when both variances are 0, else 1 with the last t and 1 - p
// left in LastMeansT / LastMeansConfidence; direction (when given) 1 when the
// first mean is at least the second, else 2.
int CompareMeansCells(int r1, int r2, int c1, int c2, int* direction);
double& LastMeansT();
double& LastMeansConfidence();

// What cellContent shows in a cell, for sorting: 0 for an empty cell, a
// share of 0 when the column's total sum is 0.
double MeansCellValue(int row, int column);

} // namespace quorin
