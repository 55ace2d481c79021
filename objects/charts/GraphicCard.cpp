/*
 * Lays out and paints a square chart on which items, records and variables share one index range,
 * while variables keep a second scale of their own. Layout derives both mappings from the data in
 * MapPoints, then repeats FitMarkersAndLabels until no marker or label pushes the plot edges any
 * further. Labels are placed one after the other against an index of the marker shapes and the
 * labels already set. Paint reads the mappings, extremes and origin that Layout left behind, so it
 * has to come after it. Mapped positions are relative to the chart rectangle; rect.left and
 * rect.top are added when drawing.
 */
#include "objects/charts/GraphicCard.h"

#include "objects/charts/ChartMarkers.h"
#include "objects/charts/ChartTicks.h"
#include "objects/drawn/Polyline.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace
{

constexpr int CardBlue = 0xFF0000;
constexpr int CardMagenta = 0xFF00FF;
constexpr int CardLabelRounds = 10;

// Scales the half marker size for the four diagonal label positions, so that a label can move
// closer to a shape that does not fill its corners. With shape 2 and a marker 20 wide, the half
// width 10 becomes 5.
double CardShapeFactor(int shape)
{
    switch (shape)
    {
    case -1:
        return 0.1;
    case 2:
        return 0.5;
    case 3:
        return 0.7;
    default:
        return 1.0;
    }
}

} // namespace

// The placed labels and the marker regions in square cells, so that a label
// is tested only against what lies near it. The cells of the window (around
// the plot, where nearly every label lands) sit in a flat table; the others
// in a map.
class GraphicCard::PlacementIndex
{
public:
    PlacementIndex() = default;
    // An empty window leaves zero columns and rows; InGrid then fails for every cell and all
    // entries go to the map. Right and bottom are exclusive, hence the - 1 before taking the last
    // cell.
    explicit PlacementIndex(const platform::Rect& window)
    {
        if (window.IsEmpty())
            return;
        gridLeft = Cell(window.left);
        gridTop = Cell(window.top);
        gridColumns = Cell(window.right - 1) - gridLeft + 1;
        gridRows = Cell(window.bottom - 1) - gridTop + 1;
        grid.resize(static_cast<std::size_t>(gridColumns) * static_cast<std::size_t>(gridRows));
    }

    void AddRect(const platform::Rect& rect) { Add({rect, nullptr}); }
    // Keeps a pointer to a region that is more than one rectangle, so such a region must stay
    // alive and at the same address as long as the index is used.
    void AddRegion(const platform::Region& region)
    {
        platform::Rect box;
        // A region of one rectangle is its box: the box test answers for it.
        const bool simple = region.GetBox(box) == platform::SIMPLEREGION;
        Add({box, simple ? nullptr : &region});
    }

