#pragma once

#include "core/text/String.h"

class Basic;
class BasicVariant;
class DateTime;

// The date built-ins of the base language. Each is a BasicCallback: result
// first, then the arguments in source order; the names are the English ones.
namespace BasicDateFunctions
{
int Now(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Year(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Month(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Day(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Week(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int WeekDay(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Hour(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Minute(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Second(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Duration(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Old1(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Old2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Old3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
} // namespace BasicDateFunctions

// The age at `date` of a birth on `birth`: whole years by default. The format's
// first letter chooses the unit ("a" or "y" years, "m" months, "d" or "j"
// days; anything else gives 0), and a '.' or ',' in it keeps the fraction.
// 0 when date is not after birth or the format is empty.
double ComputeAge(const DateTime& birth, const DateTime& date, const String& format);
