#pragma once

#include "core/text/String.h"

// Lengths are held in tenths of a millimetre and shown in centimetres with the
// display's decimal character (GetDecimalChar); percentages are shown with a
// "%". The parsers read back what the formatters write, whichever decimal
// character they used.

// "2,5 cm" for 250; "" for the missing value.
String FormatLength(int length);
// The number before "cm", "mm" or "m" (looked for in that order; no unit:
// centimetres), in tenths of a millimetre, rounded and made positive.
int ParseLength(const String& text);

// "26,4%" for 26.4071 with one decimal; "" for the missing value.
String FormatPercent(double value, int decimals);
// The number before the first "%"; 0 when it is not a number.
double ParsePercent(const String& text);

// A number typed or shown by the program: "," or "." as the decimal mark,
// blanks and thousands separators ignored. False (value 0) when it is not one.
bool ParseDisplayedNumber(const String& text, double& value);
