/*
 * Lays out and paints horizontal bars, one per category, as stacked segments or as two parts on
 * either side of zero. Layout first calls FitThickness, which may merge values for the dual
 * options and sets thickness, gap and depth; ComputeScale or BalanceScale then turns the values
 * into pixel ends in segmentEnds, and the labels are placed by them. Paint reads the same fields,
 * so it needs a finished layout. Labels go in pairs per category, while values and colours run on
 * through the categories in groups sized by groupSizes.
 */
#include "objects/charts/GraphicBars.h"

#include "objects/charts/ChartTicks.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int ChartBarsGrey = 0x808080;

// The height of capitals without the room for accents, used to centre a text on a line.
int ChartBarsCapHeight(DC& dc, Font& font)
{
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    return metrics.ascent - metrics.internalLeading;
}

} // namespace

// Entry 2i is the category's name and 2i + 1 its value text, so empty entries must be kept for the
// count to hold.
int GraphicBars::CategoryCount() const
{
    return LabelCount() / 2;
}

int GraphicBars::GroupSize(int category) const
{
    if (groupSizes.empty())
        return 1;
    // The sizes repeat over the categories: {3} gives each one 3 values, {2, 1} gives 2, 1, 2, 1.
    // A negative size counts as 0.
    return std::max(0, groupSizes[static_cast<std::size_t>(category) % groupSizes.size()]);
}

// The index of the category's first value and colour: with sizes {2, 3}, category 3 starts at 2 +
// 3 + 2 = 7.
int GraphicBars::CategoryStart(int category) const
{
    int start = 0;
    for (int c = 0; c < category; ++c)
        start += GroupSize(c);
    return start;
}

int GraphicBars::ExtraLinesOf(int category) const
{
    int count = 0;
    // A category may be listed more than once; its lines add up.
    for (const auto& [c, n] : extraLines)
        if (c == category)
            count += n;
    return count;
}

int GraphicBars::LastSegmentEnd(int category) const
{
    if (category < 0 || category >= static_cast<int>(segmentEnds.size()))
        return 0;
    const auto& ends = segmentEnds[static_cast<std::size_t>(category)];
    const int n = std::min(GroupSize(category), static_cast<int>(ends.size()));
    return n > 0 ? ends[static_cast<std::size_t>(n - 1)] : 0;
}

// The furthest end among the bars that share a group, and at least the zero position. With 3
// series, category 4 looks at 3, 4 and 5, so their value labels line up behind the longest bar.
int GraphicBars::GroupEnd(int category) const
{
    const int first = category - category % std::max(1, seriesCount);
    int end = zeroPosition;
    for (int c = first; c < first + seriesCount && c < CategoryCount(); ++c)
        end = std::max(end, LastSegmentEnd(c));
    return end;
}

// Stacked segments start where the one before ended; with two parts both start at zero and run
// apart. For a later segment the ends must already be computed.
int GraphicBars::SegmentStart(int category, int j) const
{
    if (dualTwoParts || j == 0)
        return zeroPosition;
    return segmentEnds[static_cast<std::size_t>(category)][static_cast<std::size_t>(j - 1)];
}

// With 4 categories in 2 series, thickness 11, gap 11 and depth 5 this gives 44 + 22 + 5 = 71. The
// extra lines use fontHeight, so the font must be measured first.
int GraphicBars::TotalLength() const
{
    int total = 0;
    const int count = CategoryCount();
    for (int i = 0; i < count; ++i)
    {
        total += barThickness;
        if ((i + 1) % std::max(1, seriesCount) == 0)
            total += groupGap;
        total += ExtraLinesOf(i) * fontHeight;
    }
    return total + depth;
}

