/*
 * Checks three charts that show one series: a single segmented bar, columns made of pictures and a
 * box plot. Values and labels are added first, layout on a recording device context then computes
 * widths, heights and rectangles, and the checks compare those fields without painting. The
 * degenerate inputs matter most here, such as a zero total, no picture, an empty scale or a
 * missing median, and they must give empty parts.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/GraphicBar.h"
#include "objects/charts/GraphicMediasHistogram.h"
#include "objects/charts/GraphicMoustache.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

namespace
{

class ChartSingleTest : public ObjectsDrawingTest
{
};

TEST_F(ChartSingleTest, SingleBarSegmentsAndAlternatingLabels)
{
    GraphicBar chart;
    chart.relief = false;
    for (const double v : {1.0, 1.0, 2.0})
    {
        chart.AddValue(v);
        chart.AddLabel("x");
    }
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 400);
    const int length = chart.plot.Width();
    // Each width is the difference of two truncated running positions, so the segments always add
    // up to the bar. A length of 399 gives 99, 199 - 99 = 100 and 399 - 199 = 200.
    EXPECT_EQ(chart.segmentWidths, (std::vector<int>{length / 4, length / 2 - length / 4, length - length / 2}));
    // Labels alternate between above and below the bar, which keeps neighbours apart, and all of
    // them must stay inside the chart.
    EXPECT_LE(chart.LabelAt(0)->rect.bottom, chart.plot.top);
    EXPECT_GE(chart.LabelAt(1)->rect.top, chart.plot.bottom);
    EXPECT_LE(chart.LabelAt(2)->rect.bottom, chart.plot.top);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(chart.LabelAt(i)->rect.top >= 0 && chart.LabelAt(i)->rect.bottom <= chart.rect.Height()) << i;
}

TEST_F(ChartSingleTest, SingleBarOfZeroTotalHasOnlyEmptySegments)
{
    GraphicBar chart;
    chart.AddValue(0);
    chart.AddLabel("zero");
    chart.AddValue(MissingValue);
    chart.AddLabel("none");
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 200);
    // With a total of zero there is no share to compute, so both widths are 0 and both labels are
    // removed.
    EXPECT_EQ(chart.segmentWidths, (std::vector<int>{0, 0}));
    EXPECT_EQ(chart.LabelAt(0), nullptr);
    EXPECT_EQ(chart.LabelAt(1), nullptr);
}

TEST_F(ChartSingleTest, PictureColumnsHaveAreasProportionalToTheValues)
{
    GraphicMediasHistogram chart;
    // The picture is twice as high as wide, and each column keeps that ratio.
    chart.medias.push_back(platform::Bitmap::Create(10, 20));
    for (const double v : {1.0, 4.0})
    {
        chart.AddLabel("c");
        chart.AddLabel("v");
        chart.AddValue(v);
    }
    ChartRecordingDC dc;
    LayOutChart(chart, dc, 303);
    ASSERT_EQ(chart.columnWidths.size(), 2u);
    EXPECT_GT(chart.columnWidths[0], 0);
    // Areas of 1 to 4 mean sides of 1 to 2. The height tolerance is 2 because one pixel of width
    // counts double in height.
    EXPECT_NEAR(chart.columnWidths[1], 2 * chart.columnWidths[0], 1);
    EXPECT_NEAR(chart.columnHeights[1], 2 * chart.columnHeights[0], 2);
    EXPECT_EQ(chart.columnHeights[0], chart.columnWidths[0] * 2);
}

TEST_F(ChartSingleTest, PictureColumnsWithoutPicturesHaveNoColumns)
{
    GraphicMediasHistogram chart;
    chart.AddLabel("c");
    chart.AddLabel("v");
    chart.AddValue(3);
    // Without a picture there is no ratio to scale by, so the answer is 0; with a picture, a
    // series whose only value is negative gives 0 as well.
    EXPECT_EQ(chart.ComputeColumns(200), 0);
    chart.medias.push_back(platform::Bitmap::Create(4, 4));
    chart.values[0] = -2;
    EXPECT_EQ(chart.ComputeColumns(200), 0);
}

// The first six values line up with the six labels: 1, 9, the median, 3, 7 and the mean 5. The
// last two are the ends of the scale, 0 and scaleEnd.
void FillBoxPlot(GraphicMoustache& chart, double median, double scaleEnd)
{
    const double values[] = {1, 9, median, 3, 7, 5, 4, 6, 0, scaleEnd};
    for (const double v : values)
        chart.AddValue(v);
    for (const char* text : {"1", "9", "med", "3", "7", "mean"})
        chart.AddLabel(text);
    chart.AddColour(0x00FF00);
    chart.AddColour(0x0000FF);
    chart.AddColour(0xFF0000);
}

TEST_F(ChartSingleTest, BoxPlotParts)
{
    struct Case
    {
        double median, scaleEnd;
        bool whisker, box, mean;
    };
    // A scale from 0 to 0 has no extent, so no part is drawn. A missing median removes both boxes
    // but leaves the whisker and the mean.
    const Case cases[] = {
        {5, 10, true, true, true},
        {5, 0, false, false, false},
        {MissingValue, 10, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.median << " " << c.scaleEnd);
        GraphicMoustache chart;
        FillBoxPlot(chart, c.median, c.scaleEnd);
        ChartRecordingDC dc;
        LayOutChart(chart, dc, 300);
        EXPECT_EQ(!chart.whisker.IsEmpty(), c.whisker);
        EXPECT_EQ(!chart.lowerBox.IsEmpty(), c.box);
        EXPECT_EQ(!chart.upperBox.IsEmpty(), c.box);
        EXPECT_EQ(!chart.meanMark.IsEmpty(), c.mean);
    }
}

TEST_F(ChartSingleTest, BoxPlotWithoutMedianIsNotShiftedDown)
{
    for (const double median : {5.0, MissingValue})
    {
        GraphicMoustache chart;
        FillBoxPlot(chart, median, 10);
        // Removes the label of the mean, so that only the label of the median can push the plot
        // down.
        chart.DeleteLabel(5);
        ChartRecordingDC dc;
        LayOutChart(chart, dc, 300);
        // Integer arithmetic gives 26 / 3 = 8 pixels when the median is present.
        EXPECT_EQ(chart.plot.top, IsMissingValue(median) ? 0 : 13 * 2 / 3) << median;
    }
}

} // namespace
