#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/DistributionGraph.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/significance/Significance.h"

using namespace quorin;
using charts_test::Canvas;

namespace
{

class DistributionGraphTest : public charts_test::ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        saved = DistributionGraph();
        InitSignificanceThresholds();
    }
    void TearDown() override
    {
        DistributionGraph() = saved;
        ChartTest::TearDown();
    }

    static void Lines(const std::vector<std::string>& lines, bool difference)
    {
        DistributionGraphState& g = DistributionGraph();
        g.text.clear();
        g.offsets.clear();
        for (const std::string& line : lines)
        {
            g.offsets.push_back(static_cast<int>(g.text.size()));
            g.text += line + "\r\n";
        }
        g.lineCount = static_cast<int>(lines.size());
        g.differenceMode = difference;
        g.testScale = 2;
    }

    DistributionGraphState saved;
};

} // namespace

// Differences all under 10 points are scaled as if the largest were 10: 5
// points get (5 / 10) x 250 x 0.5 = 62.5 units, half of what 10 points get.
TEST_F(DistributionGraphTest, SmallDifferencesAreScaledAsIfTheLargestWereTen)
{
    Lines({"un\t15\t10\t0.1", "deux\t12\t14\t0.1"}, true);
    Canvas canvas;
    const DistributionLayout small = DrawDistributionChart(*canvas.dc);
    EXPECT_DOUBLE_EQ(small.largestDifference, 10.0);
    ASSERT_EQ(small.barLengths.size(), 2u);
    EXPECT_DOUBLE_EQ(small.barLengths[0], 62.5);
    EXPECT_DOUBLE_EQ(small.barLengths[1], 25.0);
    Lines({"un\t15\t10\t0.1", "trois\t30\t10\t0.1"}, true);
    const DistributionLayout large = DrawDistributionChart(*canvas.dc);
    EXPECT_DOUBLE_EQ(large.largestDifference, 20.0);
    EXPECT_DOUBLE_EQ(large.barLengths[0], 31.25);
    EXPECT_DOUBLE_EQ(large.barLengths[1], 125.0);
}

// The label's colour follows the test, not the size of the difference.
TEST_F(DistributionGraphTest, ANonSignificantLineKeepsTheNormalColour)
{
    Lines({"fort\t60\t10\t5", "faible\t5\t40\t-5", "nul\t90\t10\t0.2", "sans\t20\t10"}, false);
    const std::vector<DistributionLine> lines = DistributionLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].significance, 1);
    EXPECT_EQ(lines[1].significance, -1);
    EXPECT_EQ(lines[2].significance, 0);
    EXPECT_FALSE(lines[3].hasStatistic);
    EXPECT_EQ(lines[0].label, "fort\xA4" "5");
    Canvas canvas;
    const DistributionLayout layout = DrawDistributionChart(*canvas.dc);
    EXPECT_EQ(layout.labelColours, (std::vector<int>{-1, -5, -10, -10}));
    EXPECT_DOUBLE_EQ(layout.barLengths[0], 150.0); // 60 % of 250 in the normal mode
}

TEST_F(DistributionGraphTest, LinesStopAtTheFirstEmptyOffset)
{
    Lines({"a\t1\t2\t0", "b\t3\t4\t0", "c\t5\t6\t0"}, false);
    DistributionGraph().offsets[1] = -1;
    EXPECT_EQ(DistributionLines().size(), 1u);
    DistributionGraph().offsets[1] = 9;
    DistributionGraph().lineCount = 2;
    EXPECT_EQ(DistributionLines().size(), 2u);
}

// A client larger than the chart by a scroll unit or more has the range 0;
// larger by less than a unit, 0 to 2 (the quotient truncates to 0).
TEST_F(DistributionGraphTest, ScrollRangesTruncateTheirQuotient)
{
    struct Case
    {
        int chart, client, unit, range;
    };
    const Case cases[] = {{500, 510, 10, 0}, {500, 505, 10, 2}, {500, 500, 10, 2}, {600, 500, 10, 12}, {600, 500, 0, 102}};
    for (const Case& c : cases)
        EXPECT_EQ(DistributionScrollRange(c.chart, c.client, c.unit), c.range) << c.chart << " " << c.client;
}

TEST_F(DistributionGraphTest, ThePictureIsRecordedAtTheChartsSize)
{
    Lines({"un\t15\t10\t0.1", "deux\t12\t14\t0.1"}, false);
    PictureRecord* picture = CopyDistributionPicture();
    ASSERT_NE(picture, nullptr);
    const platform::Rect chart = DistributionGraph().chartRect;
    EXPECT_EQ(picture->mapMode, 8);
    ASSERT_TRUE(picture->picture);
    EXPECT_EQ(picture->picture->Width(), chart.right - chart.left + 1);
    EXPECT_EQ(picture->picture->Height(), chart.bottom - chart.top + 1);
    // The clipboard copy scales the extents, keeping the picture's proportions.
    EXPECT_NEAR(static_cast<double>(picture->widthExtent) / picture->heightExtent,
                static_cast<double>(picture->picture->Width()) / picture->picture->Height(), 0.01);
    // The local bar of the first line in its colour, the frame's corner drawn.
    bool local = false;
    for (int x = 0; x < picture->picture->Width() && !local; x++)
        for (int y = 0; y < picture->picture->Height() && !local; y++)
            local = (picture->picture->GetPixel(x, y) & 0xFFFFFF) == charts_test::AsPixel(GetPaletteColor(-7));
    EXPECT_TRUE(local);
}