// Replaces each group's values by one difference or two sums, in place. The list shrinks as the
// loop goes, so s points to the next group in the shortened list, and colours are cut at the same
// positions.
void GraphicBars::CombineDualSeries()
{
    const int categories = CategoryCount();
    std::vector<int> sizes;
    for (int c = 0; c < categories; ++c)
        sizes.push_back(GroupSize(c));
    std::size_t s = 0;
    for (int c = 0; c < categories && s < values.size(); ++c)
    {
        const int n = std::min(sizes[static_cast<std::size_t>(c)], static_cast<int>(values.size() - s));
        // Without a chosen split the first part takes the odd value: 5 values split into 3 and 2.
        const int split = dualSplit != 0 ? dualSplit : (n + 1) / 2;
        double first = 0, second = 0;
        bool hasFirst = false, hasSecond = false;
        for (int j = 0; j < n; ++j)
        {
            const double v = values[s + static_cast<std::size_t>(j)];
            if (IsMissingValue(v))
                continue;
            (j < split ? first : second) += v;
            (j < split ? hasFirst : hasSecond) = true;
        }
        const std::size_t keep = dualDifference ? 1 : 2;
        if (dualDifference)
        {
            // A difference needs at least one value in both parts; otherwise it is missing. A
            // positive one takes the colour of the group's second position.
            const double difference = hasFirst && hasSecond ? second - first : MissingValue;
            values[s] = difference;
            if (hasFirst && hasSecond && second > first && s + 1 < colours.size())
                colours[s] = colours[s + 1];
            const String text = FormatValue(difference);
            if (text.IsEmpty())
                DeleteLabel(2 * c + 1);
            else
                SetLabelText(2 * c + 1, text);
        }
        else
        {
            values[s] = hasFirst ? first : MissingValue;
            if (s + 1 < values.size())
                values[s + 1] = hasSecond ? second : MissingValue;
            DeleteLabel(2 * c + 1);
        }
        // Removes what is left of the group after the kept entries. For a difference over 4
        // values, 3 are erased and the next group starts one place on.
        const std::size_t from = s + keep, to = s + static_cast<std::size_t>(std::max<int>(n, static_cast<int>(keep)));
        if (to > from)
        {
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(std::min(from, values.size())),
                         values.begin() + static_cast<std::ptrdiff_t>(std::min(to, values.size())));
            if (from < colours.size())
                colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(from),
                              colours.begin() + static_cast<std::ptrdiff_t>(std::min(to, colours.size())));
        }
        s += keep;
    }
    // The groups now have their new size, and the sizes must say so before CategoryStart is used
    // again. dualApplied stops the next layout from combining the sums once more.
    seriesCount = 1;
    for (int& size : groupSizes)
        size = dualDifference ? 1 : 2;
    dualApplied = true;
}

int GraphicBars::FitThickness(DC& dc, int wanted)
{
    seriesCount = std::max(1, seriesCount);
    // After combining, a difference leaves groups of size 1, which the test further down would
    // take as a reason to switch the option off; dualApplied keeps it from running.
    if ((dualDifference || dualTwoParts) && !dualApplied)
    {
        if (groupSizes.empty())
        {
            if (seriesCount > 1)
            {
                std::vector<std::unique_ptr<Label>> kept;
                const int pairs = LabelCount() / 2;
                // Several series without groups become one group per set: with 2 series and 6
                // label pairs, pairs 0, 2 and 4 stay and each category gets 2 values. The name
                // labels of the other series are dropped.
                for (int i = 0; i < pairs; i += seriesCount)
                {
                    kept.push_back(std::move(labels[static_cast<std::size_t>(2 * i)]));
                    kept.push_back(std::move(labels[static_cast<std::size_t>(2 * i + 1)]));
                }
                labels = std::move(kept);
                groupSizes = {seriesCount};
            }
            else
                dualDifference = dualTwoParts = false;
        }
        else if (std::any_of(groupSizes.begin(), groupSizes.end(), [](int size) { return size <= 1; }))
            dualDifference = dualTwoParts = false;
    }
    if (groupSizes.empty())
        groupSizes = {1};
    if ((dualDifference || dualTwoParts) && !dualApplied)
        CombineDualSeries();
    const int h = dc.GetTextMetrics(font).height;
    fontHeight = h;
    // Bar and gap share the text height and its margins, the bar taking the odd pixel: height 16
    // gives 11 and 11, height 15 gives 11 and 10.
    const int d = h + 2 * ChartMargin;
    barThickness = d - d / 2;
    groupGap = d / 2;
    depth = relief ? h / 3 : 0;
    int total = TotalLength();
    if (wanted == 0)
        return total;
    if (wanted < total)
    {
        // Only the bars shrink, not gaps or extra lines, so the answer can still exceed the wanted
        // length when the thickness reaches 0. With 4 single bars of 11, gaps of 11 and depth 5, a
        // wanted 80 brings 93 down to 77 at thickness 7.
        while (barThickness > 0 && total > wanted)
        {
            --barThickness;
            total = TotalLength();
        }
        return total;
    }
    for (int pass = 0; total < wanted && pass < 32767; ++pass)
    {
        ++barThickness;
        const int next = TotalLength();
        // Without categories a thicker bar changes nothing, so the wanted length is answered as it
        // is.
        if (next == total)
            return wanted;
        total = next;
    }
    // Growing goes by whole pixels per bar and can pass the wanted length: in the same example 100
    // gives 101.
    return total;
}

