/*
 * Sends thousands of generated inputs through the text conversions and the number formatting, and
 * checks rules that must hold for any input instead of fixed results. The fixed seeds repeat the
 * same sequence, so a failing round can be run again.
 */
#include "core/text/CodePages.h"
#include "core/text/NumberText.h"
#include "core/text/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Texts of random non-zero bytes, the same on every run.
String RandomText(std::mt19937& random, int maxLength)
{
    std::uniform_int_distribution<int> length(0, maxLength), byte(1, 255);
    String s;
    for (int n = length(random); n > 0; n--)
        s.AppendChar(static_cast<char>(byte(random)));
    return s;
}

TEST(TextRoundTrip, ConversionsOfArbitraryBytes)
{
    std::mt19937 random(20261215);
    const char* pages[] = {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1257"};
    for (int i = 0; i < 2000; i++)
    {
        SetCodePage(pages[i % 5]);
        String text = RandomText(random, 40);
        SCOPED_TRACE(i);
        String utf8 = text.ToUTF8();
        ASSERT_EQ(utf8.ToUTF8(), utf8) << "converting to UTF-8 twice changes nothing";
        ASSERT_EQ(text.EscapeCaret().UnescapeCaret(), text);
        // A negative result means that none of the three bytes was found.
        ASSERT_LT(text.EscapeCaret().FindAnyOf("\t\r\n"), 0);
        ASSERT_EQ(text.ToBase36Groups().FromBase36Groups(), text);
        // A character takes one byte in these code pages and at least one in UTF-8, so the text
        // cannot get longer.
        ASSERT_LE(utf8.FromUTF8().GetLength(), utf8.GetLength());
        ASSERT_EQ(text.ToUTF16().GetLength() % 2, 0);
        double value = 0;
        if (!ParseNumber(text.GetText(), value))
        {
            ASSERT_EQ(value, 0);
        }
        // Damaged escapes and groups are read without complaint.
        (void)text.UnescapeCaret();
        (void)text.FromBase36Groups();
    }
    // The code page is not part of a String and would stay at the last one the loop set.
    SetCodePage("windows-1252");
}

TEST(TextRoundTrip, GeneralNumberTextsReadBack)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; i++)
    {
        double x = mantissa(random) * std::pow(10.0, exponent(random));
        String text = FormatNumber(x, -1, false, false);
        SCOPED_TRACE(text.GetText());
        double back = 0;
        ASSERT_TRUE(ParseNumber(text.GetText(), back));
        // The allowed error scales with x, whose size runs up to about 1e301.
        ASSERT_NEAR(back, x, std::fabs(x) * 1e-11);
        int e = text.FindAnyOf("e");
        if (e >= 0)
        {
            // The 2 stands for the e and the sign: in "1e+020" the length 6 less position 1 less 2
            // leaves 3 digits.
            ASSERT_GE(text.GetLength() - e - 2, 3) << "three exponent digits at least";
        }
    }
}

} // namespace
