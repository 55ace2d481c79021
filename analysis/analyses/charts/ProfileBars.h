#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// Chart type 6, the profile bars: one horizontal bar per item for a single
// series (flat tables, tables of means, count tables), or one bar per row
// split into coloured segments, one per column, for tables with several
// columns.
namespace quorin
{

struct ResultTable;

int ProfileItemCount(const ResultTable& t);
double ProfileItemValue(const ResultTable& t, int item);
std::string ProfileItemTitle(const ResultTable& t, int item);
bool IsProfileItemShown(const ResultTable& t, double value, bool requirePositive);
// The chart's title: the subtitle, else one made from the table (and kept as
// the subtitle).
std::string ProfileBarsTitle(ResultTable& t);

struct ProfileBarsLayout
{
    platform::Rect chart{};
    std::vector<platform::Rect> bars; // single series: per item; stacked: per segment
};

ProfileBarsLayout DrawProfileBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
ProfileBarsLayout DrawStackedProfileBars(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);

} // namespace quorin
