/*
 * Lays out, draws and edits the map of a correspondence analysis. DrawCorrespondenceMap makes sure
 * that a block with factors exists, measures the titles, lets LayoutCorrespondenceMap turn stored
 * coordinates into pixels and then paints in layers, with axis titles and frame last. Drawing also
 * leaves data behind: label boxes in the block, which LabelRect and MoveLabel work on, and the map
 * rectangle in the table. CorrespondenceCharts sends only the current table in map form to this
 * code and passes other cases down the chain.
 */
#include "analysis/analyses/ca/CorrespondenceMap.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/analyses/ca/CorrespondenceAnalysis.h"
#include "analysis/analyses/ca/CorrespondenceDialogs.h"
#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace quorin
{
namespace
{

constexpr int MapForm = 3;
constexpr int CrossedMeansKind = 3;
constexpr int AxisColour = -12;
constexpr int BlackColour = -10;

// The limit matches the 256 label offsets that the analysis resets for each side.
int DataRows(const ResultTable& t)
{
    return std::min(ResultTableDataRows(t), 256);
}
int DataColumns(const ResultTable& t)
{
    return std::min(ResultTableDataColumns(t), 256);
}
int Flags(const ResultTable& t)
{
    return t.Profile[20];
}

// A line without a title gets an empty string, so it still has its mark and its place.
std::string Title(const std::vector<std::string>& titles, int i)
{
    return i < static_cast<int>(titles.size()) ? titles[static_cast<std::size_t>(i)] : std::string();
}

// The largest distance from the origin on one axis, over both sides. The bits that hide rows or
// columns are not looked at, so hiding a side does not change the scale of the other.
int Extent(const ResultTable& t, const MapBlock& b, int factor, bool scaled)
{
    double m = 0.0;
    for (int i = 1; i <= DataRows(t); i++)
        m = std::max(m, std::fabs(MapCoordinate(b, factor, 1, i, scaled)));
    for (int j = 1; j <= DataColumns(t); j++)
        m = std::max(m, std::fabs(MapCoordinate(b, factor, 2, j, scaled)));
    return static_cast<int>(m);
}

// Fixed squares share out a common size: squareSize 60 gives size 20, and with 4 rows and 6
// columns each half side is 5 * 20 / 10 = 10. Otherwise the root of the line's share is used, so
// that the area follows the total: a quarter of the grand total gives 0.5 * 20 = 10. The minimum
// of 1 keeps tiny lines visible.
int HalfSide(const ResultTable& t, const MapBlock& b, double total, double grand)
{
    const int size = b.squareSize / 3;
    if (Flags(t) & CaFixedSquares)
        return std::max(1, 5 * size / std::max(1, DataRows(t) + DataColumns(t)));
    const double share = grand > 0.0 && total > 0.0 ? total / grand : 0.0;
    return std::max(1, static_cast<int>(std::sqrt(share) * size));
}

void Square(platform::DeviceContext& dc, const CaMark& m, platform::ColorRef colour, bool disc)
{
    const platform::Rect r{m.centre.x - m.half, m.centre.y - m.half, m.centre.x + m.half, m.centre.y + m.half};
    if (!disc)
    {
        dc.FillRect(r, colour);
        return;
    }
    (void)SelectPen(dc, platform::PS_SOLID, 1, colour);
    // The former brush goes back afterwards, so later shapes are not filled with this mark's
    // colour.
    const platform::BrushHandle previous = dc.SelectBrush(platform::CreateSolidBrush(colour));
    dc.Ellipse(r.left, r.top, r.right, r.bottom);
    (void)dc.SelectBrush(previous);
}

void Line(platform::DeviceContext& dc, platform::Point a, platform::Point b, int colour)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(colour));
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
}

// Drawn as four lines rather than as a rectangle, so the inside, already painted, is not filled.
void Frame(platform::DeviceContext& dc, const platform::Rect& r)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(BlackColour));
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.LineTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
}

