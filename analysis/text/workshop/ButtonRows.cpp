/*
 * Wraps buttons of given widths into rows and counts the rows.
 */
#include "analysis/text/workshop/ButtonRows.h"

#include <algorithm>

namespace quorin
{

std::vector<ButtonPlace> FlowButtonRows(const std::vector<int>& widths, int rowWidth, int least, int gap)
{
    std::vector<ButtonPlace> places;
    const int row = std::max(1, rowWidth);
    int x = 0, line = 0;
    for (int asked : widths)
    {
        const int width = std::min(row, std::max(asked, least));
        // With a row of 100, a gap of 5 and widths 60 and 50, x is 65 and 115 passes 100, so the
        // second starts row 1.
        if (x > 0 && x + width > row)
        {
            line++;
            x = 0;
        }
        places.push_back({x, line, width});
        x += width + gap;
    }
    return places;
}

int RowCountOf(const std::vector<ButtonPlace>& places) { return places.empty() ? 0 : places.back().row + 1; }

} // namespace quorin
