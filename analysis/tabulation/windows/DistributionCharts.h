#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The graph of local and global distributions that the dialogs describing a
// group of observations host over one of their controls: each line a
// category with its share in the group (local) and in the whole selection
// (global). The graph itself belongs to the statistical analyses' charts.
namespace quorin
{

class DistributionCharts
{
public:
    virtual ~DistributionCharts() = default;
    // The graph's window over the dialog's control; null when it cannot be made.
    virtual platform::HWND Create(platform::HWND dialog, int control) = 0;
    // Draws the lines, one a line: "label<TAB>local<TAB>global<TAB>statistic"
    // (percentages; the statistic, classed on the significance scale, may be
    // left out); as pairs of bars, or as the bars of their differences.
    virtual void Show(const std::string& lines, bool differences, int significanceScale) = 0;
    // The graph as a picture on the clipboard; false when nothing could be drawn.
    virtual bool Copy() = 0;
};

} // namespace quorin
