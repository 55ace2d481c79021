#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/BarCharts.h"
#include "analysis/shell/draw/Colors.h"

#include <set>

using namespace quorin;
using charts_test::Canvas;

namespace
{

class BarChartsTest : public charts_test::ChartTest
{
};

} // namespace

// Five shown columns over a bar thickness of 40: 40 / 5 = 8 units a bar, 6
// once the 2-unit gap is taken off, 8 again when the bars touch.
TEST_F(BarChartsTest, GroupedBarWidthSharesTheThicknessAmongTheShownColumns)
{
    struct Case
    {
        bool touching;
        std::vector<int> marked; // columns marked in the table
        int width;
    };
    const Case cases[] = {{false, {}, 6}, {true, {}, 8}, {false, {1, 2}, 18}, {true, {1, 2, 3, 4}, 10}};
    for (const Case& c : cases)
    {
        auto t = charts_test::CrossTable({{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}});
        t->ColumnCount = 6; // five data columns, the sixth as the total
        t->BarThickness() = 40;
        t->GraphHeight() = 100;
        t->ChartOptions() = c.touching ? GraphTouchingBars : 0;
        if (!c.marked.empty())
        {
            t->SelectionAxis = 2;
            for (int k : c.marked)
                t->SelectionMarks[static_cast<std::size_t>(k)] = 1;
        }
        Canvas canvas;
        const BarChartLayout layout = DrawGroupedBars(*canvas.dc, *t, {30, 30});
        EXPECT_EQ(layout.barWidth, c.width) << c.touching << " " << c.marked.size();
        for (const platform::Rect& bar : layout.bars)
            EXPECT_EQ(bar.right - bar.left, c.width);
    }
}

// All counts 0: nothing is drawn and graphRect keeps the previous chart's rectangle.
TEST_F(BarChartsTest, AFlatTableOfZeroCountsDrawsNothingAndKeepsTheChartRectangle)
{
    auto t = charts_test::FlatTable({0, 0, 0});
    t->BarThickness() = 30;
    t->GraphHeight() = 100;
    t->graphRect = platform::Rect{1, 2, 3, 4};
    Canvas canvas;
    const BarChartLayout layout = DrawFlatBars(*canvas.dc, *t, {30, 30});
    EXPECT_FALSE(layout.drawn);
    EXPECT_TRUE(layout.bars.empty());
    EXPECT_EQ(t->graphRect, (platform::Rect{1, 2, 3, 4}));
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 300; x += 7)
            ASSERT_EQ(canvas.Pixel(x, y), 0xFFFFFFu) << x << "," << y;
}

// The scale: the largest count, the limit of "Valeurs fixées" when it is
// larger, never less than the largest count.
TEST_F(BarChartsTest, FixedValuesBelowTheLargestCountScaleToTheLargestCount)
{
    struct Case
    {
        int flags;
        int limit;
        int scale;
        int tallest;
    };
    const Case cases[] = {{0, 0, 40, 100}, {GraphFixedScale, 20, 40, 100}, {GraphFixedScale, 80, 80, 50}, {GraphFixedScale | GraphShowCounts, 10, 40, 100}};
    for (const Case& c : cases)
    {
        auto t = charts_test::FlatTable({10, 40, 20});
        t->BarThickness() = 30;
        t->GraphHeight() = 100;
        t->ChartOptions() = c.flags;
        t->GraphLimit() = c.limit;
        Canvas canvas;
        const BarChartLayout layout = DrawFlatBars(*canvas.dc, *t, {30, 30});
        ASSERT_TRUE(layout.drawn);
        EXPECT_EQ(layout.scale, c.scale);
        ASSERT_EQ(layout.bars.size(), 3u);
        EXPECT_EQ(layout.bars[1].bottom - layout.bars[1].top, c.tallest);
        EXPECT_EQ(layout.bars[0].bottom - layout.bars[0].top, c.tallest / 4);
    }
}