    // Looks through the cells the rectangle touches. An entry spanning several cells may be tested
    // more than once, which does not alter the answer. Rectangles that merely share an edge do not
    // collide, and an empty one collides with nothing.
    bool Collides(const platform::Rect& rect) const
    {
        if (rect.IsEmpty())
            return false;
        for (int cy = Cell(rect.top); cy <= Cell(rect.bottom - 1); ++cy)
            for (int cx = Cell(rect.left); cx <= Cell(rect.right - 1); ++cx)
            {
                const CellEntries* found = Find(cx, cy);
                if (!found)
                    continue;
                for (const Entry& entry : *found)
                {
                    const platform::Rect& b = entry.box;
                    // One branch for the four sides: which boxes overlap is not predictable.
                    const bool overlaps = (b.left < rect.right) & (rect.left < b.right) & (b.top < rect.bottom) &
                                          (rect.top < b.bottom);
                    // The costlier region test runs only once the boxes overlap.
                    if (overlaps && (!entry.region || entry.region->Intersects(rect)))
                        return true;
                }
            }
        return false;
    }

private:
    struct Entry
    {
        platform::Rect box;
        // Null when the box is the whole shape.
        const platform::Region* region;
    };
    using CellEntries = std::vector<Entry>;
    static constexpr int CellSize = 32;
    // Rounds down for negative values too: -1 and -32 give cell -1, -33 gives -2. Plain division
    // would put -31 to 31 all in cell 0, making that cell twice as wide as the others.
    static int Cell(int v) { return v >= 0 ? v / CellSize : -((-v + CellSize - 1) / CellSize); }
    // The column fills the high 32 bits and the row the low ones. The row goes through unsigned so
    // that a negative one does not spread its sign over the column.
    static long long Key(int cx, int cy) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cy); }

    bool InGrid(int cx, int cy) const
    {
        return cx >= gridLeft && cx < gridLeft + gridColumns && cy >= gridTop && cy < gridTop + gridRows;
    }
    // Row by row; valid only for a cell that InGrid accepts.
    std::size_t GridSlot(int cx, int cy) const
    {
        return static_cast<std::size_t>(cy - gridTop) * static_cast<std::size_t>(gridColumns) +
               static_cast<std::size_t>(cx - gridLeft);
    }
    // Does not create cells while searching: outside the grid an unused cell answers null, inside
    // it an empty list.
    const CellEntries* Find(int cx, int cy) const
    {
        if (InGrid(cx, cy))
            return &grid[GridSlot(cx, cy)];
        const auto found = cells.find(Key(cx, cy));
        return found == cells.end() ? nullptr : &found->second;
    }
    // Unlike Find, creates the map cell when it is new, so it serves for adding only.
    CellEntries& At(int cx, int cy) { return InGrid(cx, cy) ? grid[GridSlot(cx, cy)] : cells[Key(cx, cy)]; }

    // Stores the entry with its whole box in each cell it covers, so Collides can decide from any
    // one of them. The limit of 1024 cells, 32768 units either way, bounds the work; a box
    // entirely beyond it enters no cell.
    void Add(const Entry& entry)
    {
        if (entry.box.IsEmpty())
            return;
        // A box far larger than the plot is indexed by its clipped part only
        // in the cells the plot can reach.
        const int top = std::max(Cell(entry.box.top), -1024), bottom = std::min(Cell(entry.box.bottom - 1), 1024);
        const int left = std::max(Cell(entry.box.left), -1024), right = std::min(Cell(entry.box.right - 1), 1024);
        for (int cy = top; cy <= bottom; ++cy)
            for (int cx = left; cx <= right; ++cx)
                At(cx, cy).push_back(entry);
    }

    // Position and size of the grid, counted in cells rather than in drawing units.
    int gridLeft = 0;
    int gridTop = 0;
    int gridColumns = 0;
    int gridRows = 0;
    std::vector<CellEntries> grid;
    std::unordered_map<long long, CellEntries> cells;
};

GraphicCard::GraphicCard()
{
    wrapLabels = true;
    pointsMapping.Reset();
    variablesMapping.Reset();
}

GraphicCard::~GraphicCard() = default;

// The sign is kept: a negative size makes PaintMarkers put a magenta shape behind an item, while
// geometry uses the absolute value. An index without a size gives 0.
int GraphicCard::MarkerSizeOf(int t) const
{
    if (t < 0 || t >= static_cast<int>(markerSizes.size()))
        return 0;
    return markerSizes[static_cast<std::size_t>(t)];
}

// Items take the indices below itemsEnd, records those from there up to recordsEnd, and variables
// the rest. recordShapes counts from the first record, so with itemsEnd 10, index 12 reads entry
// 2; a record without an entry gets shape 0.
int GraphicCard::ShapeOf(int t) const
{
    if (t < itemsEnd)
        return itemsShape;
    if (t < recordsEnd)
    {
        const std::size_t k = static_cast<std::size_t>(t - itemsEnd);
        return k < recordShapes.size() ? recordShapes[k] : 0;
    }
    return variablesShape;
}

// Chooses a picture by quadrant, by group, or by the index itself for variables and for points
// without a group entry. Answers null when the kind of point has no pictures; the list keeps
// ownership of what is returned.
const platform::Bitmap* GraphicCard::PictureOf(int t) const
{
    const auto& list = t < itemsEnd ? itemsPictures : t < recordsEnd ? recordsPictures : variablesPictures;
    if (list.empty())
        return nullptr;
    int index = t;
    if (!IsVariable(t))
    {
        if (picturesByQuadrant)
        {
            const bool right = X(t) >= xOrigin, above = Y(t) >= yOrigin;
            // Quadrants run from upper right through upper left and lower left to lower right, as
            // 0 to 3. A point on an axis counts as right or above.
            index = right ? (above ? 0 : 3) : (above ? 1 : 2);
        }
        else if (t < static_cast<int>(groups.size()))
            index = groups[static_cast<std::size_t>(t)];
    }
    const int count = static_cast<int>(list.size());
    // Wraps the index around the list, also for a negative group: with 3 pictures, -1 gives (-1 +
    // 3) % 3 = 2.
    return list[static_cast<std::size_t>(((index % count) + count) % count)].get();
}

