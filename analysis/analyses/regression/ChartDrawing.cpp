/*
 * Draws texts, lines and shapes on a borrowed device context with the fonts and palette of the
 * settings. The constructor selects the chart font and the destructor puts the earlier font back,
 * so the context must outlive the canvas. In between, each drawing call that changes the font or
 * the pen restores it before returning, which lets calls follow one another in any order.
 */
#include "analysis/analyses/regression/ChartDrawing.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>

namespace quorin
{

int RegressionDecimals() { return CurrentSettings().ratioDecimals; }

RegressionCanvas::RegressionCanvas(platform::DeviceContext& target) : dc(target)
{
    const FontSetting& chart = CurrentSettings().chartFont;
    const FontSetting& labels = CurrentSettings().analysisFont;
    // An empty face falls back to Arial and a size of 0 or less to 8 points, for both fonts.
    font = CreateStyledFont(chart.face.empty() ? "Arial" : chart.face, FontHeightFromPoints(chart.size > 0 ? chart.size : 8), 0, 0);
    labelFont = CreateStyledFont(labels.face.empty() ? "Arial" : labels.face, FontHeightFromPoints(labels.size > 0 ? labels.size : 8),
                                 FontBold, 0);
    previousFont = dc.SelectFont(font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(0x000000);
    // Measured after the chart font is selected, since the metrics are those of the current font.
    // A height of 13 gives a line of 17.
    line = std::max(1, dc.GetTextMetrics().height) + 4;
}

RegressionCanvas::~RegressionCanvas()
{
    if (previousFont)
        (void)dc.SelectFont(previousFont);
}

int RegressionCanvas::Width(const std::string& text) const { return dc.GetTextExtent(text).cx; }

void RegressionCanvas::Text(const std::string& text, platform::Rect rect, unsigned format, bool label)
{
    // The label font is selected for this one text; the chart font has to return afterwards,
    // because Width measures with whatever font is selected.
    if (label)
        (void)dc.SelectFont(labelFont);
    (void)dc.DrawText(text, rect, format | platform::DT_NOCLIP);
    if (label)
        (void)dc.SelectFont(font);
}

void RegressionCanvas::Line(int x1, int y1, int x2, int y2, int colour, int width)
{
    const platform::PenHandle before = SelectPen(dc, platform::PS_SOLID, width, GetPaletteColor(colour));
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    (void)dc.SelectPen(before);
}

void RegressionCanvas::Leader(const platform::Rect& marker, const platform::Rect& label, int colour)
{
    const platform::PenHandle before = SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(colour));
    DrawConnector(dc, marker, label);
    (void)dc.SelectPen(before);
}

void RegressionCanvas::Frame(const platform::Rect& r, int colour)
{
    // The sides run head to tail because GDI's LineTo leaves out its end point: each side starts
    // on the corner the previous one left undrawn. The right and bottom coordinates themselves are
    // drawn.
    Line(r.left, r.top, r.right, r.top, colour, 1);
    Line(r.right, r.top, r.right, r.bottom, colour, 1);
    Line(r.right, r.bottom, r.left, r.bottom, colour, 1);
    Line(r.left, r.bottom, r.left, r.top, colour, 1);
}

void RegressionCanvas::Polyline(std::span<const platform::Point> points, int colour)
{
    if (points.size() < 2)
        return;
    const platform::PenHandle before = SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(colour));
    dc.Polyline(points);
    (void)dc.SelectPen(before);
}

void RegressionCanvas::FillSquare(const platform::Rect& rect, int colour)
{
    dc.FillRect(rect, GetPaletteColor(colour));
}

void RegressionCanvas::FillDiamond(const platform::Rect& rect, int colour)
{
    DrawDiamond(dc, rect, colour);
}

platform::Rect RegressionCanvas::TitleBand(const std::string& title, platform::Point at, int width)
{
    // The given width is a minimum: with a width of 100, a title measuring 120 gets a band of 140.
    // The height is line plus its half, so a line of 17 gives 25.
    const int wide = std::max(width, Width(title) + 20);
    platform::Rect band{at.x, at.y, at.x + wide, at.y + line + line / 2};
    Text(title, band, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE, true);
    return band;
}

std::string RegressionCanvas::Number(double value) const { return FormatDecimalText(true, RegressionDecimals(), value); }

} // namespace quorin
