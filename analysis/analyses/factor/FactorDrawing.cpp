/*
 * Paints the result views of a factor analysis: the map, the correlation matrix or diagram, the
 * contributions table, and the comment under them. DrawFactorialResult is the entry: it selects
 * the font, picks one view from the map block's display mode and finishes with the comment strip.
 * Each view leaves its outline in the shared record of LastFactorDrawing, and the strip reads it,
 * so the strip must come last. In the map, stored values pass through MapOffset to become pixels
 * around the centre, with the extent found by MapExtent as divisor. TableMap decides whether
 * titles, means and points come from a table or the observations.
 */
#include "analysis/analyses/factor/FactorDrawing.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/TableAcp.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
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

// Negative indexes for GetPaletteColor, apart from the class and category colours, which are
// passed as code minus one and so begin at 0 for code 1.
constexpr int HighlightColour = -1;
constexpr int BlackColour = -10;
constexpr int GreyColour = -12;
constexpr int RowColour = -5;

// The map of a result table's columns (a table of means): its criteria are
// the table's columns and its points the data rows, whose coordinates the
// map block holds.
bool TableMap()
{
    // Without a current result the answer is false, so callers fall back to the observation arrays
    // and the work of Acp().
    const ResultTable* t = CurrentResult();
    return t != nullptr && t->Kind != AcpResultKind;
}

// Criteria count from 0 in both cases, but a table's column headers hold something else in slot 0:
// criterion 2 reads header 3 of a table, and row label 2 of a components result. An index outside
// the titles gives an empty string.
std::string CriterionTitle(int j)
{
    const ResultTable* t = CurrentResult();
    if (t == nullptr || j < 0)
        return std::string();
    const std::vector<std::string>& titles = TableMap() ? t->ColumnHeaders : t->RowLabels;
    const std::size_t at = static_cast<std::size_t>(TableMap() ? j + 1 : j);
    return at < titles.size() ? titles[at] : std::string();
}

// The smaller of the table's rows less one and the rows actually computed, kept between 0 and
// FactorLoadingEntry, so a table and a computation of different sizes never lead to reading past
// the shorter one. No result gives 0.
int TableRowCount()
{
    const ResultTable* t = CurrentResult();
    return t != nullptr ? std::clamp(std::min(t->RowCount - 1, CurrentTableAcp().rows), 0, FactorLoadingEntry) : 0;
}

// The map block keeps coordinates as whole hundredths: an entry of 250 is the coordinate 2.5. The
// row counts from 0 and must stay below TableRowCount.
double TableRowCoordinate(const MapBlock& b, int factor, int row)
{
    return b.Factor(factor, FactorRowEntry + row) / 100.0;
}

// Stops one short of MapSlots because DrawCriteria uses label slot j + 1 for criterion j, which
// makes MapSlots - 1 the highest slot touched.
int CriteriaCount()
{
    const ResultTable* t = CurrentResult();
    return t != nullptr ? std::min(t->ColumnCount, MapSlots - 1) : 0;
}

// Must run before anything is measured or drawn: the label boxes, row heights and comment layout
// depend on this font and on the line height stored here.
void SelectMapFont(platform::DeviceContext& dc)
{
    // The font is shared and belongs to GetSharedFont's side, so the handle gets a deleter that
    // does nothing; an ordinary one would destroy a font still in use elsewhere.
    if (platform::HFONT font = GetSharedFont(SharedFont::Analysis))
        dc.SelectFont(platform::FontHandle(font, [](const platform::Font*) {}));
    FactorMapDrawing& d = LastFactorDrawing();
    // Taken from whatever font is now selected, even when no shared font was found. The floor of 8
    // keeps rows from collapsing on a device with tiny metrics.
    d.lineHeight = std::max(8, dc.GetTextMetrics().height);
}

int TextWidthOf(platform::DeviceContext& dc, const std::string& text) { return dc.GetTextExtent(text).cx; }

void FrameRect(platform::DeviceContext& dc, const platform::Rect& r, int colour)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(colour));
    // The path returns to its starting corner because LineTo leaves out its end point; four
    // separate open lines would each lack a pixel.
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.LineTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
}

void CentredText(platform::DeviceContext& dc, const platform::Rect& r, const std::string& text)
{
    // Works on a copy, since DrawText takes a rectangle it may change and the caller's one is
    // constant.
    platform::Rect box = r;
    dc.DrawText(text, box, platform::DT_CENTER | platform::DT_SINGLELINE);
}

// A label centred above its anchor through its box, with its leader line
// when it is away from the map's bottom edge.
void DrawMapLabel(platform::DeviceContext& dc, LabelBox& box, const std::string& text, platform::Point anchor,
                  const platform::Rect& marker, const platform::Rect& map)
{
    // The box belongs to the map block and is refreshed with the current anchor and text width
    // before GetLabelBox turns it into a rectangle. That is why the callers that draw labels from
    // the block's own slots need it modifiable.
    FactorMapDrawing& d = LastFactorDrawing();
    box.x = anchor.x;
    box.y = anchor.y;
    box.width = TextWidthOf(dc, text) + 2;
    platform::Rect r;
    const bool away = GetLabelBox(r, box, d.lineHeight, map) != 0;
    // A label the user parked on the bottom edge is set aside, not part of
    // the picture handed on to another document.
    if (!away && dc.GetDeviceCaps(platform::TECHNOLOGY) == platform::DT_METAFILE)
        return;
    // The leader line goes first so that the text lies over its end. A label resting on the bottom
    // edge is still written on screen, but without a line.
    if (away)
        DrawConnector(dc, marker, r);
    dc.SetTextColor(GetPaletteColor(HighlightColour));
    CentredText(dc, r, text);
}

