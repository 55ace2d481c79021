/*
 * Converts between calendar fields and four other forms: 32-bit seconds from 1970, fractional days
 * from 1 January of year 1, SYSTEMTIME and text. The forward conversions are closed formulas;
 * FromDays and FromSeconds invert them by search, raising year, month and day in turn until the
 * formula passes the target. Fields are stored unchecked by the constructor and FromSystemTime, so
 * the formulas accept values out of range. Weekday and week number build on the day count.
 */
#include "core/time/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace
{
// A tick is 100 nanoseconds.
constexpr std::int64_t TicksPerSecond = 10000000;
constexpr double TicksPerDay = 864000000000.0;
// 1 January 10000: the first day count that is no longer a date of years 1 to 9999.
constexpr double DaysUntilYear10000 = 3652059.0;
// ToSeconds' expression at 1 January 1970 00:00:00, reduced modulo 2^32.
constexpr std::uint32_t SecondsOffset = 1999142656u;

// The days before the month in the day-number formula (0 for January and February).
int MonthCorrection(int month)
{
    if (month == 1 || month == 2)
        return 0;
    // The day formulas count 31 days for every month; this is the excess to take off again. For
    // March it is 3: 31 * 3 - 31 - 3 = 59, the days of January and February in a common year.
    return static_cast<int>((month - 1) * 0.4 + 2.7);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void AppendNumber(String& out, const char* format, int value)
{
    // Sixteen bytes hold any int with its sign and terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out.AppendText(buffer);
}

// The kinds of letter run in a Format pattern; the values index the counts there, so None must
// stay last.
enum class RunKind { Year, Day, Hour, MonthOrMinute, Second, None };

RunKind KindOf(char c)
{
    switch (c)
    {
    // French and English letters are both accepted: a for année beside y, j for jour beside d.
    case 'a': case 'y': case 'A': case 'Y': return RunKind::Year;
    case 'd': case 'j': case 'D': case 'J': return RunKind::Day;
    case 'h': case 'H': return RunKind::Hour;
    case 'm': case 'n': case 'M': case 'N': return RunKind::MonthOrMinute;
    case 's': case 'S': return RunKind::Second;
    default: return RunKind::None;
    }
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Collects the numbers of one date or time part while Parse reads the text.
struct NumberPart
{
    int values[3] = {0, 0, 0};
    int count = 0;

    bool Store(long long value)
    {
        if (count == 3)
            return false;
        // The cap fits an int and still lies above every limit Parse checks, so a huge number is
        // refused there and not wrapped into a valid one.
        values[count++] = value > 1000000 ? 1000000 : static_cast<int>(value);
        return true;
    }
};
}

DateTime::DateTime()
{
    SetNow();
}

DateTime::DateTime(std::int32_t seconds)
{
    FromSeconds(seconds);
}

DateTime::DateTime(const SYSTEMTIME& time)
{
    FromSystemTime(time);
}

DateTime::DateTime(double days)
{
    FromDays(days);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : year(year), month(month), day(day), hour(hour), minute(minute), second(second)
{
}

void DateTime::SetNow()
{
    std::time_t now = std::time(nullptr);
    // localtime_r fills a local structure, where localtime would share one between threads.
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
    {
        year = 1970;
        month = 1;
        day = 1;
        hour = minute = second = 0;
        return;
    }
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    // A leap second is shown as the last second of its minute.
    second = local.tm_sec > 59 ? 59 : local.tm_sec;
}

void DateTime::FromSystemTime(const SYSTEMTIME& time)
{
    year = time.wYear;
    month = time.wMonth;
    day = time.wDay;
    hour = time.wHour;
    minute = time.wMinute;
    second = time.wSecond;
}

void DateTime::ToSystemTime(SYSTEMTIME& time) const
{
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    time.wSecond = static_cast<std::uint16_t>(second);
    time.wMilliseconds = 0;
    // GetDayOfWeek counts from Monday as 0, SYSTEMTIME from Sunday as 0: Sunday is (6 + 1) % 7 =
    // 0.
    time.wDayOfWeek = static_cast<std::uint16_t>((GetDayOfWeek() + 1) % 7);
}

std::int64_t DateTime::ToTicks() const
{
    // Unvalidated fields may be far out of range: wrap instead of overflowing.
    std::int64_t y = (month == 1 || month == 2) ? static_cast<std::int64_t>(year) - 1 : year;
    // Day 0 is 1 January of year 1: 0 + 31 + 1 - 0 - 32. January and February take their leap days
    // from the year before, so a leap day counts only from March on.
    std::int64_t days = 365 * (static_cast<std::int64_t>(year) - 1) + y / 4 - y / 100 + y / 400 +
                        31 * static_cast<std::int64_t>(month) + day - MonthCorrection(month) - 32;
    std::uint64_t t = static_cast<std::uint64_t>(days) * 24 + static_cast<std::uint64_t>(hour);
    t = t * 60 + static_cast<std::uint64_t>(minute);
    t = t * 60 + static_cast<std::uint64_t>(second);
    return static_cast<std::int64_t>(t * static_cast<std::uint64_t>(TicksPerSecond));
}

double DateTime::ToDays() const
{
    return static_cast<double>(ToTicks()) / TicksPerDay;
}

void DateTime::FromDays(double x)
{
    // A value outside the range leaves all six fields 0.
    year = month = day = hour = minute = second = 0;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(x >= 0.0 && x < DaysUntilYear10000))
        return;
    // An estimate from the mean year length. For 366.5 it gives year 2, which starts at day 365;
    // year 3 starts at 730, too late, so 2 stays. The rest of 1.5 gives January, day 2, and 43200
    // seconds, 12:00:00.
    year = 1 + static_cast<int>(x / 365.25);
    month = 1;
    day = 1;
    // ToDays reads all the fields, so month and day must be 1 and the time 0 while the year is
    // sought. The loop ends one year too far, hence the step back; month and day work the same
    // way.
    while (ToDays() <= x)
        year++;
    year--;
    month = 1 + static_cast<int>((x - ToDays()) / 31);
    // The bound stops December at 13, so the step back gives 12.
    while (month <= 12 && ToDays() <= x)
        month++;
    month--;
    day = 1 + static_cast<int>((x - ToDays()) / 1);
    while (day <= 31 && ToDays() <= x)
        day++;
    day--;
    long long s = std::llround((x - ToDays()) * 86400.0);
    hour = static_cast<int>(s / 3600);
    minute = static_cast<int>((s % 3600) / 60);
    second = static_cast<int>(s % 60);
}

std::int32_t DateTime::ToSeconds() const
{
    // The stored formula, in 32-bit arithmetic that wraps; divisions truncate.
    std::int32_t y = (month == 1 || month == 2) ? year - 1 : year;
    std::int32_t c = static_cast<std::int32_t>(static_cast<std::uint32_t>(y) - 1970u);
    // The added constants place the steps of the leap-year rule: c + 2 reaches 4 in 1972, c + 70
    // reaches 100 in 2000 and c + 370 reaches 400 in 2000. Rounding down instead of truncating
    // would change the results of years such as 1967. ToSeconds64 repeats the formula, and the two
    // must change together.
    std::uint32_t days = static_cast<std::uint32_t>(year) * 365u + static_cast<std::uint32_t>(month) * 31u +
                         static_cast<std::uint32_t>(day) + static_cast<std::uint32_t>((c + 370) / 400) +
                         static_cast<std::uint32_t>((c + 2) / 4) - static_cast<std::uint32_t>((c + 70) / 100) -
                         static_cast<std::uint32_t>(MonthCorrection(month));
    std::uint32_t s = ((days * 24u + static_cast<std::uint32_t>(hour)) * 60u + static_cast<std::uint32_t>(minute)) *
                          60u +
                      static_cast<std::uint32_t>(second) - SecondsOffset;
    return static_cast<std::int32_t>(s);
}

std::int64_t DateTime::ToSeconds64() const
{
    // The same formula without wrapping, so that the search of FromSeconds is
    // monotonic across the 32-bit limits; equal to ToSeconds wherever that fits.
    std::int64_t y = (month == 1 || month == 2) ? static_cast<std::int64_t>(year) - 1 : year;
    std::int64_t c = y - 1970;
    std::int64_t days = static_cast<std::int64_t>(year) * 365 + static_cast<std::int64_t>(month) * 31 + day +
                        (c + 370) / 400 + (c + 2) / 4 - (c + 70) / 100 - MonthCorrection(month);
    // The same constant as SecondsOffset before its reduction to 32 bits: 719082 days in seconds.
    std::int64_t offset = static_cast<std::int64_t>(1970 * 365 + 31 + 1) * 86400;
    return ((days * 24 + hour) * 60 + minute) * 60 + second - offset;
}

void DateTime::FromSeconds(std::int32_t s)
{
    // 31622400 is the length of a leap year, so from 1970 on the estimate is never too late.
    // Division truncates toward zero, so -1 starts at 1970 and has to step back to 1969.
    year = s / 31622400 + 1970;
    month = 1;
    day = 1;
    hour = minute = second = 0;
    // The estimate can be too high for times before 1970; step back first.
    while (year > 1 && ToSeconds64() > s)
        year--;
    year++;
    while (ToSeconds64() <= s)
        year++;
    year--;
    month = 1;
    while (month <= 12 && ToSeconds64() <= s)
        month++;
    month--;
    day = 1;
    while (day <= 31 && ToSeconds64() <= s)
        day++;
    day--;
    // What is left after the date is the time of day. For s = -1 the search ends at 31 December
    // 1969, which is -86400, and the rest of 86399 gives 23:59:59.
    std::int64_t rest = s - ToSeconds64();
    hour = static_cast<int>(rest / 3600);
    minute = static_cast<int>((rest % 3600) / 60);
    second = static_cast<int>(rest % 60);
}

// Monday is 0 and Sunday 6, since day 0 was a Monday: 1 January 1970 is day 719162, which gives 3,
// a Thursday.
int DateTime::GetDayOfWeek() const
{
    long long days = static_cast<long long>(std::floor(ToDays()));
    int w = static_cast<int>(days % 7);
    // The remainder takes the sign of the day count, which is negative for dates before year 1.
    return w < 0 ? w + 7 : w;
}

// The ISO week number: weeks start on Monday and belong to the year that holds their Thursday.
int DateTime::GetWeekNumber() const
{
    int w = GetDayOfWeek();
    // day - w is the date of this week's Monday. From 29 December on, the Thursday falls in the
    // next year.
    if (month == 12 && day - w > 28)
        return 1;
    // Here the Thursday lies in the old year. Three days back is still the same week but in
    // December, so one recursion is enough: 1 January 2021, a Friday, becomes 29 December 2020 and
    // gives 53.
    if (month == 1 && day - w + 7 < 5)
        return DateTime(ToDays() - 3.0).GetWeekNumber();
    static const int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // A month out of range counts as January, which keeps the table index valid.
    int m = month >= 1 && month <= 12 ? month : 1;
    int d = daysBefore[m - 1] + day + (m > 2 && IsLeapYear(year) ? 1 : 0);
    int j = DateTime(year, 1, 1).GetDayOfWeek();
    // When 1 January falls on Monday to Thursday its week is week 1; otherwise that week belongs
    // to the old year and counts as 0. 4 January 2021 gives (4 - 1 + 4) / 7 = 1.
    if (j < 4)
        return (d - 1 + j) / 7 + 1;
    return (d - 1 + j) / 7;
}

bool DateTime::Parse(const char* text, String* format, String* dateFormat, String* timeFormat)
{
    // On failure the object keeps the current time and the format outputs stay untouched; the
    // parsed fields are stored only after every check.
    SetNow();
    enum class Part { None, Date, Time };
    // The part being read. The separator after a number decides where it goes, and a blank or the
    // end stores the last number of the part, so "24/12/99 10:30" fills date with 24, 12, 99 and
    // time with 10, 30.
    Part part = Part::None;
    NumberPart date;
    NumberPart time;
    long long pending = 0;
    for (const char* p = text ? text : "";; p++)
    {
        char c = *p;
        if (c >= '0' && c <= '9')
        {
            // Further digits are dropped once the number has nine, which rules out overflow.
            if (pending < 100000000)
                pending = pending * 10 + (c - '0');
            continue;
        }
        if (c == '-' || c == '.' || c == '/')
        {
            // A date separator inside a time, or one after three stored numbers, ends the parse.
            if (part == Part::Time || date.count == 3)
                return false;
            date.Store(pending);
            pending = 0;
            part = Part::Date;
            continue;
        }
        if (c == ':')
        {
            if (part == Part::Date || time.count == 3)
                return false;
            time.Store(pending);
            pending = 0;
            part = Part::Time;
            continue;
        }
        if (c == ' ' || c == '\0')
        {
            if (part == Part::Date && !date.Store(pending))
                return false;
            if (part == Part::Time && !time.Store(pending))
                return false;
            pending = 0;
            part = Part::None;
            if (c == '\0')
                break;
            continue;
        }
        return false;
    }

    int newYear = 1900;
    int newMonth = 1;
    int newDay = 1;
    String dateText;
    if (date.count == 1)
        return false;
    // Two numbers are month and year: "12/99" is 1 December 1999.
    if (date.count == 2)
    {
        newMonth = date.values[0];
        newYear = date.values[1];
        dateText = "mm/yy";
    }
    else if (date.count == 3)
    {
        // A first number below 32 is the day, anything larger the year: "24/12/1999" and
        // "1999/12/24" give the same date and the same format text.
        if (date.values[0] < 32)
        {
            newDay = date.values[0];
            newMonth = date.values[1];
            newYear = date.values[2];
        }
        else
        {
            newYear = date.values[0];
            newMonth = date.values[1];
            newDay = date.values[2];
        }
        dateText = "dd/mm/yy";
    }
    else if (time.count == 0)
        return false;
    if (date.count > 0)
    {
        if (newYear > 9999 || newMonth < 1 || newMonth > 12 || newDay < 1 || newDay > 31)
            return false;
        // Two-digit years fall in 1930 to 2029, the range in which GetDefaultFormat writes a short
        // year, so such a date reads back unchanged. A year of 100 or more extends the format to
        // "yyyy".
        if (newYear < 30)
            newYear += 2000;
        else if (newYear < 100)
            newYear += 1900;
        else
            dateText.AppendText("yy");
    }

    int newHour = 0;
    int newMinute = 0;
    int newSecond = 0;
    String timeText;
    // An hour without minutes is refused. With no time at all the time is 00:00:00, and a time
    // alone gets the date 1 January 1900.
    if (time.count == 1)
        return false;
    if (time.count >= 2)
    {
        newHour = time.values[0];
        newMinute = time.values[1];
        timeText = "hh:mm";
    }
    if (time.count == 3)
    {
        newSecond = time.values[2];
        timeText = "hh:mm:ss";
    }
    if (newHour > 23 || newMinute > 59 || newSecond > 59)
        return false;

    year = newYear;
    month = newMonth;
    day = newDay;
    hour = newHour;
    minute = newMinute;
    second = newSecond;
    if (dateFormat)
        *dateFormat = dateText;
    if (timeFormat)
        *timeFormat = timeText;
    if (format)
    {
        String combined = dateText;
        if (!dateText.IsEmpty() && !timeText.IsEmpty())
            combined.AppendChar(' ');
        combined.AppendString(timeText);
        *format = combined;
    }
    return true;
}

String DateTime::GetDefaultFormat() const
{
    bool shortYear = year >= 1930 && year <= 2029;
    if (hour != 0 || minute != 0 || second != 0)
    {
        // With all date fields 0 the value is a time alone.
        if (year == 0 && month == 0 && day == 0)
            return "hh:mm:ss";
        return shortYear ? "dd/mm/yy hh:mm:ss" : "dd/mm/yyyy hh:mm:ss";
    }
    return shortYear ? "dd/mm/yy" : "dd/mm/yyyy";
}

String DateTime::Format(const char* pattern) const
{
    String out;
    int counts[5] = {0, 0, 0, 0, 0};
    char lastNonLetter = '\0';
    // Letters are only counted; the run is written when another character or the terminator
    // arrives, so the terminator has to pass through the body before the loop ends.
    for (const char* p = pattern ? pattern : "";; p++)
    {
        char c = *p;
        RunKind kind = KindOf(c);
        if (kind != RunKind::None)
        {
            counts[static_cast<int>(kind)]++;
            continue;
        }
        int years = counts[static_cast<int>(RunKind::Year)];
        int monthsOrMinutes = counts[static_cast<int>(RunKind::MonthOrMinute)];
        int days = counts[static_cast<int>(RunKind::Day)];
        int hours = counts[static_cast<int>(RunKind::Hour)];
        int seconds = counts[static_cast<int>(RunKind::Second)];
        auto number = [&out](int letters, int value) { AppendNumber(out, letters == 1 ? "%d" : "%02d", value); };
        // A run whose length is not listed writes nothing: "yyy" leaves no trace. The double
        // remainder keeps the two digits of a negative year positive.
        if (years == 2)
            AppendNumber(out, "%02d", ((year % 100) + 100) % 100);
        else if (years == 4)
            AppendNumber(out, "%04d", year);
        else if (monthsOrMinutes == 1 || monthsOrMinutes == 2)
            number(monthsOrMinutes, lastNonLetter == ':' ? minute : month);
        else if (days == 1 || days == 2)
            number(days, day);
        else if (hours == 1 || hours == 2)
            number(hours, hour);
        else if (seconds == 1 || seconds == 2)
            number(seconds, second);
        if (c == '\0')
            break;
        out.AppendChar(c);
        // Tells the two meanings of m apart: after a colon it is the minute, otherwise the month.
        // In "dd/mm/yyyy hh:mm:ss" the first mm follows a slash and the second a colon.
        if (!IsAsciiLetter(c))
            lastNonLetter = c;
        for (int& count : counts)
            count = 0;
    }
    return out;
}
