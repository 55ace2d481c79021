#pragma once

#include "core/text/String.h"

// Display texts of numbers and the reading of typed-in numbers, for the whole
// program. The missing value (core/MissingValue.h) always shows as an empty text.

// decimals -1: general format ("%.12lg"); 0 and above: that many decimals, halves
// rounded away from zero, "<0.01" / ">-0.01" for values too small to show.
// localDecimal: the first '.' becomes GetDecimalChar(); grouping: GroupThousands.
String FormatNumber(double value, int decimals, bool localDecimal, bool grouping);
String FormatInteger(int value, bool grouping);
// The integer in plain digits, as files, pages and scripts write it.
inline String IntegerText(int value) { return FormatInteger(value, false); }
// Rounded as RoundToInt and shown by FormatInteger; the missing value gives "".
String FormatRoundedNumber(double value, bool grouping);
// A blank before every third digit, from the end, of the first run of digits.
String GroupThousands(const String& text);

// Halves away from zero; 0 outside -2147483646 <= value < 2147483647.
int RoundToInt(double value);

// The one writer of reals in printf form, as the files of both programs expect
// them: the exponent has a sign and at least three digits ("1e+020", "1e-005",
// "1.5e-300"). printfFormat holds one real conversion, such as "%.12lg", "%lg"
// or "%.2lf", with optional literal text around it; a format with no such
// conversion, or with any other, is not used and "%.12lg" stands in its place.
// The output is never truncated, however many digits it needs.
String FormatReal(const char* printfFormat, double value);

// The number through a printf-style format of exactly one numeric conversion,
// %[flags][width][.precision][l](d|i|u|x|X|o|f|F|e|E|g|G), with literal text
// and "%%" around it. Integer conversions show `integer` (u, x, X and o as an
// unsigned 32-bit value), real conversions `real` with three-digit exponents.
// False, and out unchanged, for any other format: such formats may come from
// data and are never handed to printf.
[[nodiscard]] bool FormatNumericConversion(const char* printfFormat, int integer, double real, String& out);

// True when text is a decimal number (blanks around it, one sign, '.' or ','
// as decimal point, an optional exponent of either width); the value is read
// independently of the system locale. False leaves value at 0.
[[nodiscard]] bool ParseNumber(const char* text, double& value);

// The decimal character to display: the user's one, or the language's one when
// the user's is '*'.
char GetDecimalChar();
// Set by the settings code when the languages or the options change; at start
// the user's character is '*' and the language's '.'.
void SetDecimalChars(char userChar, char languageChar);
char GetUserDecimalChar();
char GetLanguageDecimalChar();