// A flat bar lands in the palette's first colour; the space above it stays white.
TEST_F(BarChartsTest, FlatBarsArePaintedInTheFirstColourFromTheBaseline)
{
    auto t = charts_test::FlatTable({10, 40, 20});
    t->BarThickness() = 40;
    t->GraphHeight() = 120;
    Canvas canvas;
    const BarChartLayout layout = DrawFlatBars(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(layout.bars.size(), 3u);
    const platform::Rect tall = layout.bars[1];
    EXPECT_EQ(tall.right - tall.left, 20); // narrowed by a quarter of 40 on each side
    EXPECT_EQ(canvas.Pixel((tall.left + tall.right) / 2, (tall.top + tall.bottom) / 2), charts_test::AsPixel(GetPaletteColor(0)));
    EXPECT_EQ(canvas.Pixel((tall.left + tall.right) / 2, tall.top - 5), 0xFFFFFFu);
    EXPECT_EQ(t->graphRect, layout.chart);
}

// A class of width 2 holding 10 observations is half as tall and twice as
// wide as a class of width 1 holding 10.
TEST_F(BarChartsTest, ClassHistogramBarsAreAsWideAsTheirClasses)
{
    auto t = charts_test::FlatTable({10, 10});
    t->RowOrder[0] = -1;
    t->RowWidths[1] = 1.0;
    t->RowWidths[2] = 2.0;
    t->BarThickness() = 30;
    t->GraphHeight() = 100;
    Canvas canvas;
    const BarChartLayout layout = DrawClassHistogram(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(layout.bars.size(), 2u);
    const int w1 = layout.bars[0].right - layout.bars[0].left, w2 = layout.bars[1].right - layout.bars[1].left;
    const int h1 = layout.bars[0].bottom - layout.bars[0].top, h2 = layout.bars[1].bottom - layout.bars[1].top;
    EXPECT_EQ(h1, 100);
    EXPECT_EQ(h2, 50);
    EXPECT_EQ(w2, 2 * w1);
}

// Stacked bars: the segments of a row fill its bar from the baseline up;
// "Barres égales" makes every bar the full height.
TEST_F(BarChartsTest, StackedSegmentsFillTheirBarAndEqualBarsAreFullHeight)
{
    for (bool equal : {false, true})
    {
        auto t = charts_test::CrossTable({{10, 30}, {5, 5}});
        t->BarThickness() = 40;
        t->GraphHeight() = 80;
        t->ChartOptions() = equal ? GraphEqualBars : 0;
        Canvas canvas;
        const BarChartLayout layout = DrawStackedBars(*canvas.dc, *t, {30, 30});
        ASSERT_EQ(layout.bars.size(), 4u);
        EXPECT_EQ(layout.bars[0].bottom - layout.bars[1].top, 80);
        EXPECT_EQ(layout.bars[0].bottom - layout.bars[0].top, 20); // 10 of 40
        EXPECT_EQ(layout.bars[2].bottom - layout.bars[3].top, equal ? 80 : 20);
    }
}

// The 3D block of a horizontal bar 24 high is 10 deep; its faces darken by 20 %.
TEST_F(BarChartsTest, BlocksAreFiveTwelfthsDeepWithFacesDarkenedByAFifth)
{
    EXPECT_EQ(BlockDepth(platform::Rect{0, 0, 100, 24}, HorizontalBlock), 10);
    EXPECT_EQ(BlockDepth(platform::Rect{0, 0, 12, 100}, VerticalBlock), 5);
    EXPECT_EQ(DarkenByPercent(0x00C8C8C8, 20), 0x00A0A0A0u); // 200 -> 160
    EXPECT_EQ(LightenTowardsWhite(0x00FF8000, 40), 0x00FFB266u); // RGB(0,128,255) -> (102,178,255)
    Canvas canvas;
    const platform::ColorRef front = 0x00C8C8C8;
    DrawBarBlock3D(*canvas.dc, platform::Rect{20, 20, 220, 44}, front, HorizontalBlock);
    EXPECT_EQ(canvas.Pixel(100, 38), charts_test::AsPixel(front));
    EXPECT_EQ(canvas.Pixel(100, 25), charts_test::AsPixel(0x00A0A0A0)); // top face
    DrawBarBlock3D(*canvas.dc, platform::Rect{300, 300, 300, 340}, front, HorizontalBlock);
    EXPECT_EQ(canvas.Pixel(300, 320), 0xFFFFFFu); // an empty rectangle draws nothing
}

// In black-and-white output a palette block is its colour's hatch on every
// face: black lines on the hatch's grey, never the colour itself; in colour
// it is the plain block of the palette colour.
TEST_F(BarChartsTest, PaletteBlocksAreHatchedInBlackAndWhiteOutput)
{
    const platform::Rect block{20, 20, 220, 68};
    for (const bool hatched : {false, true})
    {
        SCOPED_TRACE(hatched ? "hatched" : "in colour");
        ColorTable().hatchMode = hatched;
        Canvas canvas;
        DrawPaletteBarBlock3D(*canvas.dc, block, 0, HorizontalBlock);
        ColorTable().hatchMode = false;
        std::set<std::uint32_t> front;
        for (int x = 40; x < 200; x++)
            for (int y = 45; y < 60; y++)
                front.insert(canvas.Pixel(x, y));
        if (!hatched)
        {
            EXPECT_EQ(front, std::set<std::uint32_t>{charts_test::AsPixel(GetPaletteColor(0))});
            continue;
        }
        EXPECT_EQ(front.count(charts_test::AsPixel(GetPaletteColor(0))), 0u);
        EXPECT_EQ(front.count(0x000000u), 1u);
        EXPECT_GE(front.size(), 2u);
    }
}

// A weighted table's bars are labelled from their counts as weighted, not
// from the counts cut to whole numbers: 2.6 of 4.0 is 65 %, not 2 of 3.
TEST_F(BarChartsTest, WeightedBarsAreLabelledFromTheirFractionalCounts)
{
    auto t = charts_test::CrossTable({{2.6, 1.4}});
    t->ChartOptions() = GraphShowPercentages;
    const double row = t->Cells[1][1] + t->Cells[1][2];
    EXPECT_EQ(BarValueLabel(*t, t->Cells[1][1], row), PercentText(65.0));
    EXPECT_EQ(BarValueLabel(*t, t->Cells[1][2], row), PercentText(35.0));
}
