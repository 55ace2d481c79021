#pragma once

#include <cstddef>
#include <string>

// Numbers as the analysis program writes and reads them: its own rounding
// (halves away from zero on the decimal form of the value), digit grouping by
// spaces and the decimal comma (Regional.h). 32767 and 32767.32767 are the
// missing number and write the non-response text. No call allocates.
namespace quorin
{

// Room for any number this writes (300 digits, their group spaces, decimals).
inline constexpr std::size_t NumberTextCapacity = 1024;

// Writes value with decimals (0 to 100) digits after the separator into the
// buffer; grouping is applied only when allowed and DigitGrouping is on. The
// text length; the text is cut to size - 1.
std::size_t FormatDecimal(bool groupingAllowed, int decimals, char* buffer, std::size_t size, double value);
std::string FormatDecimalText(bool groupingAllowed, int decimals, double value);
// Applies DigitGrouping and DecimalComma to a number text in place (size is the
// buffer's); returns 1.
int ApplyNumberPunctuation(char* text, std::size_t size);
// Spaces, 'F' and '$' removed, ',' read as '.', the leading number converted
// (0 when none); a null or empty text gives 32767.
double ParseNumberText(const char* text, double* out = nullptr);
// 0 not a number, 2 an integer, 3 a real.
int ClassifyNumberText(const char* text);
// Decimal digits of a positive integer.
int DigitCount(long long n);

} // namespace quorin