void Axes(platform::DeviceContext& dc, const CaMapLayout& l)
{
    Line(dc, {l.mapRect.left, l.centre.y}, {l.mapRect.right, l.centre.y}, AxisColour);
    Line(dc, {l.centre.x, l.mapRect.top}, {l.centre.x, l.mapRect.bottom}, AxisColour);
}

// The axes' titles, over the marks and titles of the map on a background of
// their own, so that no title runs over them.
void AxisTitles(platform::DeviceContext& dc, const ResultTable& t, const MapBlock& b, const CaMapLayout& l)
{
    if (!(Flags(t) & CaPercentOnAxes))
        return;
    dc.SetBkMode(platform::OPAQUE);
    dc.SetBkColor(0x00FFFFFF);
    const int axes[2] = {b.horizontalAxis, b.verticalAxis};
    for (int k = 0; k < 2; k++)
    {
        std::string text = FactorPaperText(k == 0 ? 20830 : 20831, "Axe # (#%)");
        char number[16];
        std::snprintf(number, sizeof number, "%d", axes[k] + 1);
        // The first '#' takes the axis number, counted from 1 for the reader. Only then is the
        // next '#' the one for the percentage, so the order of the two replacements matters. A
        // stored share of 4230 is shown as 42.3 percent.
        text.replace(text.find('#'), 1, number);
        std::snprintf(number, sizeof number, "%s", FormatDecimalText(false, 2, b.Factor(axes[k], FactorShareEntry) / 100.0).c_str());
        if (const std::size_t at = text.find('#'); at != std::string::npos)
            text.replace(at, 1, number);
        const int height = dc.GetTextExtent(text).cy;
        if (k == 0)
            dc.TextOut(l.mapRect.left + 5, l.centre.y - height - 2, text);
        else
            dc.TextOut(l.centre.x + 5, l.mapRect.top + 2, text);
    }
    // Back to the transparent mode that DrawCorrespondenceMap chose for its titles.
    dc.SetBkMode(platform::TRANSPARENT);
}

// The leader line of a title (its preferences, "nojoinrect" and "ecartnom",
// are the connectors').
void Leader(platform::DeviceContext& dc, const CaMark& m, const platform::Rect& label)
{
    DrawConnector(dc, platform::Rect{m.centre.x - m.half, m.centre.y - m.half, m.centre.x + m.half, m.centre.y + m.half},
                  label);
}

// The titles of the side with fewer lines stand out in the second label
// font, unless the names are drawn in their marks' colours.
platform::FontHandle SideFont(const ResultTable& t, int side)
{
    // A tie goes to the rows: one test uses <= and the other >, so exactly one side qualifies.
    const bool second = side == 1 ? DataRows(t) <= DataColumns(t) : DataRows(t) > DataColumns(t);
    return GetChartFont(second && !ColouredMapNames() ? ChartFont::LabelBold : ChartFont::Label);
}

// The marks of one side, their titles beside them unless the legend is
// separate, each joined to its mark by a leader line once moved off it.
void Side(platform::DeviceContext& dc, const ResultTable& t, MapBlock& b, const std::vector<CaMark>& marks, int side)
{
    // With a separate legend each line has a colour of its own, and row i shares it with column i;
    // columns are then drawn as discs to tell them apart. Without it, colour alone separates the
    // two sides.
    const bool legend = Flags(t) & CaSeparateLegend;
    const std::vector<std::string>& titles = side == 1 ? t.RowLabels : t.ColumnHeaders;
    std::vector<LabelBox>& labels = side == 1 ? b.rowLabels : b.columnLabels;
    const int colour = side == 1 ? 0 : 1;
    const platform::FontHandle previous = dc.SelectFont(SideFont(t, side));
    // Slot 0 is unused, as titles, label boxes and marks all count from 1.
    for (std::size_t i = 1; i < marks.size(); i++)
    {
        Square(dc, marks[i], GetPaletteColor(legend ? static_cast<int>(i) : colour), legend && side == 2);
        // The first mark has no predecessor to be joined to, hence the test on i.
        if (Flags(t) & (side == 1 ? CaJoinRows : CaJoinColumns) && i > 1)
            Line(dc, marks[i - 1].centre, marks[i].centre, colour);
        if (legend)
            continue;
        const std::string title = Title(titles, static_cast<int>(i));
        LabelBox& box = labels[i];
        const platform::Size extent = dc.GetTextExtent(title);
        // Width and anchor are written anew at each drawing, while dx and dy keep the user's
        // shift, so a moved title follows its mark when the scale changes. The anchor is the
        // middle of the title's bottom edge, 3 pixels above the mark.
        box.width = extent.cx;
        box.x = marks[i].centre.x;
        box.y = marks[i].centre.y - marks[i].half - 3;
        const platform::Rect label{box.x + box.dx - box.width / 2, box.y + box.dy - extent.cy,
                                   box.x + box.dx - box.width / 2 + box.width, box.y + box.dy};
        const platform::ColorRef ink = ColouredMapNames() ? GetPaletteColor(colour) : GetPaletteColor(BlackColour);
        dc.SetTextColor(ink);
        dc.TextOut(label.left, label.top, title);
        (void)SelectPen(dc, platform::PS_SOLID, 1, ink);
        Leader(dc, marks[i], label);
    }
    (void)dc.SelectFont(previous);
}