// Adjusts one axis of both scales in place: the points range gets a tenth of its span on each
// side, except in mode 2, and the variables range becomes a multiple of it, which puts zero at the
// same place in both. Points -10 to 30 become -14 to 34; variables -1 to 1 then give f = 1.05 / 14
// = 0.075 and a range of -1.05 to 2.55.
void GraphicCard::FitRange(double& pointsMin, double& pointsMax, double& variablesMin, double& variablesMax) const
{
    if (!(pointsMin < pointsMax))
        return;
    if (scaleMode != 2)
    {
        const double span = pointsMax - pointsMin;
        pointsMin -= span / 10;
        pointsMax += span / 10;
    }
    if (!(variablesMin < variablesMax))
        return;
    // A zero bound would divide by zero, so it contributes a ratio of 0 and the other bound
    // decides.
    const double low = pointsMin != 0 ? variablesMin / pointsMin : 0;
    const double high = pointsMax != 0 ? variablesMax / pointsMax : 0;
    const double f = 1.05 * std::max(low, high);
    variablesMin = f * pointsMin;
    variablesMax = f * pointsMax;
}

// Computes both mappings and, outside mode 2, overwrites the extremes and the origin from the
// data; mode 2 takes xMin to yMax as they were set. The extremes are kept without the margins
// FitRange adds, and later serve for the regression line and the two axis labels.
void GraphicCard::MapPoints()
{
    const int points = PointCount();
    const int ends = std::min(recordsEnd, points);
    pointsMapping.Reset();
    if (scaleMode == 2)
    {
        pointsMapping.Extend(xMin, yMin);
        pointsMapping.Extend(xMax, yMax);
    }
    else if (ends > 0)
    {
        for (int t = 0; t < ends; ++t)
            if (!IsMissingValue(X(t)) && !IsMissingValue(Y(t)))
                pointsMapping.Extend(X(t), Y(t));
        // The minimum is still missing when no item or record had both coordinates; extremes and
        // origin then stay as they were.
        if (!IsMissingValue(pointsMapping.minimumX))
        {
            xMin = pointsMapping.minimumX;
            yMin = pointsMapping.minimumY;
            xMax = pointsMapping.maximumX;
            yMax = pointsMapping.maximumY;
            if (scaleMode == 1 && centredOrigin)
            {
                xOrigin = (xMin + xMax) / 2;
                yOrigin = (yMin + yMax) / 2;
            }
            else
            {
                xOrigin = yOrigin = 0;
                pointsMapping.Extend(0, 0);
            }
            if (scaleMode == 0)
            {
                // Mirrors the extremes about zero so that the origin falls in the middle: x from
                // -2 to 5 gives -5 to 5, which FitRange widens to -6 to 6.
                pointsMapping.Extend(-xMin, -yMin);
                pointsMapping.Extend(-xMax, -yMax);
            }
        }
    }
    variablesMapping.Reset();
    if (points > 0)
    {
        // Normally the variables start where items and records end. In mode 2, or without items
        // and records, all points are taken into the variables range.
        const bool walked = scaleMode != 2 && ends > 0;
        for (int t = walked ? ends : 0; t < std::min(walked ? variablesEnd : points, points); ++t)
            if (!IsMissingValue(X(t)) && !IsMissingValue(Y(t)))
                variablesMapping.Extend(X(t), Y(t));
        // The range holds at least the square from -1 to 1, the extent of the correlation circle
        // drawn by Paint.
        variablesMapping.Extend(0, 0);
        variablesMapping.Extend(-1, -1);
        variablesMapping.Extend(1, 1);
    }
    PlotMapping& p = pointsMapping;
    PlotMapping& v = variablesMapping;
    if (!IsMissingValue(p.minimumX) && !IsMissingValue(v.minimumX))
    {
        FitRange(p.minimumX, p.maximumX, v.minimumX, v.maximumX);
        FitRange(p.minimumY, p.maximumY, v.minimumY, v.maximumY);
    }
    if (points > 0)
    {
        const double spanX = v.maximumX - v.minimumX, spanY = v.maximumY - v.minimumY;
        if (spanX > 0 && spanY > 0 && spanX != spanY)
        {
            // Gives both axes the same span, so that the circle is round on the square plot.
            // Multiplying both bounds, rather than adding a margin, leaves zero at its relative
            // place: x -1.05 to 1.05 beside y -2.1 to 2.1 has ratio 2 and becomes -2.1 to 2.1.
            const double ratio = spanX > spanY ? spanX / spanY : spanY / spanX;
            if (spanX < spanY)
            {
                v.minimumX *= ratio;
                v.maximumX *= ratio;
            }
            else
            {
                v.minimumY *= ratio;
                v.maximumY *= ratio;
            }
        }
    }
}

