#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Forward.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

// What every chart of the current result shares: the chart type numbers and
// option bits, the program-wide chart state (text metrics, pie shape, radar
// style, fixed limits), the fonts, and the services every drawer calls
// first: the metrics, the title band, the frame and the default titles.
namespace quorin
{

struct ResultTable;

enum ChartType : int
{
    BarsChart = 0,
    StackedBarsChart = 1,
    PieChart = 2,
    SurfaceHistogramChart = 4,
    BarometerChart = 5,
    ProfileBarsChart = 6,
    ProfileLinesChart = 7,
    RadarChart = 11,
    RingChart = 12,
    AreaChart = 13,
};

// graphFlags bits.
inline constexpr int GraphShowCounts = 0x80;
inline constexpr int GraphShowPercentages = 0x100;
inline constexpr int GraphExtremeScale = 0x200;
inline constexpr int GraphFixedScale = 0x400;
inline constexpr int GraphTouchingBars = 0x800;
inline constexpr int GraphOnColumns = 0x2000;
inline constexpr int GraphEqualBars = 0x4000;
// graphFlags2 bits.
inline constexpr int Graph2FixedLimits = 16;
inline constexpr int Graph2TotalCurve = 32;

// Colours of the colour table used by the charts.
inline constexpr int ChartAxisColour = -10;
inline constexpr int ChartTitleBandColour = -13;
inline constexpr int ChartInnerDiscColour = -11;
inline constexpr int ChartDropLineColour = -12;
inline constexpr int ChartTotalColour = -1;

// The missing value of the result tables.
inline constexpr double ChartMissingValue = 32767.0;

struct ChartMetrics
{
    int headingLine = 17; // each a font's text height + 4
    int textLine = 17;
    int labelLine = 15;
    int digitWidth = 6;   // a quarter of "8888" in the fixed-pitch font
    int characterWidth = 6; // a quarter of "Toto" in the listing font
};

// Program-wide, not saved with the tables.
struct ChartState
{
    ChartMetrics metrics;
    double pieRatio = 0.5; // ellipse height ratio of 3D pies, in [0.1, 1.0]
    int pieDepth = 20;     // at least 10
    int radarStyle = 0;    // 0 open, 1 closed, 2 filled
    double lowerLimit = 0.0;
    double upperLimit = 100.0;
    // While a picture is recorded the screen's metrics stay in force.
    bool recordingPicture = false;
};
ChartState& Charts();

enum class ChartFont
{
    Heading,
    Text,
    Label,
    LabelBold,
};
// The program's chart fonts, made from the chart font setting.
platform::FontHandle GetChartFont(ChartFont font);

// Refreshes the metrics; nothing for a null context or while a picture is recorded.
void MeasureChartFonts(platform::DeviceContext* dc);

// The chart fields of a result table, by name.
int GraphFlags(const ResultTable& t);
void SetGraphFlag(ResultTable& t, int bit, bool on);
int GraphFlags2(const ResultTable& t);
int TitleColumnWidth(const ResultTable& t);
bool ShowTitle(const ResultTable& t);
bool ShowFrame(const ResultTable& t);
bool ThreeD(const ResultTable& t);

// The shown data rows (columns): all of them, or only the marked ones when
// the table's selection is on that axis and marks one.
std::vector<int> ShownRows(const ResultTable& t);
std::vector<int> ShownColumns(const ResultTable& t);
bool IsRowSelectionOn(const ResultTable& t);
bool IsColumnSelectionOn(const ResultTable& t);
int FirstSelected(const ResultTable& t, int axis); // 0 when none

// A one-unit frame in the stock black brush when the table asks for it or the caller forces it.
void FrameChart(platform::DeviceContext& dc, const ResultTable& t, const platform::Rect& rect, bool force = false);
// The title band at the top of the chart rectangle, one text line high.
void DrawChartTitleBand(platform::DeviceContext& dc, const ResultTable& t, const platform::Rect& chart,
                        const std::string& text);
// The default titles, stored into the subtitle; the subtitle when it is set.
std::string FlatChartTitle(ResultTable& t);
std::string CrossChartTitle(ResultTable& t);
// The name of a question as the titles show it; empty when there is none.
std::string ChartQuestionName(int question);

// Drawing helpers in colour-table indexes.
platform::PenHandle SelectColourPen(platform::DeviceContext& dc, int width, int colour);
// A rectangle filled with the palette fill of the index (hatched in black
// and white output), outlined in the current pen.
void FillPaletteRect(platform::DeviceContext& dc, const platform::Rect& rect, int colour);
void FillPalettePolygon(platform::DeviceContext& dc, const std::vector<platform::Point>& points, int colour);
void DrawLine(platform::DeviceContext& dc, int x1, int y1, int x2, int y2);
int ChartTextWidth(platform::DeviceContext& dc, const std::string& text);
// The text in the rectangle with DrawText's format, transparent.
void DrawChartText(platform::DeviceContext& dc, const std::string& text, platform::Rect rect, unsigned format);
// "%d" of the value cut toward zero, and the value with the percentage
// (value) decimals and the program's punctuation.
std::string CountText(double value);
std::string PercentText(double value);
std::string ValueText(double value);
int PercentDecimals();

} // namespace quorin
