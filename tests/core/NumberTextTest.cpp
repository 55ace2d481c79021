/*
 * Checks how numbers become text, for display and for files, and how text is read back into
 * numbers. The decimal characters are process-wide state: tests that set them rely on the fixture
 * to restore the defaults. Display forms may use the local decimal character and grouped
 * thousands, while the file form keeps '.' and no grouping so that ParseNumber can read it. Most
 * tests are tables whose rows each pin one rule or limit, so a changed row means changed output
 * for users or files.
 */
#include "core/text/NumberText.h"

#include "core/MissingValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// Every test leaves the decimal characters as the program starts with them.
class NumberText : public ::testing::Test
{
protected:
    // '*' stands for no choice by the user, which leaves the decision to the language's character,
    // the second argument.
    void TearDown() override { SetDecimalChars('*', '.'); }
};

TEST_F(NumberText, FormatNumber)
{
    struct Case
    {
        double value;
        int decimals;
        const char* expected;
    };
    // Decimals of -1 ask for the general form with 12 significant digits, so the 13 digits of
    // 1234567890123 turn into an exponent. With fixed decimals a nonzero value smaller than one
    // unit of the last place is shown as a bound: 0.001 with 2 decimals is below 0.01 and gives
    // "<0.01", its negative ">-0.01". Zero is exempt, and 0.6 with no decimals gives "<1", not
    // "1".
    const Case cases[] = {
        {MissingValue, -1, ""},
        {MissingValue, 2, ""},
        {0, 2, "0.00"},
        {1e20, -1, "1e+020"},
        {0.00001, -1, "1e-005"},
        {1.5e-300, -1, "1.5e-300"},
        {0.1 + 0.2, -1, "0.3"},
        {123456789012.0, -1, "123456789012"},
        {1234567890123.0, -1, "1.23456789012e+012"},
        {-2.5, -1, "-2.5"},
        {2.675, 2, "2.68"},
        {1.005, 2, "1.01"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.001, 2, "<0.01"},
        {-0.001, 2, ">-0.01"},
        {0.4, 0, "<1"},
        {0.6, 0, "<1"},
        {1.5, 0, "2"},
        {0.000001, 5, "<1e-005"},
        {0.01, 2, "0.01"},
        {static_cast<double>(FLT_MAX), -1, "3.40282346639e+038"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatNumber(c.value, c.decimals, false, false), c.expected);
    }
}

// Fixed decimals read as "%.Nf" of the value one step away from zero, for
// halves, long numbers past the short buffer, and infinities.
TEST_F(NumberText, FixedDecimalsAsPrintfShowsThem)
{
    const double values[] = {0.5, 2.5, -3.5, 1234.5678, 1e15 + 0.5, 9.995, 1e60, -1e200, 12345678901234567890.0,
                             HUGE_VAL, -HUGE_VAL, DBL_MIN * 3, 0.045, 7.0 / 3};
    for (const double value : values)
        for (int decimals = 0; decimals <= 6; ++decimals)
        {
            // One step outward turns a tie into a clear round-up: "%.0f" of 2.5 gives "2", but of
            // the next double gives "3". It also lifts decimal halves stored slightly low, such as
            // 9.995. Infinities stay as they are.
            const double away = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, away);
            // Below one unit of the last place the text is a "<" or ">" bound instead, which
            // printf cannot predict.
            if (std::fabs(value) < std::pow(10.0, -decimals))
                continue;
            SCOPED_TRACE(expected);
            EXPECT_EQ(FormatNumber(value, decimals, false, false), expected);
        }
}

TEST_F(NumberText, NotANumberIsNotShownAsTooSmall)
{
    // Comparisons with NaN are false, so a size test written the wrong way round would send it to
    // the bound form.
    String text = FormatNumber(std::nan(""), 2, false, false);
    EXPECT_GE(text.FindText("nan"), 0);
    EXPECT_LT(text.FindAnyOf("<>"), 0);
}

TEST_F(NumberText, LocalDecimalAndGrouping)
{
    SetDecimalChars('*', ',');
    EXPECT_EQ(GetDecimalChar(), ',');
    // The third argument selects the local decimal character, the fourth the grouping; the next
    // two lines turn each off alone.
    EXPECT_EQ(FormatNumber(1234567.891, 2, true, true), "1 234 567,89");
    EXPECT_EQ(FormatNumber(1234567.891, 2, false, true), "1 234 567.89");
    EXPECT_EQ(FormatNumber(1234567.891, 2, true, false), "1234567,89");
    EXPECT_EQ(FormatNumber(0.001, 2, true, false), "<0,01");
    SetDecimalChars('.', ',');
    EXPECT_EQ(GetDecimalChar(), '.') << "the user's own choice wins over the language";
    EXPECT_EQ(FormatNumber(1.5, 1, true, false), "1.5");
    EXPECT_EQ(GetUserDecimalChar(), '.');
    EXPECT_EQ(GetLanguageDecimalChar(), ',');
}