// Draws the two axes across the whole map through the origin, then their captions if the block
// asks for percentages.
void DrawAxes(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o)
{
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(BlackColour));
    dc.MoveTo(map.left, o.y);
    dc.LineTo(map.right, o.y);
    dc.MoveTo(o.x, map.top);
    dc.LineTo(o.x, map.bottom);
    if (!b.percentOnAxes)
        return;
    const int axes[2] = {b.horizontalAxis, b.verticalAxis};
    for (int k = 0; k < 2; k++)
    {
        char share[32];
        // The share is stored in hundredths of a percent: 4523 is shown as 45.23 percent.
        std::snprintf(share, sizeof share, "%s", FormatDecimalText(false, 2, b.Factor(axes[k], FactorShareEntry) / 100.0).c_str());
        std::string text = FactorPaperText(k == 0 ? 20069 : 20070, "Axe # (#%)");
        // The two marks are filled in order, axis number first, and the second search relies on
        // the first mark being gone. With axis index 0 and a share of 45.23, "Axe # (#%)" becomes
        // "Axe 1 (45.23%)". A template with fewer marks is left with what it can hold.
        const std::size_t first = text.find('#');
        if (first != std::string::npos)
            text.replace(first, 1, std::to_string(axes[k] + 1));
        const std::size_t second = text.find('#');
        if (second != std::string::npos)
            text.replace(second, 1, share);
        dc.SetTextColor(GetPaletteColor(BlackColour));
        const int width = TextWidthOf(dc, text);
        // The horizontal caption is right-aligned against the map's edge, hence the measured
        // width; the vertical one starts just right of its axis at the top.
        if (k == 0)
            dc.TextOut(map.right - width - 2, o.y + 2, text);
        else
            dc.TextOut(o.x + 4, map.top + 2, text);
    }
}

// Places each criterion by its loadings on the two chosen axes. In circle mode it is a line from
// the origin; otherwise it is a triangle whose size follows the criterion's mean.
void DrawCriteria(platform::DeviceContext& dc, MapBlock& b, const platform::Rect& map, platform::Point o)
{
    const int n = CriteriaCount();
    const int s = b.criteriaScale;
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(HighlightColour));
    if (b.correlationCircle)
    {
        // An arc whose start and end points coincide is drawn as a full ellipse, here the circle
        // of radius s, which a loading of 100 reaches.
        dc.Arc(o.x - s, o.y - s, o.x + s, o.y + s, o.x + s, o.y, o.x + s, o.y);
    }
    else
        for (int side : {-1, 1})
        {
            // Without the circle, short ticks at distance s on both sides of each axis mark where
            // a loading of 100 falls.
            dc.MoveTo(o.x + side * s, o.y - 5);
            dc.LineTo(o.x + side * s, o.y + 5);
            dc.MoveTo(o.x - 5, o.y + side * s);
            dc.LineTo(o.x + 5, o.y + side * s);
        }
    // The starting bounds rely on MissingValue being larger than real means. Missing means are
    // skipped here, or one of them would stretch the range and flatten the differences between the
    // other triangles.
    double lowest = MissingValue;
    double highest = -MissingValue;
    for (int j = 0; j < n; j++)
        if (const double m = CriterionMean(j); m != MissingValue)
        {
            lowest = std::min(lowest, m);
            highest = std::max(highest, m);
        }
    for (int j = 0; j < n; j++)
    {
        // Loadings are hundredths, hence the extent of 100: a loading of 50 at scale 200 lies 100
        // pixels from the origin. The vertical offset is subtracted because device coordinates
        // grow downwards.
        const platform::Point p{o.x + MapOffset(b.Factor(b.horizontalAxis, FactorLoadingEntry + j), s, 100.0),
                                o.y - MapOffset(b.Factor(b.verticalAxis, FactorLoadingEntry + j), s, 100.0)};
        platform::Rect marker{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
        (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(HighlightColour));
        if (b.correlationCircle)
        {
            dc.MoveTo(o.x, o.y);
            dc.LineTo(p.x, p.y);
        }
        else
        {
            const double m = CriterionMean(j);
            // Sizes run from 2 for the lowest mean to 2 * criteriaMarkerSize + 2 for the highest.
            // With means from 2 to 6 and a marker size of 5, a mean of 4 gives 2 * 10 / 4 + 2 = 7.
            // Equal means all get 2, which also avoids dividing by zero, and a missing mean gets
            // 0.
            const int size = m == MissingValue || highest <= lowest
                                 ? (m == MissingValue ? 0 : 2)
                                 : static_cast<int>((m - lowest) * 2 * b.criteriaMarkerSize / (highest - lowest)) + 2;
            const platform::Point triangle[3] = {{p.x, p.y - 2 * size}, {p.x - 2 * size, p.y + 2 * size},
                                                 {p.x + 2 * size, p.y + 2 * size}};
            FillPolygonWithIndex(dc, triangle, HighlightColour);
            // The marker grows to the triangle's bounds so that the leader line from the label
            // starts from the drawn shape instead of the small default square.
            marker = {p.x - 2 * size, p.y - 2 * size, p.x + 2 * size, p.y + 2 * size};
        }
        DrawMapLabel(dc, b.columnLabels[static_cast<std::size_t>(j + 1)], CriterionTitle(j), {p.x, p.y - 3}, marker,
                     map);
    }
}

