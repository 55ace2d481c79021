/*
 * Draws a table of means as profiles, dispersion bars or a principal components map, and tells
 * where movable labels lie. The LayOut functions turn the table and its record into positions
 * without a device context; the Draw functions measure text, call them and paint.
 * MeansResultCharts picks the drawing by kind, form and chart type, and passes the rest along the
 * chain. The map depends on ComputeMeansPca, which fills the current map block and sets a state
 * bit that both drawing and label handling check.
 */
#include "analysis/analyses/means/MeansCharts.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/TableAcp.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/analyses/means/MeansTwoCriteria.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/TableView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorin
{

namespace
{

constexpr int ChartForm = 1;
constexpr int MapForm = 3;
// Lengths in drawing units: 400 for a profile line, 300 for the dispersion bars. FigureWidth is
// the room kept for one printed number, used by the layout and the drawing alike.
constexpr int ScaleLength = 400;
constexpr int BarsLength = 300;
constexpr int SmallestHalfSize = 2;
constexpr int FigureWidth = 70;

int GraphFlags2(const ResultTable& t) { return t.Profile[21]; }
// Never below SmallestHalfSize, so the difference HalfSize scales by cannot turn negative.
int MarkerSize(const ResultTable& t) { return std::max(SmallestHalfSize, static_cast<int>(t.Profile[12])); }
int LineSpacing(const ResultTable& t) { return std::max(0, static_cast<int>(t.Profile[3])); }
bool ShowFrame(const ResultTable& t) { return t.Profile[2] != 0; }

// The top left corner of the drawing in the view: the margin moved back by the origin, so a larger
// origin shifts the chart up and left.
platform::Point Base(platform::Point origin) { return {ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y}; }

// Marks count only when they lie on the axis asked for: selected columns do not restrict the rows.
// Marks are numbered from 1, and SelectionMarks must reach up to last.
bool AnyMarked(const ResultTable& t, int axis, int last)
{
    if (t.SelectionAxis != axis)
        return false;
    for (int i = 1; i <= last; i++)
        if (t.SelectionMarks[static_cast<std::size_t>(i)])
            return true;
    return false;
}

// With no mark on this axis the first element is taken, so the dispersion chart has a row or
// column to show without any selection.
int FirstMarked(const ResultTable& t, int axis, int last)
{
    if (t.SelectionAxis == axis)
        for (int i = 1; i <= last; i++)
            if (t.SelectionMarks[static_cast<std::size_t>(i)])
                return i;
    return 1;
}

// A cell with a zero count gives MeansMissingValue instead of a division by zero. Callers compare
// with exactly that value before using the result.
double Mean(const ResultTable& t, const CategoryMeansRecord& m, int r, int c)
{
    const double n = MeansCellCount(t, m, r, c);
    return n == 0.0 ? MeansMissingValue : m.S[r][c] / n;
}

double Deviation(const ResultTable& t, const CategoryMeansRecord& m, int r, int c)
{
    return MeansStandardDeviation(m.S[r][c], m.Q[r][c], MeansCellCount(t, m, r, c));
}

// The selected rows, or all of them when none is selected. The total is the row numbered RowCount;
// it stays out of the loop and depends on its own flag. With RowCount 5, rows 2 and 4 marked and
// the flag set, the result is 2, 4, 5.
std::vector<int> ShownRows(const ResultTable& t)
{
    std::vector<int> rows;
    const bool marked = AnyMarked(t, SelectionRows, t.RowCount - 1);
    for (int r = 1; r < t.RowCount; r++)
        if (!marked || t.SelectionMarks[static_cast<std::size_t>(r)])
            rows.push_back(r);
    if (GraphFlags2(t) & ChartTotalCurve)
        rows.push_back(t.RowCount);
    return rows;
}

// Works like ShownRows, but columns have no total, so the loop goes up to ColumnCount itself.
std::vector<int> ShownColumns(const ResultTable& t)
{
    std::vector<int> columns;
    const bool marked = AnyMarked(t, SelectionColumns, t.ColumnCount);
    for (int c = 1; c <= t.ColumnCount; c++)
        if (!marked || t.SelectionMarks[static_cast<std::size_t>(c)])
            columns.push_back(c);
    return columns;
}

// The smallest and largest value of the criteria from their counts; the
// means' range when the counts hold none.
void CountedLimits(const CategoryMeansRecord& m, const std::vector<int>& columns, double& low, double& high)
{
    bool any = false;
    for (int c : columns)
    {
        // Columns are numbered from 1 and the criteria list from 0, hence the - 1.
        const QuestionAccumulator* counts = QuestionCounts(m.criteria[static_cast<std::size_t>(c - 1)]);
        // A criterion whose extremes were not counted is passed over. If that happens to all of
        // them, low and high keep the values the caller put there.
        if (!counts || counts->stats[1] == NotCounted || counts->stats[2] == NotCounted)
            continue;
        low = any ? std::min(low, counts->stats[1]) : counts->stats[1];
        high = any ? std::max(high, counts->stats[2]) : counts->stats[2];
        any = true;
    }
}

// Finds the two ends of each column's line. By default they are the smallest and largest mean
// drawn in that column; fixed limits replace them for all columns, and failing those a common
// scale does. If two columns have means from 2 to 4 and from 10 to 16, and no counted extremes,
// the common scale runs from 2 to 16.
void ProfileScales(const ResultTable& t, const CategoryMeansRecord& m, const std::vector<int>& rows, ProfileChart& chart)
{
    double allLow = 0.0, allHigh = 0.0;
    bool any = false;
    for (int c : chart.columns)
    {
        double low = 0.0, high = 0.0;
        bool seen = false;
        for (int r : rows)
        {
            const double mean = Mean(t, m, r, c);
            if (mean == MeansMissingValue)
                continue;
            low = seen ? std::min(low, mean) : mean;
            high = seen ? std::max(high, mean) : mean;
            seen = true;
        }
        // Pushed even when no mean was seen, as 0 and 0, because minimum and maximum are read with
        // the same index as columns.
        chart.minimum.push_back(low);
        chart.maximum.push_back(high);
        // A column without means must not pull the overall range towards its placeholder zeros.
        if (seen)
        {
            allLow = any ? std::min(allLow, low) : low;
            allHigh = any ? std::max(allHigh, high) : high;
            any = true;
        }
    }
    const int flags = GraphFlags2(t);
    // Fixed limits are tested first and so win when both flags are set.
    if (flags & ChartFixedLimits)
    {
        allLow = MeansFixedMinimum();
        allHigh = MeansFixedMaximum();
    }
    else if (flags & ChartCommonScale)
        CountedLimits(m, chart.columns, allLow, allHigh);
    else
        return;
    std::fill(chart.minimum.begin(), chart.minimum.end(), allLow);
    std::fill(chart.maximum.begin(), chart.maximum.end(), allHigh);
}

// Spreads the counts evenly between the smallest half size and the chosen one. With a marker size
// of 8 and counts from 10 to 50, a count of 30 gives 2 + int(6 * 20 / 40 + 0.5) = 5.
int HalfSize(const ResultTable& t, double n, double least, double most)
{
    if (!(GraphFlags2(t) & ChartProportionalMarkers))
        return MarkerSize(t);
    // Equal counts would divide by zero, so they get the smallest marker, as an empty cell does.
    if (n == 0.0 || most <= least)
        return SmallestHalfSize;
    return SmallestHalfSize + static_cast<int>((MarkerSize(t) - SmallestHalfSize) * (n - least) / (most - least) + 0.5);
}

void DrawMarker(platform::DeviceContext& dc, MeansMarker marker, platform::Point p, int h)
{
    switch (marker)
    {
    // GDI leaves out the right and bottom edges of a rectangle, so the + 1 keeps the marker
    // centred on p.
    case MeansMarker::Circle: dc.Ellipse(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1); break;
    case MeansMarker::Square: dc.Rectangle(p.x - h, p.y - h, p.x + h + 1, p.y + h + 1); break;
    case MeansMarker::Triangle:
    {
        const std::array<platform::Point, 3> points{{{p.x, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}}};
        dc.Polygon(points);
        break;
    }
    case MeansMarker::Star:
    {
        // Corners of the marker's square, each side pinched in by a quarter.
        const int pinch = std::max(2, (2 * h) / 4);
        // For h = 8 the pinch is 4, and the inner corners lie 4 from the centre. For h = 2 the
        // floor of 2 applies and they meet in the centre.
        const std::array<platform::Point, 8> points{{{p.x - h, p.y - h},
                                                     {p.x, p.y - h + pinch},
                                                     {p.x + h, p.y - h},
                                                     {p.x + h - pinch, p.y},
                                                     {p.x + h, p.y + h},
                                                     {p.x, p.y + h - pinch},
                                                     {p.x - h, p.y + h},
                                                     {p.x - h + pinch, p.y}}};
        dc.Polygon(points);
        break;
    }
    }
}

int TextWidth(platform::DeviceContext& dc, const std::string& text) { return dc.GetTextExtent(text).cx; }

// The height of a sample text plus 4 for the gap, and at least 10, which keeps the spacing and the
// legend markers at a usable size.
int LineHeight(platform::DeviceContext& dc) { return std::max(10, dc.GetTextExtent("Toto").cy + 4); }

void DrawFrame(platform::DeviceContext& dc, const ResultTable& t, platform::Rect& extent)
{
    // The extent grows by 10 whether or not a frame is drawn, and the caller sees the larger one.
    // Anything placed from the extent's bottom therefore has to be drawn before this call.
    extent.right += 10;
    extent.bottom += 10;
    if (!ShowFrame(t))
        return;
    // Four filled strips one unit thick, which leave the inside of the chart untouched.
    for (const platform::Rect& edge : {platform::Rect{extent.left, extent.top, extent.right, extent.top + 1},
                                       platform::Rect{extent.left, extent.bottom - 1, extent.right, extent.bottom},
                                       platform::Rect{extent.left, extent.top, extent.left + 1, extent.bottom},
                                       platform::Rect{extent.right - 1, extent.top, extent.right, extent.bottom}})
        dc.FillRect(edge, 0x000000);
}

std::string RowQuestionName(const CategoryMeansRecord& m) { return GetQuestionName(EngineSurvey(), m.counts.rowQuestion); }

} // namespace

// Works out all positions of the profile chart: one horizontal line per column, and on it one
// point per row. The scales must be known before the points, since a point's place is its share of
// the line. titleWidth has to include the room for the minimum printed left of the line.
ProfileChart LayOutMeansProfiles(const ResultTable& t, const CategoryMeansRecord& m, platform::Point origin,
                                 int lineHeight, int titleWidth)
{
    ProfileChart chart;
    const platform::Point base = Base(origin);
    chart.title = FillPlaceholders(PaperText(795, "#"), {RowQuestionName(m)});
    const std::vector<int> rows = ShownRows(t);
    chart.columns = ShownColumns(t);
    ProfileScales(t, m, rows, chart);
    const int step = 2 * lineHeight + LineSpacing(t);
    const int x0 = base.x + 10 + titleWidth;
    // After the loop y lies one step below the last line. With base.y 0, a line height of 16 and a
    // spacing of 4 the step is 36: two columns stand at 42 and 78, and y ends at 114.
    int y = base.y + 10 + 2 * lineHeight;
    for (std::size_t k = 0; k < chart.columns.size(); k++, y += step)
    {
        chart.lineStart.push_back({x0, y});
        chart.lineEnd.push_back({x0 + ScaleLength, y});
    }
    // The range of counts over the cells drawn, which HalfSize needs before the first marker can
    // be sized.
    double least = 0.0, most = 0.0;
    bool seen = false;
    for (int r : rows)
        for (int c : chart.columns)
        {
            const double n = MeansCellCount(t, m, r, c);
            least = seen ? std::min(least, n) : n;
            most = seen ? std::max(most, n) : n;
            seen = true;
        }
    int others = 0;
    for (int r : rows)
    {
        ProfileRow row;
        row.row = r;
        const bool total = r == t.RowCount;
        // Rows other than the total go round three markers, so the fourth has the shape of the
        // first. Star is kept for the total, and DrawMeansProfiles recognises the total by it.
        row.marker = total ? MeansMarker::Star : static_cast<MeansMarker>(others++ % 3);
        for (std::size_t k = 0; k < chart.columns.size(); k++)
        {
            const int c = chart.columns[k];
            ProfilePoint p;
            p.mean = Mean(t, m, r, c);
            const double low = chart.minimum[k], high = chart.maximum[k];
            // Fixed limits can leave a mean outside the line; such a point is kept in the list, to
            // stay in step with the columns, but is not shown.
            p.shown = p.mean != MeansMissingValue && p.mean >= low && p.mean <= high;
            // When both limits are equal the point goes to the left end. Otherwise, with limits 0
            // and 10, a mean of 2.5 has the share 0.25 and lies 100 to the right of x0.
            const double share = high > low ? (p.mean - low) / (high - low) : 0.0;
            p.at = {x0 + static_cast<int>(share * ScaleLength + 0.5), chart.lineStart[k].y};
            p.halfSize = total ? MarkerSize(t) : HalfSize(t, MeansCellCount(t, m, r, c), least, most);
            row.points.push_back(p);
        }
        chart.rows.push_back(row);
    }
    if ((GraphFlags2(t) & ChartProportionalMarkers) && !chart.columns.empty())
        chart.legendSentence = FillPlaceholders(
            PaperText(796, "La taille des repères est proportionnelle aux effectifs pour le critère '#'"),
            {t.ColumnHeaders[static_cast<std::size_t>(chart.columns.front())]});
    // Three legend entries fit on a line, rounded up: 7 rows need (7 + 2) / 3 = 3 lines, and the
    // sentence about marker sizes takes one more.
    const int legendLines = (static_cast<int>(chart.rows.size()) + 2) / 3 + (chart.legendSentence.empty() ? 0 : 1);
    chart.extent = {base.x, base.y, x0 + ScaleLength + FigureWidth, y + legendLines * lineHeight};
    return chart;
}

// Lays out one item per column for a fixed row, or one per row for a fixed column. It goes over
// the items twice, because the scale is known only when the bars of all items have been seen.
DispersionChart LayOutMeansDispersion(const ResultTable& t, const CategoryMeansRecord& m, platform::Point origin,
                                      int lineHeight, int titleWidth)
{
    DispersionChart chart;
    const platform::Point base = Base(origin);
    const bool byCriteria = MeansChartType(t) != RowsDispersionChart;
    // The selected element is the fixed one; among the rows this may be the total, since the
    // search goes up to RowCount.
    const int fixed = byCriteria ? FirstMarked(t, SelectionRows, t.RowCount) : FirstMarked(t, SelectionColumns, t.ColumnCount);
    const std::string name = RowQuestionName(m);
    chart.title = byCriteria
                      ? FillPlaceholders(PaperText(799, "Dispersion de '#' : '#'"), {name, t.RowLabels[static_cast<std::size_t>(fixed)]})
                      : FillPlaceholders(PaperText(798, "Dispersion de '#' pour '#'"),
                                         {name, t.ColumnHeaders[static_cast<std::size_t>(fixed)]});
    const int flags = GraphFlags2(t);
    if (flags & ChartCountsColumn)
        chart.headings.push_back(PaperText(800, "Nb.obs."));
    if (flags & ChartMeansColumn)
        chart.headings.push_back(PaperText(801, "Moyenne"));
    if (flags & ChartDeviationsColumn)
        chart.headings.push_back(PaperText(802, "Ecart-type"));
    // The width multiplies the standard deviation. At 0 the heading stays empty and each bar
    // shrinks to its mean.
    const int k = MeansDispersionWidth();
    if (k == 1)
        chart.barHeading = PaperText(803, "Dispersion (sur 1 écart-type)");
    else if (k == 2)
        chart.barHeading = PaperText(804, "Dispersion (sur 2 écarts-types)");
    const int last = byCriteria ? t.ColumnCount : t.RowCount;
    bool any = false;
    for (int i = 1; i <= last; i++)
    {
        const int r = byCriteria ? fixed : i;
        const int c = byCriteria ? i : fixed;
        DispersionItem item;
        item.title = byCriteria ? t.ColumnHeaders[static_cast<std::size_t>(c)] : t.RowLabels[static_cast<std::size_t>(r)];
        item.count = MeansCellCount(t, m, r, c);
        item.hasMean = item.count != 0.0;
        if (item.hasMean)
        {
            item.mean = Mean(t, m, r, c);
            item.deviation = Deviation(t, m, r, c);
            // A mean of 10 with a deviation of 2 and a width of 2 reaches from 6 to 14. The
            // overall low and high take in the whole bars, so none of them passes the ends of the
            // scale.
            const double low = item.mean - k * item.deviation, high = item.mean + k * item.deviation;
            chart.low = any ? std::min(chart.low, low) : low;
            chart.high = any ? std::max(chart.high, high) : high;
            any = true;
        }
        chart.items.push_back(item);
    }
    // DrawMeansDispersion works out the same left edge for its heading and scale figures, so the
    // two calculations must change together.
    const int barsLeft = base.x + 10 + titleWidth + static_cast<int>(chart.headings.size()) * FigureWidth;
    auto x = [&](double v) {
        // If low and high are the same there is no scale to divide by, and everything goes to the
        // middle of the 300.
        const double share = chart.high > chart.low ? (v - chart.low) / (chart.high - chart.low) : 0.5;
        return barsLeft + static_cast<int>(share * BarsLength + 0.5);
    };
    // Three line heights down leaves the title and the headings, which are drawn at two, above the
    // first item.
    int y = base.y + 10 + 3 * lineHeight;
    for (DispersionItem& item : chart.items)
    {
        item.y = y;
        y += lineHeight + LineSpacing(t);
        // An item without a mean keeps its line but gets no bar positions; the drawing tests
        // hasMean before using them.
        if (!item.hasMean)
            continue;
        item.at = x(item.mean);
        item.from = x(item.mean - k * item.deviation);
        item.to = x(item.mean + k * item.deviation);
    }
    // The two extra line heights hold the scale figures under the last item.
    chart.extent = {base.x, base.y, barsLeft + BarsLength + FigureWidth, y + 2 * lineHeight};
    return chart;
}

// Draws the profiles and returns their layout, with the extent as enlarged by DrawFrame. Without a
// current record nothing is drawn and the result is empty.
ProfileChart DrawMeansProfiles(platform::DeviceContext& dc, const ResultTable& t, platform::Point origin)
{
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!m)
        return {};
    const int lineHeight = LineHeight(dc);
    int titleWidth = 0;
    for (int c = 1; c <= t.ColumnCount; c++)
        titleWidth = std::max(titleWidth, TextWidth(dc, t.ColumnHeaders[static_cast<std::size_t>(c)]));
    // The added FigureWidth is the space between titles and lines where the minimum of each line
    // is written.
    ProfileChart chart = LayOutMeansProfiles(t, *m, origin, lineHeight, titleWidth + FigureWidth);
    dc.SetBkMode(platform::TRANSPARENT);
    const platform::Point base = Base(origin);
    if (t.Profile[1] != 0)
        dc.TextOut(base.x + 10, base.y + 10, chart.title);
    for (std::size_t k = 0; k < chart.columns.size(); k++)
    {
        const int c = chart.columns[k];
        const platform::Point a = chart.lineStart[k], b = chart.lineEnd[k];
        dc.TextOut(base.x + 10, a.y - lineHeight / 2, t.ColumnHeaders[static_cast<std::size_t>(c)]);
        dc.TextOut(a.x - FigureWidth + 10, a.y - lineHeight / 2, MeansNumberText(chart.minimum[k]));
        dc.TextOut(b.x + 10, b.y - lineHeight / 2, MeansNumberText(chart.maximum[k]));
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    }
    int colour = 0;
    // The loop variable has to stay a reference into chart.rows: the legend position is found from
    // its address, which a copy would not have.
    for (const ProfileRow& row : chart.rows)
    {
        // Palette entry 0 belongs to the total. The other rows take 1, 2, 3 and so on, even when
        // the total is not shown.
        const platform::ColorRef rgb = GetPaletteColor(row.marker == MeansMarker::Star ? 0 : ++colour);
        platform::PenHandle previousPen = dc.SelectPen(platform::CreatePen(platform::PS_SOLID, 2, rgb));
        platform::BrushHandle previousBrush = dc.SelectBrush(platform::CreateSolidBrush(rgb));
        // Only neighbouring points that are both shown are joined, so a missing or out-of-range
        // mean leaves a gap in the curve.
        for (std::size_t k = 1; k < row.points.size(); k++)
            if (row.points[k - 1].shown && row.points[k].shown)
            {
                dc.MoveTo(row.points[k - 1].at.x, row.points[k - 1].at.y);
                dc.LineTo(row.points[k].at.x, row.points[k].at.y);
            }
        for (const ProfilePoint& p : row.points)
            if (p.shown)
                DrawMarker(dc, row.marker, p.at, p.halfSize);
        // The legend: three entries per line under the scale lines.
        const int index = static_cast<int>(&row - chart.rows.data());
        const int legendTop = chart.lineStart.empty() ? base.y + 10 + 2 * lineHeight : chart.lineStart.back().y + 2 * lineHeight;
        // The entry with index 4 stands in the second column of the second line, 220 right of the
        // base and one line height below legendTop.
        const platform::Point at{base.x + 20 + (index % 3) * 200, legendTop + (index / 3) * lineHeight};
        // Capped at just under half a line height, so markers of successive legend lines do not
        // touch.
        DrawMarker(dc, row.marker, at, std::min(MarkerSize(t), lineHeight / 2 - 1));
        dc.TextOut(at.x + 12, at.y - lineHeight / 2, t.RowLabels[static_cast<std::size_t>(row.row)]);
        // Brush and pen are put back for each row, so the next one again starts from those the
        // device context had before.
        dc.SelectBrush(previousBrush);
        dc.SelectPen(previousPen);
    }
    // Measured from the bottom of the extent, so it must come before DrawFrame moves that edge.
    if (!chart.legendSentence.empty())
        dc.TextOut(base.x + 20, chart.extent.bottom - lineHeight, chart.legendSentence);
    DrawFrame(dc, t, chart.extent);
    return chart;
}

