#pragma once

// Under a table of means: the one- and two-factor analyses of variance, the
// test of each cell mean against the whole table's, the marks they give, the
// title and the commentary.
namespace quorin
{

// The t value and the confidence of the last cell test.
double& CellTestValue();
double& CellTestConfidence();

// Fills the analysis of variance of the current table of means and its
// status (statistics element 5: 0 computed, -1 impossible). An effect whose
// degrees of freedom or within variance are not above 0 stays unset.
void MeansAnalysisOfVariance();
// 1, or -1 when the cell has no value or the table none. direction (when
// given) becomes 1 above the grand mean, 2 below, unchanged when equal.
int CellMeanTest(int i, int j, int* direction);
void MarkMeansTable();
void MeansTableTitle();
void MeansTableComment();

} // namespace quorin
