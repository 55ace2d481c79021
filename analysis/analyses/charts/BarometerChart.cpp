#include "analysis/analyses/charts/BarometerChart.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorin
{

namespace
{

using platform::Rect;

void FlagList(const ResultTable& t, const std::string& list, std::array<bool, 257>& flags)
{
    const bool categories = Barometer().numbersAreCategories != 0 && t.Kind != 4 && t.Kind != 15;
    std::string piece;
    auto flush = [&] {
        if (piece.empty())
            return;
        int n = std::atoi(piece.c_str());
        piece.clear();
        if (categories && n >= 0 && n < static_cast<int>(t.ColumnOrder.size()))
            n = t.ColumnOrder[static_cast<std::size_t>(n)];
        if (n >= 0 && n <= 256)
            flags[static_cast<std::size_t>(n)] = true;
    };
    for (char ch : list)
    {
        if (ch == ' ' || ch == ';' || ch == '\t')
            flush();
        else
            piece += ch;
    }
    flush();
}

std::string BarometerNumber(double value, bool share)
{
    if (!share)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%5d", ToStoredInt(value));
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", PercentDecimals() + 4, PercentDecimals(), value * 100.0);
    (void)ApplyNumberPunctuation(text, sizeof text);
    return text;
}

// The titles of the columns a group flags, joined by " ; ".
std::string GroupTitle(const ResultTable& t, const BarometerGroups& g, int group)
{
    if (group == 6)
        return Barometer().indexLabel.empty() ? PaperText(1026, "Index") : Barometer().indexLabel;
    std::string title;
    for (int c = 1; c <= ResultTableDataColumns(t); c++)
        if (g.flags[static_cast<std::size_t>(group)][static_cast<std::size_t>(c)])
            title += (title.empty() ? "" : " ; ") + t.ColumnHeaders[static_cast<std::size_t>(c)];
    return title;
}

int LineHeight(const ResultTable& t) { return std::max(0, static_cast<int>(t.Profile[3])) + Charts().metrics.textLine; }

} // namespace

BarometerGroups ParseBarometerGroups(const ResultTable& t)
{
    BarometerGroups g;
    const BarometerOptions& o = Barometer();
    FlagList(t, o.left, g.flags[LeftGroup]);
    FlagList(t, o.right, g.flags[RightGroup]);
    FlagList(t, o.separate, g.flags[SeparateGroup]);
    FlagList(t, o.ignored, g.flags[IgnoredGroup]);
    for (int c = 1; c <= ResultTableDataColumns(t); c++)
        g.hasSeparate = g.hasSeparate || g.flags[SeparateGroup][static_cast<std::size_t>(c)];
    return g;
}

BarometerSums SumBarometerLine(const ResultTable& t, const BarometerGroups& g, int line)
{
    BarometerSums s;
    for (int c = 1; c <= ResultTableDataColumns(t); c++)
    {
        const auto k = static_cast<std::size_t>(c);
        if (g.flags[IgnoredGroup][k])
            continue;
        const double v = ToStoredInt(t.Cells[line][c]);
        s.total += v;
        if (g.flags[LeftGroup][k])
            s.left += v;
        else if (g.flags[RightGroup][k])
            s.right += v;
        else if (g.flags[SeparateGroup][k])
            s.separate += v;
    }
    if (s.total == 0.0)
        s = BarometerSums{};
    return s;
}

double BarometerValue(const BarometerSums& s, int what, bool share)
{
    if (s.total == 0.0)
        return 0.0;
    double v = 0.0;
    switch (what)
    {
    case 0: v = s.left; break;
    case 1: v = s.right; break;
    case 2: v = s.separate; break;
    case 3: v = s.total; break;
    case 6: v = Barometer().leftMinusRight ? s.left - s.right : s.right - s.left; break;
    default: break;
    }
    return share ? v / s.total : v;
}

platform::ColorRef BarometerBarColour(int group)
{
    const platform::ColorRef colour = GetPaletteColor(group);
    const int lighten = Barometer().lighten;
    if ((lighten == 1 && group == LeftGroup) || (lighten == 2 && group == RightGroup))
        return LightenTowardsWhite(colour, 40);
    return colour;
}

void DrawBarometerBar(platform::DeviceContext& dc, const Rect& rect, int group, bool threeD, bool hatching)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const platform::ColorRef colour = BarometerBarColour(group);
    if (threeD)
        return DrawBarBlock3D(dc, rect, colour, HorizontalBlock);
    const bool lightened = colour != GetPaletteColor(group);
    const platform::PenHandle pen = dc.SelectPen(platform::GetStockPen(hatching && !lightened ? platform::WHITE_PEN : platform::BLACK_PEN));
    if (!hatching || !lightened)
    {
        const platform::BrushHandle brush = dc.SelectBrush(platform::CreateSolidBrush(colour));
        dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        (void)dc.SelectBrush(brush);
        (void)dc.SelectPen(pen);
        return;
    }
    // The lightened side hatched: white under lines of the group's own colour, inside the bar.
    const platform::ColorRef own = GetPaletteColor(group);
    (void)dc.SelectPen(platform::CreatePen(platform::PS_SOLID, 1, own));
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    const int mode = dc.SetBkMode(platform::OPAQUE);
    const platform::ColorRef back = dc.SetBkColor(0xFFFFFF);
    const platform::BrushHandle brush = dc.SelectBrush(platform::CreateHatchBrush(platform::HS_FDIAGONAL, own));
    dc.Rectangle(inner.left, inner.top, inner.right, inner.bottom);
    (void)dc.SelectBrush(brush);
    (void)dc.SetBkColor(back);
    (void)dc.SetBkMode(mode);
    (void)dc.SelectPen(pen);
}