// Takes a rectangle relative to the chart and moves the plot edges inwards by as much as it sticks
// out: in a chart 200 wide, a right edge at 205 takes 5 off plot.right. Answers true when nothing
// moved. The mappings do not follow until FitMarkersAndLabels sets them again, and the shifts of
// several rectangles add up.
bool GraphicCard::KeepMarkerInside(const platform::Rect& marker)
{
    const platform::Rect before = plot;
    if (marker.left < 0)
        plot.left -= marker.left;
    if (marker.top < 0)
        plot.top -= marker.top;
    if (marker.right > rect.Width())
        plot.right -= marker.right - rect.Width();
    if (marker.bottom > rect.Height())
        plot.bottom -= marker.bottom - rect.Height();
    return plot == before;
}

// Places a single label without a prepared index: it avoids the given regions and the labels with
// a lower index, not those after it.
bool GraphicCard::PlaceLabelNear(int i, int shape, platform::Point point, int markerWidth, int markerHeight,
                                 const std::vector<platform::Region>& regions)
{
    PlacementIndex index;
    for (int j = 0; j < i; ++j)
        if (const Label* other = LabelAt(j))
            index.AddRect(other->rect);
    for (const platform::Region& region : regions)
        index.AddRegion(region);
    return PlaceLabelIndexed(i, shape, point, markerWidth, markerHeight, index);
}

// Sets the label at the first free place around its point, in rounds of growing distance, and
// enters it in the index so that later labels avoid it; the order of the calls therefore decides
// who gets the best places. Answers false when the label moved a plot edge, true for an index
// without a label.
bool GraphicCard::PlaceLabelIndexed(int i, int shape, platform::Point point, int markerWidth, int markerHeight,
                                    PlacementIndex& index)
{
    Label* label = LabelAt(i);
    if (!label)
        return true;
    const int lw = label->rect.Width(), lh = label->rect.Height();
    const int w = markerWidth / 2, h = markerHeight / 2;
    const double factor = CardShapeFactor(shape);
    const int fw = static_cast<int>(w * factor), fh = static_cast<int>(h * factor);
    const int x = point.x, y = point.y;
    // The first position comes again last, to leave the label there when the
    // round finds no place; the index has not changed, so neither has its answer.
    static constexpr int order[] = {0, 4, 2, 6, 1, 5, 3, 7, 0};
    constexpr int lastTry = static_cast<int>(std::size(order)) - 1;
    int d = 0;
    bool placed = false;
    for (int round = 0; round < CardLabelRounds && !placed; ++round)
    {
        for (int k = 0; k <= lastTry; ++k)
        {
            const int position = order[k];
            int left = 0, top = 0;
            // Positions are numbered clockwise from 0 above the point: even ones lie along the
            // axes, odd ones on the diagonals, where the reduced sizes fw and fh apply.
            switch (position)
            {
            case 0: left = x - lw / 2; top = y - h - d - lh; break;
            case 4: left = x - lw / 2; top = y + h + d; break;
            case 2: left = x + w + d; top = y - lh / 2; break;
            case 6: left = x - w - d - lw; top = y - lh / 2; break;
            case 1: left = x + fw + d; top = y - fh - d - lh; break;
            case 5: left = x - fw - d - lw; top = y + fh + d; break;
            case 3: left = x + fw + d; top = y + fh + d; break;
            default: left = x - fw - d - lw; top = y - fh - d - lh; break;
            }
            PlaceLabelAt(*label, left, top);
            // The last try is not tested, so it cannot count as placed; the label simply stays
            // there if no further round follows.
            if (k != lastTry && !index.Collides(label->rect))
            {
                placed = true;
                break;
            }
        }
        // With a font height of 12 the distance goes 0, 6, 12 and so on up to 54 in the tenth
        // round.
        d += fontHeight / 2;
    }
    // Entered even when no free place was found, since the label is painted there anyway.
    index.AddRect(label->rect);
    return KeepMarkerInside(label->rect);
}

