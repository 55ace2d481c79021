/*
 * Checks what the chart kinds share: tick positions, number texts, colour shades, painting of
 * labels and saving as a picture. The tick functions are called directly with tables of cases,
 * while the rest goes through a small chart filled by hand. Layout has to come before painting or
 * saving, because it sets the height and the plot that those use. Pictures are written to folders
 * under the suite's output directory and looked up there by name.
 */
#include "tests/objects/charts/ChartTestSupport.h"

#include "objects/charts/ChartImage.h"
#include "objects/charts/ChartTicks.h"
#include "objects/charts/GraphicBars.h"

#include "core/io/File.h"
#include "core/io/OutputStream.h"
#include "html/HTMLOutputStream.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class ChartBaseTest : public ObjectsDrawingTest
{
};

TEST(ChartTicksTest, StepsKeepTheEndsAndNoTickNearThem)
{
    struct Case
    {
        double start, end;
        int count;
        std::vector<double> ticks;
    };
    // The step is rounded to a round number: 97 / 5 = 19.4 becomes 20, and the true end 97 closes
    // the row. A start of 3 is likewise kept before 10. With a count of -1 the ticks are whole
    // numbers from the start rounded down, here 2 to 7. An empty or reversed range, or a count of
    // 0, gives none.
    const Case cases[] = {
        {0, 100, 5, {0, 20, 40, 60, 80, 100}},
        {0, 97, 5, {0, 20, 40, 60, 80, 97}},
        {3, 100, 10, {3, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {2.5, 7.5, -1, {2, 3, 4, 5, 6, 7}},
        {5, 5, 3, {}},
        {0, 10, 0, {}},
        {8, 2, 4, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.count);
        // The old entry must disappear, even in the cases that produce no ticks.
        std::vector<double> ticks{42};
        MakeTicks(c.start, c.end, c.count, ticks);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST(ChartTicksTest, CentredTicksStartAtTheCentre)
{
    std::vector<double> ticks;
    MakeCentredTicks(-1, 2, 0, 3, ticks);
    // The centre comes first, then the ticks below it, then those above, so the row is not sorted.
    EXPECT_EQ(ticks, (std::vector<double>{0, -1, 1, 2}));
    MakeCentredTicks(1, 1, 0, 3, ticks);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(ChartBaseTest, FormatValue)
{
    struct Case
    {
        double value;
        bool percent;
        int percentDecimals;
        const char* pattern;
        const char* text;
    };
    // Trailing zeros are dropped unless a pattern asks for them: 12.0 gives 12%, but 2.5 with
    // 0.000 gives 2.500. A missing value gives an empty text, without even the percent sign.
    const Case cases[] = {
        {12.0, true, 1, "", "12%"},   {12.5, true, 1, "", "12.5%"}, {3.14159, false, 1, "", "3.14"},
        {-7, false, 1, "", "-7"},     {2.5, false, 1, "0.000", "2.500"},
        {MissingValue, true, 1, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        GraphicBars chart;
        chart.percentValues = c.percent;
        chart.percentDecimals = c.percentDecimals;
        chart.numberPattern = c.pattern;
        EXPECT_STREQ(chart.FormatValue(c.value).GetText(), c.text);
    }
}

TEST_F(ChartBaseTest, ShadesOfWhite)
{
    GraphicBars chart;
    chart.AddColour(0xFFFFFF);
    EXPECT_EQ(chart.ColourOf(0, 0), 0xFFFFFF);
    // The second argument picks the shade. For white, shade 1 is three quarters of 255, cut to 191
    // (BF), and shade 2 is two thirds, 170 (AA).
    EXPECT_EQ(chart.ColourOf(0, 1), 0xBFBFBF);
    EXPECT_EQ(chart.ColourOf(0, 2), 0xAAAAAA);
}

TEST_F(ChartBaseTest, ALabelStickingOutIsNotPainted)
{
    Graphic chart;
    chart.AddLabel("in");
    chart.AddLabel("out");
    ChartRecordingDC dc;
    chart.rect = {0, 0, 100, 40};
    chart.Graphic::Layout(dc);
    ASSERT_FALSE(chart.labels.empty());
    chart.labels[0]->Offset(5, 5);
    // At 10 pixels a character "out" is 30 wide, so moving it by 80 takes its right edge past the
    // chart's 100. It must then be left out whole, not clipped.
    chart.labels[1]->Offset(80, 5);
    ASSERT_GT(chart.labels[1]->rect.right, 100);
    chart.Paint(dc);
    ASSERT_EQ(dc.drawn.size(), 1u);
    EXPECT_EQ(dc.drawn[0].text, "in");
}

TEST_F(ChartBaseTest, NoValuesGiveTheMinimumPlotAndOnlyLabels)
{
    GraphicBars chart;
    chart.relief = false;
    chart.AddLabel("A");
    chart.AddEmptyLabel();
    ChartRecordingDC dc;
    // A width of 0 leaves no room, so the plot falls back to its minimum of 50 pixels.
    LayOutChart(chart, dc, 0);
    EXPECT_EQ(chart.plot.Width(), 50);
    chart.Paint(dc);
    EXPECT_TRUE(dc.filled.empty());
    ASSERT_EQ(dc.drawn.size(), 1u);
    EXPECT_EQ(dc.drawn[0].text, "A");
}

TEST_F(ChartBaseTest, FlatColoursSaveAsGifAndOtherTypesAsPng)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/chart-images";
    std::filesystem::create_directories(folder);
    struct Case
    {
        int type;
        const char* extension;
    };
    for (const Case c : {Case{0, ".gif"}, Case{4, ".png"}})
    {
        SCOPED_TRACE(c.type);
        GraphicBars chart;
        chart.relief = false;
        // Without relief, gradings and grid the picture holds few colours, which suits a GIF.
        chart.gradings = chart.grid = false;
        chart.AddEmptyLabel();
        chart.AddEmptyLabel();
        chart.AddValue(3);
        chart.AddColour(0x0000FF);
        MeasuringDC dc;
        chart.rect = {0, 0, 120, 0};
        chart.Layout(dc);
        const String base = String((folder + "/chart" + std::to_string(c.type)).c_str());
        // The caller gives a path without an extension; the type decides which one is added, .gif
        // for 0 and .png for 4.
        const String path = RenderComponentImage(chart, base, 0xFFFFFF, false, c.type, 0);
        EXPECT_STREQ(path.GetText(), (base + c.extension).GetText());
        EXPECT_TRUE(File(path).Exists());
    }
}

TEST_F(ChartBaseTest, WriteImageNamesThePictureWithoutItsFolder)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/chart-html";
    std::filesystem::create_directories(folder);
    GraphicBars chart;
    chart.AddLabel("a");
    chart.AddEmptyLabel();
    chart.AddValue(2);
    MeasuringDC dc;
    chart.rect = {0, 0, 150, 0};
    chart.Layout(dc);
    String page;
    BufferOutputStream buffer(page);
    HTMLOutputStream html(buffer);
    // The returned path includes the folder, so the file can be found on disk, but the page must
    // name the picture alone so that both can be moved together.
    const String path = chart.WriteImage(html, String((folder + "/bars").c_str()), -1, true, 4, 0);
    EXPECT_TRUE(File(path).Exists());
    EXPECT_GE(page.FindText("src=\"bars.png\""), 0) << page.GetText();
    EXPECT_GE(page.FindText("alt=\"chart\""), 0);
    EXPECT_LT(page.FindText(folder.c_str()), 0);
}

} // namespace
