/*
 * Checks how a barometer line is turned into groups, sums and bars, how its options survive a
 * settings file, and how the layout keys change its widths. Every test works on the one shared set
 * of options behind Barometer(), so the fixture copies it first and puts it back afterwards. An
 * option has to be set before the groups are parsed or the chart is drawn, since both take their
 * categories from it. The numbers come from one small cross table whose second row is all zeros,
 * which covers the empty line as well.
 */
#include "tests/analysis/analyses/charts/ChartTestSupport.h"

#include "analysis/analyses/charts/BarBlocks.h"
#include "analysis/analyses/charts/BarometerChart.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/IniAccess.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace quorin;
using charts_test::Canvas;

namespace
{

class BarometerTest : public charts_test::ChartTest
{
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // The copy is taken before the first reset; taken later, it would hold the test's values
        // and TearDown would restore the wrong ones.
        saved = Barometer();
        Barometer() = BarometerOptions{};
        std::filesystem::create_directories(SUITE_OUTPUT_DIR);
        // The process number in the name keeps test processes running side by side from
        // overwriting each other's file.
        ini = std::string(SUITE_OUTPUT_DIR) + "/barometer-" + std::to_string(::getpid()) + ".ini";
        std::filesystem::remove(ini);
        // Loaded once (from no file): the drawing reads no settings file of its own.
        LoadBarometerOptions(ini);
        // Loading fills the same shared options, so they are reset again and each test starts from
        // the values of a fresh BarometerOptions.
        Barometer() = BarometerOptions{};
    }
    void TearDown() override
    {
        // Without this, options changed here would carry over into later tests of the same
        // process.
        Barometer() = saved;
        std::filesystem::remove(ini);
        ChartTest::TearDown();
    }

    // Rows of a cross table on a four-category scale: columns 1 (non-response) to 5 (category 4).
    static std::unique_ptr<ResultTable> Scale()
    {
        return charts_test::CrossTable({{2, 10, 20, 30, 40}, {0, 0, 0, 0, 0}});
    }

    BarometerOptions saved;
    std::string ini;
};

} // namespace

// Left "1", right "3;4", separate "0": the left bar is category 1, the right
// one categories 3 and 4, category 2 only counts in the total, the separate
// column holds the non-responses.
TEST_F(BarometerTest, CategoriesGoToTheirGroups)
{
    auto t = Scale();
    const BarometerGroups g = ParseBarometerGroups(*t);
    // Flags are indexed by table column, one more than the category because column 1 holds the
    // non-responses: "1" sets column 2, "3;4" sets columns 4 and 5.
    EXPECT_TRUE(g.flags[LeftGroup][2]);
    EXPECT_TRUE(g.flags[RightGroup][4] && g.flags[RightGroup][5]);
    EXPECT_TRUE(g.flags[SeparateGroup][1]);
    EXPECT_TRUE(g.hasSeparate);
    const BarometerSums s = SumBarometerLine(*t, g, 1);
    // 2 + 10 + 20 + 30 + 40: the non-responses and the ungrouped category 2 are part of the total.
    EXPECT_DOUBLE_EQ(s.total, 102.0);
    EXPECT_DOUBLE_EQ(s.left, 10.0);
    EXPECT_DOUBLE_EQ(s.right, 70.0);
    EXPECT_DOUBLE_EQ(s.separate, 2.0);
    EXPECT_DOUBLE_EQ(BarometerValue(s, 6, false), -60.0); // left minus right
    Barometer().leftMinusRight = 0;
    EXPECT_DOUBLE_EQ(BarometerValue(s, 6, false), 60.0);
    // Ignoring category 2 lowers the total, so the shares of the others rise.
    Barometer().ignored = "2";
    // The groups are parsed again because g dates from before the change. The total is now 102 -
    // 20 = 82, and category 1's share, for instance, goes from 10 / 102 (9.8 %) to 10 / 82 (12.2
    // %).
    const BarometerSums fewer = SumBarometerLine(*t, ParseBarometerGroups(*t), 1);
    EXPECT_DOUBLE_EQ(fewer.total, 82.0);
    EXPECT_GT(BarometerValue(fewer, 1, true), BarometerValue(s, 1, true));
    // A line of zeros has no sums.
    EXPECT_DOUBLE_EQ(BarometerValue(SumBarometerLine(*t, g, 2), 0, true), 0.0);
}

