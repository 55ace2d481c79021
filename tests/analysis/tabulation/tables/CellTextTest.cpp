/*
 * Checks how one result cell is turned into text from its value and the flags of its row and
 * column. The table is filled by hand, without any computation, and the text is compared in the
 * program's French form with a decimal comma.
 */
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/ResultTable.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(CellTextTest, FlagsDecideHowAValueIsWritten)
{
    struct Case
    {
        const char* what;
        std::uint32_t rowFlags, columnFlags;
        double value;
        int displayFlags;
        const char* text;
    };
    const Case cases[] = {
        {"proportion on the row", 8, 0, 0.256, 0, "25,6"},
        {"exactly one", 0, 8, 1.0, 0, "100"},
        {"decimals on both", 0x200, 0x200, 12.346, 0, "12,35"},
        {"decimals on one only", 0x200, 0, 12.5, 0, "13"},
        {"signed on both", 0x20, 0x20, 2.5, 0, "+3"},
        {"negative half", 0, 0, -2.5, 0, "-3"},
        {"percent sign", 0x10, 8, 0.5, 0, "50,0%"},
        {"no percent sign", 0x10, 8, 0.5, 32, "50,0"},
        {"missing", 0x10, 0, 32767.0, 0, " - "},
        {"blank on both", 0x80, 0x80, 7.0, 0, ""},
        {"blank on one only", 0x80, 0, 7.0, 0, "7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResultTable t;
        t.RowCount = 2;
        t.ColumnCount = 2;
        t.RowFlags[1] = c.rowFlags;
        t.ColumnFlags[1] = c.columnFlags;
        t.ShownValues[1][1] = c.value;
        t.Profile[17] = c.displayFlags;
        EXPECT_EQ(ResultCellText(t, 1, 1), c.text);
    }
}

// The interval reaches 5 points either way, so 25 gives 20 to 30, while 2 would start at -3 and is
// cut at 0,0.
TEST(CellTextTest, ConfidenceIntervalsAndLabels)
{
    ResultTable t;
    t.RowLabels[1] = "A";
    t.ColumnHeaders[1] = "Col";
    t.RowFlags[1] = 0x40;
    t.ShownValues[1][1] = 0.25;
    t.Cells[1][1] = 500;
    EXPECT_EQ(ResultCellText(t, 1, 1), "20,0% < 25,0 < 30,0%");
    t.ShownValues[1][1] = 0.02;
    EXPECT_EQ(ConfidenceIntervalText(t, 1, 1), "0,0% < 2,0 < 7,0%");
    t.ShownValues[1][1] = 0.0;
    t.Cells[1][1] = 0.0;
    EXPECT_EQ(ResultCellText(t, 1, 1), "-");
    EXPECT_EQ(ResultCellText(t, 0, 1), "Col");
    EXPECT_EQ(ResultCellText(t, 1, 0), "A");
}

// Column 0 holds the mean rank; 32767 there means none.
TEST(CellTextTest, MeanRankFollowsInParentheses)
{
    ResultTable t;
    t.RowFlags[1] = 0x8000;
    t.ColumnFlags[1] = 0x8000;
    t.ShownValues[1][1] = 4;
    t.ShownValues[1][0] = 1.5;
    EXPECT_EQ(ResultCellText(t, 1, 1), "4 (1,50)");
    t.ShownValues[1][0] = 32767.0;
    EXPECT_EQ(ResultCellText(t, 1, 1), "4 (-)");
}
