/*
 * Checks how keys act on a result table: column widths, cell contents, chart sizes, map axes and
 * point scale. A test makes a table with Table, sets the fields the key works on, sends the key to
 * ApplyTableKey or ApplyMeansTableKey, then compares the return value, the fields or both. The
 * last test calls OnResultKey instead, which takes no table and works on the current one, the
 * table made last. The dispersion width lives outside the table, so its test puts the old value
 * back.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/tabulation/MapBlock.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/ResultWorkBlocks.h"
#include "analysis/tabulation/windows/ResultKeys.h"

#include <vector>

using namespace quorin;

class ResultKeysTest : public TabulationFixture
{
protected:
    void TearDown() override
    {
        FreeResultTable();
        TabulationFixture::TearDown();
    }

    // The new table becomes the current one, so a test finishes with one table before it asks for
    // the next. form goes to DisplayForm: with kind 2, the default 2 gives the column keys, 1 the
    // chart keys and 3 the map keys.
    ResultTable& Table(int kind, int form = 2)
    {
        ResultTable& t = NewResultTable(kind);
        t.DisplayForm = form;
        return t;
    }

    // The cell contents after each F12.
    std::vector<int> Cycle(ResultTable& t, int presses)
    {
        // Takes the mode after a press, not before it, so the starting mode shows up only once the
        // cycle comes back to it: from 4, five presses give 1, 2, 256, 4, 1.
        std::vector<int> seen;
        for (int k = 0; k < presses; k++)
        {
            (void)ApplyTableKey(t, KeyCycleContent, false);
            seen.push_back(t.CellContentMode());
        }
        return seen;
    }
};

TEST_F(ResultKeysTest, TheColumnKeysOfATable)
{
    struct Case
    {
        const char* what;
        int code;
        bool ctrl;
        int width, label;           // before
        int wantWidth, wantLabel;   // after
        bool changed;
    };
    // The step is 5, or 1 with ctrl, and a width that would reach 0 or less keeps its old value
    // instead of being clamped. Widths 4 and 80 give 4 and 75, which still counts as a change
    // because one of the two moved.
    const Case cases[] = {
        {"Ctrl+F5 widens both by 1", KeyWiden, true, 60, 80, 61, 81, true},
        {"F5 widens both by 5", KeyWiden, false, 60, 80, 65, 85, true},
        {"Shift+F5 narrows both by 5", KeyNarrow, false, 60, 80, 55, 75, true},
        {"Shift+F5 on widths 3: 3 - 5 would not stay above 0", KeyNarrow, false, 3, 3, 3, 3, false},
        {"Ctrl+Shift+F5 on widths 3", KeyNarrow, true, 3, 3, 2, 2, true},
        {"each width narrows on its own", KeyNarrow, false, 4, 80, 4, 75, true},
        {"Shift+F6 is no table key", KeyLower, false, 60, 80, 60, 80, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        ResultTable& t = Table(2);
        t.ColumnWidth = k.width;
        t.LabelColumnWidth = k.label;
        // A count other than 0 is set first, so that a reset to 0 can be told from a table left
        // alone.
        t.HeadingLines() = 4;
        EXPECT_EQ(ApplyTableKey(t, k.code, k.ctrl), k.changed);
        EXPECT_EQ(t.ColumnWidth, k.wantWidth);
        EXPECT_EQ(t.LabelColumnWidth, k.wantLabel);
        EXPECT_EQ(t.HeadingLines(), k.changed ? 0 : 4) << "the headings are laid out again after a change";
    }
}

TEST_F(ResultKeysTest, F12CyclesTheCellContentsByKind)
{
    {
        SCOPED_TRACE("cross table, a chi-square computed");
        ResultTable& t = Table(2);
        t.OwnStatistics[0] = 3.5;
        t.CellContentMode() = 4;
        EXPECT_EQ(Cycle(t, 5), (std::vector<int>{1, 2, 256, 4, 1}));
    }
    {
        SCOPED_TRACE("cross table without a chi-square: 256 is skipped");
        ResultTable& t = Table(2);
        // A negative statistic stands for one not computed, while the 3.5 above does bring 256
        // into the cycle.
        t.OwnStatistics[0] = -1;
        t.CellContentMode() = 8;
        EXPECT_EQ(Cycle(t, 4), (std::vector<int>{1, 2, 8, 1}));
    }
    {
        SCOPED_TRACE("flat table");
        ResultTable& t = Table(1);
        t.CellContentMode() = 2;
        EXPECT_EQ(Cycle(t, 4), (std::vector<int>{16, 32, 2, 16}));
    }
    {
        SCOPED_TRACE("summary table: label, count, percentage, both");
        ResultTable& t = Table(14);
        t.CellContentMode() = 1;
        EXPECT_EQ(Cycle(t, 4), (std::vector<int>{2, 3, 0, 1}));
    }
    {
        SCOPED_TRACE("a juxtaposed table has no cycle");
        ResultTable& t = Table(4);
        t.CellContentMode() = 2;
        EXPECT_FALSE(ApplyTableKey(t, KeyCycleContent, false));
        EXPECT_EQ(t.CellContentMode(), 2);
    }
    {
        SCOPED_TRACE("table of means");
        ResultTable& t = Table(20);
        t.CellContentMode() = 1;
        std::vector<int> seen;
        // Cycle can't be used here because it sends its keys to ApplyTableKey, and a table of
        // means has its own handler.
        for (int k = 0; k < 5; k++)
        {
            (void)ApplyMeansTableKey(t, KeyCycleContent, false);
            seen.push_back(t.CellContentMode());
        }
        EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 1}));
    }
}

TEST_F(ResultKeysTest, TheChartKeysResizeByTheirChartType)
{
    struct Case
    {
        const char* what;
        int type;
        int code;
        bool ctrl;
        int diameter, thickness, height, marker; // after, from 200, 5, 100, 5
    };
    const Case cases[] = {
        {"rings: Ctrl+F5 raises the diameter by 4", 11, KeyWiden, true, 204, 5, 100, 5},
        {"rings: Ctrl+Shift+F5 lowers it by 4", 11, KeyNarrow, true, 196, 5, 100, 5},
        {"rings: F5 raises it by 20", 11, KeyWiden, false, 220, 5, 100, 5},
        {"radar: F7 enlarges the marks by 1", 12, KeyLarger, false, 200, 5, 100, 6},
        {"bars: Shift+F5 thins the bars by 5, kept at 1", 0, KeyNarrow, false, 200, 1, 100, 5},
        {"bars: F6 raises the chart by 5", 1, KeyRaise, false, 200, 5, 105, 5},
        {"lines: Ctrl+Shift+F6 lowers it by 1", 7, KeyLower, true, 200, 5, 99, 5},
        {"pies keep their keys to themselves", 2, KeyWiden, false, 200, 5, 100, 5},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        ResultTable& t = Table(2, 1);
        // All four sizes are set anew and all four compared, so a key that also changed a size of
        // another chart type would fail here.
        t.ChartType() = k.type;
        t.GraphDiameter() = 200;
        t.BarThickness() = 5;
        t.GraphHeight() = 100;
        t.MarkerSize() = 5;
        (void)ApplyTableKey(t, k.code, k.ctrl);
        EXPECT_EQ(t.GraphDiameter(), k.diameter);
        EXPECT_EQ(t.BarThickness(), k.thickness);
        EXPECT_EQ(t.GraphHeight(), k.height);
        EXPECT_EQ(t.MarkerSize(), k.marker);
    }
    ResultTable& means = Table(20, 1);
    means.ChartType() = 11;
    means.GraphDiameter() = 200;
    EXPECT_TRUE(ApplyMeansTableKey(means, KeyWiden, true));
    EXPECT_EQ(means.GraphDiameter(), 204) << "the means' rings too";
}

// F12 on a dispersion chart of a table of means switches its bars between one
// and two standard deviations.
TEST_F(ResultKeysTest, F12SwitchesTheDispersionWidth)
{
    // The width is shared state that outlives the table. Only EXPECT checks stand before the line
    // that restores it, since a failed ASSERT would leave the test early and skip that line.
    const int saved = MeansDispersionWidth();
    ResultTable& means = Table(3, 1);
    const struct
    {
        // Of these widths, 1 goes to 2, while both 2 and 0 go to 1.
        int chart, before, after;
    } cases[] = {{9, 1, 2}, {10, 2, 1}, {9, 0, 1}};
    for (const auto& c : cases)
    {
        means.ChartType() = c.chart;
        MeansDispersionWidth() = c.before;
        EXPECT_TRUE(ApplyMeansTableKey(means, KeyCycleContent, false)) << c.chart;
        EXPECT_EQ(MeansDispersionWidth(), c.after) << c.chart << " from " << c.before;
    }
    MeansDispersionWidth() = saved;
}

TEST_F(ResultKeysTest, F11StepsTheMapAxesSkippingTheOtherOne)
{
    ResultTable& t = Table(2, 3);
    ASSERT_TRUE(t.mapBlock);
    MapBlock& b = *t.mapBlock;
    b.horizontalAxis = 0;
    b.verticalAxis = 1;
    // With three factors the axes run from 0 to 2. The next axis after 0 would be 1, but the
    // vertical axis holds it, so the horizontal one goes to 2; from there it wraps to 0.
    b.factorCount = 3;
    EXPECT_TRUE(ApplyTableKey(t, KeyNextAxis, false));
    EXPECT_EQ(b.horizontalAxis, 2);
    EXPECT_EQ(b.verticalAxis, 1);
    EXPECT_TRUE(ApplyTableKey(t, KeyNextAxis, false));
    EXPECT_EQ(b.horizontalAxis, 0) << "wraps to the first factor";
    EXPECT_TRUE(ApplyTableKey(t, KeyPreviousAxis, false));
    EXPECT_EQ(b.verticalAxis, 2) << "the vertical axis steps over the horizontal one";
    // F12 on a map: both, the columns alone, the rows alone, both again.
    std::vector<int> hidden;
    for (int k = 0; k < 3; k++)
    {
        (void)ApplyTableKey(t, KeyCycleContent, false);
        // The mask 12 keeps the bits 4 and 8, the two this cycle changes, so other chart options
        // don't disturb the comparison.
        hidden.push_back(t.ChartOptions() & 12);
    }
    EXPECT_EQ(hidden, (std::vector<int>{8, 4, 0}));
    b.pointScale = 3;
    EXPECT_TRUE(ApplyTableKey(t, KeyNarrow, false));
    EXPECT_EQ(b.pointScale, 1) << "the scale is kept above 0";
    EXPECT_FALSE(ApplyTableKey(t, KeyNarrow, true));
    EXPECT_TRUE(ApplyTableKey(t, KeyWiden, true));
    EXPECT_EQ(b.pointScale, 2);
}

TEST_F(ResultKeysTest, OnResultKeyDispatchesByKindAndNeedsCounts)
{
    ResultTable& t = Table(2);
    t.ColumnWidth = 50;
    t.LabelColumnWidth = 50;
    EXPECT_FALSE(OnResultKey(KeyWiden, true)) << "a table without counts is left alone";
    EXPECT_EQ(t.ColumnWidth, 50);
    // OnResultKey now works on this table, as it is the latest one. Kind 15 passes with no data
    // opened, where kind 2 was refused.
    ResultTable& counts = Table(15);
    counts.ColumnWidth = 50;
    counts.LabelColumnWidth = 50;
    EXPECT_TRUE(OnResultKey(KeyWiden, true)) << "a table of counts holds its own";
    EXPECT_EQ(counts.ColumnWidth, 51);
    ResultTable& numbers = Table(21);
    numbers.ColumnWidth = 50;
    numbers.LabelColumnWidth = 50;
    EXPECT_TRUE(OnResultKey(KeyWiden, true)) << "tables of numbers widen by their own keys";
    EXPECT_EQ(numbers.ColumnWidth, 51);
}