TEST_F(BarometerTest, TheBarsGrowFromBothEdgesOfTheZoneInTheirShares)
{
    auto t = Scale();
    t->BarWidth2() = 400;
    Barometer().lighten = 2;
    Barometer().hatching = 0;
    Canvas canvas(1200, 400);
    const BarometerLayout b = DrawBarometer(*canvas.dc, *t, {30, 30});
    ASSERT_EQ(b.rows.size(), 2u);
    const BarometerRow& row = b.rows[0];
    EXPECT_EQ(row.leftBar.left, b.barsZone.left);
    // Widths are cut to whole pixels: 39.2 gives 39 on the left and 274.5 gives 274 on the right,
    // leaving 87 of the 400 between the bars.
    EXPECT_EQ(row.leftBar.right - row.leftBar.left, static_cast<int>(10.0 / 102.0 * 400));
    EXPECT_EQ(row.rightBar.right, b.barsZone.right);
    EXPECT_EQ(row.rightBar.right - row.rightBar.left, static_cast<int>(70.0 / 102.0 * 400));
    const int y = (row.rightBar.top + row.rightBar.bottom) / 2;
    // With lighten at 2 the right bar is the paler one and the left keeps its plain palette
    // colour; hatching is off so that a single pixel can stand for the whole bar.
    EXPECT_EQ(canvas.Pixel((row.rightBar.left + row.rightBar.right) / 2, y),
              charts_test::AsPixel(LightenTowardsWhite(GetPaletteColor(1), 40)));
    EXPECT_EQ(canvas.Pixel((row.leftBar.left + row.leftBar.right) / 2, y), charts_test::AsPixel(GetPaletteColor(0)));
    EXPECT_EQ(b.rows[1].leftBar.right, b.rows[1].leftBar.left); // a line of zeros has no bars
    EXPECT_EQ(t->graphRect, b.chart);
}

TEST_F(BarometerTest, OptionsSavedThenLoadedComeBackInTheirPlaces)
{
    BarometerOptions& o = Barometer();
    o = BarometerOptions{.left = "1;2", .right = "4", .separate = "", .ignored = "3", .indexLabel = "écart"};
    o.numbersAreCategories = 0;
    o.valuesShown = 1;
    o.lighten = 1;
    o.hatching = 0;
    o.fullLabel = 1;
    o.showDifference = 0;
    o.leftMinusRight = 0;
    o.distribution = 0;
    o.distributionVariable = 7;
    o.ignoreNonResponses = 0;
    o.separatorLines = 0;
    o.omitWholeLine = 0;
    o.lineTotals = 1;
    o.numbering = 0;
    const BarometerOptions written = o;
    SaveBarometerOptions(ini);
    // Of the seven options stored here only lighten, fullLabel and valuesShown are 1, and they
    // take the first three places.
    EXPECT_EQ(ReadIniString("BAROMETRE", "OPTIONS", "", ini), "1 1 1 0 0 0 0");
    // The distribution variable comes first; the single 1, in sixth place, is lineTotals.
    EXPECT_EQ(ReadIniString("BAROMETRE", "OPTIONSACCOLES", "", ini), "7 0 0 0 0 1 0 0 0");
    // Cleared before loading, so that values left in memory cannot pass for values read from the
    // file.
    o = BarometerOptions{};
    LoadBarometerOptions(ini);
    EXPECT_EQ(o.left, written.left);
    EXPECT_EQ(o.right, written.right);
    EXPECT_EQ(o.ignored, written.ignored);
    EXPECT_EQ(o.indexLabel, written.indexLabel);
    for (auto [read, expected] : {std::pair{o.numbersAreCategories, 0}, {o.valuesShown, 1}, {o.lighten, 1}, {o.hatching, 0},
                                  {o.fullLabel, 1}, {o.showDifference, 0}, {o.leftMinusRight, 0}, {o.distribution, 0},
                                  {o.distributionVariable, 7}, {o.ignoreNonResponses, 0}, {o.separatorLines, 0},
                                  {o.omitWholeLine, 0}, {o.lineTotals, 1}, {o.numbering, 0}})
        EXPECT_EQ(read, expected);
}