// Runs one pass over a square plot: maps the points, checks the markers, then places the labels.
// Answers true when the plot stayed put, so that what was placed matches the final mappings; after
// false the caller has to run it again.
bool GraphicCard::FitMarkersAndLabels()
{
    plot.bottom = plot.top + plot.Width();
    pointsMapping.SetRect(plot);
    variablesMapping.SetRect(plot);
    const int points = std::min(PointCount(), variablesEnd);
    // A marker stays empty when its point does not map inside the plot; the steps below use that
    // to leave the point out.
    std::vector<std::optional<platform::Rect>> markers(static_cast<std::size_t>(std::max(points, 0)));
    bool unchanged = true;
    for (int t = 0; t < points; ++t)
    {
        platform::Point at;
        if (!MappingOf(t).MapInside(X(t), Y(t), at))
            continue;
        const platform::Rect marker = ChartMarkerSquare(at.x, at.y, std::abs(MarkerSizeOf(t)));
        markers[static_cast<std::size_t>(t)] = marker;
        if (!KeepMarkerInside(marker))
            unchanged = false;
    }
    // Placing labels now would be wasted, as the mappings no longer fit the moved plot edges.
    if (!unchanged)
        return false;
    // Labels move at most a few font heights from their point.
    const int reach = std::max(256, 12 * fontHeight);
    // The window affects speed only: whatever lies beyond it goes into the map of the index.
    PlacementIndex index({plot.left - reach, plot.top - reach, plot.right + reach, plot.bottom + reach});
    // A square marker is its own region: only the other shapes are traced.
    std::vector<platform::Region> regions;
    for (int t = 0; t < points; ++t)
    {
        const auto& marker = markers[static_cast<std::size_t>(t)];
        // Records are left out as obstacles, so a label may cover their markers.
        if (!marker || (t >= itemsEnd && !IsVariable(t)))
            continue;
        const int shape = t < itemsEnd ? itemsShape : variablesShape;
        if (ChartMarkerIsSquare(shape))
            index.AddRect(*marker);
        else
            regions.push_back(ChartMarkerRegion(shape, *marker));
    }
    // Done after the regions are complete, because the index points into the vector and a later
    // push_back could move its elements.
    for (const platform::Region& region : regions)
        index.AddRegion(region);
    for (int t = 0; t < points; ++t)
    {
        if (!LabelAt(t))
            continue;
        const auto& marker = markers[static_cast<std::size_t>(t)];
        if (!marker)
        {
            // A point outside the plot has no marker, so its label would stand beside nothing.
            DeleteLabel(t);
            continue;
        }
        platform::Point at;
        (void)MappingOf(t).MapInside(X(t), Y(t), at);
        if (!PlaceLabelIndexed(t, ShapeOf(t), at, marker->Width(), marker->Height(), index))
            unchanged = false;
    }
    // The two labels after those of the points stand at the right end of the horizontal axis and
    // at the top of the vertical one. They have no marker, hence size 0, and come last so that
    // they give way to the others.
    if (!PlaceLabelIndexed(variablesEnd, 0, pointsMapping.Map(xMax, yOrigin), 0, 0, index))
        unchanged = false;
    if (!PlaceLabelIndexed(variablesEnd + 1, 0, pointsMapping.Map(xOrigin, yMax), 0, 0, index))
        unchanged = false;
    return unchanged;
}