// A number is shown with the language's ',' and written to files with '.':
// the file form reads back as the shown figure, the bounds and the missing
// value do not read as numbers at all.
TEST_F(NumberText, FileFormReadsBackAsTheShownFigure)
{
    struct Case
    {
        double value;
        int decimals;
        const char* shown;
        const char* file;
        bool readable;
        double read;
    };
    const Case cases[] = {
        {1234567.891, 2, "1 234 567,89", "1234567.89", true, 1234567.89},
        {2.675, 2, "2,68", "2.68", true, 2.68},
        {-0.125, 2, "-0,13", "-0.13", true, -0.13},
        {0.1 + 0.2, -1, "0,3", "0.3", true, 0.3},
        {1e20, -1, "1e+020", "1e+020", true, 1e20},
        {0.001, 2, "<0,01", "<0.01", false, 0},
        {MissingValue, 2, "", "", false, 0},
    };
    SetDecimalChars('*', ',');
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FormatNumber(c.value, c.decimals, true, true), c.shown);
        // Both flags off give the file form, which keeps '.' although ',' is the language's
        // character at this point.
        const String file = FormatNumber(c.value, c.decimals, false, false);
        EXPECT_EQ(file, c.file);
        double back = -1;
        EXPECT_EQ(ParseNumber(file.GetText(), back), c.readable);
        if (c.readable)
        {
            EXPECT_DOUBLE_EQ(back, c.read);
        }
    }
}

TEST_F(NumberText, HugeValuesWithManyDecimalsAreNotCut)
{
    String text = FormatNumber(1e308, 400, false, false);
    // 1e308 has 309 digits before the point, then come the point and 400 decimals: 710 characters.
    EXPECT_EQ(text.GetLength(), 309 + 1 + 400);
    EXPECT_EQ(text.Left(3), "100");
    EXPECT_EQ(text.FindChar('.'), 309);
    String grouped = FormatNumber(-1e308, 2, false, true);
    // 309 digits divide into 103 full groups, so the first blank follows three digits, after the
    // sign.
    EXPECT_EQ(grouped.Left(5), "-100 ");
}

TEST_F(NumberText, GroupThousands)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Only the first run of digits is grouped: decimals and exponent digits stay whole, and text
    // before the number is passed over.
    const Case cases[] = {
        {"-1234", "-1 234"}, {"123", "123"},         {"x1234.5678", "x1 234.5678"}, {"abc", "abc"},
        {"", ""},            {"1234567", "1 234 567"}, {"1e+020", "1e+020"},         {"12345e+020", "12 345e+020"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GroupThousands(c.text), c.expected);
    }
}

TEST_F(NumberText, IntegersAndRounding)
{
    EXPECT_EQ(FormatInteger(-1234567, true), "-1 234 567");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(FormatInteger(-2147483647 - 1, false), "-2147483648");
    EXPECT_EQ(FormatInteger(42, true), "42");

    struct Case
    {
        double value;
        const char* expected;
    };
    // Halves go away from zero, 3e9 is beyond int and gives "0", and -0.4 loses its sign with its
    // digits.
    const Case cases[] = {
        {2.5, "3"}, {-2.5, "-3"}, {3e9, "0"}, {2.49, "2"}, {-0.4, "0"}, {MissingValue, ""}, {1234.5, "1235"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatRoundedNumber(c.value, false), c.expected);
    }
    EXPECT_EQ(FormatRoundedNumber(1234.5, true), "1 235");
}

