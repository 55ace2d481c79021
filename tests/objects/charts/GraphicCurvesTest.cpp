/*
 * Checks how curve and area charts turn values into points, lines, markers and filled shapes. Each
 * chart is filled with interleaved labels, laid out on a recording device context, and then read
 * through its series points or painted so that the recorded fills and texts can be inspected.
 * Options such as joinNaN or valuesShown are set before layout, because layout already acts on
 * them.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/GraphicCurves.h"

#include <gtest/gtest.h>

namespace
{

class ChartCurvesTest : public ObjectsDrawingTest
{
};

// Gives each value two labels, the category name and then the value text, so value i owns labels
// 2i and 2i + 1.
template <typename Chart> void FillCurve(Chart& chart, std::initializer_list<double> values)
{
    char name[] = "a";
    for (const double v : values)
    {
        chart.AddLabel(name);
        chart.AddLabel("v");
        chart.AddValue(v);
        chart.AddColour(0x00FF00);
        ++name[0];
    }
}

TEST_F(ChartCurvesTest, AMissingValueBreaksTheLine)
{
    GraphicHCurve chart;
    FillCurve(chart, {5, MissingValue, 7});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 0);
    const auto points = chart.SeriesPoints(0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].startsLine);
    EXPECT_TRUE(points[1].startsLine);
    // The missing value yields no point but keeps its slot, so the two remaining points are two
    // steps apart.
    EXPECT_EQ(points[1].point.x - points[0].point.x, 2 * (chart.barThickness + chart.groupGap));
    // Device y grows downwards, so the larger value 7 has the smaller y.
    EXPECT_LT(points[1].point.y, points[0].point.y);
}

TEST_F(ChartCurvesTest, JoinedMissingValueLiesOnTheZeroLineWithItsMarker)
{
    GraphicHCurve chart;
    chart.joinNaN = true;
    chart.gradings = chart.grid = false;
    FillCurve(chart, {-2, MissingValue, 4});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 0);
    const auto points = chart.SeriesPoints(0);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[1].startsLine);
    // zeroPosition is counted upwards from the bottom of the plot; it is above 0 here because -2
    // needs room under the zero line.
    EXPECT_EQ(points[1].point.y, chart.plot.bottom - chart.zeroPosition);
    EXPECT_GT(chart.zeroPosition, 0);
    chart.Paint(dc);
    const platform::Point middle = points[1].point;
    // A marker is recognised as a fill 6 wide that strictly encloses the joined point.
    const bool marked = std::any_of(dc.filled.begin(), dc.filled.end(), [&](const ChartRecordingDC::Filled& f) {
        return f.bounds.left < middle.x && f.bounds.right > middle.x && f.bounds.top < middle.y &&
               f.bounds.bottom > middle.y && f.bounds.Width() == 6;
    });
    EXPECT_TRUE(marked);
}

TEST_F(ChartCurvesTest, ShownValuesRemoveTheValueLabels)
{
    GraphicVCurve chart;
    chart.valuesShown = true;
    FillCurve(chart, {1, 2, 3});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    // Odd indices are the value labels, which layout removes when the values are drawn by the
    // chart itself.
    for (int i = 0; i < chart.LabelCount(); ++i)
        EXPECT_EQ(chart.LabelAt(i) == nullptr, i % 2 == 1) << i;
    chart.Paint(dc);
    int values = 0;
    for (const auto& drawn : dc.drawn)
        values += drawn.text == "1" || drawn.text == "2" || drawn.text == "3";
    // A lower bound, since other text, such as a scale figure, may read the same as a value.
    EXPECT_GE(values, 3);
}

TEST_F(ChartCurvesTest, CurvesNeverDrawInRelief)
{
    GraphicArea area;
    GraphicVCurve vertical;
    // Relief is switched on before layout, and layout must clear it again and leave no depth.
    for (GraphicBars* chart : {static_cast<GraphicBars*>(&area), static_cast<GraphicBars*>(&vertical)})
    {
        chart->relief = true;
        chart->AddLabel("a");
        chart->AddLabel("b");
        chart->AddValue(3);
        ChartRecordingDC dc;
        LayOutChart(*chart, dc, 200);
        EXPECT_FALSE(chart->relief);
        EXPECT_EQ(chart->depth, 0);
    }
}

TEST_F(ChartCurvesTest, AnAreaClosesAlongTheZeroLine)
{
    GraphicArea chart;
    chart.gradings = chart.grid = false;
    FillCurve(chart, {2, 3});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 0);
    // With no negative value the zero line coincides with the bottom of the plot, which the bounds
    // below rely on.
    ASSERT_EQ(chart.zeroPosition, 0);
    chart.Paint(dc);
    ASSERT_FALSE(dc.filled.empty());
    // The area is expected to be the last shape filled during painting.
    const auto& area = dc.filled.back();
    EXPECT_EQ(area.bounds.bottom, chart.plot.bottom);
    EXPECT_EQ(area.bounds.left, chart.plot.left - 1);
    EXPECT_EQ(area.bounds.right, chart.plot.right);
}

} // namespace
