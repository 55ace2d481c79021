/*
 * Checks the functions that work on dates held as text: comparing, adding days, taking differences
 * and matching interval lists, together with the splitters for semicolon and number lists. The
 * functions are called directly, without running a script. Unreadable input is reported through
 * the return value or by leaving items out.
 */
#include "script/builtins/BasicDates.h"

#include "tests/script/ScriptTestSupport.h"
#include "core/MissingValue.h"
#include "core/text/Strings.h"
#include "core/text/NumberIntervals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The time counts only when both texts have one, so 14:00 against the bare date is 0 but against
// 09:30 is 1. An unreadable text ranks before a date, and "x" against "y" gives -1, so 0 is never
// the answer for those.
TEST(BasicDates, CompareDateTexts)
{
    struct Case
    {
        const char* first;
        const char* second;
        int expected;
    };
    const Case cases[] = {
        {"01/02/2010 14:00", "01/02/2010", 0},     {"01/02/2010 14:00", "01/02/2010 09:30", 1},
        {"01/02/2010 09:30", "01/02/2010 14:00", -1}, {"31/12/2009", "01/01/2010", -1},
        {"2010-02-01", "01/02/2010", 0},           {"pas une date", "01/02/2010", -1},
        {"01/02/2010", "pas une date", 1},         {"x", "y", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(CompareDateTexts(c.first, c.second), c.expected);
    }
}

// The result has the same parts as the input: a two-digit year stays so, and half a day added to a
// date without a time leaves it unchanged. On a time alone, 0.125 day is 3 hours, taking 10:00 to
// 13:00.
TEST(BasicDates, AddDaysKeepsTheFormat)
{
    struct Case
    {
        const char* date;
        double days;
        const char* expected;
    };
    const Case cases[] = {
        {"28/02/2011", 1, "01/03/2011"},
        {"28/02/2012", 1, "29/02/2012"},
        {"01/03/2011", -1, "28/02/2011"},
        {"31/12/99", 1, "01/01/00"},
        {"01/02/2010 10:00", 0.5, "01/02/2010 22:00"},
        {"01/02/2010 10:00:30", 0.25, "01/02/2010 16:00:30"},
        {"01/02/2010", 0.5, "01/02/2010"},
        {"10:00", 0.125, "13:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(Str(AddDaysToDateText(c.date, c.days)), c.expected);
    }
    EXPECT_TRUE(IsDateText("31/12/2010 14:30"));
    // Bare numbers and number lists must not pass as dates.
    EXPECT_FALSE(IsDateText("15"));
    EXPECT_FALSE(IsDateText("1;2"));
}

// Gives first minus second in days, so 6 hours is 0.25 and one second is 1/86400. Unlike in
// CompareDateTexts, a missing time counts as midnight.
TEST(BasicDates, DifferenceToTheSecondWithItsSign)
{
    EXPECT_DOUBLE_EQ(DateTextDifference("03/02/2010", "01/02/2010"), 2.0);
    EXPECT_DOUBLE_EQ(DateTextDifference("01/02/2010", "03/02/2010"), -2.0);
    EXPECT_DOUBLE_EQ(DateTextDifference("01/02/2010 06:00", "01/02/2010"), 0.25);
    EXPECT_DOUBLE_EQ(DateTextDifference("01/02/2010", "01/02/2010 00:00:01"), -1.0 / 86400);
}

// The upper bound is excluded unless a closing "]" includes it, a leading "]" excludes the lower
// one, and "*" leaves a side open. A single date must match with its time. One unreadable item
// spoils the whole list, even after an item that matches.
TEST(BasicDates, DateIntervalLists)
{
    struct Case
    {
        const char* date;
        const char* list;
        bool expected;
    };
    const Case cases[] = {
        {"15/06/2010", "01/01/2010-31/12/2010", true},
        {"31/12/2010", "01/01/2010-31/12/2010", false},
        {"31/12/2010", "[01/01/2010-31/12/2010]", true},
        {"01/01/2010", "]01/01/2010-31/12/2010]", false},
        {"15/06/2010", "01/01/2011-*", false},
        {"15/06/2030", "01/01/2011-*", true},
        {"15/06/2010", "*-01/01/2011", true},
        {"15/06/2010", "15/06/2010", true},
        {"15/06/2010 10:00", "15/06/2010", false},
        {"01/01/2010", "01-01-2010", false},
        {"15/06/2010", "01/01/2010-31/12/2010;x", false},
        {"15/06/2010", "", false},
        {"pas une date", "*-*", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.date) + " in " + c.list);
        EXPECT_EQ(MatchDateIntervalList(c.date, c.list), c.expected);
    }
    std::vector<BasicInterval> intervals;
    // An empty list is valid and yields no interval, which is why it matched nothing above.
    EXPECT_TRUE(ParseDateIntervalList("", intervals));
    EXPECT_TRUE(intervals.empty());
    ASSERT_TRUE(ParseDateIntervalList("01/01/2010-*", intervals));
    ASSERT_EQ(intervals.size(), 1u);
    // An open side is stored as MissingValue and marked as not included.
    EXPECT_EQ(intervals[0].upper, MissingValue);
    EXPECT_FALSE(intervals[0].upperIncluded);
    // Brackets need two bounds. The failure also empties the vector, which still held one interval
    // from the call before.
    EXPECT_FALSE(ParseDateIntervalList("[01/01/2010]", intervals));
    EXPECT_TRUE(intervals.empty());
}

TEST(BasicDates, SemicolonAndNumberLists)
{
    Strings parts;
    // Items are trimmed and empty ones kept, so positions are preserved.
    SplitSemicolonList("a ; ;b", parts);
    ASSERT_EQ(parts.GetCount(), 3);
    EXPECT_EQ(Str(parts.GetAt(0)), "a");
    EXPECT_EQ(Str(parts.GetAt(1)), "");
    EXPECT_EQ(Str(parts.GetAt(2)), "b");

    struct Case
    {
        const char* text;
        std::vector<int> expected;
    };
    // The output is a flat run of lower and upper bounds: "1" gives 1, 1 and "3-5" gives 3, 5.
    // Reversed ranges, malformed items and values outside 1 to 10 are skipped, not clamped.
    const Case cases[] = {
        {"1;3-5;9-7;12", {1, 1, 3, 5}},
        {"2-3-4;x;10", {10, 10}},
        {"", {}},
        {"0;1", {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Array<int> out;
        ParseNumberList(c.text, out, 1, 10);
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.expected);
    }
}

} // namespace