BarometerLayout DrawBarometer(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    MeasureChartFonts(&dc);
    EnsureBarometerOptionsLoaded();
    const BarometerOptions& o = Barometer();
    const BarometerGroups g = ParseBarometerGroups(t);
    const int titleZone = TitleColumnWidth(t) > 0 ? TitleColumnWidth(t) : 150;
    const int barsZone = t.BarWidth2() > 0 ? static_cast<int>(t.BarWidth2()) : 400;
    const int C = Charts().metrics.labelLine;
    (void)dc.SelectFont(GetChartFont(ChartFont::Label));
    const int i = ChartTextWidth(dc, "i");
    const int valueWidth = std::max(ChartTextWidth(dc, BarometerNumber(1.0, true)),
                                    ChartTextWidth(dc, CountText(EngineSurvey().observationCount))) + i;
    const std::string indexTitle = GroupTitle(t, g, 6), separateTitle = GroupTitle(t, g, SeparateGroup);
    const int differenceWidth = o.showDifference ? std::max(valueWidth, ChartTextWidth(dc, indexTitle + "mm")) : 0;
    const int separateWidth = g.hasSeparate ? std::max(valueWidth, ChartTextWidth(dc, separateTitle + "mm")) : 0;
    const int header = 4 * C;
    const int lineHeight = LineHeight(t);
    const int rows = ResultTableDataRows(t);
    BarometerLayout out;
    const int X0 = origin.x, Y0 = origin.y;
    const int zoneLeft = X0 + titleZone + 2 * valueWidth;
    out.barsZone = Rect{zoneLeft, Y0 + header, zoneLeft + barsZone, Y0 + header + rows * lineHeight};
    const int differenceLeft = out.barsZone.right + valueWidth;
    const int separateLeft = differenceLeft + differenceWidth;
    out.chart = Rect{X0, Y0, separateLeft + separateWidth, out.barsZone.bottom};
    const unsigned wrapped = platform::DT_CENTER | platform::DT_WORDBREAK;
    DrawChartText(dc, ChartQuestionName(t.ColumnQuestion()), Rect{X0, Y0, X0 + titleZone, Y0 + header - C}, platform::DT_LEFT | platform::DT_WORDBREAK);
    const int half = barsZone / 2;
    DrawChartText(dc, GroupTitle(t, g, LeftGroup), Rect{zoneLeft, Y0, zoneLeft + half, Y0 + header - C}, wrapped);
    DrawChartText(dc, GroupTitle(t, g, RightGroup), Rect{zoneLeft + half, Y0, out.barsZone.right, Y0 + header - C}, wrapped);
    const platform::PenHandle pen = SelectColourPen(dc, 1, ChartAxisColour);
    if (o.showDifference)
    {
        DrawChartText(dc, indexTitle, Rect{differenceLeft, Y0, differenceLeft + differenceWidth, Y0 + header - C}, wrapped);
        DrawLine(dc, differenceLeft, Y0, differenceLeft, out.chart.bottom);
    }
    if (g.hasSeparate)
    {
        DrawChartText(dc, separateTitle, Rect{separateLeft, Y0, separateLeft + separateWidth, Y0 + header - C}, wrapped);
        DrawLine(dc, separateLeft, Y0, separateLeft, out.chart.bottom);
    }
    const bool share = o.valuesShown == 2;
    const std::string valueHeading = o.valuesShown == 1 ? PaperText(161, "N") : share ? std::string("%") : std::string();
    const unsigned right = platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_VCENTER;
    const int headingY = Y0 + header - C;
    DrawChartText(dc, PaperText(160, "N"), Rect{X0 + titleZone, headingY, X0 + titleZone + valueWidth, Y0 + header}, right);
    DrawChartText(dc, valueHeading, Rect{zoneLeft - valueWidth, headingY, zoneLeft, Y0 + header}, right);
    DrawChartText(dc, valueHeading, Rect{out.barsZone.right, headingY, out.barsZone.right + valueWidth, Y0 + header}, right);
    for (int r = 1; r <= rows; r++)
    {
        BarometerRow row;
        row.row = r;
        row.sums = SumBarometerLine(t, g, r);
        const int y = out.barsZone.top + (r - 1) * lineHeight;
        const bool totalRow = (t.RowFlags[static_cast<std::size_t>(r)] & FlagTotal) != 0;
        (void)dc.SelectFont(GetChartFont(totalRow ? ChartFont::LabelBold : ChartFont::Label));
        DrawChartText(dc, t.RowLabels[static_cast<std::size_t>(r)], Rect{X0, y, X0 + titleZone, y + lineHeight},
                      platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        DrawChartText(dc, CountText(row.sums.total), Rect{X0 + titleZone, y, X0 + titleZone + valueWidth, y + lineHeight}, right);
        (void)dc.SelectFont(GetChartFont(ChartFont::Label));
        const int inset = totalRow && (r == 1 || r == rows) ? 1 : 3;
        const int leftLength = static_cast<int>(BarometerValue(row.sums, 0, true) * barsZone);
        const int rightLength = static_cast<int>(BarometerValue(row.sums, 1, true) * barsZone);
        row.leftBar = Rect{zoneLeft, y + inset, zoneLeft + leftLength, y + lineHeight - inset};
        row.rightBar = Rect{out.barsZone.right - rightLength, y + inset, out.barsZone.right, y + lineHeight - inset};
        DrawBarometerBar(dc, row.leftBar, LeftGroup, ThreeD(t), o.hatching != 0);
        DrawBarometerBar(dc, row.rightBar, RightGroup, ThreeD(t), o.hatching != 0);
        if (o.valuesShown != 0)
        {
            DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 0, share), share), Rect{zoneLeft - valueWidth, y, zoneLeft - 2, y + lineHeight}, right);
            DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 1, share), share),
                          Rect{out.barsZone.right, y, out.barsZone.right + valueWidth, y + lineHeight}, right);
            if (o.showDifference)
                DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 6, share), share),
                              Rect{differenceLeft, y, differenceLeft + differenceWidth - 2, y + lineHeight}, right);
            if (g.hasSeparate)
                DrawChartText(dc, BarometerNumber(BarometerValue(row.sums, 2, share), share),
                              Rect{separateLeft, y, separateLeft + separateWidth - 2, y + lineHeight}, right);
        }
        out.rows.push_back(row);
    }
    (void)dc.SelectPen(pen);
    FrameChart(dc, t, out.chart);
    t.graphRect = out.chart;
    return out;
}

} // namespace quorin