// Paints the dispersion chart from its layout: title, headings, then for each item its figures,
// its bar and a mark at the mean.
void DrawMeansDispersion(platform::DeviceContext& dc, const ResultTable& t, platform::Point origin)
{
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!m)
        return;
    const int lineHeight = LineHeight(dc);
    int titleWidth = 0;
    const bool byCriteria = MeansChartType(t) != RowsDispersionChart;
    // Measures the headers or labels that will stand at the left, the total row included, so that
    // the widest one clears the figures.
    for (int i = 1; i <= (byCriteria ? t.ColumnCount : t.RowCount); i++)
        titleWidth = std::max(titleWidth, TextWidth(dc, byCriteria ? t.ColumnHeaders[static_cast<std::size_t>(i)]
                                                                   : t.RowLabels[static_cast<std::size_t>(i)]));
    DispersionChart chart = LayOutMeansDispersion(t, *m, origin, lineHeight, titleWidth);
    const platform::Point base = Base(origin);
    dc.SetBkMode(platform::TRANSPARENT);
    if (t.Profile[1] != 0)
        dc.TextOut(base.x + 10, base.y + 10, chart.title);
    const int headingsY = base.y + 10 + 2 * lineHeight;
    const int figuresLeft = base.x + 10 + titleWidth;
    for (std::size_t h = 0; h < chart.headings.size(); h++)
        dc.TextOut(figuresLeft + static_cast<int>(h) * FigureWidth, headingsY, chart.headings[h]);
    const int barsLeft = figuresLeft + static_cast<int>(chart.headings.size()) * FigureWidth;
    dc.TextOut(barsLeft, headingsY, chart.barHeading);
    const int flags = GraphFlags2(t);
    int colour = 0;
    for (const DispersionItem& item : chart.items)
    {
        dc.TextOut(base.x + 10, item.y - lineHeight / 2, item.title);
        // Filled in the order counts, means, deviations under the same flags as the headings in
        // the layout; a different order would put figures under the wrong heading.
        std::vector<std::string> figures;
        char count[32];
        std::snprintf(count, sizeof count, "%d", ToStoredInt(item.count));
        if (flags & ChartCountsColumn)
            figures.push_back(count);
        if (flags & ChartMeansColumn)
            figures.push_back(item.hasMean ? MeansNumberText(item.mean) : Display().nonResponseText);
        if (flags & ChartDeviationsColumn)
            figures.push_back(item.hasMean ? MeansNumberText(item.deviation) : Display().nonResponseText);
        for (std::size_t f = 0; f < figures.size(); f++)
            dc.TextOut(figuresLeft + static_cast<int>(f) * FigureWidth, item.y - lineHeight / 2, figures[f]);
        // The item still has its title and figures, but no bar, and it uses up no palette colour.
        if (!item.hasMean)
            continue;
        const platform::ColorRef rgb = GetPaletteColor(colour++);
        const platform::Rect bar{item.from, item.y - 3, std::max(item.to, item.from + 1), item.y + 3};
        // With a width or a deviation of 0 both ends coincide, and only the mark of the mean is
        // drawn.
        if (item.to > item.from)
            dc.FillRect(bar, rgb);
        dc.FillRect(platform::Rect{item.at - 1, item.y - 6, item.at + 2, item.y + 6}, 0x000000);
    }
    // The two ends of the scale go one line below the last item, or below the headings when there
    // is none.
    const int scaleY = chart.items.empty() ? headingsY + lineHeight : chart.items.back().y + lineHeight;
    dc.TextOut(barsLeft, scaleY, MeansNumberText(chart.low));
    dc.TextOut(barsLeft + BarsLength, scaleY, MeansNumberText(chart.high));
    DrawFrame(dc, t, chart.extent);
}

