#pragma once

#include <vector>

namespace quorin
{

// Where a button of a row layout goes: its left edge, its row (from 0) and
// its width.
struct ButtonPlace
{
    int x = 0;
    int row = 0;
    int width = 0;
};

// Buttons laid out left to right in rows of rowWidth, in order: each as wide
// as it asks (at least `least`), `gap` pixels between two of a row; a button
// that does not fit after the others starts the next row, and one wider than
// a row has a row of its own, cut to it.
std::vector<ButtonPlace> FlowButtonRows(const std::vector<int>& widths, int rowWidth, int least, int gap);
// The rows the places take (0 for none).
int RowCountOf(const std::vector<ButtonPlace>& places);

} // namespace quorin
