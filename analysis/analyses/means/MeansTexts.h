#pragma once

#include <string>

// The texts of a table of means: its cells, its title lines and its comment
// (the values shown, the discriminating criteria, the framed means and the
// results of the F tests).
namespace quorin
{

std::string FormatMeansCell(int row, int column);
void BuildMeansTitle();
void BuildMeansComment();
// A figure with the values decimals, as every number of these texts.
std::string MeansNumberText(double value);

} // namespace quorin