// Limits count as a pair, in rising order and overlapping the scale found from the values. For
// values up to 80 the limits 20 to 60 are taken, while 100 to 200 are ignored and the scale stays.
bool GraphicBars::ApplyLimits()
{
    if (IsMissingValue(limitMin) || IsMissingValue(limitMax))
        return false;
    if (!(limitMin < limitMax && limitMin < scaleMax && limitMax > scaleMin))
        return false;
    scaleMin = limitMin;
    scaleMax = limitMax;
    return true;
}

void GraphicBars::ComputeScale(int length)
{
    const int categories = CategoryCount();
    int columns = 0;
    for (int c = 0; c < categories; ++c)
        columns = std::max(columns, GroupSize(c));
    // Every category gets a row as long as the largest group, so the first row's length tells
    // whether there is more than one column.
    segmentEnds.assign(static_cast<std::size_t>(categories), std::vector<int>(static_cast<std::size_t>(columns), 0));
    // Starting from 0 keeps zero on the scale even when all totals are positive or all negative,
    // until limits are applied.
    scaleMin = scaleMax = 0;
    std::vector<double> totals(static_cast<std::size_t>(categories), 0);
    for (int c = 0; c < categories; ++c)
    {
        const int start = CategoryStart(c);
        double total = 0;
        for (int j = 0; j < GroupSize(c); ++j)
            if (const double v = ValueAt(start + j); !IsMissingValue(v))
                total += v;
        totals[static_cast<std::size_t>(c)] = total;
        if (noAxis)
            continue;
        if (total < scaleMin)
            scaleMin = total;
        else if (total > scaleMax)
            scaleMax = total;
    }
    if (!noAxis)
        ApplyLimits();
    const double length_ = length;
    if (noAxis || scaleMax != scaleMin)
    {
        for (int c = 0; c < categories; ++c)
        {
            const double m = noAxis ? totals[static_cast<std::size_t>(c)] : scaleMax - scaleMin;
            const double low = noAxis ? 0 : scaleMin;
            // A total of 0 has no scale of its own; its ends stay 0 and nothing is drawn.
            if (m == 0)
                continue;
            auto& ends = segmentEnds[static_cast<std::size_t>(c)];
            const int start = CategoryStart(c);
            double t = 0;
            for (int j = 0; j < GroupSize(c); ++j)
            {
                const double v = ValueAt(start + j);
                if (!IsMissingValue(v))
                {
                    t += v;
                    // With scale 0 to 100 and length 200, the values 30, missing and 50 end at 60,
                    // 60 and 160. A missing value repeats the end before it, or the zero position
                    // when it comes first, which makes a segment without width.
                    ends[static_cast<std::size_t>(j)] = ChartPixel((t - low) / m * length_);
                }
                else
                    ends[static_cast<std::size_t>(j)] =
                        j > 0 ? ends[static_cast<std::size_t>(j - 1)] : ChartPixel(-length_ * low / m);
            }
        }
        if (!noAxis && !IsMissingValue(targetValue))
            targetPosition = length_ * (targetValue - scaleMin) / (scaleMax - scaleMin);
    }
    // Negative when limits start above zero: 20 to 60 over 200 pixels gives -100, which lies left
    // of the plot.
    zeroPosition = noAxis || scaleMax == scaleMin ? 0 : ChartPixel(-length_ * scaleMin / (scaleMax - scaleMin));
}

