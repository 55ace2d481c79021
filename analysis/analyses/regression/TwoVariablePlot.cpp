/*
 * Draws the scatter plot of two numeric variables into a device context. The frame comes first:
 * value ranges, half-size in pixels, plot square and origin; axes, markers or grid squares and the
 * regression line then turn values into pixels through it. The values come from the shared
 * observation arrays and the line from the regression model, so the data must be prepared
 * beforehand. Drawing also writes shared state: the fitted half-size goes back to the map block,
 * and the marker rectangles and plot geometry go to the last drawing's record.
 */
#include "analysis/analyses/regression/TwoVariablePlot.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/shell/util/NumberFormat.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

using platform::Point;
using platform::Rect;

// Halves away from zero, kept within what a drawing can address (a line of
// extreme slope would otherwise overflow the conversion).
int ScatterRound(double v)
{
    // A million pixels is far outside the plot yet fits an int, so the cast below cannot overflow.
    constexpr double Reach = 1e6;
    // NaN would pass through the clamp unchanged, and its conversion to int is undefined.
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, -Reach, Reach);
    // 2.5 gives 3 and -2.5 gives -3, so values mirrored about the origin land on mirrored pixels.
    return static_cast<int>(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// A value v lies v / range * D pixels from the origin on its axis. The ranges are kept above zero
// because the drawing divides by them.
struct ScatterFrame
{
    double rangeX = 1.0;
    double rangeY = 1.0;
    int D = 0;
    int cell = 30;
    Rect square;
    Point origin;
};

// Takes the largest absolute x and y of the shown observations as the ranges, so hiding an extreme
// point enlarges the rest. The block is not const because the half-size is stored back in it.
ScatterFrame ScatterFrameOf(MapBlock& b, Point at, platform::Size client)
{
    const ObservationArrays& a = Observations();
    ScatterFrame f;
    // The axis loops step by the cell and the grid divides by it, so a size of 0 would hang or
    // crash them.
    f.cell = std::max(1, static_cast<int>(b.gridSize));
    double mx = 0.0, my = 0.0;
    for (int i = 0; i < a.count; i++)
        if (IsAcpPointShown(i))
        {
            mx = std::max(mx, std::fabs(TwoVariableX(i)));
            my = std::max(my, std::fabs(TwoVariableY(i)));
        }
    // The extra tenth keeps the farthest point inside the square: a largest x of 50 gives a range
    // of 55. When all values are 0 the range becomes 1.1 instead of 0.
    f.rangeX = (mx == 0.0 ? 1.0 : mx) * 1.1;
    f.rangeY = (my == 0.0 ? 1.0 : my) * 1.1;
    // With one common range, a unit has the same length in pixels on both axes.
    if (RegressionDisplaySettings().sameScale)
        f.rangeX = f.rangeY = std::max(f.rangeX, f.rangeY);
    const ScatterSquare square = LayOutScatterSquare(TwoVariableData().nonNegative, client, f.cell, b.pointScale);
    // A positive half-size is used as it stands at the next drawing, so the fit to the client area
    // happens once, and the size keys have a value to step from.
    b.pointScale = square.D;
    f.D = square.D;
    f.square = Rect{at.x, at.y, at.x + square.side, at.y + square.side};
    f.origin = Point{at.x + square.origin.x, at.y + square.origin.y};
    return f;
}

// The marker's colour: its typology class when the classes colour the
// observations, else its category of the colouring question, else -10.
int ScatterPointColour(const MapBlock& b, int i)
{
    // Class numbers count from 1 and colours from 0, so class 3 takes colour 2. An observation
    // without a class falls through to its category.
    if (Typology().shown && Typology().coloured)
        if (const int k = NearestClass(i); k > 0)
            return k - 1;
    const ObservationArrays& a = Observations();
    if ((b.observationDisplay & ColourByQuestion) != 0 && b.colourQuestion >= 0 && a.codes[static_cast<std::size_t>(i)] > 0)
        return a.codes[static_cast<std::size_t>(i)] - 1;
    return -10;
}

// In point mode each observation is drawn as it is met. In grid mode the first loop only counts
// the observations of each cell, and the second draws the cells that are not empty.
void DrawScatterPoints(RegressionCanvas& c, const MapBlock& b, const ScatterFrame& f)
{
    const ObservationArrays& a = Observations();
    std::vector<Rect>& markers = LastFactorDrawing().pointRects;
    const bool grid = (b.observationDisplay & RegroupOnGrid) != 0;
    // One column more than the whole cells, so a partial last cell would still have an index: a
    // width of 270 with cells of 30 gives 10. The plot is square, so this is also the number of
    // rows.
    const int across = std::max(1, f.square.Width() / f.cell + 1);
    std::vector<int> cells(grid ? static_cast<std::size_t>(across) * across : 0, 0);
    // On the grid no observation has a marker of its own to point at.
    markers.assign(grid ? 0 : static_cast<std::size_t>(std::max(a.count, 0)), Rect{});
    const bool labelled = (b.observationDisplay & LabelByQuestion) != 0 && b.labelQuestion >= 0 && (a.mode & ArrayLabels);
    int shown = 0;
    for (int i = 0; i < a.count; i++)
    {
        if (!IsAcpPointShown(i))
            continue;
        shown++;
        // With x = 50, a range of 55 and D = 120, the point lies 109 pixels right of the origin.
        // The ordinate is subtracted because pixel rows grow downwards.
        const int x = f.origin.x + ScatterRound(TwoVariableX(i) / f.rangeX * f.D);
        const int y = f.origin.y - ScatterRound(TwoVariableY(i) / f.rangeY * f.D);
        if (grid)
        {
            if (x >= f.square.left && x < f.square.right && y >= f.square.top && y < f.square.bottom)
                cells[static_cast<std::size_t>((y - f.square.top) / f.cell) * across + (x - f.square.left) / f.cell]++;
            continue;
        }
        const int half = b.pointSize;
        Rect& marker = markers[static_cast<std::size_t>(i)];
        // The right and bottom edges are exclusive, so a point size of 3 gives a marker 7 pixels
        // wide, centred on the point. Markers are indexed by observation, and those of hidden
        // observations stay empty.
        marker = Rect{x - half, y - half, x + half + 1, y + half + 1};
        c.FillSquare(marker, ScatterPointColour(b, i));
        if (!labelled)
            continue;
        const std::string& label = a.labels[static_cast<std::size_t>(i)];
        if (!label.empty())
            c.Text(label, Rect{x + half + 2, y - c.line / 2, x + half + 2 + c.Width(label), y + c.line / 2},
                   platform::DT_SINGLELINE | platform::DT_VCENTER);
    }
    for (std::size_t k = 0; k < cells.size(); k++)
    {
        const int count = cells[k];
        if (count == 0)
            continue;
        // Undoes the row-by-row index used when counting: with 10 across, cell 23 is column 3 of
        // row 2.
        const int column = static_cast<int>(k % static_cast<std::size_t>(across));
        const int row = static_cast<int>(k / static_cast<std::size_t>(across));
        const Rect cell{f.square.left + column * f.cell, f.square.top + row * f.cell, f.square.left + (column + 1) * f.cell,
                        f.square.top + (row + 1) * f.cell};
        if ((b.observationDisplay & PrintCellCount) != 0)
        {
            c.Text(std::to_string(count), cell, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
            continue;
        }
        // The share is taken of the shown observations: 5 of 40 is 0.125, hence level 6, and a
        // point size of 2 gives a half-side of 12 pixels.
        const int half = b.pointSize * ScatterGridLevel(count, shown > 0 ? static_cast<double>(count) / shown : 0.0);
        const Point centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        c.FillSquare(Rect{centre.x - half, centre.y - half, centre.x + half, centre.y + half}, -10);
    }
}

// Runs before the points are drawn, so the markers lie over the axes. Full grid lines replace the
// short ticks only when the cells carry printed counts.
void DrawScatterAxes(RegressionCanvas& c, const MapBlock& b, const ScatterFrame& f)
{
    const bool gridLines = (b.observationDisplay & RegroupOnGrid) != 0 && (b.observationDisplay & PrintCellCount) != 0;
    for (int x = f.square.left; x <= f.square.right; x += f.cell)
        gridLines ? c.Line(x, f.square.top, x, f.square.bottom, -12, 1) : c.Line(x, f.origin.y - 3, x, f.origin.y + 4, -10, 1);
    for (int y = f.square.top; y <= f.square.bottom; y += f.cell)
        gridLines ? c.Line(f.square.left, y, f.square.right, y, -12, 1) : c.Line(f.origin.x - 3, y, f.origin.x + 4, y, -10, 1);
    c.dc.SetTextColor(0x000000);
    c.Line(f.square.left, f.origin.y, f.square.right, f.origin.y, RegressionCanvas::Black, 1);
    c.Line(f.origin.x, f.square.top, f.origin.x, f.square.bottom, RegressionCanvas::Black, 1);
    c.Text(RegressionVariableName(1), Rect{f.square.left, f.origin.y + 4, f.square.right, f.origin.y + 4 + c.line},
           platform::DT_RIGHT | platform::DT_SINGLELINE);
    c.Text(RegressionVariableName(0), Rect{f.origin.x + 4, f.square.top, f.square.right, f.square.top + c.line}, platform::DT_SINGLELINE);
    // A unit mark of one cell on each axis.
    char text[NumberTextCapacity];
    // The value of one cell: 30 pixels with a range of 55 and D = 120 stand for 30 * 55 / 120 =
    // 13.75.
    std::snprintf(text, sizeof text, "%1.*f", RegressionDecimals(), f.cell * f.rangeX / f.D);
    (void)ApplyNumberPunctuation(text, sizeof text);
    c.Line(f.origin.x, f.origin.y + 1, f.origin.x + f.cell, f.origin.y + 1, RegressionCanvas::Black, 2);
    c.Text(text, Rect{f.origin.x, f.origin.y + c.line, f.origin.x + f.cell, f.origin.y + 2 * c.line},
           platform::DT_CENTER | platform::DT_SINGLELINE);
    std::snprintf(text, sizeof text, "%1.*f", RegressionDecimals(), f.cell * f.rangeY / f.D);
    (void)ApplyNumberPunctuation(text, sizeof text);
    c.Line(f.origin.x - 1, f.origin.y, f.origin.x - 1, f.origin.y - f.cell, RegressionCanvas::Black, 2);
    const int width = c.Width(text);
    // The text stands left of the vertical axis, but is moved right when it would leave the
    // square, as can happen in the one-quadrant layout, where a single cell lies left of the axis.
    const int left = std::max(f.square.left, f.origin.x - 4 - width);
    c.Text(text, Rect{left, f.origin.y - f.cell - c.line / 2, left + width, f.origin.y - f.cell + c.line / 2},
           platform::DT_SINGLELINE);
}

// Converts y = a + b x to pixels relative to the origin, with y upwards, clips it there and
// converts the ends back. Entry 0 of the model holds the constant and entry 1 the slope.
void DrawScatterLine(RegressionCanvas& c, const ScatterFrame& f)
{
    const RegressionModel& m = Regression().model;
    if (m.variables.size() < 2)
        return;
    // D cancels out because both axes share it: a slope of 2 with ranges 55 and 110 becomes 1 in
    // pixels.
    const double slope = m.variables[1].coefficient * f.rangeX / f.rangeY;
    const double intercept = m.variables[0].coefficient * f.D / f.rangeY;
    const std::array<Point, 2> ends = ClipRegressionLine(slope, intercept, f.square.left - f.origin.x, f.square.right - f.origin.x,
                                                       f.origin.y - f.square.bottom, f.origin.y - f.square.top);
    c.Line(f.origin.x + ends[0].x, f.origin.y - ends[0].y, f.origin.x + ends[1].x, f.origin.y - ends[1].y, -1, 1);
}

} // namespace

ScatterSquare LayOutScatterSquare(bool nonNegative, platform::Size client, int cell, int plotScale)
{
    ScatterSquare s;
    cell = std::max(1, cell);
    s.D = plotScale;
    if (s.D <= 0)
    {
        const int width = client.cx > 0 ? client.cx : 300;
        const int height = client.cy > 0 ? client.cy : 300;
        // Four quadrants fit two half-sizes into the shorter side, one quadrant fits a single one,
        // hence the factor 2. The lower bound of one cell keeps D positive in a tiny window.
        const int D = std::max(cell, std::min(width / 2, height / 2) * (nonNegative ? 2 : 1) - 2 * RegressionMargin);
        // 250 with cells of 30 becomes 270.
        s.D = (D + cell - 1) / cell * cell;
    }
    // The extra cell lies left of and below the origin in one quadrant; in four it adds half a
    // cell at each end, so D = 120 and cells of 30 put the origin at 135 of 270.
    s.side = nonNegative ? s.D + cell : 2 * s.D + cell;
    s.origin = nonNegative ? Point{cell, s.side - cell} : Point{s.side / 2, s.side / 2};
    return s;
}

int ScatterGridLevel(int count, double share)
{
    // When few observations are shown, a single one can have a large share, so it is settled
    // before the share is looked at.
    if (count <= 1)
        return 1;
    return share < 0.05 ? 2 : share < 0.1 ? 4 : share < 0.2 ? 6 : share < 0.3 ? 8 : share < 0.4 ? 10 : 12;
}

std::array<Point, 2> ClipRegressionLine(double slope, double intercept, int left, int right, int bottom, int top)
{
    // A horizontal line has no single crossing with the top and bottom, and the divisions below
    // would be by zero.
    if (slope == 0.0)
        return {Point{left, ScatterRound(intercept)}, Point{right, ScatterRound(intercept)}};
    std::array<std::pair<double, double>, 4> crossings = {{
        {left, slope * left + intercept},
        {right, slope * right + intercept},
        {(bottom - intercept) / slope, bottom},
        {(top - intercept) / slope, top},
    }};
    // A line through the rectangle enters and leaves at the two middle crossings. With slope 2,
    // intercept 0 and sides at -100 and 100, the abscissas are -100, -50, 50 and 100, so the
    // segment runs from (-50, -100) to (50, 100).
    std::sort(crossings.begin(), crossings.end());
    return {Point{ScatterRound(crossings[1].first), ScatterRound(crossings[1].second)},
            Point{ScatterRound(crossings[2].first), ScatterRound(crossings[2].second)}};
}

Rect DrawTwoVariablePlot(platform::DeviceContext& dc, Point origin, platform::Size client)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return Rect{};
    RegressionCanvas c(dc);
    // Half the width of a sample class label is kept free on either side of the square. The
    // literal is split so that the hex escape ends at B0 instead of taking in the digits.
    const int widen = c.Width("Classe n\xB0" "34") / 2;
    const Point at{RegressionMargin + widen - origin.x, RegressionMargin + c.line - origin.y};
    const ScatterFrame f = ScatterFrameOf(*b, at, client);
    DrawScatterAxes(c, *b, f);
    DrawScatterPoints(c, *b, f);
    if (RegressionLineShown())
        DrawScatterLine(c, f);
    const Rect drawn{f.square.left - widen, f.square.top - c.line, f.square.right + widen, f.square.bottom + c.line};
    c.Frame(drawn, -10);
    RegressionGraphRect() = drawn;
    // What the map window scrolls, hit-tests and places the typology by.
    FactorMapDrawing& d = LastFactorDrawing();
    d.graphRect = drawn;
    d.mapRect = f.square;
    d.origin = f.origin;
    d.lineHeight = c.line;
    d.extent = f.rangeX;
    d.extentY = f.rangeY;
    return drawn;
}

} // namespace quorin
