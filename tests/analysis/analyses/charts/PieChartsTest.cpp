#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/ChartDialogs.h"
#include "analysis/analyses/charts/PieCharts.h"
#include "analysis/shell/draw/Colors.h"

#include <cmath>

using namespace quorin;
using charts_test::Canvas;

namespace
{

class PieChartsTest : public charts_test::ChartTest
{
};

} // namespace

TEST_F(PieChartsTest, PointsOnTheCircleTurnClockwiseFromTwelveOClock)
{
    struct Case
    {
        double angle;
        platform::Point point;
    };
    const Case cases[] = {{0, {0, -100}}, {90, {100, 0}}, {180, {0, 100}}, {270, {-100, 0}}, {45, {70, -70}}};
    for (const Case& c : cases)
        EXPECT_EQ(PointOnCircle(0, 0, 100, c.angle), c.point) << c.angle;
    EXPECT_EQ(PointOnEllipse(10, 10, platform::Rect{0, 0, 200, 100}, 90), (platform::Point{110, 10}));
    EXPECT_EQ(PointOnEllipse(10, 10, platform::Rect{0, 0, 200, 100}, 180), (platform::Point{10, 60}));
}

// A ring of diameter 200 leaves an inner disc shrunk by 200 / 5 on every side.
TEST_F(PieChartsTest, ARingsInnerDiscIsAFifthOfTheDiameterInside)
{
    auto t = charts_test::FlatTable({30, 70});
    t->GraphDiameter() = 200;
    Canvas canvas;
    const PieLayout ring = DrawRingChart(*canvas.dc, *t, {30, 30});
    EXPECT_EQ(ring.box.right - ring.box.left, 200);
    EXPECT_EQ(ring.innerDisc.left - ring.box.left, 40);
    EXPECT_EQ(ring.innerDisc.right - ring.innerDisc.left, 120);
    // The disc's centre shows the interface colour, the ring the sectors'.
    EXPECT_EQ(canvas.Pixel(ring.centre.x, ring.centre.y), charts_test::AsPixel(GetPaletteColor(ChartInnerDiscColour)));
    const platform::Point inRing = PointOnCircle(ring.centre.x, ring.centre.y, 80, 50); // first sector: 0 to 108 degrees
    EXPECT_EQ(canvas.Pixel(inRing.x, inRing.y), charts_test::AsPixel(GetPaletteColor(0)));
    const platform::Point second = PointOnCircle(ring.centre.x, ring.centre.y, 80, 250);
    EXPECT_EQ(canvas.Pixel(second.x, second.y), charts_test::AsPixel(GetPaletteColor(1)));
}

