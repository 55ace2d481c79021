/*
 * Pins down the geometry and label rules of the regression displays with small tables of inputs
 * and exact expected results. The first four tests call functions that work from their arguments,
 * so their cases stand alone. The last one draws into a memory bitmap and counts pixels to see
 * whether a leader line was drawn; it changes the shared connector settings and puts the defaults
 * back at the end.
 */
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/TwoVariablePlot.h"
#include "analysis/shell/draw/Shapes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

using namespace quorin;

// A single observation gives level 1 even when its share is 0.9, so the count is looked at as well
// as the share. A share of 0.39 gives 10, while 0.4 already reaches 12, the same level as 0.45.
TEST(RegressionDrawingTest, GridCellsGrowWithTheirShareOfTheObservations)
{
    struct Case
    {
        int count;
        double share;
        int level;
    };
    const Case cases[] = {{1, 0.9, 1}, {2, 0.04, 2}, {3, 0.05, 4}, {5, 0.19, 6}, {9, 0.29, 8}, {9, 0.39, 10}, {45, 0.45, 12}, {40, 0.4, 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(c.level, ScatterGridLevel(c.count, c.share));
    }
}

TEST(RegressionDrawingTest, NonNegativeValuesGiveOneQuadrantWithTheOriginBottomLeft)
{
    // A 300 x 300 area less the margins, in cells of 30.
    const ScatterSquare one = LayOutScatterSquare(true, platform::Size{300, 300}, 30, 0);
    // 300 less two cells of 30 gives 240, and the side is one cell more, 270.
    EXPECT_EQ(240, one.D);
    EXPECT_EQ(270, one.side);
    EXPECT_EQ((platform::Point{30, 240}), one.origin);
    const ScatterSquare four = LayOutScatterSquare(false, platform::Size{300, 300}, 30, 0);
    // Half of 300 less two cells of 30 gives 90. The side is then 2 x 90 + 30 = 210, with the
    // origin at its middle, 105.
    EXPECT_EQ(90, four.D);
    EXPECT_EQ(210, four.side);
    EXPECT_EQ((platform::Point{105, 105}), four.origin);
    // No window: a 300 x 300 one; a size set by the user stays.
    EXPECT_EQ(240, LayOutScatterSquare(true, platform::Size{0, 0}, 30, 0).D);
    // 100 is not a whole number of cells of 30, so the rounding checked below does not touch a
    // size set by the user.
    EXPECT_EQ(100, LayOutScatterSquare(false, platform::Size{500, 400}, 30, 100).D);
    // Rounded up to a whole number of cells: 500 x 400 gives 200 - 60 = 140, then 150.
    EXPECT_EQ(150, LayOutScatterSquare(false, platform::Size{500, 400}, 30, 0).D);
}

TEST(RegressionDrawingTest, TheLineIsCutToTheSquare)
{
    struct Case
    {
        const char* name;
        double slope, intercept;
        platform::Point from, to;
    };
    // The square from -100 to 100 each way.
    const Case cases[] = {
        {"rising through the centre", 1.0, 0.0, {-100, -100}, {100, 100}},
        {"falling: top left to bottom right", -0.5, 20.0, {-100, 70}, {100, -30}},
        {"steep: leaves by the top and bottom", 4.0, 0.0, {-25, -100}, {25, 100}},
        {"flat", 0.0, 10.0, {-100, 10}, {100, 10}},
        // A slope too steep to draw stays within the drawing's reach.
        {"near vertical", 1e300, 0.0, {0, -100}, {0, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In the falling case y = -0.5x + 20 is 70 at x = -100 and -30 at x = 100, so the left and
        // right sides cut it. In the steep case y = 4x reaches 100 at x = 25, so the top and
        // bottom do. The end with the smaller x comes first, or the lower end when both have the
        // same x.
        const auto ends = ClipRegressionLine(c.slope, c.intercept, -100, 100, -100, 100);
        EXPECT_EQ(c.from, ends[0]);
        EXPECT_EQ(c.to, ends[1]);
    }
}

TEST(RegressionDrawingTest, TwoCriteriaRangesTitlesAndProfilePositions)
{
    // Fixed limits widen the range and never cut points off.
    struct RangeCase
    {
        double low, high;
        bool fixed;
        double fixedLow, fixedHigh;
        double expectedLow, expectedHigh;
    };
    const RangeCase ranges[] = {
        {2, 8, false, 0, 10, 2, 8}, {2, 8, true, 0, 10, 0, 10}, {2, 8, true, 3, 7, 2, 8}, {2, 8, true, 2, 9, 2, 9}};
    for (const RangeCase& c : ranges)
    {
        // Each limit is widened on its own: data from 2 to 8 with fixed limits 2 and 9 moves the
        // high end alone.
        const TwoCriteriaAxis r = TwoCriteriaRange(c.low, c.high, c.fixed, c.fixedLow, c.fixedHigh);
        EXPECT_EQ(c.expectedLow, r.low);
        EXPECT_EQ(c.expectedHigh, r.high);
    }
    const TwoCriteriaTitles defaults{"Chart", "X", "Y"};
    const TwoCriteriaTitles two = SplitTwoCriteriaTitle("Satisfaction:Notes", defaults);
    EXPECT_EQ("Satisfaction", two.chart);
    EXPECT_EQ("Notes", two.x);
    // A part absent from the text keeps its default, here the third one.
    EXPECT_EQ("Y", two.y);
    const TwoCriteriaTitles three = SplitTwoCriteriaTitle("A:B:C", defaults);
    EXPECT_EQ("C", three.y);
    EXPECT_EQ("Chart", SplitTwoCriteriaTitle("", defaults).chart);
    // Equal limits: the middle of the axis.
    EXPECT_EQ(50, CorrelationProfilePosition(0.4, 0.4, 0.4, 100));
    // -0.2 lies a whole range below the low limit of 0.2 and would land at -100; the position is
    // held at the start of the axis.
    EXPECT_EQ(0, CorrelationProfilePosition(-0.2, 0.2, 0.6, 100));
    EXPECT_EQ(100, CorrelationProfilePosition(0.6, 0.2, 0.6, 100));
}

// A label moved away from its marker gets the leader line of every label:
// to a lower corner and under the label, and none when the preferences
// hide the leader lines.
TEST(RegressionDrawingTest, TwoCriteriaLeaderLinesFollowTheConnectorRules)
{
    TwoCriteriaSetup setup;
    setup.showTitle = false;
    setup.showFrame = false;
    setup.titles = {"", "", ""};
    // The first label is moved and the second stays at its place, so boxes[0] below is the one to
    // look at.
    setup.offsets = {platform::Point{120, 160}, platform::Point{}};
    std::vector<int> dark;
    platform::Rect moved;
    for (const bool hidden : {false, true})
    {
        // Starting from the defaults in both rounds leaves the hidden flag as the one difference
        // between the two drawings.
        Connectors() = ConnectorSettings{};
        Connectors().hidden = hidden;
        auto sheet = platform::Bitmap::Create(700, 700);
        sheet->Fill(0xFFFFFFFF);
        auto dc = platform::DeviceContext::CreateForBitmap(sheet);
        std::vector<TwoCriteriaPoint> points = {{1, 1.0, 1.0, 0.0, 0.0, "first"}, {2, 3.0, 2.0, 0.0, 0.0, "second"}};
        std::vector<platform::Rect> boxes;
        (void)DrawTwoCriteriaPoints(*dc, platform::Point{0, 0}, setup, points, boxes);
        moved = boxes[0];
        int count = 0;
        for (int y = 0; y < 700; y++)
            for (int x = 0; x < 700; x++)
                count += sheet->GetPixel(x, y) != 0xFFFFFFFF ? 1 : 0;
        dark.push_back(count);
        int underline = 0;
        // The row at bottom - 1 is the last one inside the label's box, where the line under the
        // label runs. It must be blank when the lines are hidden; otherwise two pixels of the
        // width may be missing.
        for (int x = moved.left; x < moved.right; x++)
            underline += sheet->GetPixel(x, moved.bottom - 1) != 0xFFFFFFFF ? 1 : 0;
        if (hidden)
            EXPECT_EQ(underline, 0);
        else
            EXPECT_GE(underline, moved.Width() - 2);
    }
    Connectors() = ConnectorSettings{};
    // The loop draws with the lines shown first, so dark[0] includes the leader line and dark[1]
    // does not.
    EXPECT_GT(dark[0], dark[1]);
}