// Computes the principal components of the current table of means into the current map block and
// returns 1; every failure gives 0. It serves the factorial button and the first drawing of the
// map.
int ComputeMeansPca()
{
    ResultTable* t = CurrentResult();
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    if (!t || !m)
        return 0;
    // The marker is -1 when the table has an empty cell, and the analysis needs a value in each
    // one.
    if (m->counts.stats[EmptyCellMarker] == -1.0)
    {
        MessageBuffer() = LoadScreenString(3605);
        (void)ShowMessage(0, 1);
        return 0;
    }
    // An existing block is used again, along with the factor count it holds; a new one is made
    // only when there is none.
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        b = &NewMapBlock(t->Kind, 0);
    // A new analysis places its labels anew.
    for (std::vector<LabelBox>* labels : {&b->rowLabels, &b->columnLabels})
        for (LabelBox& box : *labels)
            box.dx = box.dy = 0;
    TableAcp& acp = CurrentTableAcp();
    // RowCount - 1 leaves the total out of the analysis.
    const int error =
        ComputeTableAcp(m->S, m->P, t->ColumnCount, t->RowCount - 1, b->factorCount, MeansAsZero(*t), acp);
    if (error == AcpZeroDeviation)
    {
        // zeroCriterion counts from 0 and the headers from 1. The bounds are checked before the
        // name is fetched, and outside them the message gets an empty one.
        const int c = acp.factors.zeroCriterion + 1;
        ClearMessageArguments();
        MessageArguments()[0] = c >= 1 && c < static_cast<int>(t->ColumnHeaders.size())
                                    ? t->ColumnHeaders[static_cast<std::size_t>(c)]
                                    : std::string();
        // The argument must be in place before this text is loaded and its placeholders are
        // filled.
        MessageBuffer() = LoadScreenString(MessageTextBase + MessageZeroDeviation);
        FillPlaceholders(MessageBuffer());
        (void)ShowMessage(0, 1);
    }
    if (error != AcpNoError)
    {
        // The zero deviation case has already shown its own message, so the general one is for the
        // remaining errors.
        if (error != AcpZeroDeviation)
            (void)ShowMessage(MessageNotConverged, 1);
        ReleaseTableAcp();
        return 0;
    }
    StoreFactorResults(acp, *b);
    // Set only once the results are stored, as drawing and LabelRect take the bit as proof that
    // the map block is filled.
    t->StateWord |= MeansPcaComputedBit;
    return 1;
}

