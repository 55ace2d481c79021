/*
 * Checks that typed exclusion lists and code position lists are parsed into bounded values and
 * written back in one normal form. Parsed results go on to the matching formatter, so reading and
 * writing are pinned together.
 */
#include "analysis/tabulation/generalised/OptionTexts.h"

#include <gtest/gtest.h>

using namespace quorin;

TEST(GeneralisedOptionTexts, ExclusionEntriesAreCollapsedAndJoinedBack)
{
    const std::vector<std::string> entries = ParseExclusionEntries(" ne  sait\tpas ;aucun;rien;;autre");
    EXPECT_EQ(entries, (std::vector<std::string>{"ne sait pas", "aucun", "rien", "", "autre"}));
    EXPECT_EQ(JoinExclusionEntries(entries), "ne sait pas;aucun;rien;;autre;");
    // Joining ends the list with ';', and parsing that again adds no empty sixth entry.
    EXPECT_EQ(ParseExclusionEntries(JoinExclusionEntries(entries)), entries);
}

TEST(GeneralisedOptionTexts, ExclusionEntriesStopAtTenAnd255Characters)
{
    EXPECT_EQ(ParseExclusionEntries("1;2;3;4;5;6;7;8;9;10;11;12").size(), 10u);
    const std::vector<std::string> cut = ParseExclusionEntries(std::string(300, 'a'));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), 255u);
    EXPECT_TRUE(ParseExclusionEntries("").empty());
}

TEST(GeneralisedOptionTexts, PositionsOutsideTheCodeAreDropped)
{
    struct Case
    {
        const char* typed;
        bool any;
        const char* kept;
    };
    // Kept positions run from 1 to 255, so "0;256;-2;2" leaves only 2, and "255;1" comes back in
    // ascending order.
    const Case cases[] = {
        {"1;3;", true, "1;3;"},
        {"0;256;-2;2", true, "2;"},
        {"0;999;x;", false, ""},
        {"255;1", true, "1;255;"},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<bool> positions;
        EXPECT_EQ(ParseCodePositions(c.typed, positions), c.any) << c.typed;
        ASSERT_EQ(positions.size(), 256u);
        EXPECT_EQ(FormatCodePositions(positions), c.kept) << c.typed;
    }
}
