#include "analysis/analyses/regression/TwoVariablePlot.h"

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
    constexpr double Reach = 1e6;
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, -Reach, Reach);
    return static_cast<int>(v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

struct ScatterFrame
{
    double rangeX = 1.0;
    double rangeY = 1.0;
    int D = 0;
    int cell = 30;
    Rect square;
    Point origin;
};

ScatterFrame ScatterFrameOf(Point at, platform::Size client)
{
    RegressionDisplay& d = RegressionDisplaySettings();
    const TwoVariablePoints& p = TwoVariableData();
    const std::vector<unsigned char>& excluded = Regression().excluded;
    ScatterFrame f;
    f.cell = std::max(1, d.gridSize);
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < p.x.size(); i++)
        if (p.selected[i] != 0 && (i >= excluded.size() || excluded[i] == 0))
        {
            mx = std::max(mx, std::fabs(p.x[i]));
            my = std::max(my, std::fabs(p.y[i]));
        }
    f.rangeX = (mx == 0.0 ? 1.0 : mx) * 1.1;
    f.rangeY = (my == 0.0 ? 1.0 : my) * 1.1;
    if (d.sameScale)
        f.rangeX = f.rangeY = std::max(f.rangeX, f.rangeY);
    const ScatterSquare square = LayOutScatterSquare(p.nonNegative, client, f.cell, d.plotScale);
    d.plotScale = square.D;
    f.D = square.D;
    f.square = Rect{at.x, at.y, at.x + square.side, at.y + square.side};
    f.origin = Point{at.x + square.origin.x, at.y + square.origin.y};
    return f;
}

void DrawScatterPoints(RegressionCanvas& c, const ScatterFrame& f)
{
    const RegressionDisplay& d = RegressionDisplaySettings();
    TwoVariablePoints& p = TwoVariableData();
    const std::vector<unsigned char>& excluded = Regression().excluded;
    const bool grid = (d.observationDisplay & ScatterGrid) != 0;
    const int across = std::max(1, f.square.Width() / f.cell + 1);
    std::vector<int> cells(grid ? static_cast<std::size_t>(across) * across : 0, 0);
    if (!grid)
        p.markers.assign(p.x.size(), Rect{});
    int shown = 0;
    for (std::size_t i = 0; i < p.x.size(); i++)
    {
        if (p.selected[i] == 0 || (i < excluded.size() && excluded[i] != 0))
            continue;
        shown++;
        const int x = f.origin.x + ScatterRound(p.x[i] / f.rangeX * f.D);
        const int y = f.origin.y - ScatterRound(p.y[i] / f.rangeY * f.D);
        if (grid)
        {
            if (x >= f.square.left && x < f.square.right && y >= f.square.top && y < f.square.bottom)
                cells[static_cast<std::size_t>((y - f.square.top) / f.cell) * across + (x - f.square.left) / f.cell]++;
            continue;
        }
        const int half = d.pointSize;
        p.markers[i] = Rect{x - half, y - half, x + half + 1, y + half + 1};
        const bool coloured = (d.observationDisplay & ScatterColourByQuestion) != 0 && d.colourQuestion >= 0 && i < p.categories.size() &&
                              p.categories[i] > 0;
        c.FillSquare(p.markers[i], coloured ? p.categories[i] - 1 : -10);
        if ((d.observationDisplay & ScatterLabelByQuestion) != 0 && d.labelQuestion >= 0 && i < p.labels.size() && !p.labels[i].empty())
            c.Text(p.labels[i], Rect{x + half + 2, y - c.line / 2, x + half + 2 + c.Width(p.labels[i]), y + c.line / 2},
                   platform::DT_SINGLELINE | platform::DT_VCENTER);
    }
    for (std::size_t k = 0; k < cells.size(); k++)
    {
        const int count = cells[k];
        if (count == 0)
            continue;
        const int column = static_cast<int>(k % static_cast<std::size_t>(across));
        const int row = static_cast<int>(k / static_cast<std::size_t>(across));
        const Rect cell{f.square.left + column * f.cell, f.square.top + row * f.cell, f.square.left + (column + 1) * f.cell,
                        f.square.top + (row + 1) * f.cell};
        if ((d.observationDisplay & ScatterPrintCounts) != 0)
        {
            c.Text(std::to_string(count), cell, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
            continue;
        }
        const int half = d.pointSize * ScatterGridLevel(count, shown > 0 ? static_cast<double>(count) / shown : 0.0);
        const Point centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        c.FillSquare(Rect{centre.x - half, centre.y - half, centre.x + half, centre.y + half}, -10);
    }
}

void DrawScatterAxes(RegressionCanvas& c, const ScatterFrame& f)
{
    const RegressionDisplay& d = RegressionDisplaySettings();
    const bool gridLines = (d.observationDisplay & ScatterGrid) != 0 && (d.observationDisplay & ScatterPrintCounts) != 0;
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
    std::snprintf(text, sizeof text, "%1.*f", RegressionDecimals(), f.cell * f.rangeX / f.D);
    (void)ApplyNumberPunctuation(text, sizeof text);
    c.Line(f.origin.x, f.origin.y + 1, f.origin.x + f.cell, f.origin.y + 1, RegressionCanvas::Black, 2);
    c.Text(text, Rect{f.origin.x, f.origin.y + c.line, f.origin.x + f.cell, f.origin.y + 2 * c.line},
           platform::DT_CENTER | platform::DT_SINGLELINE);
    std::snprintf(text, sizeof text, "%1.*f", RegressionDecimals(), f.cell * f.rangeY / f.D);
    (void)ApplyNumberPunctuation(text, sizeof text);
    c.Line(f.origin.x - 1, f.origin.y, f.origin.x - 1, f.origin.y - f.cell, RegressionCanvas::Black, 2);
    const int width = c.Width(text);
    const int left = std::max(f.square.left, f.origin.x - 4 - width);
    c.Text(text, Rect{left, f.origin.y - f.cell - c.line / 2, left + width, f.origin.y - f.cell + c.line / 2},
           platform::DT_SINGLELINE);
}

void DrawScatterLine(RegressionCanvas& c, const ScatterFrame& f)
{
    const RegressionModel& m = Regression().model;
    if (m.variables.size() < 2)
        return;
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
        const int D = std::max(cell, std::min(width / 2, height / 2) * (nonNegative ? 2 : 1) - 2 * RegressionMargin);
        s.D = (D + cell - 1) / cell * cell;
    }
    s.side = nonNegative ? s.D + cell : 2 * s.D + cell;
    s.origin = nonNegative ? Point{cell, s.side - cell} : Point{s.side / 2, s.side / 2};
    return s;
}