namespace
{

// Where the last map was drawn from, in the view: its labels are found there.
platform::Point& MeansMapShift()
{
    static platform::Point shift;
    return shift;
}

} // namespace

// Draws the map, computing the components first if that has not been done. The shift is recorded
// for LabelRect, which is called later without an origin.
void DrawMeansPcaMap(platform::DeviceContext& dc, platform::Point origin, int clientWidth, int clientHeight)
{
    const ResultTable* t = CurrentResult();
    if (t == nullptr || (!(t->StateWord & MeansPcaComputedBit) && ComputeMeansPca() == 0))
        return;
    MeansMapShift() = {ResultDrawingMargin - origin.x, ResultDrawingMargin - origin.y};
    // The map is drawn in coordinates of its own, so the viewport is moved for the call and then
    // set back for whatever is painted next.
    const platform::Point before = dc.OffsetViewportOrg(MeansMapShift().x, MeansMapShift().y);
    DrawFactorialResult(dc, clientWidth, clientHeight);
    (void)dc.SetViewportOrg(before.x, before.y);
}

namespace
{

// The two-criteria chart of the current table, whatever its kind draws it.
bool ShowsTwoCriteria(const ResultTable& t)
{
    // The two-criteria drawing is given no table and works on the current one, so any other table
    // must be turned away here.
    return t.DisplayForm == ChartForm && MeansChartType(t) == TwoCriteriaChart && &t == CurrentResult() &&
           HasTableTwoCriteria(t);
}

} // namespace