// The typology's class colour wins over the colour question, and black is the fallback. An
// observation for which NearestClass gives 0 goes on to the later rules.
platform::ColorRef PointColour(const MapBlock& b, int i)
{
    const ObservationArrays& a = Observations();
    if (Typology().shown && Typology().coloured)
        if (const int k = NearestClass(i); k > 0)
            return GetPaletteColor(k - 1);
    if ((b.observationDisplay & ColourByQuestion) && b.colourQuestion >= 0)
        return GetPaletteColor(a.codes[static_cast<std::size_t>(i)] - 1);
    return GetPaletteColor(BlackColour);
}

// Draws each shown observation as a disc and records where it lies, for later use through
// LastFactorDrawing.
void DrawPoints(platform::DeviceContext& dc, const MapBlock& b, platform::Point o, double e)
{
    const ObservationArrays& a = Observations();
    FactorMapDrawing& d = LastFactorDrawing();
    // Sized to all observations, shown or not, so that an index into pointRects is the
    // observation's number; hidden ones keep an empty rectangle.
    d.pointRects.assign(static_cast<std::size_t>(a.count), platform::Rect{});
    const int r = std::max(1, static_cast<int>(b.pointSize));
    for (int i = 0; i < a.count; i++)
    {
        if (!IsAcpPointShown(i))
            continue;
        const auto& f = a.coordinates[static_cast<std::size_t>(i)];
        const platform::Point p{o.x + MapOffset(f[static_cast<std::size_t>(b.horizontalAxis)], b.pointScale, e),
                                o.y - MapOffset(f[static_cast<std::size_t>(b.verticalAxis)], b.pointScale, e)};
        const platform::ColorRef colour = PointColour(b, i);
        (void)SelectPen(dc, platform::PS_SOLID, 1, colour);
        dc.SelectBrush(platform::CreateSolidBrush(colour));
        // The right and bottom bounds of an ellipse are excluded, so the extra pixel centres the
        // disc on p: a radius of 3 gives 7 pixels across.
        dc.Ellipse(p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
        d.pointRects[static_cast<std::size_t>(i)] = {p.x - r, p.y - r, p.x + r + 1, p.y + r + 1};
        if ((b.observationDisplay & LabelByQuestion) && !a.labels[static_cast<std::size_t>(i)].empty())
        {
            dc.SetTextColor(colour);
            dc.TextOut(p.x + r + 2, p.y - d.lineHeight / 2, a.labels[static_cast<std::size_t>(i)]);
        }
    }
}

// Replaces single points by a count per square cell, shown as a number or as a disc whose size
// grows with the cell's share of the shown observations.
void DrawGrid(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o, double e)
{
    const ObservationArrays& a = Observations();
    const int g = std::max(1, static_cast<int>(b.gridSize));
    // The quotient is rounded up to an even number, at least 2, giving as many cells on one side
    // of the centre as on the other. A width of 400 with cells of 30 gives 13, then 14.
    const int cells = std::max(2, (map.Width() / g + 1) / 2 * 2);
    std::vector<int> counts(static_cast<std::size_t>(cells * cells), 0);
    int total = 0;
    for (int i = 0; i < a.count; i++)
    {
        if (!IsAcpPointShown(i))
            continue;
        const auto& f = a.coordinates[static_cast<std::size_t>(i)];
        const int x = o.x + MapOffset(f[static_cast<std::size_t>(b.horizontalAxis)], b.pointScale, e) - map.left;
        const int y = o.y - MapOffset(f[static_cast<std::size_t>(b.verticalAxis)], b.pointScale, e) - map.top;
        // Points on or beyond the border are counted in the nearest edge cell, which keeps the
        // index within the array and the total equal to the sum of the cells.
        const int cx = std::clamp(x / g, 0, cells - 1);
        const int cy = std::clamp(y / g, 0, cells - 1);
        counts[static_cast<std::size_t>(cy * cells + cx)]++;
        total++;
    }
    for (int cy = 0; cy < cells; cy++)
        for (int cx = 0; cx < cells; cx++)
        {
            const int count = counts[static_cast<std::size_t>(cy * cells + cx)];
            if (count == 0)
                continue;
            const platform::Rect cell{map.left + cx * g, map.top + cy * g, map.left + (cx + 1) * g, map.top + (cy + 1) * g};
            if (b.observationDisplay & PrintCellCount)
            {
                dc.SetTextColor(GetPaletteColor(BlackColour));
                platform::Rect box = cell;
                dc.DrawText(std::to_string(count), box,
                            platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
                continue;
            }
            const double q = total > 0 ? static_cast<double>(count) / total : 0.0;
            // A lone observation gets the smallest disc whatever its share, so it is tested first.
            // Otherwise the share picks the step: 8 of 100 is 0.08, level 4, and a point size of 2
            // then gives a half-width of 8.
            const int level = count == 1 ? 1 : q < 0.05 ? 2 : q < 0.1 ? 4 : q < 0.2 ? 6 : q < 0.3 ? 8 : q < 0.4 ? 10 : 12;
            const int half = b.pointSize * level;
            const platform::Point c{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
            dc.SelectBrush(platform::CreateSolidBrush(GetPaletteColor(BlackColour)));
            dc.Ellipse(c.x - half, c.y - half, c.x + half, c.y + half);
        }
    (void)SelectPen(dc, platform::PS_SOLID, 1,
                    GetPaletteColor((b.observationDisplay & PrintCellCount) ? GreyColour : BlackColour));
    // The lines come after the cells so that large discs do not hide them; cells + 1 lines are
    // needed to close the last cell.
    for (int k = 0; k <= cells; k++)
    {
        dc.MoveTo(map.left + k * g, map.top);
        dc.LineTo(map.left + k * g, map.top + cells * g);
        dc.MoveTo(map.left, map.top + k * g);
        dc.LineTo(map.left + cells * g, map.top + k * g);
    }
}

// Averages the coordinates of the shown observations in each category of the colour question and
// marks the mean with a labelled box.
void DrawCentroids(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o, double e)
{
    const ObservationArrays& a = Observations();
    // Indexed directly by category code from 1 to 255, leaving slot 0 unused.
    std::vector<double> sx(256, 0.0), sy(256, 0.0);
    std::vector<int> n(256, 0);
    for (int i = 0; i < a.count; i++)
    {
        const int code = a.codes[static_cast<std::size_t>(i)];
        // Hidden observations are left out, so the centres move with the selection. Codes outside
        // 1 to 255 would index past the sums or into the unused slot.
        if (!IsAcpPointShown(i) || code < 1 || code > 255)
            continue;
        sx[static_cast<std::size_t>(code)] += a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(b.horizontalAxis)];
        sy[static_cast<std::size_t>(code)] += a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(b.verticalAxis)];
        n[static_cast<std::size_t>(code)]++;
    }
    const int half = 2 * b.squareSize;
    for (int c = 1; c < 256; c++)
    {
        // An empty category has no centre, and its mean would divide by zero.
        if (n[static_cast<std::size_t>(c)] == 0)
            continue;
        const platform::Point p{o.x + MapOffset(sx[static_cast<std::size_t>(c)] / n[static_cast<std::size_t>(c)], b.pointScale, e),
                                o.y - MapOffset(sy[static_cast<std::size_t>(c)] / n[static_cast<std::size_t>(c)], b.pointScale, e)};
        const platform::Rect marker{p.x - half, p.y - half, p.x + half, p.y + half};
        // Colour c - 1 is the one PointColour gives to points of code c, so a centre matches its
        // points.
        DrawCutCornerBox(dc, marker, c - 1);
        DrawMapLabel(dc, CentroidLabels()[static_cast<std::size_t>(c)],
                     GetCategoryLabel(EngineSurvey(), b.colourQuestion, c), {p.x, marker.top - 1}, marker, map);
    }
}

} // namespace

