#pragma once

#include "analysis/tabulation/windows/ResultCharts.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The charts of a table of means: the profiles of the categories on one
// scale line per criterion (chart type 8), the dispersion of the means of one
// category or one criterion (types 9 and 10), and the principal components
// map of the table, which needs full cells.
namespace quorin
{

struct ResultTable;
struct CategoryMeansRecord;

inline constexpr int ProfilesChart = 8;
inline constexpr int CriteriaDispersionChart = 9;
inline constexpr int RowsDispersionChart = 10;

// graphFlags2 bits read here.
inline constexpr int ChartMeansColumn = 2;
inline constexpr int ChartDeviationsColumn = 4;
inline constexpr int ChartCountsColumn = 8;
inline constexpr int ChartFixedLimits = 16;
inline constexpr int ChartTotalCurve = 32;
inline constexpr int ChartCommonScale = 0x40;
inline constexpr int ChartProportionalMarkers = 0x80;

enum class MeansMarker
{
    Circle,
    Square,
    Triangle,
    Star,
};

struct ProfilePoint
{
    // Whether the point has a mean within its line's limits: only those get
    // a marker and the segments to their neighbours.
    bool shown = false;
    double mean = 0.0;
    platform::Point at{};
    int halfSize = 2;
};

struct ProfileRow
{
    int row = 0;
    MeansMarker marker = MeansMarker::Circle;
    std::vector<ProfilePoint> points;
};

struct ProfileChart
{
    std::string title;
    std::vector<int> columns;
    std::vector<double> minimum;
    std::vector<double> maximum;
    // The scale line of each shown criterion: its ends.
    std::vector<platform::Point> lineStart, lineEnd;
    std::vector<ProfileRow> rows;
    std::string legendSentence;
    platform::Rect extent{};
};

struct DispersionItem
{
    std::string title;
    double count = 0.0;
    double mean = 0.0;
    double deviation = 0.0;
    bool hasMean = false;
    // The bar from mean - k sd to mean + k sd, in pixels; equal ends draw
    // only the mark at the mean.
    int from = 0, to = 0, at = 0, y = 0;
};

struct DispersionChart
{
    std::string title;
    std::vector<std::string> headings;
    std::string barHeading;
    double low = 0.0, high = 0.0;
    std::vector<DispersionItem> items;
    platform::Rect extent{};
};

// The layouts, from the table's figures and the pixel sizes of its texts.
ProfileChart LayOutMeansProfiles(const ResultTable& table, const CategoryMeansRecord& record, platform::Point origin,
                                 int lineHeight, int titleWidth);
DispersionChart LayOutMeansDispersion(const ResultTable& table, const CategoryMeansRecord& record,
                                      platform::Point origin, int lineHeight, int titleWidth);

// Each gives the layout it drew.
ProfileChart DrawMeansProfiles(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin);
void DrawMeansDispersion(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin);

// Message 3605 and 0 when some cell of the table is empty; otherwise the
// principal components of the table's columns over its data rows (new label
// places, the map block's factor count), stored in the map block with the
// computed flag set, and 1; 0 with message 903 for a column that does not
// vary over the rows.
[[nodiscard]] int ComputeMeansPca();
// The map of the table by the map block's display mode (correlations,
// contributions or the map of the criteria and categories), computed first
// when the flag is clear.
void DrawMeansPcaMap(platform::DeviceContext& dc, platform::Point origin, int clientWidth, int clientHeight);

// The charts of the program: tables of means drawn here, everything else by
// the charts installed before.
class MeansResultCharts : public ChainedResultCharts
{
public:
    void Draw(platform::DeviceContext& dc, const ResultTable& table, platform::Point origin) override;
    // The two-criteria chart's labels are the rows' (PointRow).
    bool LabelRect(const ResultTable& table, ChartLabelKind kind, int index, platform::Rect* rect) override;
    void MoveLabel(ResultTable& table, ChartLabelKind kind, int index, platform::Point by) override;
};

} // namespace quorin