// The two-criteria chart is tested first because it can belong to a table of any kind. Chart types
// not handled here go down the chain, while the map form of a table of means ends here even if
// nothing is drawn.
void MeansResultCharts::Draw(platform::DeviceContext& dc, const ResultTable& t, platform::Point origin)
{
    if (ShowsTwoCriteria(t))
    {
        (void)DrawMeansTwoCriteria(dc, origin);
        return;
    }
    if (t.Kind == CategoryMeansKind && CurrentCategoryMeans() && t.DisplayForm == ChartForm)
    {
        if (MeansChartType(t) == ProfilesChart)
        {
            (void)DrawMeansProfiles(dc, t, origin);
            return;
        }
        if (MeansChartType(t) == CriteriaDispersionChart || MeansChartType(t) == RowsDispersionChart)
            return DrawMeansDispersion(dc, t, origin);
    }
    // The map of a table of means is the principal components of its
    // columns, drawn as those of the criteria; it needs full cells.
    if (t.Kind == CategoryMeansKind && t.DisplayForm == MapForm)
    {
        if (&t == CurrentResult() && CurrentCategoryMeans() &&
            CurrentCategoryMeans()->counts.stats[EmptyCellMarker] != -1.0)
            DrawMeansPcaMap(dc, origin, 0, 0);
        return;
    }
    ChainedResultCharts::Draw(dc, t, origin);
}

