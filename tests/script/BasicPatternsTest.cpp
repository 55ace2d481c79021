/*
 * Pins down the text matching that scripts rely on: regular pattern search and replace, one-based
 * positions, text lists and number intervals. Each test calls free functions on literal inputs and
 * shares no state with the others. Malformed patterns and lists are expected to give a plain "no
 * match", never an error the caller must handle.
 */
#include "core/text/TextPatterns.h"

#include "ScriptTestSupport.h"
#include "core/MissingValue.h"
#include "core/text/NumberIntervals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

TEST(BasicPatterns, PlainAndRegularPatterns)
{
    EXPECT_EQ(std::strlen(WordSeparators), 24u);
    EXPECT_TRUE(IsPlainPattern("chat"));
    EXPECT_TRUE(IsPlainPattern("a\\b"));
    for (const char* special : {"(", ")", "[", "]", "{", "}", "*", "/", "+", "-", "?", ".", "^"})
    {
        SCOPED_TRACE(special);
        EXPECT_FALSE(IsPlainPattern(String("a") + special));
    }
}

TEST(BasicPatterns, SearchFindsEveryMatchWithoutOverlap)
{
    // The vector is reused across the calls: without the final true a search stops after its first
    // match, and the failed search for "a(" leaves the vector empty.
    std::vector<PatternMatch> matches;
    ASSERT_TRUE(SearchPattern("aXbXXc", "X+", true, matches, true));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].start, 1);
    EXPECT_EQ(matches[0].length, 1);
    EXPECT_EQ(matches[1].start, 3);
    EXPECT_EQ(matches[1].length, 2);

    ASSERT_TRUE(SearchPattern("aXbXXc", "X+", true, matches));
    EXPECT_EQ(matches.size(), 1u);
    // Folding leaves escapes alone: \d keeps its meaning, \D is not made \d.
    EXPECT_TRUE(SearchPattern("a1", "\\d", false, matches));
    EXPECT_FALSE(SearchPattern("12", "\\D", false, matches));
    // Ignoring case also ignores accents here, so a plain e matches É.
    EXPECT_TRUE(SearchPattern(Literal("ÉTÉ"), "e.e", false, matches));
    EXPECT_FALSE(SearchPattern(Literal("ÉTÉ"), "e.e", true, matches));
    EXPECT_FALSE(SearchPattern("abc", "a(", true, matches));
    EXPECT_TRUE(matches.empty());
}

TEST(BasicPatterns, RunawayPatternsStopAsNoMatch)
{
    // Forty letters followed by "!" can be split between the nested repeats in exponentially many
    // ways, so the search has to give up rather than try them all.
    String text(static_cast<char>('a'), 40);
    text += "!";
    std::vector<PatternMatch> matches;
    EXPECT_FALSE(SearchPattern(text, "(a+)+$", true, matches));
    EXPECT_FALSE(MatchLikePattern(text, "(a|aa)+", true));
}

TEST(BasicPatterns, Replace)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool caseSensitive;
        const char* expected;
    };
    // In "ab", x* matches the empty text at 0, 1 and 2, giving "-a-b-", yet .* over "abc" yields a
    // single z with no extra empty match at the end. A pattern that does not compile leaves the
    // text unchanged, and \1 in a replacement is inserted literally.
    const Case cases[] = {
        {"a-b-c", "-", "+", true, "a+b+c"},
        {"ab", "x*", "-", true, "-a-b-"},
        {"Chat chat", "CHAT", "chien", false, "chien chien"},
        {"Chat chat", "CHAT", "chien", true, "Chat chat"},
        {"abc", ".*", "z", true, "z"},
        {"a(c", "(", "x", true, "a(c"},
        {"a1b2", "([0-9])", "\\1", true, "a\\1b\\1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(Str(ReplacePattern(c.text, c.pattern, c.replacement, c.caseSensitive)), c.expected);
    }
}

TEST(BasicPatterns, Positions)
{
    // Both the start argument and the result count from 1 over the whole text; 0 means not found,
    // also when the start lies past the end.
    EXPECT_EQ(FindPatternPosition(1, "abcabc", "c", true), 3);
    EXPECT_EQ(FindPatternPosition(4, "abcabc", "c", true), 6);
    EXPECT_EQ(FindPatternPosition(9, "abc", "c", true), 0);
    EXPECT_EQ(FindPatternPosition(3, "abc", "*", true), 3);
    EXPECT_EQ(FindPatternPosition(1, "a\tb", "^t", true), 2);
}

TEST(BasicPatterns, TextLists)
{
    EXPECT_TRUE(MatchTextList("a;b", "x;b", true));
    EXPECT_TRUE(MatchTextList(" b ", "x; b", true));
    EXPECT_FALSE(MatchTextList("B", "a;b", true));
    EXPECT_TRUE(MatchTextList("B", "a;b", false));
    EXPECT_FALSE(MatchTextList("c", "a;b", false));
    EXPECT_TRUE(MatchWithList("le chat", "*", true, true));
    EXPECT_FALSE(MatchWithList("", "chat", true, false));
}

TEST(BasicPatterns, NumberIntervalLists)
{
    struct Case
    {
        double x;
        const char* list;
        bool expected;
    };
    // A bare interval includes its lower bound and excludes its upper one.
    const Case cases[] = {
        {15, "10-20", true},      {20, "10-20", false},     {20, "[10-20]", true},    {10, "]10-20[", false},
        {10, "10-20", true},      {25, "20-*", true},       {-1e300, "*-0", true},    {5, "1;x", false},
        {5, "1;5", true},         {-5, "-10--1", true},     {-1, "-10--1", false},    {-1, "[-10--1]", true},
        {12.5, "12,5", true},     {5, "[5]", false},        {5, "", false},           {5, "1;;5", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.list) + " holds " + std::to_string(c.x));
        EXPECT_EQ(MatchIntervalList(c.x, c.list), c.expected);
    }
    std::vector<BasicInterval> intervals;
    ASSERT_TRUE(ParseIntervalList("[1-2];3-*", intervals));
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_TRUE(intervals[0].lowerIncluded && intervals[0].upperIncluded);
    EXPECT_TRUE(intervals[1].lowerIncluded);
    // An open end is stored as MissingValue, so code comparing bounds must test for it first.
    EXPECT_EQ(intervals[1].upper, MissingValue);
}

} // namespace
