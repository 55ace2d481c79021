/*
 * Converts dates between HTTP header text, calendar fields, seconds since 1970 and log text.
 * Reading is lenient: the field readers report no error but leave 0 or 13 behind, so a parsed date
 * means nothing until IsValidDate has accepted it, which GmtToUnix checks itself. Nothing is
 * shared between threads: the conversions fill local structures, and the cached header date is
 * kept per thread.
 */
#include "web/http/HttpDate.h"

#include "core/text/String.h"

#include <cstdio>
#include <ctime>

namespace
{

// Kept in lower case, because MonthAt compares them with folded characters.
const char* const MonthNames[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const MonthTitles[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday first, to match tm_wday.
const char* const DayTitles[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A decimal number of count characters at position; a leading blank is allowed.
int NumberAt(std::string_view text, std::size_t position, std::size_t count)
{
    // substr throws beyond the end, so a date cut short reads as 0 here instead.
    if (position >= text.size())
        return 0;
    std::string_view field = text.substr(position, count);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    int value = 0;
    // Stops at the first character that is not a digit; with the 2 or 4 characters callers ask
    // for, the value cannot overflow.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return value;
}

// 1..12, or 13 for a name that is not in the list.
int MonthAt(std::string_view text, std::size_t position)
{
    int index = 0;
    for (; index < 12; ++index)
    {
        bool same = position + 3 <= text.size();
        for (std::size_t k = 0; same && k < 3; ++k)
            same = FoldChar(static_cast<unsigned char>(text[position + k])) ==
                   static_cast<unsigned char>(MonthNames[index][k]);
        if (same)
            break;
    }
    // "Nov" stops the loop at index 10 and gives 11; without a match index ends at 12 and gives
    // 13, which IsValidDate refuses.
    return index + 1;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1..12, since it indexes the table.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

DateTime FromTm(const std::tm& tm)
{
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string Formatted(const DateTime& time, const char* pattern)
{
    const String text = time.Format(pattern);
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}

} // namespace

DateTime ParseHttpDate(std::string_view text)
{
    DateTime time(0, 0, 0);
    if (text.size() < 4)
        return time;
    // "Tue, 15 Nov 1994 08:12:31 GMT": every field has a fixed place.
    if (text[3] == ',')
    {
        time.day = NumberAt(text, 5, 2);
        time.month = MonthAt(text, 8);
        time.year = NumberAt(text, 12, 4);
        time.hour = NumberAt(text, 17, 2);
        time.minute = NumberAt(text, 20, 2);
        time.second = NumberAt(text, 23, 2);
    }
    else if (text[3] == ' ')
    {
        // "Tue Nov 15 08:12:31 1994": the year comes last, and a day below 10 may be padded with a
        // blank.
        time.day = NumberAt(text, 8, 2);
        time.month = MonthAt(text, 4);
        time.year = NumberAt(text, 20, 4);
        time.hour = NumberAt(text, 11, 2);
        time.minute = NumberAt(text, 14, 2);
        time.second = NumberAt(text, 17, 2);
    }
    else
    {
        // "Tuesday, 15-Nov-94 08:12:31 GMT": the day name varies in length, so places count from
        // the comma.
        const std::size_t p = text.find(", ");
        if (p == std::string_view::npos)
            return time;
        time.day = NumberAt(text, p + 2, 2);
        time.month = MonthAt(text, p + 5);
        const int year = NumberAt(text, p + 9, 2);
        // Two-digit years cover 1951 to 2050: 94 gives 1994, 50 gives 2050.
        time.year = year < 51 ? year + 2000 : year + 1900;
        time.hour = NumberAt(text, p + 12, 2);
        time.minute = NumberAt(text, p + 15, 2);
        time.second = NumberAt(text, p + 18, 2);
    }
    return time;
}

bool IsValidDate(const DateTime& time)
{
    // The month's range is tested before DaysInMonth uses it as an index. Second 60 admits a leap
    // second.
    return time.year >= 1 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 && time.hour < 24 &&
           time.minute >= 0 && time.minute < 60 && time.second >= 0 && time.second <= 60;
}

bool GmtToUnix(const DateTime& time, std::int64_t& seconds)
{
    if (!IsValidDate(time))
        return false;
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // timegm reads the fields as UTC whatever the machine's zone, where mktime would apply local
    // time. It carries a second of 60 into the next minute.
    seconds = static_cast<std::int64_t>(timegm(&tm));
    return true;
}

DateTime UnixToGmt(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

DateTime UnixToLocal(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

std::string FormatHttpDate(std::int64_t unixSeconds)
{
    // Every reply of a second carries the same date: formatted once a second per thread.
    thread_local std::int64_t lastSeconds = -1;
    thread_local std::string lastText;
    if (unixSeconds == lastSeconds)
        return lastText;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", DayTitles[tm.tm_wday % 7], tm.tm_mday,
                  MonthTitles[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    lastText = text;
    lastSeconds = unixSeconds;
    return lastText;
}

std::string FormatLogDate(const DateTime& local) { return Formatted(local, "dd/mm/yy hh:mm:ss"); }

std::string FormatLogClock(const DateTime& local) { return Formatted(local, "hh:mm:ss"); }

std::string LogFileDate(const DateTime& local, bool hourly)
{
    // With hourly set, 14:05 on 5 March 2024 gives "05-03-24-14.log", the same name for that whole
    // hour.
    return Formatted(local, hourly ? "dd-mm-yy-hh" : "dd-mm-yy") + ".log";
}