// Gives the rectangle of a label in view coordinates. False means there is no such label at the
// moment, because of its kind, its index or a map not yet computed.
bool MeansResultCharts::LabelRect(const ResultTable& t, ChartLabelKind kind, int index, platform::Rect* rect)
{
    if (ShowsTwoCriteria(t))
        return kind == ChartLabelKind::PointRow && MeansTwoCriteriaLabel(index, rect);
    if (t.Kind == CategoryMeansKind && t.DisplayForm == MapForm)
    {
        const MapBlock* b = CurrentMapBlock();
        const bool rows = kind == ChartLabelKind::MapRow;
        if (b == nullptr || (!rows && kind != ChartLabelKind::MapColumn) || index < 1 || index >= MapSlots ||
            !(t.StateWord & MeansPcaComputedBit))
            return false;
        const LabelBox& box = (rows ? b->rowLabels : b->columnLabels)[static_cast<std::size_t>(index)];
        // A box without width has not been placed by a drawing, so there is nothing to point at.
        if (box.width <= 0)
            return false;
        *rect = quorin::LabelRect(box, LastFactorDrawing().lineHeight);
        // The box is relative to the map, and the shift of the last drawing brings it to where it
        // stands in the view.
        rect->Offset(MeansMapShift().x, MeansMapShift().y);
        return true;
    }
    return ChainedResultCharts::LabelRect(t, kind, index, rect);
}