// Fonts and colours are set before the base layout so that it already works with the final ones.
// The plot then starts from its margins and is fitted in repeated passes.
void GraphicCard::Layout(DC& dc)
{
    for (int t = 0; t < LabelCount(); ++t)
    {
        Label* label = LabelAt(t);
        if (!label)
            continue;
        if (t < static_cast<int>(boldLabels.size()) && boldLabels[static_cast<std::size_t>(t)])
            label->font.style |= FontStyleBold;
        if (IsVariable(t))
            label->colour = CardBlue;
    }
    Graphic::Layout(dc);
    MapPoints();
    const int h = fontHeight;
    if (gradings)
    {
        // The left margin allows half a font height per character for the longer of the two end
        // values: 5 characters at height 12 take 30, plus ChartMargin.
        const int c = std::max(FormatValue(pointsMapping.minimumY).GetLength(),
                               FormatValue(pointsMapping.maximumY).GetLength());
        // The bottom is provisional: each pass sets it again from the plot width. The starting
        // height of one and a half font heights covers the half line above the plot and the line
        // of values below it.
        plot = {h * c / 2 + ChartMargin, h / 2, rect.Width() - h, h / 2};
        rect.bottom = rect.top + 3 * h / 2;
    }
    else
    {
        plot = {0, 0, rect.Width(), 0};
        rect.bottom = rect.top;
    }
    EnsureWidth(150);
    fixedHeight = 0;
    EnsureHeight(plot.Width());
    // A failed pass has moved the plot edges, so width and height are ensured again before the
    // next one. The limit ends the loop when the passes do not settle; the last placement then
    // stands.
    for (int pass = 0; pass < ChartPassLimit; ++pass)
    {
        if (FitMarkersAndLabels())
            break;
        EnsureWidth(150);
        EnsureHeight(plot.Width());
    }
}

// Draws the vertical grid lines and the values under the plot. A missing font height returns
// early, as it divides the width below: 240 wide at height 12 asks for 240 / 24 = 10 ticks.
void GraphicCard::HorizontalScale(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    if (fontHeight <= 0)
        return;
    std::vector<double> ticks;
    MakeCentredTicks(pointsMapping.minimumX, pointsMapping.maximumX, xOrigin, p.Width() / (2 * fontHeight), ticks);
    const int ascent = dc.GetTextMetrics(font).ascent;
    for (const double t : ticks)
    {
        const int x = pointsMapping.Map(t, yOrigin).x + rect.left;
        if (grid)
        {
            dc.MoveTo(x, p.top);
            dc.DottedLineTo(x, p.bottom, 0);
        }
        if (gradings)
        {
            const String text = FormatValue(t);
            dc.DrawText(font, textColour, text, x - dc.MeasureTextWidth(font, text) / 2, p.bottom + ascent);
        }
    }
}

void GraphicCard::VerticalScale(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    if (fontHeight <= 0)
        return;
    std::vector<double> ticks;
    MakeCentredTicks(pointsMapping.minimumY, pointsMapping.maximumY, yOrigin, p.Height() / (2 * fontHeight), ticks);
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    // The ascent without its internal leading approximates the height of the digits; half of it
    // below the tick centres the value on its line, for example 5 down for an ascent of 12 and a
    // leading of 2.
    const int cap = metrics.ascent - metrics.internalLeading;
    for (const double t : ticks)
    {
        const int y = pointsMapping.Map(xOrigin, t).y + rect.top;
        if (grid)
        {
            dc.MoveTo(p.left, y);
            dc.DottedLineTo(p.right, y, 0);
        }
        if (gradings)
        {
            const String text = FormatValue(t);
            dc.DrawText(font, textColour, text, p.left - ChartMargin - dc.MeasureTextWidth(font, text), y + cap / 2);
        }
    }
}

