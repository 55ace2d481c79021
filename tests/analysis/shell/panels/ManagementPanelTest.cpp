/*
 * Feeds hand-written list texts to the management panel's parser and hands the resulting entries
 * to the click, cursor, wrapping and cell text functions, all without a window. A second test
 * looks up what a code runs, either a data-entry command number or a named tool with an action
 * number.
 */
#include "analysis/shell/panels/ManagementPanel.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(ManagementPanelTest, EntriesComeThreeTokensAtATime)
{
    // The escape ends at the o, which is no hexadecimal digit; the byte A7 it leaves comes back as
    // a line break in the cell text.
    std::vector<ManagementEntry> one = ParseManagementList("1001\tSupprimer des\xA7observations\tLes observations choisies\r\n");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].code, 1001);
    EXPECT_TRUE(ManagementCellWraps(one[0], 50));
    EXPECT_EQ(ManagementCellText(one[0].first), "Supprimer des\r\nobservations");
    EXPECT_EQ(ManagementClick(one, 120, 0), 1001);
    EXPECT_EQ(ManagementClick(one, 250, 0), 0);

    std::vector<ManagementEntry> two = ParseManagementList("0=Titre=Rubrique\n1002=Rassembler=Plusieurs fichiers\n");
    ASSERT_EQ(two.size(), 2u);
    // The first row carries code 0, so a click on it gives the same 0 as a miss.
    EXPECT_EQ(ManagementClick(two, 10, 0), 0);
    EXPECT_EQ(ManagementClick(two, 10, 1), 1002);
    EXPECT_FALSE(ManagementCellWraps(two[1], 80));
    EXPECT_TRUE(ManagementCellWraps(two[1], 190));
    // The cursor follows the first entry only.
    EXPECT_FALSE(ManagementHandCursor(two, 10));
    EXPECT_TRUE(ManagementHandCursor(one, 10));

    std::vector<ManagementEntry> empty = ParseManagementList("");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0].first.empty());
    EXPECT_EQ(ManagementListHeight(100), 92);
}

TEST(ManagementPanelTest, CodesRunTheirFunctions)
{
    EXPECT_EQ(ManagementActionOf(1001).entryCommand, 46);
    EXPECT_EQ(ManagementActionOf(1011).entryCommand, 488);
    EXPECT_EQ(ManagementActionOf(1005).tool, "RunMergeTool");
    EXPECT_EQ(ManagementActionOf(1005).action, 6);
    EXPECT_EQ(ManagementActionOf(100).entryCommand, 0);
    EXPECT_TRUE(ManagementActionOf(1022).tool.empty());
}