// Draws the first part to the left by negating it and the second to the right, on one scale for
// all categories. It expects the groups of two that CombineDualSeries leaves. For 30 and 50 over
// 160 pixels the scale runs from -30 to 50, zero is at 60 and the ends are 0 and 160.
void GraphicBars::BalanceScale(int length)
{
    const int categories = CategoryCount();
    segmentEnds.assign(static_cast<std::size_t>(categories), std::vector<int>(2, 0));
    scaleMin = scaleMax = 0;
    for (int c = 0; c < categories; ++c)
    {
        const int start = CategoryStart(c);
        if (const double first = ValueAt(start); !IsMissingValue(first) && -first < scaleMin)
            scaleMin = -first;
        if (const double second = ValueAt(start + 1); !IsMissingValue(second) && second > scaleMax)
            scaleMax = second;
    }
    ApplyLimits();
    const double range = scaleMax - scaleMin;
    if (range == 0)
    {
        zeroPosition = 0;
        return;
    }
    zeroPosition = ChartPixel(-scaleMin * length / range);
    for (int c = 0; c < categories; ++c)
    {
        const int start = CategoryStart(c);
        const double first = ValueAt(start), second = ValueAt(start + 1);
        auto& ends = segmentEnds[static_cast<std::size_t>(c)];
        ends[0] = IsMissingValue(first) ? zeroPosition : ChartPixel((-first - scaleMin) / range * length);
        ends[1] = IsMissingValue(second) ? zeroPosition : ChartPixel((second - scaleMin) / range * length);
    }
}

void GraphicBars::Layout(DC& dc)
{
    // Must come before the base's layout, because combining dual values removes and rewrites
    // labels that the base measures.
    const int barLength = FitThickness(dc, fixedHeight);
    Graphic::Layout(dc);
    const int h = fontHeight;
    const bool axis = gradings && !noAxis;
    int w0 = 0, w1 = 0;
    for (int i = 0; i < CategoryCount(); ++i)
    {
        if (const Label* label = LabelAt(2 * i))
            w0 = std::max(w0, label->rect.Width());
        if (const Label* label = LabelAt(2 * i + 1))
            w1 = std::max(w1, label->rect.Width());
    }
    if (w0 > 0)
        w0 += ChartMargin;
    if (categoryLabelMargin > 0)
        w0 = categoryLabelMargin;
    if (axis)
    {
        // Graduation texts are centred on their ticks, so those near the ends can stick out of the
        // plot and need room on both sides.
        w0 = std::max(w0, 3 * h / 2);
        w1 = std::max(w1, 3 * h / 2);
    }
    plot = {w0, 0, rect.Width() - w1, barLength};
    rect.bottom = rect.top + plot.Height();
    if (axis)
    {
        // Makes a row above the plot for the graduation texts.
        plot.Offset(0, h);
        rect.bottom += h;
    }
    EnsureWidth(50);
    // PaintValueAxis works out the same length again; both must change together or the ticks no
    // longer match the bars.
    const int length = plot.Width() - depth - ChartMargin;
    if (dualTwoParts)
        BalanceScale(length);
    else
        ComputeScale(length);
    int y = plot.top + groupGap / 2;
    for (int i = 0; i < CategoryCount(); ++i)
    {
        if (Label* label = LabelAt(2 * i))
            PlaceLabelAt(*label, plot.left - ChartMargin - label->rect.Width(),
                         y + depth + (barThickness * seriesCount - h) / 2);
        // Placed behind the longest bar of the group, past the side face when there is relief.
        if (Label* label = LabelAt(2 * i + 1))
            PlaceLabelAt(*label, plot.left + depth + ChartMargin + GroupEnd(i), y + (barThickness - h) / 2);
        y += barThickness;
        if ((i + 1) % seriesCount == 0)
            y += groupGap;
        y += ExtraLinesOf(i) * h;
    }
}

