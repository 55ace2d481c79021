#pragma once

#include "core/text/String.h"

class BasicVariant;
class DateTime;

// The longest text a script operation builds (16 MiB); asking for more gives
// error 30 (not enough memory) instead of exhausting the process.
constexpr int MaxScriptTextLength = 1 << 24;

// The argument checks of the built-ins. Each answers 0 and gives the value
// read, or the error code of its kind: the first failing check of a built-in
// decides its error. An empty value fails every check.

// A value of type text, else 31.
[[nodiscard]] int ArgumentText(const BasicVariant& value, String& out);
// An integer (Variant::IsInteger), else 13.
[[nodiscard]] int ArgumentInteger(const BasicVariant& value, int& out);
// A number (Variant::IsNumeric), else the given code (27 unless said).
[[nodiscard]] int ArgumentNumber(const BasicVariant& value, double& out, int error = 27);
// A value whose text is a date or a time, else 9.
[[nodiscard]] int ArgumentDate(const BasicVariant& value, DateTime& out);
// A value with the array mark, else 1.
[[nodiscard]] int ArgumentArray(const BasicVariant& value);
// The comparison flag, an integer (else 13): 0 asks for a case-sensitive
// comparison, anything else ignores case and accents.
[[nodiscard]] int ArgumentCaseSensitive(const BasicVariant& value, bool& caseSensitive);

void SetTruth(BasicVariant& out, bool value);
// A real result; an undefined one (NaN) becomes the missing value.
void SetReal(BasicVariant& out, double value);
