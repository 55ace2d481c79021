#pragma once

#include <string>

// The comparison report of a table of means: two marked criteria compared
// category by category, or two marked categories (one and the whole sample)
// compared criterion by criterion, by Student's t.
namespace quorin
{

// The report of the current selection; empty when the selection allows none.
std::string MeansComparisonText();
// The report in the comparison dialog; kept in the comment when the user says
// so. 1 when the comment took it.
int CompareSelectedMeans();

} // namespace quorin