TEST_F(BarometerTest, OlderFilesAndMissingKeysLoadWhatTheyHold)
{
    // No section: the defaults, a lightened left bar, percentages, full labels.
    LoadBarometerOptions(ini);
    EXPECT_EQ(Barometer().left, "1");
    EXPECT_EQ(Barometer().right, "3;4");
    EXPECT_EQ(Barometer().separate, "0");
    EXPECT_EQ(Barometer().lighten, 1);
    EXPECT_EQ(Barometer().valuesShown, 2);
    EXPECT_EQ(Barometer().fullLabel, 1);
    EXPECT_EQ(Barometer().hatching, 0);
    // A five-value line of an older file: the last two from places 8 and 9 of "OPTIONSACCOLES".
    Barometer() = BarometerOptions{};
    (void)WriteIniString("BAROMETRE", "OPTIONS", "2 1 1 1 0", ini);
    (void)WriteIniString("BAROMETRE", "OPTIONSACCOLES", "3 1 1 1 1 0 1 0 0", ini);
    LoadBarometerOptions(ini);
    EXPECT_EQ(Barometer().fullLabel, 1);
    EXPECT_EQ(Barometer().numbersAreCategories, 0);
    EXPECT_EQ(Barometer().distributionVariable, 3);
    // This and leftMinusRight are the two values a five-value line lacks; the closing "0 0" of the
    // second key supplies them.
    EXPECT_EQ(Barometer().showDifference, 0);
    EXPECT_EQ(Barometer().leftMinusRight, 0);
    // Reading stops at the first missing value.
    Barometer() = BarometerOptions{};
    (void)WriteIniString("BAROMETRE", "OPTIONS", "0 1", ini);
    (void)WriteIniString("BAROMETRE", "OPTIONSACCOLES", "", ini);
    LoadBarometerOptions(ini);
    EXPECT_EQ(Barometer().lighten, 0);
    // The second value, 1, does not belong to valuesShown, whose place is the third; with nothing
    // there to read, it keeps the 2 of the fresh options.
    EXPECT_EQ(Barometer().valuesShown, 2);
}

TEST_F(BarometerTest, TheLayoutKeysStopEachWidthAtTwenty)
{
    auto t = Scale();
    t->Profile[6] = 22;
    t->BarWidth2() = 100;
    EXPECT_EQ(AdjustBarometerLayout(*t, 2, false), 1);
    // The bar width shows a step of 5; 22 - 5 would be 17, so this width stops at 20. Each width
    // has its own stop: the next call leaves this one at 20 while the other goes on from 95 to 90.
    EXPECT_EQ(t->Profile[6], 20);
    EXPECT_EQ(t->BarWidth2(), 95);
    (void)AdjustBarometerLayout(*t, 2, false);
    EXPECT_EQ(t->Profile[6], 20);
    EXPECT_EQ(t->BarWidth2(), 90);
    (void)AdjustBarometerLayout(*t, 3, true);
    // This call moves both widths up by 1, so a width resting at its lower stop can still grow.
    EXPECT_EQ(t->Profile[6], 21);
    EXPECT_EQ(t->BarWidth2(), 91);
    Barometer().valuesShown = 2;
    (void)AdjustBarometerLayout(*t, 1, false);
    // Key 1 leaves the widths alone and switches the values shown from 2 to 1, then back to 2.
    EXPECT_EQ(Barometer().valuesShown, 1);
    (void)AdjustBarometerLayout(*t, 1, false);
    EXPECT_EQ(Barometer().valuesShown, 2);
}