// 0.9 degree is not filled in a flat pie, but its label is placed and the next sector starts after it.
TEST_F(PieChartsTest, ASectorBelowOneDegreeIsNotFilledButLabelled)
{
    auto t = charts_test::FlatTable({1, 399});
    t->GraphDiameter() = 150;
    t->ChartOptions() = GraphShowCounts;
    Canvas canvas;
    const PieLayout pie = DrawPieChart(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(pie.sweeps.size(), 2u);
    EXPECT_DOUBLE_EQ(pie.sweeps[0], 0.9);
    EXPECT_FALSE(pie.filled[0]);
    EXPECT_TRUE(pie.filled[1]);
    EXPECT_DOUBLE_EQ(pie.starts[1], 0.9);
    EXPECT_NE(pie.labels[0], (platform::Point{0, 0}));
    EXPECT_EQ(PieValueLabel(*t, 0.0), "");
}

// In 3D the last sector sweeps to 360.5 so that the pie closes.
TEST_F(PieChartsTest, TheLast3DSectorSweepsTo360AndAHalf)
{
    for (const std::vector<double>& counts : {std::vector<double>{5}, std::vector<double>{1, 2, 3}})
    {
        auto t = charts_test::FlatTable(counts);
        t->GraphDiameter() = 120;
        t->ThreeD() = 1;
        Canvas canvas;
        const PieLayout pie = DrawPieChart(*canvas.dc, *t, {30, 30});
        ASSERT_FALSE(pie.sweeps.empty());
        EXPECT_DOUBLE_EQ(pie.starts.back() + pie.sweeps.back(), 360.5);
        if (counts.size() == 1)
        {
            // The side under the near edge in the sector's colour darkened by a fifth; the top face in its own.
            const int depth = Charts().pieDepth;
            EXPECT_EQ(pie.box.bottom - pie.box.top, static_cast<int>(120 * Charts().pieRatio));
            EXPECT_EQ(canvas.Pixel(pie.centre.x, pie.box.bottom + depth / 2),
                      charts_test::AsPixel(DarkenByPercent(GetPaletteColor(0), 20)));
            EXPECT_EQ(canvas.Pixel(pie.centre.x, pie.centre.y), charts_test::AsPixel(GetPaletteColor(0)));
        }
    }
}

// The chart height is always even: an odd one grows by a unit.
TEST_F(PieChartsTest, AnOddChartHeightGrowsByOne)
{
    auto t = charts_test::FlatTable({1, 1});
    Canvas canvas;
    for (int d : {100, 101})
    {
        t->GraphDiameter() = d;
        const PieLayout pie = DrawPieChart(*canvas.dc, *t, {30, 30});
        const int height = pie.chart.bottom - pie.chart.top;
        EXPECT_EQ(height % 2, 0) << d;
        const int natural = 2 * Charts().metrics.textLine + d;
        EXPECT_EQ(height, natural % 2 == 0 ? natural : natural + 1) << d;
    }
}

// A cross table's pie shows the selected row: the sectors are its columns.
TEST_F(PieChartsTest, ACrossTablesPieShowsItsSelectedRow)
{
    auto t = charts_test::CrossTable({{10, 30}, {1, 1}});
    t->SelectionAxis = 1;
    t->SelectionMarks[1] = 1;
    EXPECT_EQ(PieSectorCount(*t), 2);
    EXPECT_DOUBLE_EQ(PieSectorValue(*t, 2), 30.0);
    EXPECT_DOUBLE_EQ(PieDegreesPerUnit(*t), 9.0);
    EXPECT_EQ(PieSectorLabel(*t, 2), "k2");
    t->ChartOptions() = GraphShowPercentages;
    EXPECT_DOUBLE_EQ(PieSectorValue(*t, 2), 75.0);
    EXPECT_DOUBLE_EQ(PieDegreesPerUnit(*t), 3.6);
}

TEST_F(PieChartsTest, FunctionKeysResizeThePieWithinItsLimits)
{
    struct Case
    {
        int key;
        bool control;
        bool threeD;
        int diameter, ratioBefore100, depth; // before
        int diameterAfter, ratioAfter100, depthAfter;
    };
    const Case cases[] = {
        {KeyShiftF5, false, false, 20, 50, 20, 20, 50, 20},  // 20 - 20 is not above 0
        {KeyShiftF5, false, false, 30, 50, 20, 10, 50, 20},
        {KeyF5, true, false, 20, 50, 20, 24, 50, 20},
        {KeyF6, false, true, 20, 99, 20, 20, 100, 20},       // never above 1.0
        {KeyShiftF6, false, true, 20, 11, 20, 20, 10, 20},   // never below 0.1
        {KeyF6, false, false, 20, 50, 20, 20, 50, 20},       // only in 3D
        {KeyShiftF7, false, true, 20, 50, 12, 20, 50, 10},   // 12 - 5 stops at 10
        {KeyF7, true, true, 20, 50, 12, 20, 50, 13},
    };
    for (const Case& c : cases)
    {
        auto t = charts_test::FlatTable({1});
        t->GraphDiameter() = c.diameter;
        t->ThreeD() = c.threeD ? 1 : 0;
        Charts().pieRatio = c.ratioBefore100 / 100.0;
        Charts().pieDepth = c.depth;
        (void)AdjustPieWithKeys(*t, c.key, c.control);
        EXPECT_EQ(t->GraphDiameter(), c.diameterAfter) << c.key;
        EXPECT_EQ(std::lround(Charts().pieRatio * 100), c.ratioAfter100) << c.key;
        EXPECT_EQ(Charts().pieDepth, c.depthAfter) << c.key;
    }
}