int GraphicBars::CategoryLabelWidth(int category) const
{
    const Label* label = category < CategoryCount() ? LabelAt(2 * category) : nullptr;
    return label ? label->rect.Width() : 0;
}

void GraphicBars::PaintScaleAcross(DC& dc, int top, int bottom)
{
    // The axis starts as far below top as the plot lies below the component's top, while bottom is
    // used as given.
    if ((gradings || grid) && !noAxis)
        PaintValueAxis(dc, false, top + plot.top, bottom);
}

void GraphicBars::PaintValueAxis(DC& dc, bool vertical)
{
    const platform::Rect p = PlotOnPage();
    PaintValueAxis(dc, vertical, p.top, p.bottom);
}

void GraphicBars::PaintValueAxis(DC& dc, bool vertical, int top, int bottom)
{
    // Also keeps the division by the scale's range below from dividing by zero.
    if (scaleMax == scaleMin)
        return;
    platform::Rect p = PlotOnPage();
    if (!vertical)
    {
        p.top = top;
        p.bottom = bottom;
    }
    const int a = vertical ? plot.Height() - depth - ChartMargin : plot.Width() - depth - ChartMargin;
    std::vector<double> ticks;
    // The length is divided by twice the font height, so 320 pixels with height 16 give 10. A font
    // not yet measured gives 0.
    MakeTicks(scaleMin, scaleMax, fontHeight > 0 ? a / (2 * fontHeight) : 0, ticks);
    const platform::TextMetrics metrics = dc.GetTextMetrics(font);
    const int cap = metrics.ascent - metrics.internalLeading;
    for (const double t : ticks)
    {
        const int offset = ChartPixel((t - scaleMin) / (scaleMax - scaleMin) * a);
        // The left part of a two-part chart was negated for the scale, so its graduations are
        // shown without the sign.
        const String text = FormatValue(dualTwoParts ? std::fabs(t) : t);
        if (!vertical)
        {
            const int x = p.left + offset;
            if (grid)
            {
                dc.MoveTo(x, p.top);
                dc.DottedLineTo(x, p.bottom, 0);
            }
            if (gradings)
                dc.DrawText(font, textColour, text, x - dc.MeasureTextWidth(font, text) / 2, p.top - metrics.descent);
        }
        else
        {
            // A vertical axis counts upwards from the plot's bottom.
            const int y = p.bottom - offset;
            if (grid)
            {
                dc.MoveTo(p.left, y);
                dc.DottedLineTo(p.right, y, 0);
            }
            if (gradings)
                dc.DrawText(font, textColour, text, p.left - ChartMargin - dc.MeasureTextWidth(font, text),
                            y + cap / 2);
        }
    }
}

