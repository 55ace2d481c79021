#pragma once

#include "analysis/analyses/regression/RegressionDisplays.h"
#include "platform/gdi/Geometry.h"

#include <array>
#include <vector>

// The two-criteria chart of a table of means (chart type 15): one point per
// data row at its means on two chosen criteria, its marker sized by the
// rows' deviations on request, its label dragged like a map's.
namespace quorin
{

struct ResultTable;
struct CategoryMeansRecord;

inline constexpr int TwoCriteriaChart = 15;

// The first selected column and the next selected one after it; columns 1
// and 2 when fewer than two are selected.
std::array<int, 2> TwoCriteriaColumns(const ResultTable& table);
// A point per data row whose two means can be computed (numbered by row).
std::vector<TwoCriteriaPoint> MeansTwoCriteriaPoints(const ResultTable& table, const CategoryMeansRecord& record,
                                                    const std::array<int, 2>& columns);
// Draws the chart of the current table; the drawn rectangle (also its graphRect).
platform::Rect DrawMeansTwoCriteria(platform::DeviceContext& dc, platform::Point origin);
// The label rectangle of a data row in the last drawing; false when it has none.
bool MeansTwoCriteriaLabel(int row, platform::Rect* rect);

} // namespace quorin
