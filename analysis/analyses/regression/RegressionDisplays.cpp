/*
 * Draws the result of a regression on a device context as a correlation matrix, a link diagram or
 * a profile, or hands over to the two-criteria chart. DrawRegressionDisplay picks the drawing from
 * the display mode and flags of the map block; each drawing measures its texts, lays itself out
 * from a starting point and returns the rectangle it covers, which is framed and kept in
 * RegressionGraphRect. Variables are numbered from 0, where 0 is the one to explain. The remaining
 * functions are plain calculations on positions, titles and axis ranges.
 */
#include "analysis/analyses/regression/RegressionDisplays.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/regression/ChartDrawing.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorin
{

namespace
{

using platform::Point;
using platform::Rect;

double RegR(int i, int j) { return Regression().work.R(i, j); }

// Mode 1, "Matrice": the lower triangle with the diagonal, a staircase of lines.
Rect DrawRegressionMatrix(RegressionCanvas& c, Point at)
{
    // Row and column i both belong to variable i - 1. The name column is as wide as the longest
    // name plus one "m", and the header is two lines high so that long names can wrap.
    const RegressionState& s = Regression();
    const int n = s.work.n;
    int first = 0;
    for (int i = 0; i < n; i++)
        first = std::max(first, c.Width(RegressionVariableName(i)));
    first += c.Width("m");
    // At least 1, so a zero width in the map block still gives a drawable column.
    const int column = std::max(1, static_cast<int>(RegressionMap().columnWidth));
    const int header = 2 * c.line;
    const Rect all{at.x, at.y, at.x + first + n * column, at.y + header + n * c.line};
    c.Frame(all, -10);
    c.Line(all.left + first, all.top, all.left + first, all.bottom, -12, 1);
    c.Line(all.left, all.top + header, all.right, all.top + header, -12, 1);
    for (int i = 1; i <= n; i++)
    {
        const int bottom = all.top + header + i * c.line;
        // The rule under row i runs one cell past the diagonal, because it is also the top of the
        // diagonal cell of the next row. With three variables and columns of 40, the rules end 80,
        // 120 and 120 after the names, the last one held back by the frame.
        c.Line(all.left, bottom, std::min(all.right, all.left + first + (i + 1) * column), bottom, -12, 1);
        const int x = all.left + first + i * column;
        if (i < n)
        {
            c.Line(x, all.top, x, all.top + header, -12, 1);
            // The right side of diagonal cell i starts at the top of its row, which makes the
            // steps of the staircase. The last column needs none, since the frame closes it.
            c.Line(x, all.top + header + (i - 1) * c.line, x, all.bottom, -12, 1);
        }
        c.Text(RegressionVariableName(i - 1), Rect{all.left + 2, bottom - c.line, all.left + first, bottom}, platform::DT_SINGLELINE | platform::DT_VCENTER, true);
        c.Text(RegressionVariableName(i - 1), Rect{x - column, all.top, x, all.top + header}, platform::DT_CENTER | platform::DT_WORDBREAK, true);
        // Stops at the diagonal: the matrix is symmetric, so the other half would repeat these
        // figures.
        for (int j = 1; j <= i; j++)
        {
            const int right = all.left + first + j * column;
            c.Text(c.Number(RegR(i - 1, j - 1)), Rect{right - column, bottom - c.line + 1, right - 3, bottom},
                   platform::DT_RIGHT | platform::DT_SINGLELINE);
        }
    }
    return all;
}

// Compares the size of r in percent with the thresholds, which must run from largest to smallest
// for each class to be reachable. With 80, 50 and 30, an r of -0.62 gives 62 and pen 4. A value
// equal to a threshold falls in the class below, and 0 means that none was passed.
int RegDiagramPen(double r)
{
    const std::array<std::int32_t, 3>& t = RegressionMap().linkThresholds;
    const double p = 100.0 * std::fabs(r);
    return p > t[0] ? 5 : p > t[1] ? 4 : p > t[2] ? 2 : 0;
}

// An elbow of two lines through the corner. Pen 0 is still drawn, one unit wide and in the other
// colour, so a weak link remains visible.
void RegDiagramLink(RegressionCanvas& c, Point from, Point corner, Point to, double r)
{
    const int width = RegDiagramPen(r);
    const int colour = width == 0 ? -10 : -1;
    c.Line(from.x, from.y, corner.x, corner.y, colour, std::max(width, 1));
    c.Line(corner.x, corner.y, to.x, to.y, colour, std::max(width, 1));
}

// Mode 1, "Diagramme": a trunk from the variable to explain to each
// explanatory variable, its pen by the size of the correlation, and the
// strongest links between explanatory variables in columns of their own.
Rect DrawRegressionDiagram(RegressionCanvas& c, Point at)
{
    const MapBlock& d = RegressionMap();
    const int n = Regression().work.n;
    const int figure = c.Width("0,99");
    int widest = 0;
    for (int i = 0; i < n; i++)
        widest = std::max(widest, c.Width(RegressionVariableName(i)));
    // Room for the figures and for one vertical line per explanatory variable, 20 apart. With four
    // variables the trunk is at least the figure width plus 100; the verticals stand at 20, 40 and
    // 60 past the figure, and the branches end at 90.
    const int trunk = std::max(figure + (5 * n + 5) * 4, widest + c.Width("m"));
    std::vector<std::pair<int, int>> links;
    // Starts at 1 because variable 0 has its links in the trunk. Pairs above the third threshold
    // are taken in variable order until maxLinks is reached.
    for (int i = 1; i < n && static_cast<int>(links.size()) < d.maxLinks; i++)
        for (int j = i + 1; j < n && static_cast<int>(links.size()) < d.maxLinks; j++)
            if (100.0 * std::fabs(RegR(i, j)) > d.linkThresholds[2])
                links.emplace_back(i, j);
    const int linkColumn = figure + 15;
    // Two lines for each variable, then three for the legend and a margin of 10.
    const int height = 2 * n * c.line + 3 * c.line + 10;
    const Rect all{at.x, at.y, at.x + trunk + widest + c.Width("m") + static_cast<int>(links.size()) * linkColumn, at.y + height};
    c.Text(RegressionVariableName(0), Rect{at.x, at.y, at.x + trunk, at.y + c.line}, platform::DT_CENTER | platform::DT_SINGLELINE);
    const int nameLeft = at.x + trunk;
    for (int k = 2; k <= n; k++)
    {
        // Each variable has its own row, and its vertical stands 20 further right than the one
        // before, so the lines going down do not lie on each other.
        const int row = at.y + 2 * (k - 1) * c.line + c.line / 2;
        const int x = at.x + figure + 20 + 20 * (k - 2);
        RegDiagramLink(c, Point{x, at.y + c.line}, Point{x, row}, Point{nameLeft - 10, row}, RegR(0, k - 1));
        c.Text(c.Number(RegR(0, k - 1)), Rect{x, row - c.line, nameLeft - 10, row}, platform::DT_RIGHT | platform::DT_SINGLELINE);
        c.Text(RegressionVariableName(k - 1), Rect{nameLeft, row - c.line / 2, nameLeft + widest + c.Width("m"), row + c.line / 2},
               platform::DT_SINGLELINE);
    }
    const int linksLeft = nameLeft + widest + c.Width("m");
    for (std::size_t l = 0; l < links.size(); l++)
    {
        const int x = linksLeft + static_cast<int>(l) * linkColumn + linkColumn / 2;
        // The indices of a link count from 0, so twice the index gives the row that the loop above
        // gives variable k = index + 1.
        const int top = at.y + 2 * links[l].first * c.line + c.line / 2;
        const int bottom = at.y + 2 * links[l].second * c.line + c.line / 2;
        RegDiagramLink(c, Point{linksLeft, top}, Point{x, top}, Point{x, bottom}, RegR(links[l].first, links[l].second));
        // Closes the bracket: RegDiagramLink has drawn the upper arm and the upright, and this
        // lower arm repeats its colour and width.
        c.Line(x, bottom, linksLeft, bottom, RegDiagramPen(RegR(links[l].first, links[l].second)) == 0 ? -10 : -1,
               std::max(1, RegDiagramPen(RegR(links[l].first, links[l].second))));
        c.Text(c.Number(RegR(links[l].first, links[l].second)), Rect{x - linkColumn / 2, (top + bottom) / 2 - c.line, x + linkColumn / 2, (top + bottom) / 2},
               platform::DT_CENTER | platform::DT_SINGLELINE);
    }
    // The legend: one short line per pen width.
    const std::array<std::int32_t, 3>& t = d.linkThresholds;
    const int decimals = RegressionDecimals();
    const std::string first = FormatDecimalText(true, decimals, t[0] / 100.0);
    const std::string second = FormatDecimalText(true, decimals, t[1] / 100.0);
    const std::string third = FormatDecimalText(true, decimals, t[2] / 100.0);
    const std::string legends[3] = {FillPlaceholders(LoadScreenString(13383), {first}),
                                    FillPlaceholders(LoadScreenString(13384), {first, second}),
                                    FillPlaceholders(LoadScreenString(13385), {second, third})};
    // The widths RegDiagramPen returns, strongest first; the two must be changed together.
    const int widths[3] = {5, 4, 2};
    // The legend takes the three lines reserved at the end of the height.
    int y = all.bottom - 3 * c.line;
    for (int k = 0; k < 3; k++, y += c.line)
    {
        c.Line(at.x, y + c.line / 2, at.x + 20, y + c.line / 2, -1, widths[k]);
        c.Text(legends[k], Rect{at.x + 24, y, all.right, y + c.line}, platform::DT_SINGLELINE);
    }
    return all;
}

// Mode 3, "x = Corr.": each explanatory variable on its row, placed by |r|.
Rect DrawRegressionProfile(RegressionCanvas& c, Point at)
{
    const MapBlock& d = RegressionMap();
    const int n = Regression().work.n;
    int top = at.y;
    Rect all{at.x, at.y, at.x, at.y};
    // The title band is left out only when a table exists and its Profile[1] is 0. When drawn, it
    // pushes the rows down and is counted in the returned rectangle.
    if (const ResultTable* table = RegressionTable(); table == nullptr || table->Profile[1] != 0)
    {
        const Rect band = c.TitleBand(FillPlaceholders(PaperText(942, "Corrélations avec '#'"), {RegressionVariableName(0)}), at);
        top = band.bottom;
        all = band;
    }
    int widest = 0;
    // Start values outside the 0 to 1 range of a correlation's size, so the first variable
    // replaces both.
    double smallest = 2.0, largest = -1.0;
    for (int k = 1; k < n; k++)
    {
        widest = std::max(widest, c.Width(RegressionVariableName(k)));
        smallest = std::min(smallest, std::fabs(RegR(0, k)));
        largest = std::max(largest, std::fabs(RegR(0, k)));
    }
    const int first = widest + c.Width("m");
    // The scale keeps at least 10 units even when the columns are narrower than the room set aside
    // for a figure.
    const int width = std::max(10, 5 * d.columnWidth - c.Width("-8.88"));
    std::vector<Point> points;
    for (int k = 1; k < n; k++)
    {
        const int row = top + 2 * (k - 1) * c.line + c.line;
        c.Text(RegressionVariableName(k), Rect{at.x, row - c.line / 2, at.x + first, row + c.line / 2}, platform::DT_SINGLELINE);
        // The smallest size of r sits at the left end of the scale and the largest at the right,
        // so the profile shows differences between variables, not distances from zero.
        points.push_back(Point{at.x + first + CorrelationProfilePosition(RegR(0, k), smallest, largest, width), row});
    }
    c.Polyline(points, -10);
    const int half = 2 * d.criteriaMarkerSize;
    // Drawn after the line so that the squares cover its corners. The position has lost the sign
    // of r; the colour gives it back.
    for (int k = 1; k < n; k++)
    {
        const Point p = points[static_cast<std::size_t>(k - 1)];
        c.FillSquare(Rect{p.x - half, p.y - half, p.x + half, p.y + half}, RegR(0, k) < 0.0 ? -5 : -1);
        c.Text(c.Number(RegR(0, k)), Rect{p.x + half + 2, p.y - c.line / 2, p.x + half + 2 + c.Width("-8.888"), p.y + c.line / 2},
               platform::DT_SINGLELINE);
    }
    // With no explanatory variable, one empty row is still counted.
    const Rect plot{at.x, at.y, at.x + first + width + c.Width("-8.888") + half, top + 2 * std::max(1, n - 1) * c.line + c.line};
    // The title band may be wider than the plot, so the result covers both.
    all.left = std::min(all.left, plot.left);
    all.top = std::min(all.top, plot.top);
    all.right = std::max(all.right, plot.right);
    all.bottom = std::max(all.bottom, plot.bottom);
    return all;
}

} // namespace

// One rectangle for the whole process, rewritten by DrawRegressionDisplay; callers get a reference
// and can change it.
Rect& RegressionGraphRect()
{
    static Rect rect;
    return rect;
}

int CorrelationProfilePosition(double r, double smallest, double largest, int width)
{
    if (largest <= smallest)
        return width / 2;
    return static_cast<int>((std::fabs(r) - smallest) / (largest - smallest) * width);
}

// Cuts the subtitle at its first two colons into chart, x and y titles. "Sales:Price:Age" fills
// the three; "Sales" sets the chart title and keeps the default axes. An empty piece between
// colons stays empty, and colons after the second remain in the y title.
TwoCriteriaTitles SplitTwoCriteriaTitle(const std::string& subtitle, const TwoCriteriaTitles& defaults)
{
    if (subtitle.empty())
        return defaults;
    TwoCriteriaTitles titles = defaults;
    const std::size_t first = subtitle.find(':');
    titles.chart = subtitle.substr(0, first);
    if (first == std::string::npos)
        return titles;
    const std::size_t second = subtitle.find(':', first + 1);
    titles.x = subtitle.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        titles.y = subtitle.substr(second + 1);
    return titles;
}

// A fixed bound can widen the range but not cut data off, and each end is judged alone. For data
// from 2 to 9 with fixed bounds 0 and 8, the axis runs from 0 to 9.
TwoCriteriaAxis TwoCriteriaRange(double smallest, double largest, bool fixed, double fixedLow, double fixedHigh)
{
    TwoCriteriaAxis range{smallest, largest};
    if (fixed && fixedLow <= smallest)
        range.low = fixedLow;
    if (fixed && fixedHigh >= largest)
        range.high = fixedHigh;
    return range;
}

Rect DrawRegressionDisplay(platform::DeviceContext& dc, Point origin)
{
    UpdateRegressionTitles();
    RegressionCanvas canvas(dc);
    const MapBlock& d = RegressionMap();
    // The origin is subtracted, so an origin further down or right moves the drawing up or left.
    const Point at{RegressionMargin - origin.x, RegressionMargin - origin.y};
    Rect drawn{at.x, at.y, at.x, at.y};
    // Emptied before drawing, so no places from an earlier display remain, even if nothing is
    // drawn this time.
    RegressionLabelPlaces().clear();
    if (Regression().work.n >= 1)
    {
        // The first match wins: with both the matrix and the diagram bits set, the matrix is
        // drawn. The two-criteria chart returns its own rectangle at once and skips the frame and
        // the assignment below.
        if (d.displayMode == RegressionCorrelationsMode && (d.displayFlags & RegressionMatrixBit) != 0)
            drawn = DrawRegressionMatrix(canvas, at);
        else if (d.displayMode == RegressionCorrelationsMode && (d.displayFlags & RegressionDiagramBit) != 0)
            drawn = DrawRegressionDiagram(canvas, at);
        else if (d.displayMode == RegressionProfilesMode && (d.displayFlags & RegressionProfileBit) != 0)
            drawn = DrawRegressionProfile(canvas, at);
        else if (d.displayMode == RegressionProfilesMode && (d.displayFlags & RegressionTwoCriteriaBit) != 0)
            return DrawTwoCriteriaChart(dc, origin);
    }
    // When no drawing applies, the rectangle has no width; it gets no frame but is still stored,
    // which replaces the one from before.
    if (drawn.Width() > 0)
        canvas.Frame(drawn, -10);
    RegressionGraphRect() = drawn;
    return drawn;
}

} // namespace quorin
