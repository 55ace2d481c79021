/*
 * Checks ring, pie and radar charts together with the ellipse helpers they share. Values become
 * cumulative sector angles or radar points during layout, and labels are then placed around the
 * circle, which may shrink to make room. Most checks read the laid out fields through a recording
 * device context, while the single-value pie is painted on a real canvas and its pixels are read
 * back. Angles start at the top and grow clockwise.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/GraphicRing.h"
#include "objects/charts/PlotMapping.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{

constexpr double pi = std::numbers::pi;

class ChartRingTest : public ObjectsDrawingTest
{
};

// Adds one value, label and colour per sector. The colour grows by 0x100 each time, giving
// 0x0000F0, 0x0001F0, 0x0002F0, so that neighbouring sectors differ.
void AddSectors(GraphicRing& chart, std::initializer_list<double> values)
{
    char name[] = "A";
    int colour = 0x0000F0;
    for (const double v : values)
    {
        chart.AddValue(v);
        chart.AddLabel(name);
        chart.AddColour(colour);
        ++name[0];
        colour += 0x100;
    }
}

TEST_F(ChartRingTest, RingAngles)
{
    GraphicRing chart;
    AddSectors(chart, {1, 1, 2});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 200);
    ASSERT_EQ(chart.angles.size(), 3u);
    // Each entry is the angle where its sector ends: with a total of 4 the running sums 1, 2 and 4
    // give a quarter, a half and a full turn.
    EXPECT_DOUBLE_EQ(chart.angles[0], pi / 2);
    EXPECT_DOUBLE_EQ(chart.angles[1], pi);
    EXPECT_DOUBLE_EQ(chart.angles[2], 2 * pi);
}

TEST_F(ChartRingTest, ANegativePieValueHasNoSectorNorLabel)
{
    GraphicPie chart;
    AddSectors(chart, {5, -3, 5});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 200);
    // Layout itself overwrites the negative value with the missing value and drops its label. The
    // total is then 10, and the empty sector ends where the one before it ends, at pi.
    EXPECT_TRUE(IsMissingValue(chart.values[1]));
    EXPECT_EQ(chart.LabelAt(1), nullptr);
    EXPECT_DOUBLE_EQ(chart.angles[0], pi);
    EXPECT_DOUBLE_EQ(chart.angles[1], pi);
    EXPECT_DOUBLE_EQ(chart.angles[2], 2 * pi);
}

TEST_F(ChartRingTest, APieOfOneValueIsAFullEllipse)
{
    for (const bool relief : {false, true})
    {
        SCOPED_TRACE(relief);
        GraphicPie chart;
        chart.relief = relief;
        chart.AddValue(7);
        chart.AddEmptyLabel();
        chart.AddColour(0x0000FF);
        // A real canvas is needed here because the check reads pixels, not recorded calls.
        DC canvas(200, 200);
        canvas.SetGdiPlusMode(false);
        canvas.FillRectangle({0, 0, 200, 200}, 0xFFFFFF);
        chart.rect = {0, 0, 200, 0};
        chart.Layout(canvas);
        chart.Paint(canvas);
        const auto bitmap = canvas.GetBitmap();
        ASSERT_TRUE(bitmap);
        const platform::Rect& p = chart.plot;
        const int cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
        // Four points 3 pixels inside the plot, at the top, bottom, left and right. A full turn
        // whose start and end coincide must still fill all of them and not collapse to an empty
        // sector.
        for (const platform::Point at : {platform::Point{cx, p.top + 3}, platform::Point{cx, p.bottom - 3},
                                         platform::Point{p.left + 3, cy}, platform::Point{p.right - 3, cy}})
        {
            SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
            // The chart colour 0x0000FF keeps red in its low byte, while a bitmap pixel keeps red
            // in bits 16 to 23; the mask drops the top byte.
            EXPECT_EQ(bitmap->GetPixel(at.x, at.y) & 0xFFFFFF, 0xFF0000u);
        }
    }
}

TEST_F(ChartRingTest, AWideLabelShrinksTheCircleUntilEveryLabelFits)
{
    GraphicRing chart;
    chart.AddValue(1);
    chart.AddLabel("a rather long label");
    chart.AddValue(3);
    chart.AddLabel("another long label on the left");
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 200);
    EXPECT_LT(chart.plot.Width(), 200);
    for (int i = 0; i < 2; ++i)
    {
        // Label rectangles are relative to the chart, hence the comparison with 0 and with its
        // width and height rather than with its edges.
        const platform::Rect& r = chart.LabelAt(i)->rect;
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, chart.rect.Width());
        EXPECT_LE(r.bottom, chart.rect.Height());
    }
}

TEST_F(ChartRingTest, LabelsAnchoredAtOnePointNeverOverlap)
{
    GraphicRing chart;
    AddSectors(chart, {1, 1, 1});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    for (const double angle : {0.0, pi / 2, pi, 3 * pi / 2, 0.7})
    {
        SCOPED_TRACE(angle);
        // All three labels get the same anchor, so equal placement would make them overlap. The
        // angles cover the four axis directions and one slanted one, and the checks cover each
        // pair.
        const platform::Point anchor = PolarPoint(chart.plot, angle, 1);
        (void)chart.PlaceLabelAround(0, angle, anchor);
        (void)chart.PlaceLabelAround(1, angle, anchor);
        (void)chart.PlaceLabelAround(2, angle, anchor);
        EXPECT_FALSE(LabelsOverlap(*chart.LabelAt(0), *chart.LabelAt(1)));
        EXPECT_FALSE(LabelsOverlap(*chart.LabelAt(0), *chart.LabelAt(2)));
        EXPECT_FALSE(LabelsOverlap(*chart.LabelAt(1), *chart.LabelAt(2)));
    }
}

TEST_F(ChartRingTest, RadarScale)
{
    struct Case
    {
        std::initializer_list<double> values;
        double low, high;
    };
    // The scale gets a margin of 5% of its range, but a lowest value of zero or more gives a lower
    // bound of exactly 0. For -1 to 1 the range is 2, so both ends move by 0.1; for 0 to 3 only
    // the top moves, by 0.15.
    const Case cases[] = {{{0.2, 1, 0.5}, 0, 1.05}, {{-1, 1, 0}, -1.1, 1.1}, {{0, 3, 2}, 0, 3.15}};
    for (const Case& c : cases)
    {
        GraphicRadar chart;
        for (const double v : c.values)
        {
            chart.AddValue(v);
            chart.AddLabel("axis");
        }
        ChartRecordingDC dc;
        LayOutChart(chart, dc, 200);
        EXPECT_DOUBLE_EQ(chart.radarMin, c.low);
        EXPECT_DOUBLE_EQ(chart.radarMax, c.high);
    }
}

TEST_F(ChartRingTest, ARadarSeriesMissingItsFirstValueStartsAtTheSecondAxis)
{
    GraphicRadar chart;
    for (const double v : {MissingValue, 0.5, 1.0})
    {
        chart.AddValue(v);
        chart.AddLabel("axis");
    }
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 200);
    const auto points = chart.SeriesPoints(0);
    ASSERT_EQ(points.size(), 2u);
    // Three axes stand 2 pi / 3 apart, so the second one is at that angle. The scale runs from 0
    // to 1.05, which puts 0.5 at 0.5 / 1.05 of the radius.
    EXPECT_EQ(points[0], PolarPoint(chart.plot, 2 * pi / 3, 0.5 / 1.05));
}

TEST(ChartEllipseTest, OutlineRunsClockwiseFromTheTop)
{
    std::vector<platform::Point> outline;
    EllipseOutline({0, 0, 40, 20}, outline);
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front(), (platform::Point{20, 0}));
    std::size_t cursor = 0;
    std::vector<platform::Point> arc;
    // A quarter turn from the top must end at the middle of the right side, (40, 10). The cursor
    // starts at 0, the beginning of the outline.
    ArcPoints({0, 0, 40, 20}, outline, 0, pi / 2, arc, cursor);
    ASSERT_GE(arc.size(), 2u);
    EXPECT_EQ(arc.front(), (platform::Point{20, 0}));
    EXPECT_EQ(arc.back(), (platform::Point{40, 10}));
}

} // namespace