int ScatterGridLevel(int count, double share)
{
    if (count <= 1)
        return 1;
    return share < 0.05 ? 2 : share < 0.1 ? 4 : share < 0.2 ? 6 : share < 0.3 ? 8 : share < 0.4 ? 10 : 12;
}

std::array<Point, 2> ClipRegressionLine(double slope, double intercept, int left, int right, int bottom, int top)
{
    if (slope == 0.0)
        return {Point{left, ScatterRound(intercept)}, Point{right, ScatterRound(intercept)}};
    std::array<std::pair<double, double>, 4> crossings = {{
        {left, slope * left + intercept},
        {right, slope * right + intercept},
        {(bottom - intercept) / slope, bottom},
        {(top - intercept) / slope, top},
    }};
    std::sort(crossings.begin(), crossings.end());
    return {Point{ScatterRound(crossings[1].first), ScatterRound(crossings[1].second)},
            Point{ScatterRound(crossings[2].first), ScatterRound(crossings[2].second)}};
}

Rect DrawTwoVariablePlot(platform::DeviceContext& dc, Point origin, platform::Size client)
{
    RegressionCanvas c(dc);
    const int widen = c.Width("Classe n\xB0" "34") / 2;
    const Point at{RegressionMargin + widen - origin.x, RegressionMargin + c.line - origin.y};
    const ScatterFrame f = ScatterFrameOf(at, client);
    DrawScatterAxes(c, f);
    DrawScatterPoints(c, f);
    if (RegressionLineShown())
        DrawScatterLine(c, f);
    const Rect drawn{f.square.left - widen, f.square.top - c.line, f.square.right + widen, f.square.bottom + c.line};
    c.Frame(drawn, -10);
    RegressionGraphRect() = drawn;
    return drawn;
}

} // namespace quorin