TEST_F(NumberText, FormatRealWritesThreeExponentDigits)
{
    struct Case
    {
        const char* format;
        double value;
        const char* expected;
    };
    // The C library writes at least two exponent digits; here they are padded to three, while an
    // exponent that already has three, as in 1.5e-300, is unchanged. A format must hold exactly
    // one real conversion without '*', otherwise the value is written in the general form; "%%"
    // does not count as a conversion.
    const Case cases[] = {
        {"%.12lg", 1e20, "1e+020"},
        {"%lg", 0.1234567, "0.123457"},
        {"%lg", 1e20, "1e+020"},
        {"%lg", 1e-5, "1e-005"},
        {"%lg", 1.5e-300, "1.5e-300"},
        {"%.2lf", 2.5, "2.50"},
        {"%e", 12345.0, "1.234500e+004"},
        {"%E", 0.5, "5.000000E-001"},
        {"x=%g%%", 3.0, "x=3%"},
        {"%d", 2.5, "2.5"},     // not a real conversion: the general form instead
        {"%s", 2.5, "2.5"},
        {"%g %g", 2.5, "2.5"},
        {"%*g", 2.5, "2.5"},
        {"%10.3f", 3.14159, "     3.142"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatReal(c.format, c.value), c.expected);
    }
    String big = FormatReal("%.300f", 1e308);
    // 309 digits, the point and 300 decimals: long results must not be cut to a fixed buffer.
    EXPECT_EQ(big.GetLength(), 309 + 1 + 300);
}

TEST_F(NumberText, NumericConversionIsChecked)
{
    struct Case
    {
        const char* format;
        bool accepted;
        const char* expected;
    };
    // Integer conversions take -7 and real ones -7.25, so "%x" shows the 32-bit pattern of -7. The
    // tie in "%.1f" stays at printf's "-7.2", without the outward step FormatNumber's results
    // show.
    const Case cases[] = {
        {"%d", true, "-7"},       {"%5d|", true, "   -7|"}, {"%x", true, "fffffff9"}, {"%ld", true, "-7"},
        {"%.1f", true, "-7.2"},   {"%s", false, ""},       {"%n", false, ""},        {"%d%d", false, ""},
        {"%", false, ""},         {"abc", false, ""},      {"%99999d", false, ""},   {"%lld", false, ""},
        {"100%% %d", true, "100% -7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The preset text shows that a refused format leaves the output untouched.
        String out("unchanged");
        bool accepted = FormatNumericConversion(c.format, -7, -7.25, out);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(out, c.accepted ? c.expected : "unchanged");
    }
}

TEST_F(NumberText, ParseNumberAccepts)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // ',' works as a decimal point whatever the decimal characters are, and blanks, tabs and line
    // ends around the number are skipped. "1,5e3" reads as 1.5 * 1000.
    const Case cases[] = {
        {"  12  ", 12},   {"+.5", 0.5},    {"1,5", 1.5},   {"1,5e3", 1500}, {"-2E-2", -0.02},
        {"1e+020", 1e20}, {"1e+20", 1e20}, {"\t3\r\n", 3}, {"007", 7},      {"-0", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_TRUE(ParseNumber(c.text, value));
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
}

TEST_F(NumberText, ParseNumberRefuses)
{
    // A point needs a digit after it, though not before it (".5" is accepted), an exponent needs
    // whole digits, and grouped thousands are not read back. "1e999" is refused because it
    // overflows a double.
    const char* refused[] = {"1.", ".", "e5", "1e", "1 000", "1.2.3", "0x1A", "1e5.3", "", "   ", "+", "-",
                             "+-1", "1e5e2", "abc", "1e999", "12a", ".e1"};
    for (const char* text : refused)
    {
        SCOPED_TRACE(text);
        // Starting from 99 proves that a refusal writes 0, so a caller must test the return value
        // to tell it from a real zero.
        double value = 99;
        EXPECT_FALSE(ParseNumber(text, value));
        EXPECT_EQ(value, 0);
    }
    double value = 99;
    EXPECT_FALSE(ParseNumber(nullptr, value));
}

TEST_F(NumberText, ParseNumberIgnoresTheSystemLocale)
{
    // Whatever the C locale says, ',' and '.' both read as the decimal point.
    double value = 0;
    // 3.25 is exact in binary, so plain equality is enough.
    ASSERT_TRUE(ParseNumber("3.25", value));
    EXPECT_EQ(value, 3.25);
    ASSERT_TRUE(ParseNumber("3,25", value));
    EXPECT_EQ(value, 3.25);
}

TEST_F(NumberText, RoundToInt)
{
    struct Case
    {
        double value;
        int expected;
    };
    // Halves go away from zero. Results run from -2147483646 to 2147483646; 2147483647.0 and
    // -2147483647.0 already give 0, so a caller cannot tell a value out of range from a true zero.
    const Case cases[] = {
        {2.5, 3},           {-2.5, -3},          {2147483647.0, 0}, {2147483646.4, 2147483646},
        {-2147483646.0, -2147483646}, {-2147483647.0, 0}, {0.0, 0}, {-0.5, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInt(c.value), c.expected);
    }
}

} // namespace
