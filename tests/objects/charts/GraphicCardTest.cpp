/*
 * Fills a card chart, lays it out on a recording device context and checks the axis ranges, the
 * mappings, the painted markers and the place of a label; a separate table checks the convex hull.
 * The helpers append to the chart's parallel lists, then the end indices cut those lists into
 * consecutive groups, and layout comes only after that. The axis names are added after the point
 * labels, so that label i still belongs to point i.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/GraphicCard.h"

#include <gtest/gtest.h>

namespace
{

class ChartCardTest : public ObjectsDrawingTest
{
};

// Appends one entry to each parallel list, so one index means the same point in all of them.
void AddPoint(GraphicCard& chart, double x, double y, const char* label, int size)
{
    chart.AddCoordinate(x);
    chart.AddValue(y);
    chart.AddLabel(label);
    chart.AddColour(0x00FF00);
    chart.markerSizes.push_back(size);
}

GraphicCard& Items(GraphicCard& chart, std::initializer_list<std::pair<double, double>> points)
{
    for (const auto& [x, y] : points)
        AddPoint(chart, x, y, "p", 6);
    // Equal ends put each point in the first group, the items, and leave the record and variable
    // ranges empty.
    chart.itemsEnd = chart.recordsEnd = chart.variablesEnd = chart.PointCount();
    chart.AddLabel("F1");
    chart.AddLabel("F2");
    return chart;
}

TEST_F(ChartCardTest, ModeZeroIsSymmetricAroundTheOrigin)
{
    GraphicCard chart;
    chart.scaleMode = 0;
    Items(chart, {{1, 2}, {3, 5}});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    EXPECT_DOUBLE_EQ(chart.pointsMapping.minimumX, -chart.pointsMapping.maximumX);
    EXPECT_DOUBLE_EQ(chart.pointsMapping.minimumY, -chart.pointsMapping.maximumY);
    EXPECT_GT(chart.pointsMapping.maximumX, 3);
    EXPECT_EQ(chart.plot.Width(), chart.plot.Height());
}

TEST_F(ChartCardTest, CentredOriginCrossesTheAxesAtTheMiddle)
{
    GraphicCard chart;
    chart.scaleMode = 1;
    chart.centredOrigin = true;
    Items(chart, {{2, 10}, {6, 30}});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    // The origin is the middle of each data range: (2 + 6) / 2 = 4 and (10 + 30) / 2 = 20.
    EXPECT_DOUBLE_EQ(chart.xOrigin, 4);
    EXPECT_DOUBLE_EQ(chart.yOrigin, 20);
    const platform::Point origin = chart.pointsMapping.Map(chart.xOrigin, chart.yOrigin);
    EXPECT_NEAR(origin.x, (chart.plot.left + chart.plot.right) / 2, 1);
    EXPECT_NEAR(origin.y, (chart.plot.top + chart.plot.bottom) / 2, 1);
}

TEST_F(ChartCardTest, AVariableAtOneZeroLiesOnTheCorrelationCircle)
{
    GraphicCard chart;
    chart.correlationCircle = true;
    AddPoint(chart, 4, 3, "item", 6);
    AddPoint(chart, -2, 1, "item", 6);
    // Points 0 and 1 are items, the record range is empty, and point 2 becomes the only variable
    // once variablesEnd is 3.
    chart.itemsEnd = chart.recordsEnd = 2;
    AddPoint(chart, 1, 0, "var", 6);
    chart.variablesEnd = 3;
    chart.AddLabel("F1");
    chart.AddLabel("F2");
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    // These are the top left and bottom right corners of the unit square, so (1, 0) must share the
    // right edge and lie halfway down, give or take a pixel of rounding.
    const platform::Point a = chart.variablesMapping.Map(-1, 1), b = chart.variablesMapping.Map(1, -1);
    const platform::Point v = chart.variablesMapping.Map(1, 0);
    EXPECT_EQ(v.x, b.x);
    EXPECT_NEAR(v.y, (a.y + b.y) / 2, 1);
    EXPECT_EQ(chart.LabelAt(2)->colour, 0xFF0000);
}

TEST_F(ChartCardTest, ANegativeItemSizeDrawsAMagentaHighlight)
{
    GraphicCard chart;
    chart.gradings = chart.grid = false;
    AddPoint(chart, 1, 1, "", -8);
    AddPoint(chart, -1, -1, "", 6);
    chart.itemsEnd = chart.recordsEnd = chart.variablesEnd = 2;
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    chart.Paint(dc);
    ASSERT_GE(dc.filled.size(), 2u);
    // The sign only selects the highlight: size -8 is drawn 8 wide, in magenta instead of the
    // 0x00FF00 that AddPoint stored.
    EXPECT_EQ(dc.filled[0].colour, 0xFF00FF);
    EXPECT_EQ(dc.filled[0].bounds.Width(), 8);
    EXPECT_EQ(dc.filled[1].colour, 0x00FF00);
    EXPECT_EQ(dc.filled[1].bounds.Width(), 6);
}

TEST_F(ChartCardTest, ACollidingLabelIsTriedHalfAFontHeightFarther)
{
    GraphicCard chart;
    Items(chart, {{0, 0}});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    const platform::Point at{150, 150};
    // The occupied region surrounds the anchor, so a label set right at the anchor collides and
    // has to move.
    const std::vector<platform::Region> regions{platform::Region(platform::Rect{148, 148, 153, 153})};
    chart.rect = {0, 0, 300, 300};
    (void)chart.PlaceLabelNear(0, 0, at, 0, 0, regions);
    const platform::Rect& r = chart.LabelAt(0)->rect;
    // Half of 13 is 6 in integer division, so the bottom lands at 144, clear of the region that
    // starts at 148.
    EXPECT_EQ(r.bottom, at.y - 13 / 2);
    EXPECT_EQ(r.left, at.x - r.Width() / 2);
}

TEST(ConvexHullTest, Cases)
{
    struct Case
    {
        std::vector<platform::Point> points;
        bool answer;
        std::size_t size;
    };
    // Only the empty list is refused. Inner points, repeated points and points on an edge are
    // dropped: in the last case (4, 0) lies between (0, 0) and (8, 0), which leaves 3 corners.
    const Case cases[] = {
        {{}, false, 0},
        {{{5, 5}}, true, 1},
        {{{0, 0}, {10, 10}}, true, 2},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, true, 4},
        {{{0, 0}, {5, 5}, {10, 10}, {5, 5}}, true, 2},
        {{{3, 3}, {3, 3}, {3, 3}}, true, 1},
        {{{0, 0}, {4, 0}, {8, 0}, {4, 6}}, true, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points.size());
        // ConvexHull rewrites the list it is given, so it works on a copy of the constant case.
        std::vector<platform::Point> points = c.points;
        EXPECT_EQ(ConvexHull(points), c.answer);
        EXPECT_EQ(points.size(), c.size);
    }
}

} // namespace
