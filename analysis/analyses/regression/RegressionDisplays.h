#pragma once

#include "analysis/tabulation/MapBlock.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <utility>
#include <vector>

// What the regression window's drawing window shows: the correlation
// matrix, the correlation diagram, the correlation profile or the
// two-criteria chart (means against correlations); nothing in the display
// of the equation, whose results are in the comment.
namespace quorin
{

struct ResultTable;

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

// A point of a two-criteria chart: its number (its palette colour), its two
// values, the deviations that size its marker, and its label.
struct TwoCriteriaPoint
{
    int number = 0;
    double x = 0.0;
    double y = 0.0;
    double xDeviation = 0.0;
    double yDeviation = 0.0;
    std::string label;
};
// What a two-criteria chart is drawn with, whatever it shows: the width
// (4 x pointScale) and height of the plot, the marker size, the option word,
// the fixed limits and origins, the titles already split, the pairs of
// points to join (indices into the points) and each label's offset.
struct TwoCriteriaSetup
{
    int pointScale = 100;
    int height = 400;
    int markerSize = 5;
    int options = 0;
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0, x0 = 0.0, y0 = 0.0;
    bool showTitle = true;
    bool showFrame = true;
    TwoCriteriaTitles titles;
    std::vector<std::pair<int, int>> links;
    std::vector<platform::Point> offsets;
};
// The setup from a map block's sizes and options (the plot that high), the
// process's fixed limits and origins, and the title and frame flags of the
// table that shows the chart (both shown without one); no titles, links or
// offsets yet.
TwoCriteriaSetup TwoCriteriaSetupOf(const MapBlock& block, int height, const ResultTable* table);
// Draws the chart; each point's label rectangle in labelBoxes; the drawn
// rectangle, framed when asked.
platform::Rect DrawTwoCriteriaPoints(platform::DeviceContext& dc, platform::Point origin, const TwoCriteriaSetup& setup,
                                     std::vector<TwoCriteriaPoint>& points, std::vector<platform::Rect>& labelBoxes);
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
