/*
 * Draws filled shapes in palette colours, and the connector between two boxes. The diamond,
 * triangle and cut-corner box only compute their corner points; these pass through
 * FillPolygonWithIndex to DrawWithPaletteFill, which the ellipse uses directly and which selects
 * the brush, runs the drawing and restores the device. The pen is left to the caller, so outlines
 * and connector lines use whichever one is selected.
 */
#include "analysis/shell/draw/Shapes.h"

#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <algorithm>
#include <array>

namespace quorin
{

namespace
{

bool ShapeRectsMeet(const platform::Rect& a, const platform::Rect& b)
{
    // The comparisons are strict, so boxes that merely touch do not meet: a right edge at 10 and a
    // left edge at 10 count as apart.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void DrawWithPaletteFill(platform::DeviceContext& dc, int index, const std::function<void()>& draw)
{
    // This is the condition under which MakeFillBrush returns a hatch. It is kept in a variable so
    // that the restoring below matches the setup even if the callback changes the switch.
    const bool hatched = ColorTable().hatchMode && index >= 0;
    const platform::BrushHandle previous = dc.SelectBrush(MakeFillBrush(index));
    int mode = 0;
    platform::ColorRef back = 0;
    if (hatched)
    {
        // A hatch brush paints only its lines; the gaps take the background colour, and only in
        // opaque mode.
        mode = dc.SetBkMode(platform::OPAQUE);
        back = dc.SetBkColor(HatchBackColor(index));
    }
    draw();
    if (hatched)
    {
        (void)dc.SetBkMode(mode);
        (void)dc.SetBkColor(back);
    }
    (void)dc.SelectBrush(previous);
}

void FillRectWithPaletteColor(platform::DeviceContext& dc, const platform::Rect& rect, int index)
{
    // The brush is solid even in hatch mode, unlike the fills made through DrawWithPaletteFill.
    const platform::BrushHandle previous = dc.SelectBrush(platform::CreateSolidBrush(GetPaletteColor(index)));
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    (void)dc.SelectBrush(previous);
}

void FillRectWindowColor(platform::DeviceContext& dc, const platform::Rect& rect)
{
    // FillRect leaves out the right and bottom edges, so one is added to each to cover them.
    dc.FillRect(platform::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1},
                platform::GetSysColor(platform::COLOR_WINDOW));
}

void DrawDiamond(platform::DeviceContext& dc, const platform::Rect& rect, int index)
{
    // Integer division drops the half: edges at 0 and 5 put the centre at 2.
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    const std::array<platform::Point, 4> points{
        {{cx, rect.top}, {rect.right, cy}, {cx, rect.bottom}, {rect.left, cy}}};
    FillPolygonWithIndex(dc, points, index);
}

void DrawTriangle(platform::DeviceContext& dc, const platform::Rect& rect, int index)
{
    const std::array<platform::Point, 3> points{
        {{(rect.left + rect.right) / 2, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}};
    FillPolygonWithIndex(dc, points, index);
}

void DrawCutCornerBox(platform::DeviceContext& dc, const platform::Rect& rect, int index)
{
    // The same cut is used in both directions, so the corners slope at 45 degrees whatever the
    // width. A height of 40 gives 10, while a height of 6 would give 1 and is raised to 2.
    const int cut = std::max(2, (rect.bottom - rect.top) / 4);
    const std::array<platform::Point, 8> points{{{rect.left + cut, rect.top},
                                                 {rect.right - cut, rect.top},
                                                 {rect.right, rect.top + cut},
                                                 {rect.right, rect.bottom - cut},
                                                 {rect.right - cut, rect.bottom},
                                                 {rect.left + cut, rect.bottom},
                                                 {rect.left, rect.bottom - cut},
                                                 {rect.left, rect.top + cut}}};
    FillPolygonWithIndex(dc, points, index);
}

void FillPolygonWithIndex(platform::DeviceContext& dc, std::span<const platform::Point> points, int index)
{
    if (points.empty())
        return;
    // Capturing by reference is sound because the callback runs before DrawWithPaletteFill
    // returns.
    DrawWithPaletteFill(dc, index, [&] { dc.Polygon(points); });
}

void DrawEllipseWithIndex(platform::DeviceContext& dc, const platform::Rect& rect, int index)
{
    DrawWithPaletteFill(dc, index, [&] { dc.Ellipse(rect.left, rect.top, rect.right, rect.bottom); });
}

ConnectorSettings& Connectors()
{
    // One set of settings serves all connectors, and a change takes effect at the next
    // DrawConnector call.
    static ConnectorSettings settings;
    return settings;
}

void DrawConnector(platform::DeviceContext& dc, const platform::Rect& from, const platform::Rect& to)
{
    const ConnectorSettings& settings = Connectors();
    // The margin counts only for the test below; the line still starts from the centre of the
    // original box.
    const platform::Rect grown{from.left - settings.margin, from.top - settings.margin, from.right + settings.margin,
                               from.bottom + settings.margin};
    if (settings.hidden || ShapeRectsMeet(grown, to))
        return;
    const int cx = (from.left + from.right) / 2;
    const int cy = (from.top + from.bottom) / 2;
    // When the boxes are apart sideways, the line goes to the nearer corner. When they overlap
    // sideways, the first box's centre decides: with the first from 100 to 200 and the second from
    // 120 to 180, 120 lies left of 150, so the line ends at the right corner, 180.
    int x = to.left;
    if (to.left >= from.right)
        x = to.left; // the second lies right of the first
    else if (to.right <= from.left)
        x = to.right; // left of it
    else
        x = to.left < cx ? to.right : to.left;
    dc.MoveTo(cx, cy);
    dc.LineTo(x, to.bottom);
    // The last row inside the box is bottom - 1. LineTo leaves out its end point, so a thin pen
    // stops at right - 1, also inside.
    dc.MoveTo(to.left, to.bottom - 1);
    dc.LineTo(to.right, to.bottom - 1);
}

} // namespace quorin
