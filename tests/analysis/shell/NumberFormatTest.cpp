/*
 * Checks how numbers are turned into display text and read back, and how the regional switches
 * behind this are derived. Formatting and parsing depend on the shared Display() switches, so the
 * fixture saves them, sets decimal comma and digit grouping, and restores them afterwards. The
 * value 32767 stands for a missing answer in both directions: it is written as the non-response
 * text, and an empty input is read as it.
 */
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorin;

namespace
{

class NumberFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = Display();
        Display().decimalComma = true;
        Display().digitGrouping = true;
        Display().nonResponseText = "NR";
    }
    void TearDown() override { Display() = saved; }
    DisplaySwitches saved;
};

TEST_F(NumberFormatTest, FormatDecimal)
{
    struct Case
    {
        double value;
        int decimals;
        bool grouping;
        const char* expected;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The rounding follows the decimal
    // value as written, since 2.675 is stored slightly below its half and still gives 2,68. A
    // result that rounds to zero loses its sign, as with -0.04. Carries happen before grouping, so
    // 999999.5 becomes 1 000 000, and 1e20 keeps all its digits although it exceeds a 64-bit
    // integer.
    const Case cases[] = {
        {32767, 2, true, "NR"},
        {32767.32767, 0, true, "NR"},
        {-0.05, 1, true, "-0,1"},
        {-0.04, 1, true, "0,0"},
        {1234567.891, 2, true, "1 234 567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {2.46, 0, true, "2"},
        {2.44, 0, true, "2"},
        {2.5, 0, true, "3"},
        {-2.5, 0, true, "-3"},
        {2.675, 2, true, "2,68"},
        {1.2346, 2, true, "1,23"},
        {12.3449, 2, true, "12,34"},
        {0.125, 2, true, "0,13"},
        {9.995, 2, true, "10,00"},
        {999999.5, 0, true, "1 000 000"},
        {0, 3, true, "0,000"},
        {1e-7, 2, true, "0,00"},
        {5, 0, true, "5"},
        {-123456, 0, true, "-123 456"},
        {1e20, 0, false, "100000000000000000000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(FormatDecimalText(c.grouping, c.decimals, c.value), c.expected);
    }
}

TEST_F(NumberFormatTest, GroupingNotAllowedLeavesTheSwitch)
{
    // Grouping needs both the argument and the switch. The argument holds for one call only, so
    // the switch must read the same afterwards.
    EXPECT_EQ(FormatDecimalText(false, 0, 1234), "1234");
    EXPECT_TRUE(Display().digitGrouping);
    Display().digitGrouping = false;
    EXPECT_EQ(FormatDecimalText(true, 0, 1234), "1234");
    EXPECT_FALSE(Display().digitGrouping);
    Display().decimalComma = false;
    EXPECT_EQ(FormatDecimalText(true, 1, 2.25), "2.3");
}

TEST_F(NumberFormatTest, FormatDecimalCutsToTheBuffer)
{
    char small[5];
    // The full text would be "123,46". Five bytes leave room for four characters and the
    // terminator, and the return value counts the characters actually stored.
    EXPECT_EQ(FormatDecimal(false, 2, small, sizeof small, 123.456), 4u);
    EXPECT_STREQ(small, "123,");
}

TEST_F(NumberFormatTest, ApplyNumberPunctuation)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Groups are counted from the right without the sign, so "-123" stays whole instead of gaining
    // a space after the minus.
    const Case cases[] = {
        {"-123456", "-123 456"}, {"-123", "-123"}, {"1234567.5", "1 234 567,5"}, {"12", "12"}, {"1000", "1 000"},
    };
    for (const Case& c : cases)
    {
        char buffer[64];
        // The text is changed in place and can grow, from 9 to 11 characters for "1234567.5", so
        // each case is copied into a larger writable buffer.
        std::strcpy(buffer, c.text);
        EXPECT_EQ(ApplyNumberPunctuation(buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
}

TEST_F(NumberFormatTest, ParseNumberText)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // Grouping spaces and a trailing currency mark are ignored, and reading stops at the first
    // character that cannot belong to a number: "12abc" gives 12 and "abc" gives 0. Only an empty
    // or null text counts as a missing answer.
    const Case cases[] = {
        {"1 234,5 F", 1234.5}, {"", 32767}, {"12$", 12}, {"-3,25", -3.25}, {"+7", 7}, {"abc", 0}, {"1e3", 1000},
        {"12abc", 12},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseNumberText(c.text), c.expected) << c.text;
    EXPECT_DOUBLE_EQ(ParseNumberText(nullptr), 32767);
    double out = 0;
    ParseNumberText("2,5", &out);
    EXPECT_DOUBLE_EQ(out, 2.5);
}

TEST_F(NumberFormatTest, ClassifyNumberText)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // The result is 2 for a whole number, 3 for a real one and 0 for anything else. 3000000000 is
    // classed as real because it does not fit a signed 32-bit integer. Empty text counts as whole,
    // outer spaces are ignored, and an exponent may have a sign but no decimals.
    const Case cases[] = {
        {"12", 2},   {"1,5", 3}, {"1e-3", 3}, {"-1e-3", 3}, {"3000000000", 3}, {"1--2", 0}, {"abc", 0},
        {"1.2.3", 0}, {"1e2e3", 0}, {"1e2,5", 0}, {"", 2},      {" 42 ", 2},      {"1f", 0},   {"\xE9", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyNumberText(c.text), c.expected) << c.text;
    EXPECT_EQ(DigitCount(1), 1);
    EXPECT_EQ(DigitCount(999), 3);
    EXPECT_EQ(DigitCount(1000), 4);
}

TEST_F(NumberFormatTest, RegionalSettingsFromTheLocale)
{
    // Each call reverses a switch left by the one before, so no check can pass on an old value.
    // The day-first switch depends on whether day or month leads the pattern, in either notation.
    DeriveRegionalSettingsFrom(".", "%m/%d/%Y");
    EXPECT_FALSE(Display().decimalComma);
    EXPECT_FALSE(Display().dayFirstDates);
    DeriveRegionalSettingsFrom(",", "%d/%m/%Y");
    EXPECT_TRUE(Display().decimalComma);
    EXPECT_TRUE(Display().dayFirstDates);
    DeriveRegionalSettingsFrom(",", "MM/dd/yyyy");
    EXPECT_FALSE(Display().dayFirstDates);
}

// A shell or a service started without a region (the C or POSIX locale, or
// none set) leaves the program's own defaults: decimal comma, day first.
TEST_F(NumberFormatTest, OnlyALocaleOfARegionChangesTheDefaults)
{
    // The cast gives every element the same type, which the braced list needs. A bare C stays
    // without a region even when an encoding follows it.
    for (const char* none : {static_cast<const char*>(nullptr), "", "C", "POSIX", "C.UTF-8", "C.utf8"})
        EXPECT_FALSE(RegionNamedBy(none)) << (none ? none : "(none)");
    // "Ca_ES" starts with the same letter as the C locale but names a region, so looking at the
    // first character alone would not do.
    for (const char* region : {"fr_FR.UTF-8", "en_US.UTF-8", "de_DE", "Ca_ES"})
        EXPECT_TRUE(RegionNamedBy(region)) << region;
}

} // namespace