// One record shared by all the drawing functions here. The reference is modifiable, and its
// contents describe the latest drawing until the next one overwrites them.
FactorMapDrawing& LastFactorDrawing()
{
    static FactorMapDrawing drawing;
    return drawing;
}

// Scales a value so that extent falls at scale pixels, rounded to the nearest pixel: 1.5 with
// scale 200 and extent 2 gives 150. The extent must not be zero; MapExtent guarantees that for
// coordinates.
int MapOffset(double value, double scale, double extent)
{
    return static_cast<int>(std::lround(value * scale / extent));
}

// Picks the strongest correlations one by one, so the pairs come back in decreasing absolute
// value, at most maxLinks of them, each with its first index below the second.
std::vector<std::pair<int, int>> CorrelationLinks(const MapBlock& b, int n)
{
    std::vector<std::pair<int, int>> links;
    std::vector<bool> taken(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), false);
    for (int l = 0; l < b.maxLinks; l++)
    {
        // Starting from the lowest threshold makes it a strict limit. With a threshold of 50 and
        // correlations 80, -65 and 50, the first two are kept and the search then ends. Among
        // equal values the pair met first wins.
        int bi = -1, bj = -1, best = b.linkThresholds[2];
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                if (!taken[static_cast<std::size_t>(i * n + j)] && std::abs(b.Correlation(i, j)) > best)
                {
                    best = std::abs(b.Correlation(i, j));
                    bi = i;
                    bj = j;
                }
        if (bi < 0)
            break;
        taken[static_cast<std::size_t>(bi * n + bj)] = true;
        links.emplace_back(bi, bj);
    }
    return links;
}