// Adds the movement to the label's own offset, so successive moves add up until ComputeMeansPca
// sets the offsets of the map back to zero. Being a difference, it needs no map shift.
void MeansResultCharts::MoveLabel(ResultTable& t, ChartLabelKind kind, int index, platform::Point by)
{
    if (ShowsTwoCriteria(t))
    {
        MapBlock* b = CurrentMapBlock();
        // Checked against the size of the list, since the index comes from the caller and slot 0
        // is not a label.
        if (kind == ChartLabelKind::PointRow && b != nullptr && index >= 1 && index < static_cast<int>(b->rowLabels.size()))
        {
            b->rowLabels[static_cast<std::size_t>(index)].dx += by.x;
            b->rowLabels[static_cast<std::size_t>(index)].dy += by.y;
        }
        return;
    }
    if (t.Kind == CategoryMeansKind && t.DisplayForm == MapForm)
    {
        MapBlock* b = CurrentMapBlock();
        const bool rows = kind == ChartLabelKind::MapRow;
        // The same index range as in LabelRect, so a label that can be found can also be moved.
        if (b != nullptr && (rows || kind == ChartLabelKind::MapColumn) && index >= 1 && index < MapSlots)
        {
            LabelBox& box = (rows ? b->rowLabels : b->columnLabels)[static_cast<std::size_t>(index)];
            box.dx += by.x;
            box.dy += by.y;
        }
        return;
    }
    ChainedResultCharts::MoveLabel(t, kind, index, by);
}

} // namespace quorin
