/*
 * Checks the reference shares of the rows of a flat table, from their equal default through the
 * dialog that edits them to their validation. Shares are kept in tenths of a percent in
 * RowShares(), shared by the dialog model and the checks, so the tests call ResetRowShares before
 * making a dialog.
 */
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/RowShares.h"
#include "analysis/shell/texts/ScreenTexts.h"

#include <gtest/gtest.h>

using namespace quorin;

class RowSharesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResultTable& t = NewResultTable(1);
        t.RowCount = 4;
        t.RowLabels[1] = "A";
        t.RowLabels[2] = "B";
        t.RowLabels[3] = "C";
        ResetRowShares();
    }
    void TearDown() override { FreeResultTable(); }
};

TEST_F(RowSharesTest, ResetGivesEqualSharesAndOkCompletesTheLast)
{
    // Three data rows get 1000 / 3 = 333 each, and the total row gets 0. That makes 999, so Ok
    // raises the last share to 334 to reach 1000.
    EXPECT_EQ(RowShares()[1], 333);
    EXPECT_EQ(RowShares()[3], 333);
    EXPECT_EQ(RowShares()[4], 0);
    RowSharesDialogModel dialog;
    ASSERT_FALSE(dialog.Labels().empty());
    EXPECT_EQ(dialog.Labels()[0], "A : ");
    EXPECT_EQ(dialog.Edits()[2], "33.3");
    EXPECT_TRUE(dialog.Ok());
    EXPECT_EQ(RowShares()[3], 334);
}

TEST_F(RowSharesTest, TypedDistributionsAreCheckedAgainstTheTolerance)
{
    struct Case
    {
        std::vector<std::string> typed;
        bool accepted;
        const char* error;
        int last;
    };
    // Typed values are stored even when refused: 25 leaves 250. Totals of 100.5 and 95 pass, and
    // the last share becomes 1000 - 500 - 300 = 200. 0,05 is less than a tenth and counts as null.
    const Case cases[] = {
        {{"50", "30", "25"}, false, "Cette répartition est impossible ; le total des pourcentages est de 105%", 250},
        {{"50", "30", "20,5"}, true, "", 200},
        {{"50", "30", "15"}, true, "", 200},
        {{"0,05", "50", "50"}, false, "Cette répartition est impossible ; une des valeurs est nulle", 500},
        {{"", "50", "50"}, false, "Cette répartition est impossible ; le total des pourcentages est de 32767%", 500},
        {{"50", "30", ""}, false, "Cette répartition est impossible ; le total des pourcentages est de 32847%", 327670},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed[2]);
        ResetRowShares();
        RowSharesDialogModel dialog;
        dialog.Edits() = c.typed;
        EXPECT_EQ(dialog.Ok(), c.accepted);
        EXPECT_EQ(dialog.ErrorText(), FrenchText(c.error));
        EXPECT_EQ(RowShares()[3], c.last);
    }
    RowShares()[1] = 0;
    EXPECT_EQ(ValidateRowShares().errorState, 1);
}