// The largest absolute coordinate over all computed factors, not just the two displayed, so that
// changing axes keeps the same scale. It returns 1 when there is nothing to measure, because
// MapOffset divides by it.
double MapExtent()
{
    const ObservationArrays& a = Observations();
    const MapBlock* b = CurrentMapBlock();
    const int factors = b != nullptr ? std::clamp(static_cast<int>(b->factorCount), 0, MapFactors) : 0;
    double e = 0.0;
    if (b != nullptr && TableMap())
    {
        for (int r = 0; r < TableRowCount(); r++)
            for (int k = 0; k < factors; k++)
                e = std::max(e, std::fabs(TableRowCoordinate(*b, k, r)));
        return e > 0.0 ? e : 1.0;
    }
    for (int i = 0; i < a.count; i++)
        if (IsAcpPointShown(i))
            for (int k = 0; k < factors; k++)
                e = std::max(e, std::fabs(a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]));
    return e > 0.0 ? e : 1.0;
}

// Reads the means of the computation behind the current map, and answers MissingValue for an index
// without one, which DrawCriteria tests before using it.
double CriterionMean(int j)
{
    const AcpComputation& w = TableMap() ? CurrentTableAcp().factors : Acp().work;
    return j >= 0 && j < static_cast<int>(w.means.size()) ? w.means[static_cast<std::size_t>(j)] : MissingValue;
}

void DrawObservationLayer(platform::DeviceContext& dc, const MapBlock& b, const platform::Rect& map, platform::Point o,
                          double e)
{
    // The category centres go first and so lie beneath the points or the grid.
    if ((b.observationDisplay & ColourByQuestion) && b.colourQuestion >= 0)
        DrawCentroids(dc, b, map, o, e);
    if (b.observationDisplay & RegroupOnGrid)
        DrawGrid(dc, b, map, o, e);
    else
        DrawPoints(dc, b, o, e);
}

// The table's data rows as labelled points, on the scale of the larger of
// the point and criteria scales.
void DrawTableRows(platform::DeviceContext& dc, MapBlock& b, const platform::Rect& map, platform::Point o, double e)
{
    const ResultTable* t = CurrentResult();
    const int s = std::max(b.pointScale, b.criteriaScale);
    // Each row a disc of half-size twice the squares' size.
    const int r = std::max(1, 2 * static_cast<int>(b.squareSize));
    for (int row = 0; row < TableRowCount(); row++)
    {
        const platform::Point p{o.x + MapOffset(TableRowCoordinate(b, b.horizontalAxis, row), s, e),
                                o.y - MapOffset(TableRowCoordinate(b, b.verticalAxis, row), s, e)};
        const platform::Rect marker{p.x - r, p.y - r, p.x + r + 1, p.y + r + 1};
        (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(RowColour));
        // The former brush is kept and put back after the disc, so the temporary one does not stay
        // selected once this row is done.
        const platform::BrushHandle previous = dc.SelectBrush(platform::CreateSolidBrush(GetPaletteColor(RowColour)));
        dc.Ellipse(marker.left, marker.top, marker.right, marker.bottom);
        (void)dc.SelectBrush(previous);
        // Data rows count from 0 but their labels from 1. A row beyond either label list still
        // gets its disc, only without text.
        const std::size_t at = static_cast<std::size_t>(row + 1);
        if (at < b.rowLabels.size() && at < t->RowLabels.size())
            DrawMapLabel(dc, b.rowLabels[at], t->RowLabels[at], {p.x, p.y - r - 1}, marker, map);
    }
}

void DrawFactorialResult(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    // The components texts are refreshed before the block is fetched; a table map does without
    // them.
    if (!TableMap())
        UpdateAcpTexts();
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    dc.SetBkMode(platform::TRANSPARENT);
    // Comes before the choice of view because each of them reads the line height set here.
    SelectMapFont(dc);
    if (b->displayMode == 1)
        (b->displayFlags & ShowCorrelationMatrix) ? DrawCorrelationMatrix(dc) : DrawCorrelationDiagram(dc);
    else if (b->displayMode == 2)
        DrawContributionsTable(dc);
    else
        DrawFactorMap(dc, clientWidth, clientHeight);
    // Needs the graphRect that the chosen view has just stored.
    DrawCommentStrip(dc);
}

// Writes the result's notes 10 pixels under the graph, in a strip as wide as the graph but at
// least 800.
void DrawCommentStrip(platform::DeviceContext& dc)
{
    FactorMapDrawing& d = LastFactorDrawing();
    const ResultTable* t = CurrentResult();
    const int top = d.graphRect.bottom + 10;
    platform::Rect box{d.graphRect.left, top, d.graphRect.left + std::max(800, d.graphRect.Width()), top + 400};
    if (t == nullptr || t->Notes.empty())
    {
        // An empty rectangle replaces the one of an earlier drawing, which would otherwise still
        // describe a comment no longer there.
        d.commentRect = {box.left, top, box.left, top};
        return;
    }
    dc.SetTextColor(GetPaletteColor(BlackColour));
    // The text is laid out twice: the first call only measures, extending the copy's bottom to the
    // wrapped height, and the second draws with the same flags so that both wrap alike.
    platform::Rect measured = box;
    (void)dc.DrawText(t->Notes, measured, platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX | platform::DT_CALCRECT);
    (void)dc.DrawText(t->Notes, box, platform::DT_LEFT | platform::DT_WORDBREAK | platform::DT_NOPREFIX);
    d.commentRect = {box.left, top, box.right, measured.bottom + 10};
}

