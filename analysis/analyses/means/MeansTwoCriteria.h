#pragma once

#include "analysis/analyses/regression/RegressionDisplays.h"
#include "platform/gdi/Geometry.h"

#include <array>
#include <vector>

// The two-criteria chart of a table (chart type 15): one point per data row
// at two chosen columns, the means of two criteria for a table of means (its
// marker sized by the rows' deviations on request), the cells themselves
// of a table of numbers (kind 21) and of two evaluations (kind
// 23); its labels are dragged like a map's.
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
// A point per data row whose two cells hold a value (kinds 21 and 23), each
// marker of one size.
std::vector<TwoCriteriaPoint> CellTwoCriteriaPoints(const ResultTable& table, const std::array<int, 2>& columns);
// A summary of numeric questions (kind 13): a point per pair of its
// questions (rows 2i - 1 and 2i, or alternate: row i of each half of the
// list) at their two means over the counted observations, labelled with
// what their names share (else "a/b").
std::vector<TwoCriteriaPoint> SummaryTwoCriteriaPoints(const ResultTable& table, bool alternate);
// Whether the table draws its own two-criteria chart here.
bool HasTableTwoCriteria(const ResultTable& table);
// Draws the chart of the current table; the drawn rectangle (also its graphRect).
platform::Rect DrawMeansTwoCriteria(platform::DeviceContext& dc, platform::Point origin);
// The label rectangle of a data row in the last drawing; false when it has none.
bool MeansTwoCriteriaLabel(int row, platform::Rect* rect);

} // namespace quorin