// Paints items and records first, then the hulls over them, and the variables last, so that these
// stay on top. Points that do not map inside the plot are skipped.
void GraphicCard::PaintMarkers(DC& dc)
{
    const int points = std::min(PointCount(), variablesEnd);
    auto onPage = [&](const PlotMapping& mapping, int t, platform::Point& at) {
        const bool inside = mapping.MapInside(X(t), Y(t), at);
        at = {at.x + rect.left, at.y + rect.top};
        return inside;
    };
    std::vector<std::pair<int, std::vector<platform::Point>>> hullLists;
    for (int t = 0; t < std::min(points, recordsEnd); ++t)
    {
        platform::Point at;
        if (!onPage(pointsMapping, t, at))
            continue;
        int size = MarkerSizeOf(t);
        const int colour = ColourOf(t, 0);
        const platform::Bitmap* picture = PictureOf(t);
        if (t < itemsEnd)
        {
            if (size < 0)
            {
                DrawShapeMarker(dc, itemsShape, CardMagenta, at.x, at.y, -size, 50);
                // A size of -40 gives a magenta shape of 40 with the item at 30 over it, which
                // leaves a rim visible.
                size = -size * 3 / 4;
            }
            if (picture)
                DrawImageMarker(dc, *picture, at.x, at.y, size);
            else
                DrawShapeMarker(dc, itemsShape, colour, at.x, at.y, size, 50);
            continue;
        }
        size = std::abs(size);
        const int shape = ShapeOf(t);
        if (shape == -1)
            DrawCross(dc, colour, at.x, at.y, size);
        else if (picture)
            DrawImageMarker(dc, *picture, at.x, at.y, size);
        else
            DrawShapeMarker(dc, shape, colour, at.x, at.y, size, 50);
        if (!hulls)
            continue;
        // A new list starts whenever the colour differs from the previous record's. Records of one
        // group must therefore follow each other to share a hull; a colour that returns later gets
        // a second one.
        if (hullLists.empty() || hullLists.back().first != colour)
            hullLists.emplace_back(colour, std::vector<platform::Point>());
        auto& list = hullLists.back().second;
        if (std::find(list.begin(), list.end(), at) == list.end())
            list.push_back(at);
    }
    for (auto& [colour, list] : hullLists)
    {
        if (!ConvexHull(list))
            continue;
        Pen pen(colour);
        dc.SetGlobalOpacity(0.2);
        dc.FillDrawPolygon(list, colour, pen);
        // Full opacity has to come back, or the next hull outlines and the variables would be
        // drawn faint.
        dc.SetGlobalOpacity(1);
    }
    const platform::Point origin = variablesMapping.Map(0, 0);
    Pen blue(CardBlue);
    for (int t = recordsEnd; t < points; ++t)
    {
        platform::Point at;
        if (!onPage(variablesMapping, t, at))
            continue;
        if (correlationCircle)
        {
            dc.MoveTo(origin.x + rect.left, origin.y + rect.top);
            dc.LineTo(at.x, at.y, blue);
        }
        if (const platform::Bitmap* picture = PictureOf(t))
            DrawImageMarker(dc, *picture, at.x, at.y, MarkerSizeOf(t));
        else
            DrawShapeMarker(dc, variablesShape, CardBlue, at.x, at.y, MarkerSizeOf(t), 50);
    }
}