// Prepares the scale and the square, then paints from back to front: background, points, criteria,
// axes, frame. A size of 0 or less for the client area stands for the default size.
void DrawFactorMap(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    MapBlock* b = CurrentMapBlock();
    FactorMapDrawing& d = LastFactorDrawing();
    if (b == nullptr)
        return;
    const bool table = TableMap();
    bool criteria = (b->displayFlags & ShowCriteria) != 0;
    bool observations = (b->displayFlags & (table ? ShowCategories : ShowObservations)) != 0;
    // With neither layer chosen the map would be empty, so both are shown.
    if (!criteria && !observations)
        criteria = observations = true;
    const double e = MapExtent();
    // The extent is kept both in the analysis state and in the drawing record, so that those who
    // read either find the scale this map was drawn with.
    Acp().extent = e;
    d.extent = e;
    // One scale on both axes: a plot of two variables drawn earlier in the run
    // leaves its own vertical one, which would misplace the class centres.
    d.extentY = 0.0;
    // The widest criterion title is measured first because FitMapSquare takes it into account
    // along with the client area.
    int widest = 0;
    if (criteria)
        for (int j = 0; j < CriteriaCount(); j++)
            widest = std::max(widest, TextWidthOf(dc, CriterionTitle(j)));
    const int side = FitMapSquare(*b, clientWidth > 0 ? clientWidth : MapDefaultClient,
                                  clientHeight > 0 ? clientHeight : MapDefaultClient, widest);
    const platform::Rect map{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + side,
                             FactorDrawingMargin + side};
    const platform::Point o{(map.left + map.right) / 2, (map.top + map.bottom) / 2};
    d.mapRect = map;
    d.origin = o;
    // Only DrawPoints fills this again; with a grid or a table map it stays empty instead of
    // keeping positions from an earlier drawing.
    d.pointRects.clear();
    dc.FillRect(map, GetPaletteColor(-11));
    if (observations && table)
        DrawTableRows(dc, *b, map, o, e);
    else if (observations)
        DrawObservationLayer(dc, *b, map, o, e);
    if (criteria)
        DrawCriteria(dc, *b, map, o);
    DrawAxes(dc, *b, map, o);
    FrameRect(dc, map, BlackColour);
    d.graphRect = map;
    Acp().extraText = MapExportText(*b);
}

// The title, then one tab-separated line per criterion with its loadings on the horizontal and
// vertical axes. Stored hundredths are written as units: 85 becomes 0.85.
std::string MapExportText(const MapBlock& b)
{
    const ResultTable* t = CurrentResult();
    std::string text = (t != nullptr ? t->Title : std::string()) + "\r\n";
    for (int j = 0; j < CriteriaCount(); j++)
    {
        char cells[64];
        std::snprintf(cells, sizeof cells, "\t%.2f\t%.2f", b.Factor(b.horizontalAxis, FactorLoadingEntry + j) / 100.0,
                      b.Factor(b.verticalAxis, FactorLoadingEntry + j) / 100.0);
        text += CriterionTitle(j) + cells + "\r\n";
    }
    return text;
}

// Draws a lower triangle with its diagonal, criteria titles heading both rows and columns. The map
// block must exist, which DrawFactorialResult checks beforehand.
void DrawCorrelationMatrix(platform::DeviceContext& dc)
{
    const MapBlock* b = CurrentMapBlock();
    FactorMapDrawing& d = LastFactorDrawing();
    const int n = CriteriaCount();
    int titleWidth = 0;
    for (int j = 0; j < n; j++)
        titleWidth = std::max(titleWidth, TextWidthOf(dc, CriterionTitle(j)) + 8);
    const int w = b->columnWidth;
    const int rowHeight = d.lineHeight + 4;
    // Three lines of height let long column titles wrap inside the fixed column width.
    const int headHeight = 3 * d.lineHeight;
    const platform::Rect table{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + titleWidth + n * w,
                               FactorDrawingMargin + headHeight + n * rowHeight};
    dc.SetTextColor(GetPaletteColor(BlackColour));
    for (int j = 0; j < n; j++)
    {
        platform::Rect head{table.left + titleWidth + j * w, table.top, table.left + titleWidth + (j + 1) * w,
                            table.top + headHeight};
        dc.DrawText(CriterionTitle(j), head, platform::DT_CENTER | platform::DT_WORDBREAK);
        platform::Rect title{table.left + 4, table.top + headHeight + j * rowHeight, table.left + titleWidth,
                             table.top + headHeight + (j + 1) * rowHeight};
        dc.DrawText(CriterionTitle(j), title, platform::DT_SINGLELINE | platform::DT_VCENTER);
        // Stopping at the diagonal avoids writing each coefficient twice, as the matrix is
        // symmetric.
        for (int k = 0; k <= j; k++)
        {
            platform::Rect cell{table.left + titleWidth + k * w, title.top, table.left + titleWidth + (k + 1) * w - 4,
                                title.bottom};
            // Taken from the computation itself and not from the block's rounded hundredths, so
            // the decimals chosen in the settings carry real digits.
            dc.DrawText(FormatDecimalText(false, CurrentSettings().ratioDecimals, Acp().work.R(j, k)), cell,
                        platform::DT_RIGHT | platform::DT_SINGLELINE | platform::DT_VCENTER);
        }
    }
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(GreyColour));
    // Starts at 1 since these lines only separate one criterion from the next; the outer border is
    // left to FrameRect.
    for (int j = 1; j < n; j++)
    {
        dc.MoveTo(table.left + titleWidth + j * w, table.top);
        dc.LineTo(table.left + titleWidth + j * w, table.bottom);
        dc.MoveTo(table.left, table.top + headHeight + j * rowHeight);
        dc.LineTo(table.right, table.top + headHeight + j * rowHeight);
    }
    FrameRect(dc, table, BlackColour);
    d.graphRect = table;
}

