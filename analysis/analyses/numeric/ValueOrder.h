#pragma once

#include <vector>

// The values of a numeric study in increasing order.
namespace quorin
{

// values[observations[k]] for every k, in increasing order (-0 as 0).
std::vector<double> OrderedValues(const std::vector<double>& values, const std::vector<int>& observations);

} // namespace quorin