// Paints from back to front: axes, scales, circle, regression line, links, then markers, all
// clipped to the chart rectangle.
void GraphicCard::Paint(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    auto saved = dc.GetClipRegion();
    dc.SetClipRect(rect);
    const platform::Point o = pointsMapping.Map(xOrigin, yOrigin);
    const int ox = o.x + rect.left, oy = o.y + rect.top;
    // The axis style carries two things: the remainder by 5 is the pen style, and values above 4
    // add arrow heads. Style 7 is pen style 2 with arrows.
    Pen axis(axisColour, axisStyle % 5, axisWidth);
    dc.MoveTo(p.left, oy);
    dc.LineTo(p.right, oy, axis);
    dc.MoveTo(ox, p.bottom);
    dc.LineTo(ox, p.top, axis);
    if (axisStyle > 4)
    {
        DrawArrowHead(dc, {p.left, oy}, {p.right, oy}, axisWidth, axisColour);
        DrawArrowHead(dc, {ox, p.bottom}, {ox, p.top}, axisWidth, axisColour);
    }
    if (gradings || grid)
    {
        HorizontalScale(dc);
        VerticalScale(dc);
    }
    Pen blue(CardBlue);
    if (correlationCircle)
    {
        const platform::Point a = variablesMapping.Map(-1, 1), b = variablesMapping.Map(1, -1);
        dc.DrawEllipse({a.x + rect.left, a.y + rect.top, b.x + rect.left, b.y + rect.top}, blue);
    }
    if (regressionLine)
    {
        const platform::Point a = pointsMapping.Map(xMin, xMin * slope + intercept);
        const platform::Point b = pointsMapping.Map(xMax, xMax * slope + intercept);
        dc.MoveTo(a.x + rect.left, a.y + rect.top);
        dc.LineTo(b.x + rect.left, b.y + rect.top, blue);
    }
    // Uses Map rather than MapInside, so a link to a point outside the plot is still drawn and is
    // cut by the clip.
    auto pagePoint = [&](int t) {
        const platform::Point at = MappingOf(t).Map(X(t), Y(t));
        return platform::Point{at.x + rect.left, at.y + rect.top};
    };
    const int points = PointCount();
    for (int t = 1; t < std::min(itemsEnd, points); ++t)
        if (t < static_cast<int>(linkToPrevious.size()) && linkToPrevious[static_cast<std::size_t>(t)])
        {
            const platform::Point a = pagePoint(t - 1), b = pagePoint(t);
            dc.MoveTo(a.x, a.y);
            dc.DottedLineTo(b.x, b.y, textColour);
        }
    // Links are a flat list of index pairs. An odd last entry is ignored, and a pair with an index
    // outside the points is skipped.
    for (std::size_t k = 0; k + 1 < links.size(); k += 2)
    {
        const int first = links[k], second = links[k + 1];
        if (first < 0 || second < 0 || first >= points || second >= points)
            continue;
        const platform::Point a = pagePoint(first), b = pagePoint(second);
        dc.MoveTo(a.x, a.y);
        dc.DottedLineTo(b.x, b.y, textColour);
    }
    PaintMarkers(dc);
    // The former clip returns before the base class paints, which is therefore not confined to the
    // clip set above.
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}

// Wraps the points in place, starting from the one with the smallest y and turning by growing
// angle; the corners remain in order, without repeating the first. The square (0,0), (4,0), (4,4),
// (0,4) with (2,2) inside leaves its four corners. Answers false for an empty list only; a single
// point stays as it is.
bool ConvexHull(std::vector<platform::Point>& points)
{
    if (points.empty())
        return false;
    const std::size_t n = points.size();
    std::size_t start = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (points[k].y < points[start].y)
            start = k;
    std::swap(points[0], points[start]);
    // A copy of the start at index n lets the search find its way back: choosing it closes the
    // hull.
    points.push_back(points[0]);
    constexpr double pi = std::numbers::pi;
    double previous = 0;
    std::size_t i = 0;
    for (int pass = 0; pass < ChartPassLimit && i < n; ++pass)
    {
        const platform::Point current = points[i];
        std::size_t best = n + 1;
        double bestAngle = 0;
        long long bestDistance = 0;
        for (std::size_t k = i + 1; k <= n; ++k)
        {
            const long long dx = points[k].x - current.x, dy = points[k].y - current.y;
            if (dx == 0 && dy == 0)
                continue;
            double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
            // Brings the angles from atan2 into 0 to 2 pi, so that they grow steadily along the
            // hull and compare with the previous one: -pi/2 becomes 3 pi/2.
            if (angle < 0)
                angle += 2 * pi;
            // Turning back is excluded, and so is going on in the same direction, since the
            // farthest point that way was already taken. The first step and the closing point are
            // exempt from the second rule.
            if (angle < previous || (angle == previous && i > 0 && k != n))
                continue;
            const long long distance = dx * dx + dy * dy;
            // Among points in one direction the farthest wins, which drops those in the middle of
            // an edge.
            if (best > n || angle < bestAngle || (angle == bestAngle && distance > bestDistance))
            {
                best = k;
                bestAngle = angle;
                bestDistance = distance;
            }
        }
        // Ends when the start is reached again or no candidate is left.
        if (best > n || best == n)
            break;
        ++i;
        // Corners gather at the front of the list, so the search from i + 1 does not meet them
        // again.
        std::swap(points[i], points[best]);
        previous = bestAngle;
    }
    // Cuts off the inner points together with the closing copy.
    points.resize(i + 1);
    return true;
}