// Lists the criteria down the left and joins each retained pair by a bracket in a column of its
// own, the strongest link nearest the titles. The pen's thickness tells the strength.
void DrawCorrelationDiagram(platform::DeviceContext& dc)
{
    const MapBlock* b = CurrentMapBlock();
    FactorMapDrawing& d = LastFactorDrawing();
    const int n = CriteriaCount();
    const int lh = d.lineHeight;
    int titleWidth = 0;
    for (int j = 0; j < n; j++)
        titleWidth = std::max(titleWidth, TextWidthOf(dc, CriterionTitle(j)));
    titleWidth += TextWidthOf(dc, "m");
    const int linkWidth = TextWidthOf(dc, "0,99") + 20;
    const std::vector<std::pair<int, int>> links = CorrelationLinks(*b, n);
    // Three lines for the legend and two blank ones before the first criterion.
    const int top = FactorDrawingMargin + 2 * lh + 3 * lh;
    // The centre of a criterion's line, with rows one and a half lines apart: for a line height of
    // 16 the centres lie 8, 32 and 56 below top. Titles and brackets both use it, which keeps them
    // aligned.
    auto rowY = [&](int i) { return top + i * lh * 3 / 2 + lh / 2; };
    dc.SetTextColor(GetPaletteColor(BlackColour));
    const int widths[3] = {5, 4, 2};
    for (int k = 0; k < 3; k++)
    {
        const int y = FactorDrawingMargin + k * lh + lh / 2;
        (void)SelectPen(dc, platform::PS_SOLID, widths[k], GetPaletteColor(HighlightColour));
        dc.MoveTo(FactorDrawingMargin, y);
        dc.LineTo(FactorDrawingMargin + 15, y);
        // Each class runs from the previous threshold down to its own, and the first has no upper
        // limit. Thresholds of 80, 65 and 50 read as above 0.80, then 0.80 to 0.65, then 0.65 to
        // 0.50.
        const std::string upper = FormatDecimalText(false, CurrentSettings().ratioDecimals, b->linkThresholds[static_cast<std::size_t>(k == 0 ? 0 : k - 1)] / 100.0);
        const std::string lower = FormatDecimalText(false, CurrentSettings().ratioDecimals, b->linkThresholds[static_cast<std::size_t>(k)] / 100.0);
        dc.TextOut(FactorDrawingMargin + 30, y - lh / 2, k == 0 ? "coef.>" + upper : upper + ">coef.>" + lower);
    }
    for (int i = 0; i < n; i++)
        dc.TextOut(FactorDrawingMargin, rowY(i) - lh / 2, CriterionTitle(i));
    for (std::size_t l = 0; l < links.size(); l++)
    {
        const int i = links[l].first, j = links[l].second;
        const int r = std::abs(b->Correlation(i, j));
        // These widths must agree with those of the legend. The sign is ignored here: with
        // thresholds 80, 65 and 50, a correlation of -72 is drawn with width 4, and its sign shows
        // only in the text.
        const int pen = r > b->linkThresholds[0] ? 5 : r > b->linkThresholds[1] ? 4 : r > b->linkThresholds[2] ? 2 : 1;
        const int x = FactorDrawingMargin + titleWidth + static_cast<int>(l) * linkWidth + 10;
        (void)SelectPen(dc, platform::PS_SOLID, pen, GetPaletteColor(HighlightColour));
        dc.MoveTo(x, rowY(i));
        dc.LineTo(x + 10, rowY(i));
        dc.LineTo(x + 10, rowY(j));
        dc.LineTo(x, rowY(j));
        dc.TextOut(x + 13, (rowY(i) + rowY(j)) / 2 - lh / 2,
                   FormatDecimalText(false, CurrentSettings().ratioDecimals, b->Correlation(i, j) / 100.0));
    }
    // The maximum keeps the bottom edge valid when there are no criteria.
    const platform::Rect all{FactorDrawingMargin, FactorDrawingMargin,
                             FactorDrawingMargin + titleWidth + static_cast<int>(links.size()) * linkWidth + 20,
                             rowY(std::max(0, n - 1)) + lh};
    d.graphRect = all;
}

