/*
 * Reads the date arguments of a script call and answers with one of their fields, a duration or an
 * age. The field built-ins go through Field, which converts the argument and applies a small
 * accessor. The age built-ins go through Age, which gathers the dates and the format for
 * ComputeAge; that walks a copy of the birth date forward by years, then months, then days. An
 * argument that fails to convert returns its error code before result is written.
 */
#include "script/builtins/BasicDateFunctions.h"

#include "core/time/DateTime.h"
#include "script/runtime/BasicArguments.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariant.h"

#include <cmath>

namespace
{

using DateField = int (*)(const DateTime&);

int Field(BasicVariant* result, const BasicVariant& argument, DateField field)
{
    DateTime date;
    if (int code = ArgumentDate(argument, date))
        return code;
    result->SetInt(field(date));
    return BasicErrorNone;
}

int YearOf(const DateTime& d)
{
    return d.year;
}

int MonthOf(const DateTime& d)
{
    return d.month;
}

int DayOf(const DateTime& d)
{
    return d.day;
}

int WeekOf(const DateTime& d)
{
    return d.GetWeekNumber();
}

int WeekDayOf(const DateTime& d)
{
    // Shifts GetDayOfWeek up by one, so that its 0 reaches the script as 1.
    return d.GetDayOfWeek() + 1;
}

int HourOf(const DateTime& d)
{
    return d.hour;
}

int MinuteOf(const DateTime& d)
{
    return d.minute;
}

int SecondOf(const DateTime& d)
{
    return d.second;
}

// Compares day counts whose fraction is the time of day. Equal moments count as not after, so a
// year is complete on the anniversary itself.
bool NotAfter(const DateTime& a, const DateTime& b)
{
    return a.ToDays() <= b.ToDays();
}

// Steps of one unit while the copy is not after date; the number of whole
// steps, the copy left on the last one not after date.
int CountYears(DateTime& copy, const DateTime& date)
{
    int steps = 0;
    while (NotAfter(copy, date))
    {
        copy.year++;
        steps++;
    }
    // The loop ends one step too far, so both the copy and the count go back by one.
    copy.year--;
    return steps - 1;
}

int CountMonths(DateTime& copy, const DateTime& date)
{
    int steps = 0;
    while (NotAfter(copy, date))
    {
        if (++copy.month == 13)
        {
            copy.month = 1;
            copy.year++;
        }
        steps++;
    }
    // Takes back the last step, from month 1 to month 12 of the year before if need be.
    if (--copy.month == 0)
    {
        copy.month = 12;
        copy.year--;
    }
    return steps - 1;
}

// The day field is not normalised: the day count carries it into the next months.
int CountDays(DateTime& copy, const DateTime& date)
{
    int steps = 0;
    while (NotAfter(copy, date))
    {
        copy.day++;
        steps++;
    }
    return steps - 1;
}

int Age(BasicVariant* result, BasicVariant* const* arguments, int dates, bool withFormat)
{
    DateTime birth, date;
    if (int code = ArgumentDate(*arguments[0], birth))
        return code;
    // With one date, date keeps its default-constructed value, the same one that Now formats.
    if (dates > 1)
        if (int code = ArgumentDate(*arguments[1], date))
            return code;
    String format = "a";
    if (withFormat)
        if (int code = ArgumentText(*arguments[2], format))
            return code;
    SetReal(*result, ComputeAge(birth, date, format));
    return BasicErrorNone;
}

} // namespace

double ComputeAge(const DateTime& birth, const DateTime& date, const String& format)
{
    // The counters rely on this test: were the copy already after date, no step would be taken and
    // CountYears would return -1. The format must have a first letter to read below.
    if (NotAfter(date, birth) || format.IsEmpty())
        return 0;
    char unit = format[0];
    double value = 0;
    if (unit == 'd' || unit == 'j')
        value = date.ToDays() - birth.ToDays();
    else
    {
        // The order matters, since each counter starts where the one before left the copy. From
        // 15/03/2000 to 20/05/2010 the steps give 10 years, 2 months and 5 days: "a" computes 10 +
        // 2/12 + 5/365, about 10.18, and "m" computes 120 + 2 + 5/30, about 122.17.
        DateTime copy = birth;
        int years = CountYears(copy, date);
        int months = CountMonths(copy, date);
        int days = CountDays(copy, date);
        if (unit == 'a' || unit == 'y')
            value = years + months / 12.0 + days / 365.0;
        else if (unit == 'm')
            value = 12.0 * years + months + days / 30.0;
    }
    // The separator may stand anywhere in the format: with the dates above, "a" gives 10 and "a."
    // about 10.18.
    bool keepFraction = format.FindChar('.') >= 0 || format.FindChar(',') >= 0;
    return keepFraction ? value : std::trunc(value);
}

namespace BasicDateFunctions
{

int Now(Basic&, BasicVariant* result, BasicVariant* const*, int)
{
    result->SetString(DateTime().Format("dd/mm/yyyy hh:mm:ss"));
    return BasicErrorNone;
}

int Year(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], YearOf);
}

int Month(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], MonthOf);
}

int Day(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], DayOf);
}

int Week(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], WeekOf);
}

int WeekDay(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], WeekDayOf);
}

int Hour(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], HourOf);
}

int Minute(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], MinuteOf);
}

int Second(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Field(result, *arguments[0], SecondOf);
}

int Duration(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    DateTime start, end;
    if (int code = ArgumentDate(*arguments[0], start))
        return code;
    if (int code = ArgumentDate(*arguments[1], end))
        return code;
    // The type of the answer depends on the gap: an empty text when end is before start, a time
    // text below one day, a number of days from one day on. Six hours are 0.25 and give
    // "06:00:00", while 36 hours give 1.5.
    double d = end.ToDays() - start.ToDays();
    if (d < 0)
        result->SetString(String());
    else if (d < 1)
        result->SetString(DateTime(d).Format("hh:mm:ss"));
    else
        SetReal(*result, d);
    return BasicErrorNone;
}

int Old1(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Age(result, arguments, 1, false);
}

int Old2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Age(result, arguments, 2, false);
}

int Old3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    return Age(result, arguments, 2, true);
}

} // namespace BasicDateFunctions