// x0 and x1 count from the plot's left edge and may come in either order, as bars left of zero run
// backwards. k chooses the colour, and y is the top of the front counted from depth below the
// plot's top.
void GraphicBars::DrawBarSegment(DC& dc, int k, int y, int x0, int x1, double value)
{
    if (x0 == x1)
        return;
    const platform::Rect p = PlotOnPage();
    const int left = p.left + std::min(x0, x1), right = p.left + std::max(x0, x1);
    const int top = p.top + depth + y, bottom = top + barThickness;
    Pen& black = GetBlackPen();
    if (relief)
    {
        const platform::Point front[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        dc.FillDrawPolygon(front, ColourOf(k, 0), black);
        const platform::Point upper[] = {
            {left, top}, {right, top}, {right + depth, top - depth}, {left + depth, top - depth}};
        dc.FillDrawPolygon(upper, ColourOf(k, 1), black);
        const platform::Point side[] = {
            {right, bottom}, {right, top}, {right + depth, top - depth}, {right + depth, bottom - depth}};
        dc.FillDrawPolygon(side, ColourOf(k, 2), black);
    }
    else
        dc.FillDrawRectangle({left, top, right + 1, bottom + 1}, ColourOf(k, 0), black);
    // Values are written inside bars only when some category has two or more columns.
    if (!valuesShown || segmentEnds.empty() || segmentEnds[0].size() < 2)
        return;
    Font small = ScaledFont(3, 4);
    const String text = FormatValue(value);
    const int width = dc.MeasureTextWidth(small, text);
    // A text as wide as its segment or wider is left out.
    if (width < right - left)
        dc.DrawText(small, 0, text, (left + right - width) / 2, (top + bottom + ChartBarsCapHeight(dc, small)) / 2);
}

void GraphicBars::PaintTargetLine(DC& dc, bool vertical)
{
    // Without a target, or before a scale was computed for it, there is no position to draw.
    if (IsMissingValue(targetPosition))
        return;
    const platform::Rect p = PlotOnPage();
    Pen target(targetColour, 0, 3);
    if (!vertical)
    {
        const int x = p.left + ChartPixel(targetPosition);
        dc.MoveTo(x, p.top);
        dc.LineTo(x, p.bottom, target);
        return;
    }
    const int y = p.bottom - ChartPixel(targetPosition);
    dc.MoveTo(p.left, y);
    dc.LineTo(p.right, y, target);
}

void GraphicBars::PaintBarAxes(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    Pen& black = GetBlackPen();
    // Zero left of the plot has no line. In relief it becomes a slanted grey wall, painted before
    // the bars so that they cover it.
    if (zeroPosition >= 0)
    {
        const int x = p.left + zeroPosition;
        if (!relief)
        {
            dc.MoveTo(x, p.top);
            dc.LineTo(x, p.bottom, black);
        }
        else
        {
            const platform::Point wall[] = {
                {x, p.top + depth}, {x + depth, p.top}, {x + depth, p.bottom - depth}, {x, p.bottom}};
            dc.FillDrawPolygon(wall, ChartBarsGrey, black);
        }
    }
    if ((gradings || grid) && !noAxis)
        PaintValueAxis(dc, false);
}

void GraphicBars::Paint(DC& dc)
{
    const platform::Rect p = PlotOnPage();
    PaintBarAxes(dc);
    auto saved = dc.GetClipRegion();
    // Limits can put segment ends outside the plot, so bars and target line are clipped. The axis
    // comes before because its texts lie above the plot, and the labels after the clip is lifted.
    dc.SetClipRect(p);
    // Starts at the bottom, half a gap up, and goes upwards, so in relief a bar covers the upper
    // face of the one touching it from below.
    int y = plot.Height() - depth - groupGap / 2;
    for (int c = CategoryCount() - 1; c >= 0; --c)
    {
        y -= ExtraLinesOf(c) * fontHeight + barThickness;
        const int start = CategoryStart(c);
        const auto& ends = segmentEnds.size() > static_cast<std::size_t>(c) ? segmentEnds[static_cast<std::size_t>(c)]
                                                                             : std::vector<int>();
        for (int j = 0; j < GroupSize(c) && j < static_cast<int>(ends.size()); ++j)
            DrawBarSegment(dc, start + j, y, SegmentStart(c, j), ends[static_cast<std::size_t>(j)], ValueAt(start + j));
        if (c % seriesCount == 0)
            y -= groupGap;
    }
    PaintTargetLine(dc, false);
    dc.SetClipRegion(std::move(saved));
    Graphic::Paint(dc);
}