// The column width of widest + 40 must agree with LayoutCorrespondenceMap, which reserves the room
// for these lines.
void Legend(platform::DeviceContext& dc, const ResultTable& t, const CaMapLayout& l, int widest, int lineHeight)
{
    const int width = widest + 40;
    int x = l.mapRect.left + 10;
    // Twice the distance from the top to the centre is the height of the map part. mapRect.bottom
    // cannot serve here, since it already includes the legend.
    int y = l.mapRect.top + (l.centre.y - l.mapRect.top) * 2 + lineHeight;
    int inLine = 0;
    const auto entry = [&](const std::string& title, int colour, bool disc)
    {
        // The wrap happens before an entry is drawn, so a full last line does not open an empty
        // one.
        if (inLine == l.legendPerLine)
        {
            inLine = 0;
            x = l.mapRect.left + 10;
            y += lineHeight;
        }
        const CaMark m{{x + lineHeight / 2, y + lineHeight / 2}, std::max(1, lineHeight / 2)};
        Square(dc, m, GetPaletteColor(colour), disc);
        dc.SetTextColor(GetPaletteColor(BlackColour));
        dc.TextOut(x + lineHeight + 5, y, title);
        x += width;
        inLine++;
    };
    for (int i = 1; i <= DataRows(t); i++)
        entry(Title(t.RowLabels, i), i, false);
    // Pretends that the line is full, so the columns begin on a new line, as the layout assumes
    // when it rounds up each side separately.
    inLine = l.legendPerLine;
    for (int j = 1; j <= DataColumns(t); j++)
        entry(Title(t.ColumnHeaders, j), j, true);
}

} // namespace

// Returns a reference so that the options dialog can both read and set it; the setting is shared
// by all tables and starts as false.
bool& ColouredMapNamesSwitch()
{
    static bool coloured = false;
    return coloured;
}

bool ColouredMapNames()
{
    return ColouredMapNamesSwitch();
}

// index counts from 1, as in the block. Scaling multiplies by the root of the axis's share in
// percent: a stored share of 2500 is 25%, so 40 becomes 40 * 5 = 200. A negative share counts as
// 0, which keeps the root defined.
double MapCoordinate(const MapBlock& b, int factor, int side, int index, bool scaled)
{
    const int entry = (side == 1 ? FactorRowEntry : FactorLoadingEntry) + index;
    double value = b.Factor(factor, entry);
    if (scaled)
        value *= std::sqrt(std::max(0, b.Factor(factor, FactorShareEntry)) / 100.0);
    return value;
}