// For each factor, lists the criteria with positive contributions from the largest down, then the
// negative ones from the most negative up. The same cells are gathered as text for export.
void DrawContributionsTable(platform::DeviceContext& dc)
{
    MapBlock* b = CurrentMapBlock();
    FactorMapDrawing& d = LastFactorDrawing();
    AcpState& s = Acp();
    const int n = CriteriaCount();
    const int lh = d.lineHeight + 2;
    // The lines per half and the values beside the labels are the settings
    // the multiple correspondence table shares.
    const Preferences& prefs = Prefs();
    // Half the criteria rounded up, further limited by the preference when that is positive: 7
    // criteria give 4 lines, or 3 with a limit of 3. Contributions beyond this number in a half
    // are not listed.
    const int lines = prefs.nbcontribmax > 0 ? std::min((n + 1) / 2, prefs.nbcontribmax) : (n + 1) / 2;
    const bool values = prefs.avecvalcontrib != 0;
    // Columns run from the first factor to the higher of the two axes, including those between:
    // axes 0 and 2 give three columns.
    const int factors = std::max(b->horizontalAxis, b->verticalAxis) + 1;
    int widest = 0;
    for (int j = 0; j < n; j++)
        widest = std::max(widest, TextWidthOf(dc, CriterionTitle(j)));
    const int first = TextWidthOf(dc, "CONTRIBUTIONS") + 5;
    char hundred[32];
    // Formats 100 with its sign and decimals to reserve room for the longest usual value. The
    // width is reserved even when values are not shown.
    std::snprintf(hundred, sizeof hundred, "%+.*f%%", CurrentSettings().percentDecimals, 100.0);
    const int column = widest + TextWidthOf(dc, hundred) + 50;
    const int top = FactorDrawingMargin + 2 * lh;
    const platform::Rect table{FactorDrawingMargin, FactorDrawingMargin, FactorDrawingMargin + first + factors * column,
                               top + 2 * lines * lh};
    dc.SetTextColor(GetPaletteColor(BlackColour));
    platform::Rect upper{table.left, top, table.left + first, top + lines * lh};
    dc.DrawText("CONTRIBUTIONS\r\nPOSITIVES", upper, platform::DT_CENTER | platform::DT_WORDBREAK);
    platform::Rect lower{table.left, top + lines * lh, table.left + first, table.bottom};
    dc.DrawText("CONTRIBUTIONS\r\nNEGATIVES", lower, platform::DT_CENTER | platform::DT_WORDBREAK);
    // The text is rebuilt by appending below, so without this each repaint would add another copy.
    s.extraText.clear();
    for (int k = 0; k < factors; k++)
    {
        char head[64];
        std::snprintf(head, sizeof head, "Axe %d\r\n(%+.2f%%)", k + 1, b->Factor(k, FactorShareEntry) / 100.0);
        platform::Rect h{table.left + first + k * column, table.top, table.left + first + (k + 1) * column, top};
        dc.DrawText(head, h, platform::DT_CENTER | platform::DT_WORDBREAK);
        // Marks the criteria already listed for this factor, so that each search finds the next
        // one in rank.
        std::vector<bool> placed(static_cast<std::size_t>(n), false);
        for (int half = 0; half < 2; half++)
            for (int line = 0; line < lines; line++)
            {
                int best = -1;
                for (int j = 0; j < n; j++)
                {
                    const int c = b->Factor(k, FactorContributionEntry + j);
                    // Zero contributions fit neither half and are never listed.
                    if (placed[static_cast<std::size_t>(j)] || (half == 0 ? c <= 0 : c >= 0))
                        continue;
                    if (best < 0 || (half == 0 ? c > b->Factor(k, FactorContributionEntry + best)
                                               : c < b->Factor(k, FactorContributionEntry + best)))
                        best = j;
                }
                // Nothing of this sign is left, so the remaining lines stay blank. This leaves
                // only the current half; the negative one is still searched.
                if (best < 0)
                    break;
                placed[static_cast<std::size_t>(best)] = true;
                char value[32];
                // Contributions are held as whole percentages, so unlike shares and loadings they
                // are not divided by 100.
                std::snprintf(value, sizeof value, "%+.*f%%", CurrentSettings().percentDecimals,
                              static_cast<double>(b->Factor(k, FactorContributionEntry + best)));
                const std::string cell = values ? CriterionTitle(best) + " " + value : CriterionTitle(best);
                dc.TextOut(h.left + 4, top + (half * lines + line) * lh, cell);
                s.extraText += cell + "\t";
            }
        // One line of export text per factor, positive cells before negative ones.
        s.extraText += "\r\n";
    }
    FrameRect(dc, table, BlackColour);
    d.graphRect = table;
}

} // namespace quorin
