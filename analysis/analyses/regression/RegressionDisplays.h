#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>

// What the regression window's drawing window shows: the correlation
// matrix, the correlation diagram, the correlation profile or the
// two-criteria chart (means against correlations); nothing in the display
// of the equation, whose results are in the comment.
namespace quorin
{

// The drawing origin: the margins of the results.
inline constexpr int RegressionMargin = 30;

// Draws the current display, its top-left corner scrolled by origin; the
// drawn rectangle (also kept as RegressionGraphRect).
platform::Rect DrawRegressionDisplay(platform::DeviceContext& dc, platform::Point origin);
// The two-criteria chart of the regression (kind 11): one point per
// explanatory variable at (mean, correlation with the variable to explain).
platform::Rect DrawTwoCriteriaChart(platform::DeviceContext& dc, platform::Point origin);
platform::Rect& RegressionGraphRect();

// The chart title and axis titles of the two-criteria chart from the
// user's title "title:x title:y title" (the defaults where a part is missing).
struct TwoCriteriaTitles
{
    std::string chart;
    std::string x;
    std::string y;
};
TwoCriteriaTitles SplitTwoCriteriaTitle(const std::string& subtitle, const TwoCriteriaTitles& defaults);
// The plot range of one axis from the points' smallest and largest values,
// widened (never narrowed) by fixed limits.
struct TwoCriteriaAxis
{
    double low = 0.0;
    double high = 0.0;
};
TwoCriteriaAxis TwoCriteriaRange(double smallest, double largest, bool fixed, double fixedLow, double fixedHigh);
// The position (0 to width) of a correlation on the profile; the middle when
// every correlation has the same size.
int CorrelationProfilePosition(double r, double smallest, double largest, int width);

} // namespace quorin
