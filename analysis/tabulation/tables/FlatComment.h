#pragma once

#include <string>
#include <vector>

// The texts of a flat table: its title lines, the statistics lines of
// numeric and scale questions, the notation of scale questions and the
// commentary under the table.
namespace quorin
{

// The count of cells with a small expected count and its share of the
// cells, "8 (100,0%)", in the program's number form.
std::string SmallCellsText(int small, int cells);

void FlatTableTitle();
// Once per table (the table's done flag).
void FlatStatisticsLines();
void FlatTableComment();
std::string ScaleNotationText(int question);
std::string ScaleNotationOfQuestions(const std::vector<int>& questions);
// The notation the questions share when every one is a scale question of
// the same notation; empty otherwise.
std::string DescribeCommonScale(const std::vector<int>& questions);
// The sentence comparing the frequencies of the first and the last selected
// rows (the comparison dialog decides whether it joins the notes); empty
// when fewer than two rows are selected.
std::string CompareSelectedRowsText();

} // namespace quorin