CaMapLayout LayoutCorrespondenceMap(const ResultTable& t, const MapBlock& b, platform::Point origin, int widestName,
                                    int lineHeight)
{
    CaMapLayout l;
    const bool scaled = Flags(t) & CaScaledByInertia;
    // The clamp keeps a stored axis number within the block's factors.
    const int h = std::clamp(static_cast<int>(b.horizontalAxis), 0, MapFactors - 1);
    const int v = std::clamp(static_cast<int>(b.verticalAxis), 0, MapFactors - 1);
    l.extentH = Extent(t, b, h, scaled);
    l.extentV = Extent(t, b, v, scaled);
    // One scale serves both axes, so distances stay comparable. At a pointScale of 100 the points
    // fit into 485 x 315 pixels: extents of 100 and 50 give 2.425 and 3.15, and the smaller one
    // makes the map 485 wide. An extent of 0 takes the value 0 instead of a division by zero.
    const double sh = l.extentH > 0 ? 485.0 / l.extentH * 0.5 : 0.0;
    const double sv = l.extentV > 0 ? 315.0 / l.extentV * 0.5 : 0.0;
    l.scale = std::min(sh, sv) * b.pointScale / 100.0;
    const int width = static_cast<int>(2 * l.extentH * l.scale) + widestName + 100;
    const int mapHeight = static_cast<int>(2 * l.extentV * l.scale) + 40 + 2 * lineHeight;
    int height = mapHeight;
    l.legendPerLine = std::max(1, width / (widestName + 40));
    if (Flags(t) & CaSeparateLegend)
    {
        // Rounded up for each side: 7 rows at 3 per line need (7 + 3 - 1) / 3 = 3 lines. The two
        // extra lines leave space above and below the legend.
        const int lines = (DataRows(t) + l.legendPerLine - 1) / l.legendPerLine +
                          (DataColumns(t) + l.legendPerLine - 1) / l.legendPerLine;
        height += (lines + 2) * lineHeight;
    }
    l.mapRect = platform::Rect{origin.x, origin.y, origin.x + width, origin.y + height};
    // Uses mapHeight, not height, so the origin stays in the middle of the map part when a legend
    // is added below.
    l.centre = platform::Point{origin.x + width / 2, origin.y + mapHeight / 2};
    const double grand = t.Cells[t.RowCount][t.ColumnCount];
    l.rows.assign(static_cast<std::size_t>(DataRows(t) + 1), CaMark{});
    l.columns.assign(static_cast<std::size_t>(DataColumns(t) + 1), CaMark{});
    // Pixels grow downwards, so the vertical coordinate is subtracted. The size of a mark comes
    // from the line's total in the last column, or in the last row for the columns.
    for (int i = 1; i <= DataRows(t); i++)
        l.rows[static_cast<std::size_t>(i)] = {
            {l.centre.x + static_cast<int>(MapCoordinate(b, h, 1, i, scaled) * l.scale),
             l.centre.y - static_cast<int>(MapCoordinate(b, v, 1, i, scaled) * l.scale)},
            HalfSide(t, b, t.Cells[i][t.ColumnCount], grand)};
    for (int j = 1; j <= DataColumns(t); j++)
        l.columns[static_cast<std::size_t>(j)] = {
            {l.centre.x + static_cast<int>(MapCoordinate(b, h, 2, j, scaled) * l.scale),
             l.centre.y - static_cast<int>(MapCoordinate(b, v, 2, j, scaled) * l.scale)},
            HalfSide(t, b, t.Cells[t.RowCount][j], grand)};
    return l;
}

void DrawCorrespondenceMap(platform::DeviceContext& dc, ResultTable& t, platform::Point origin)
{
    if (DataRows(t) < 1 || DataColumns(t) < 1)
        return;
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        b = &NewMapBlock(t.Kind, 0);
    // The analysis runs only when the table is not marked computed. If it refuses the table,
    // nothing is drawn and the last layout stays as it was.
    if (!(t.StateWord & CaComputedBit) && ComputeCorrespondenceAnalysis(t, *b) != CaNoError)
        return;
    const platform::FontHandle previous = dc.SelectFont(GetChartFont(ChartFont::Label));
    dc.SetBkMode(platform::TRANSPARENT);
    // Both sides are measured in the same font before the layout, because the widest title sets
    // the map's width and the legend's columns.
    int widest = 0;
    for (int i = 1; i <= DataRows(t); i++)
        widest = std::max(widest, dc.GetTextExtent(Title(t.RowLabels, i)).cx);
    for (int j = 1; j <= DataColumns(t); j++)
        widest = std::max(widest, dc.GetTextExtent(Title(t.ColumnHeaders, j)).cx);
    const int lineHeight = std::max(8, dc.GetTextExtent("Ag").cy);
    const CaMapLayout l = LayoutCorrespondenceMap(t, *b, origin, widest, lineHeight);
    Axes(dc, l);
    if (!(Flags(t) & CaHideRows))
        Side(dc, t, *b, l.rows, 1);
    if (!(Flags(t) & CaHideColumns))
        Side(dc, t, *b, l.columns, 2);
    if (Flags(t) & CaSeparateLegend)
        Legend(dc, t, l, widest, lineHeight);
    AxisTitles(dc, t, *b, l);
    Frame(dc, l.mapRect);
    (void)dc.SelectFont(previous);
    // The pane scrolls over it, the listing strip goes under it, the printout takes it.
    t.graphRect = l.mapRect;
    LastCorrespondenceMap() = l;
}

