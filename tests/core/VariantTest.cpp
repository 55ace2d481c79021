/*
 * Checks Variant, which is empty or holds an integer, a real or a text, and how each kind converts
 * to the others. Most tests are tables that pair a value with its expected conversion, including
 * the values that cannot be converted and give 0 or an empty text. The missing value never stays a
 * real: storing it makes the Variant empty.
 */
#include "core/text/Variant.h"

#include "core/MissingValue.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

TEST(Variant, MissingValueMakesItEmpty)
{
    Variant missing(3.402823466e38);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.ToString(), "");
    // Widened to double, FLT_MAX is about 3.4028234664e38, just above the literal used before, so
    // a comparison with a tolerance would confuse the two.
    Variant single(static_cast<double>(FLT_MAX));
    EXPECT_EQ(single.GetType(), Variant::TypeReal) << "FLT_MAX as a double is not the missing value";
    Variant v(5);
    v.SetDouble(MissingValue);
    EXPECT_TRUE(v.IsEmpty());
}

TEST(Variant, Types)
{
    EXPECT_EQ(Variant().GetType(), Variant::TypeEmpty);
    // The byte is taken as a number from 0 to 255; read as a signed char it would be -56.
    EXPECT_EQ(Variant(static_cast<unsigned char>(200)).GetIntValue(), 200);
    EXPECT_EQ(Variant(static_cast<unsigned char>(200)).GetType(), Variant::TypeInteger);
    EXPECT_EQ(Variant(-5).GetType(), Variant::TypeInteger);
    EXPECT_EQ(Variant(2.5).GetType(), Variant::TypeReal);
    EXPECT_EQ(Variant("x").GetType(), Variant::TypeText);
    EXPECT_EQ(Variant(String("y")).GetTextValue(), "y");

    Variant v("texte");
    v.SetInt(3);
    EXPECT_EQ(v.ToString(), "3") << "the former text is ignored";
    Variant copy(v);
    EXPECT_TRUE(copy.Equals(v));
    copy = Variant("autre");
    EXPECT_EQ(copy.ToString(), "autre");
}

TEST(Variant, Equals)
{
    EXPECT_FALSE(Variant().Equals(Variant())) << "two empty values are not equal";
    // The types must match before the values are compared, so an integer 1 and a real 1.0 differ.
    EXPECT_FALSE(Variant(1).Equals(Variant(1.0)));
    EXPECT_TRUE(Variant(1.5).Equals(Variant(1.5)));
    EXPECT_TRUE(Variant("a").Equals(Variant(String("a"))));
    EXPECT_FALSE(Variant("a").Equals(Variant("A")));
    EXPECT_FALSE(Variant(2).Equals(Variant(3)));
}

TEST(Variant, ToString)
{
    struct Case
    {
        Variant value;
        const char* expected;
    };
    // The sum 0.1 + 0.2 is slightly more than 0.3 as a double, and the text rounds that away.
    // Exponents have at least three digits, and blanks in a text are kept.
    const Case cases[] = {
        {Variant(0.1 + 0.2), "0.3"}, {Variant(-5), "-5"},          {Variant(2.5), "2.5"},
        {Variant(1e20), "1e+020"},   {Variant("  a "), "  a "},    {Variant(), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(), c.expected);
        EXPECT_EQ(c.value.GetString(), c.expected);
    }
}

// Overrides ToString alone, so the brackets can appear in GetString only if that calls ToString
// virtually.
class Labelled : public Variant
{
public:
    using Variant::Variant;
    String ToString() const override { return "<" + Variant::ToString() + ">"; }
};

TEST(Variant, GetStringUsesTheOverride)
{
    Labelled v(7);
    const Variant& base = v;
    EXPECT_EQ(base.GetString(), "<7>");
}

