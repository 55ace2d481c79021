#include "core/text/NumberPattern.h"

#include "core/MissingValue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct PatternCase
{
    const char* pattern; // UTF-8
    double value;
    const char* expected; // UTF-8
};

std::string Formatted(const char* pattern, double value)
{
    return FormatNumberByPattern(value, String(pattern).FromUTF8()).ToUTF8().GetText();
}

class NumberPatternCases : public testing::TestWithParam<PatternCase>
{
};

TEST_P(NumberPatternCases, WritesTheNumberAfterThePattern)
{
    const PatternCase& c = GetParam();
    SCOPED_TRACE(std::string("pattern \"") + c.pattern + "\"");
    EXPECT_EQ(Formatted(c.pattern, c.value), c.expected);
}

const PatternCase Written[] = {
    {"# ##0,00", 1234.5, "1 234,50"},
    {"#,##", 1234.5, "1234,5"},
    {"0.000", 1234.5, "1234.500"},
    {"0", 2.5, "2"},
    {"0", 3.5, "4"},
    {"0.00", 0.125, "0.12"},
    {"0.00 €", -5, "-5.00 €"},
    {"€ 0.00", -5, "€ -5.00"},
    {"0.00;(0.00)", -5, "-5.00"},
    {"0.00", -0.001, "-0.00"},
    {"#.##", 0.5, "0.5"},
    {"###", 0, "0"},
    {"# ##0", 0, "0"},
    {"abc", 5, "abc5"},
    {"0.05", 1.25, "1.25"},
    {"0.0E0", 12345, "1.2e4"},
    {"0,0E0", 12345, "1,2e4"},
    {"0.00E00", 0.00012, "1.20e-04"},
    {"0.0E0 kg", 12345, "1.2e4 kg kg"},
    {"0.00E0", 0, "0.00e0"},
    {"##0.##E0", 100, "100e0"},
    {"##0.##E0", 12345, "12.345e3"},
    {"##0.##E0", 0.5, ".5e0"},
    {"E0", 7, "E7"},
    {"0.00' €'", 1, "1.00 €"},
    // Around the cases above.
    {"0", 0.5, "0"},          // a half with nothing before it goes down
    {"0", 0.7, "1"},          // the first digit carries out
    {"0.00", 0.006, "0.01"},  // rounding up at the last fraction digit
    {"0.00", 0.995, "1.00"},  // a carry through every digit
    {"0.00", -0.0, "0.00"},   // minus zero is not negative
    {"#.##", 1.204, "1.2"},   // optional digits never show a cut-off zero
    {"0000", 42, "0042"},
    {"0 ", 1, "1 "},          // a blank not followed by a digit ends the number
    {"'#'0", 3, "#3"},
    {"0 'it''s'", 3, "3 it's"},
    {"0''", 3, "3'"},
    {"0.00E0", -12345, "-1.23e4"},
    {"00.0E0", 0.00012, "12.0e-5"},
    // The empty pattern.
    {"", 1234567.891, "1 234 567,891"},
    {"", 0.0004, "0"},
    {"", 0.0006, "0,001"},
    {"", -2.5, "-2,5"},
    {"", 0, "0"},
    {"", 1e45, "0 000 000 000 000 000 000 000 000 000 000 000 000 000"},
    {"", 123456789012345678901234567890123456789012.0, "3 456 789 012 000 000 000 000 000 000 000 000 000 000"},
};
INSTANTIATE_TEST_SUITE_P(Table, NumberPatternCases, testing::ValuesIn(Written));

const PatternCase Malformed[] = {
    {"0.00.0", 1, "###"},
    {"0#0", 1, "###"},
    {"0E", 1, "###"},
    {"0;0;0", 1, "###"},
    {";0", 1, "###"},
    {"0 'kg", 1, "###"},
    {"'", 1, "###"},
    {"0#", 1, "###"},             // a trailing optional digit with no decimal character
    {"0E0 0E0", 1, "###"},        // a second exponent
    {"0;'(0", 1, "###"},          // the negative form is checked too
    {"0 #", 1, "###"},            // an optional digit after the last required one
    {"#,##0.0", 1, "###"},        // two decimal characters
};
INSTANTIATE_TEST_SUITE_P(Malformed, NumberPatternCases, testing::ValuesIn(Malformed));

TEST(NumberPattern, TheMissingValueGivesTheEmptyTextWhateverThePattern)
{
    for (const char* pattern : {"", "0.00", "0.00.0", "'"})
    {
        SCOPED_TRACE(pattern);
        EXPECT_TRUE(FormatNumberByPattern(MissingValue, String(pattern)).IsEmpty());
    }
}

} // namespace
