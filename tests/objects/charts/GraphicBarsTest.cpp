/*
 * Checks how bar charts turn values into lengths, colours and labels. Each test fills a chart by
 * hand, with labels, values and colours in matching order, then lays it out with fixed text
 * metrics and reads the scale, the segment ends or the bar thickness. Tests of what is painted
 * call Paint after the layout and look at the texts and filled shapes the recording DC kept. The
 * last test looks at labels as they are added, without a layout.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/GraphicBars.h"
#include "objects/labels/EscapementLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

class ChartBarsTest : public ObjectsDrawingTest
{
};

// Adds one bar with two labels, its name and an empty one for the value text, followed by its
// segments. The start colour depends on the values already present: the first bar begins at
// 0x101010, and one added after two values at 0x303030.
void AddCategory(GraphicBars& chart, const char* name, std::initializer_list<double> values)
{
    chart.AddLabel(name);
    chart.AddEmptyLabel();
    int colour = 0x101010 * static_cast<int>(chart.values.size() + 1);
    for (const double v : values)
    {
        chart.AddValue(v);
        chart.AddColour(colour);
        colour += 0x10;
    }
}

// The stacks add up to 5 and 4, so the scale runs from 0 to 5.
TEST_F(ChartBarsTest, StackedCategoriesAndAMissingSegment)
{
    GraphicBars chart;
    chart.groupSizes = {2};
    AddCategory(chart, "a", {2, 3});
    AddCategory(chart, "b", {4, MissingValue});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    EXPECT_EQ(chart.scaleMin, 0);
    EXPECT_EQ(chart.scaleMax, 5);
    ASSERT_EQ(chart.segmentEnds.size(), 2u);
    ASSERT_FALSE(chart.segmentEnds[1].empty());
    EXPECT_GT(chart.segmentEnds[1][0], 0);
    // A missing value adds no length: its segment ends where the one before it ended.
    EXPECT_EQ(chart.segmentEnds[1][1], chart.segmentEnds[1][0]);
    const int length = chart.plot.Width() - chart.depth - ChartMargin;
    EXPECT_EQ(chart.segmentEnds[0][1], length);
    // The total of 5 fills the whole length, so the bar of 4 ends at four fifths of it, rounded
    // down.
    EXPECT_EQ(chart.segmentEnds[1][0], length * 4 / 5);
}

TEST_F(ChartBarsTest, DualDifferenceKeepsOneValueInTheSecondColour)
{
    GraphicBars chart;
    chart.dualDifference = true;
    chart.groupSizes = {4};
    AddCategory(chart, "a", {10, 20, 30, 40});
    // Read before the layout, which replaces the four values and their colours with a single one.
    const int second = chart.colours[1];
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    EXPECT_EQ(chart.values, (std::vector<double>{40}));
    ASSERT_EQ(chart.colours.size(), 1u);
    EXPECT_EQ(chart.colours[0], second);
    ASSERT_NE(chart.LabelAt(1), nullptr);
    EXPECT_STREQ(chart.LabelAt(1)->GetText().GetText(), "40");
    // A second layout keeps the combined data.
    chart.Layout(dc);
    EXPECT_EQ(chart.values, (std::vector<double>{40}));
}

// The first part runs to the left of zero and the second to the right: the largest are 30 and 40,
// giving a scale from -30 to 40. The tick texts on the left must still show no minus.
TEST_F(ChartBarsTest, DualTwoPartsWritesTicksWithoutSign)
{
    GraphicBars chart;
    chart.dualTwoParts = true;
    chart.groupSizes = {2};
    AddCategory(chart, "a", {30, 20});
    AddCategory(chart, "b", {10, 40});
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 400);
    EXPECT_EQ(chart.scaleMin, -30);
    EXPECT_EQ(chart.scaleMax, 40);
    chart.Paint(dc);
    int ticks = 0;
    for (const auto& drawn : dc.drawn)
    {
        EXPECT_EQ(drawn.text.find('-'), std::string::npos) << drawn.text;
        ticks += drawn.text != "a" && drawn.text != "b";
    }
    EXPECT_GE(ticks, 3);
}

TEST_F(ChartBarsTest, FixedHeightShrinksTheThicknessPixelByPixel)
{
    GraphicBars natural;
    natural.relief = false;
    for (const char* name : {"a", "b", "c"})
        AddCategory(natural, name, {1});
    ChartRecordingDC dc;
    // A wanted height of 0 gives the natural thickness; the height returned is the base for the
    // cases below.
    const int length = natural.FitThickness(dc, 0);
    const int thickness = natural.barThickness;
    // Keeps thickness - 2 above zero, apart from the last case, where nothing fits.
    ASSERT_GT(thickness, 2);
    struct Case
    {
        int wanted;
        int thickness;
    };
    // With three bars, one pixel less thickness saves three pixels of height. One pixel short
    // therefore already costs a step, three short still fits that step, and four short needs a
    // second one.
    const Case cases[] = {{length, thickness}, {length - 1, thickness - 1}, {length - 3, thickness - 1},
                          {length - 4, thickness - 2}, {1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wanted);
        GraphicBars chart;
        chart.relief = false;
        for (const char* name : {"a", "b", "c"})
            AddCategory(chart, name, {1});
        chart.fixedHeight = c.wanted;
        LayOutChart(chart, dc, 200);
        EXPECT_EQ(chart.barThickness, c.thickness);
    }
}

// Five equal segments go in, and only the first and the last may be filled, in that order.
TEST_F(ChartBarsTest, BarometerPaintsTheOuterSegmentsOnly)
{
    GraphicBarometer chart;
    chart.relief = false;
    chart.groupSizes = {5};
    chart.AddLabel("q");
    chart.AddLabel("left");
    chart.AddLabel("right");
    const int colours[] = {0x0000F1, 0x0000F2, 0x0000F3, 0x0000F4, 0x0000F5};
    for (const int colour : colours)
    {
        chart.AddValue(1);
        chart.AddColour(colour);
    }
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 300);
    chart.Paint(dc);
    std::vector<int> painted;
    for (const auto& filled : dc.filled)
        painted.push_back(filled.colour);
    EXPECT_EQ(painted, (std::vector<int>{0x0000F1, 0x0000F5}));
}

TEST_F(ChartBarsTest, ColumnCategoryLabelsTurnForOneSeriesOnly)
{
    for (const int series : {1, 2})
    {
        SCOPED_TRACE(series);
        GraphicHistogram chart;
        // Set before the labels are added, since the number of series decides which kind of label
        // is made.
        chart.seriesCount = series;
        chart.AddLabel("category name");
        chart.AddLabel("12");
        const Label* category = chart.LabelAt(0);
        ASSERT_NE(category, nullptr);
        // A single series gets a turned category label that does not wrap; with two series it is a
        // plain one that wraps. The value label is turned in both cases.
        EXPECT_EQ(dynamic_cast<const EscapementLabel*>(category) != nullptr, series == 1);
        EXPECT_EQ(category->wrap, series != 1);
        EXPECT_NE(dynamic_cast<const EscapementLabel*>(chart.LabelAt(1)), nullptr);
    }
}

} // namespace