TEST(Variant, ToIntRoundsAndLimits)
{
    struct Case
    {
        Variant value;
        int expected;
    };
    // Halves round away from zero. A real gives 0 from 2147483647 upward and from -2147483647
    // downward, though both would fit an int, whereas the text "2147483647" is accepted. A text
    // with a fraction gives 0 instead of being rounded.
    const Case cases[] = {
        {Variant(2.5), 3},
        {Variant(-2.5), -3},
        {Variant(2147483647.0), 0},
        {Variant(-2147483646.0), -2147483646},
        {Variant(-2147483647.0), 0},
        {Variant(" 42 "), 42},
        {Variant("3.5"), 0},
        {Variant("1e3"), 1000},
        {Variant("2147483647"), 2147483647},
        {Variant("abc"), 0},
        {Variant(), 0},
        {Variant(-9), -9},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        EXPECT_EQ(c.value.ToInt(), c.expected);
    }
    // The same value gives 0 from ToInt in the table above, so IsInteger does not promise that
    // ToInt keeps the value.
    EXPECT_TRUE(Variant(-2147483647.0).IsInteger());
}

TEST(Variant, NumericTests)
{
    struct Case
    {
        Variant value;
        bool numeric;
        bool integer;
        double number;
    };
    // An integer here must also fit 32 bits: 3e9 is whole but too large, while -2147483648 is just
    // inside. A comma is read as a decimal point, so "1,5" is 1.5.
    const Case cases[] = {
        {Variant("1e3"), true, true, 1000},  {Variant("2.5"), true, false, 2.5}, {Variant("abc"), false, false, 0},
        {Variant(2.0), true, true, 2},       {Variant(2.5), true, false, 2.5},   {Variant(3e9), true, false, 3e9},
        {Variant(-2147483648.0), true, true, -2147483648.0},                     {Variant(), false, false, 0},
        {Variant(4), true, true, 4},         {Variant("1,5"), true, false, 1.5},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(row++);
        EXPECT_EQ(c.value.IsNumeric(), c.numeric);
        EXPECT_EQ(c.value.IsInteger(), c.integer);
        // Exact comparison works because a double holds each of these numbers without rounding.
        EXPECT_EQ(c.value.ToDouble(), c.number);
    }
}

TEST(Variant, FormatAcceptsOneNumericConversion)
{
    struct Case
    {
        Variant value;
        const char* format;
        const char* expected;
    };
    // The value is converted to what the format asks for, and %% does not count as a conversion.
    // With "%n" or a second "%d" the C formatting functions would write through, or read, an
    // argument that is not there, so such formats give the plain text.
    const Case cases[] = {
        {Variant(42), "%05d", "00042"},
        {Variant(255), "%X", "FF"},
        {Variant(255), "%04X", "00FF"},    // width and zero padding kept
        {Variant(2.5), "%.2lf", "2.50"},
        {Variant(3), "%.1f", "3.0"},       // an integer through a real conversion
        {Variant(2.5), "%d", "3"},         // a real through an integer conversion, rounded
        {Variant(1e20), "%g", "1e+020"},
        {Variant(2.5), "%s", "2.5"},       // anything else: the plain text
        {Variant(7), "%n", "7"},
        {Variant(7), "%d %d", "7"},
        {Variant("abc"), "%d", "abc"},
        {Variant(), "%d", ""},
        {Variant(12), "[%d] %%", "[12] %"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.value.Format(c.format), c.expected);
    }
}

TEST(Variant, ScanInt)
{
    struct Case
    {
        Variant value;
        const char* format;
        int expected;
    };
    // Anything but a single integer conversion gives 0, as does a text that does not match. Eight
    // F digits set all 32 bits, which is -1 as an int. A real is rounded and not scanned as text,
    // so 2.5 gives 3 even with "%X".
    const Case cases[] = {
        {Variant("FF00"), "%X", 0xFF00},     {Variant("12"), "%d", 12},       {Variant("x=5"), "x=%d", 5},
        {Variant("zz"), "%X", 0},            {Variant("abc"), "%s", 0},       {Variant("1 2"), "%d %d", 0},
        {Variant(2.5), "%X", 3},             {Variant("FFFFFFFF"), "%X", -1}, {Variant("77"), "%3d", 77},
        {Variant("5"), "%ld", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.value.ScanInt(c.format), c.expected);
    }
}

} // namespace
