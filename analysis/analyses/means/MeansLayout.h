#pragma once

// How a table of means is counted and laid out: one pass over the selected
// observations into the category accumulators, then the rows (non-response,
// categories, TOTAL), the criteria columns and the work planes.
namespace quorin
{

// Makes the table of means of the chosen evaluated question and criteria the
// current result, counted, laid out, computed and titled; 0 when the choice
// is not valid or the pass was stopped.
[[nodiscard]] int BuildCategoryMeansTable();
// The per-observation accumulation (the record of one selected observation).
void AccumulateMeansRecord(const unsigned char* record, int observation);
void AccumulateMeansObservation(int category, const unsigned char* record, int observation);
// The layout, the planes from the accumulators, the computation and the
// removal of the empty categories and the non-response row; gives the
// number of criteria.
int SetUpMeansTable();
void FillMeansTable();

} // namespace quorin
