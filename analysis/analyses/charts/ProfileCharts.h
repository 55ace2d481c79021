#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The current result drawn as curves: profiles (one broken line per series
// over the categories, with markers), areas (the same series filled) and
// radars (one polygon per series over one spoke per category). Which table
// lines are the series follows the result kind and graphFlags bit 0x2000
// (set: the curves are built on the columns, clear: on the rows).
namespace quorin
{

struct ResultTable;

// The series and points of the chart, values by (series, point) from 1; the
// missing value 32767 for a point without one.
struct CurveSeries
{
    int count = 0;   // series S
    int points = 0;  // points P
    bool onRows = false;
    int totalSeries = 0; // the series drawn as the total, 0 none
    std::vector<int> shown; // the shown series
    std::vector<std::vector<double>> values; // [s - 1][p - 1]
    std::vector<std::string> seriesLabels;  // [s - 1]
    std::vector<std::string> pointLabels;   // [p - 1]
    double low = 0.0, high = 0.0;
};

// Settles bit 0x2000 from the table's selection, then reads the series.
CurveSeries ReadCurveSeries(ResultTable& t);
// The text of a value as the curves write it.
std::string CurveValueText(const ResultTable& t, double value);

struct CurveLayout
{
    platform::Rect chart{};
    int baseline = 0;
    int axisX = 0;
    double low = 0.0, high = 0.0;
    // Per shown series, the place of each point (a missing point has none).
    std::vector<std::vector<platform::Point>> points;
    std::vector<std::vector<bool>> present;
    std::vector<platform::Point> spokeEnds; // radars
    platform::Point centre{};
    // An area could not be drawn: the message was written instead.
    bool impossible = false;
    // The segments drawn, each from the previous point.
    int segments = 0;
};

CurveLayout DrawProfileChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
CurveLayout DrawAreaChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
CurveLayout DrawRadarChart(platform::DeviceContext& dc, ResultTable& t, platform::Point origin);
std::string ProfileChartTitle(ResultTable& t);
std::string RadarChartTitle(ResultTable& t, const CurveSeries& series);

// A marker of half-size h: circle, square or triangle by series, the total's star.
void DrawCurveMarker(platform::DeviceContext& dc, const ResultTable& t, platform::Point p, int h, int series, bool total);

} // namespace quorin