// Holds the layout of the latest drawing, with no marks before the first one.
CaMapLayout& LastCorrespondenceMap()
{
    static CaMapLayout last;
    return last;
}

void CorrespondenceCharts::Draw(platform::DeviceContext& dc, const ResultTable& t, platform::Point origin)
{
    // t is const here but drawing changes the table, so the current result is used in its place;
    // comparing the addresses first ensures that it is the same object.
    if (t.DisplayForm == MapForm && t.Kind != CrossedMeansKind && &t == CurrentResult())
    {
        // The analysis is kept with the table it belongs to.
        DrawCorrespondenceMap(dc, *CurrentResult(),
                              platform::Point{ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y});
        return;
    }
    ChainedResultCharts::Draw(dc, t, origin);
}

bool CorrespondenceCharts::LabelRect(const ResultTable& t, ChartLabelKind kind, int index, platform::Rect* rect)
{
    MapBlock* b = CurrentMapBlock();
    if (t.DisplayForm != MapForm || t.Kind == CrossedMeansKind || b == nullptr)
        return ChainedResultCharts::LabelRect(t, kind, index, rect);
    // Answers only for titles that a drawing has placed: a width of 0 means that the box was never
    // filled, and with a separate legend no titles stand at the marks. The height is a fixed 16
    // pixels, as the box stores none.
    const bool rows = kind == ChartLabelKind::MapRow;
    if ((!rows && kind != ChartLabelKind::MapColumn) || index < 1 || index >= MapSlots || (Flags(t) & CaSeparateLegend))
        return false;
    const LabelBox& box = (rows ? b->rowLabels : b->columnLabels)[static_cast<std::size_t>(index)];
    if (box.width <= 0)
        return false;
    *rect = platform::Rect{box.x + box.dx - box.width / 2, box.y + box.dy - 16, box.x + box.dx + box.width / 2,
                           box.y + box.dy};
    return true;
}

void CorrespondenceCharts::MoveLabel(ResultTable& t, ChartLabelKind kind, int index, platform::Point by)
{
    MapBlock* b = CurrentMapBlock();
    if (t.DisplayForm != MapForm || t.Kind == CrossedMeansKind || b == nullptr)
    {
        ChainedResultCharts::MoveLabel(t, kind, index, by);
        return;
    }
    if ((kind != ChartLabelKind::MapRow && kind != ChartLabelKind::MapColumn) || index < 1 || index >= MapSlots)
        return;
    LabelBox& box = (kind == ChartLabelKind::MapRow ? b->rowLabels : b->columnLabels)[static_cast<std::size_t>(index)];
    // The shift adds up over successive moves and shows at the next drawing; a new analysis sets
    // it back to 0.
    box.dx += by.x;
    box.dy += by.y;
}

// Both objects are static because their addresses remain in use after this function returns. The
// charts go in front of those installed earlier, which still receive what this one passes on.
void InstallCorrespondenceMaps()
{
    static CorrespondenceMapDialogs dialogs;
    Service<MapDialogs>::Install(&dialogs);
    static CorrespondenceCharts charts;
    charts.InstallInFront();
}

} // namespace quorin
