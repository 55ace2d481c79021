#pragma once

#include <vector>

namespace quorin
{

// The cells that carry a share of the chi-square: by decreasing magnitude of
// their signed shares (the first on ties), taken until the magnitudes taken
// exceed `share`; the cell that crosses it is taken, and so is every cell
// whose magnitude equals the last one taken, so that equal cells are judged
// alike. The indexes into `shares`, in the order taken.
std::vector<int> ShareCarryingCells(const std::vector<double>& shares, double share);

} // namespace quorin
