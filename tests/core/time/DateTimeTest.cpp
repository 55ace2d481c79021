/*
 * Checks DateTime against known dates by converting its six fields to days, ticks, seconds,
 * SYSTEMTIME, week numbers and text, and back where a way back exists. The tests are mostly tables
 * of cases: Make builds a DateTime from a Fields row and ExpectFields compares the result field by
 * field. The type of a single constructor argument decides its meaning: a double is a count of
 * days from 1 January of year 1, a 32-bit integer a count of seconds from 1970. A last test covers
 * the processor clock measurement.
 */
#include "core/time/DateTime.h"

#include "core/MissingValue.h"
#include "core/time/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace
{
// Holds the six numbers without checking them, so a row can also describe results that are no real
// date, such as all zeros or hour 24.
struct Fields
{
    int year, month, day, hour, minute, second;
};

// Uses EXPECT throughout so that one run reports every field that differs, not just the first.
void ExpectFields(const DateTime& d, const Fields& f)
{
    EXPECT_EQ(d.year, f.year);
    EXPECT_EQ(d.month, f.month);
    EXPECT_EQ(d.day, f.day);
    EXPECT_EQ(d.hour, f.hour);
    EXPECT_EQ(d.minute, f.minute);
    EXPECT_EQ(d.second, f.second);
}

DateTime Make(const Fields& f)
{
    return DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
}
}

TEST(DateTimeTest, DayCounts)
{
    // Day 0 is 1 January of year 1 and the time of day is the fraction, so noon adds 0.5. 31
    // December of year 1 is therefore day 364.
    struct Case
    {
        Fields date;
        double days;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 0, 0, 0}, 693595.0},
        {{1970, 1, 1, 12, 0, 0}, 719162.5},
        {{2000, 3, 1, 0, 0, 0}, 730179.0},
        {{1, 12, 31, 0, 0, 0}, 364.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.days);
        EXPECT_DOUBLE_EQ(Make(c.date).ToDays(), c.days);
        // A day has 864000000000 ticks of 100 nanoseconds. The products go beyond 2^53, yet stay
        // exact because that factor is a multiple of 2^14, so the test can ask for equality.
        EXPECT_EQ(Make(c.date).ToTicks(), static_cast<std::int64_t>(c.days * 864000000000.0));
    }
}

TEST(DateTimeTest, FromDaysInvertsToDays)
{
    // The rows sit where a calendar calculation tends to slip: both ends of the range, leap days,
    // year ends, the day after February in 1900, which had no 29th, and the last second of a day,
    // which must survive rounding in a double.
    const Fields dates[] = {
        {1, 1, 1, 0, 0, 0},     {1, 2, 28, 23, 59, 59}, {4, 2, 29, 12, 0, 0},    {1899, 12, 31, 6, 30, 15},
        {1900, 3, 1, 0, 0, 1},  {2000, 2, 29, 18, 5, 7}, {2024, 12, 31, 23, 59, 59}, {9999, 12, 31, 23, 59, 59},
    };
    for (const Fields& f : dates)
    {
        SCOPED_TRACE(Make(f).Format("dd/mm/yyyy hh:mm:ss").GetText());
        ExpectFields(DateTime(Make(f).ToDays()), f);
    }
}

TEST(DateTimeTest, FromDaysNearMidnightGivesHour24)
{
    // The time lies 0.4 seconds before midnight. Rounded to whole seconds it is 86400, which
    // splits into 24 hours, and the day is not carried forward. Code using the fields must
    // therefore expect an hour of 24.
    ExpectFields(DateTime(693595.0 + 86399.6 / 86400.0), {1900, 1, 1, 24, 0, 0});
}

TEST(DateTimeTest, FromDaysOutsideTheCalendarGivesTheZeroDate)
{
    // Day 3652058 is 31 December 9999, so 3652059 is the first value past the end. NaN compares
    // false with any bound, so it needs a range test that refuses it too.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), MissingValue, -1.0, 3652059.0,
                             std::numeric_limits<double>::infinity(), -1e300};
    for (double x : values)
    {
        SCOPED_TRACE(x);
        ExpectFields(DateTime(x), {0, 0, 0, 0, 0, 0});
    }
}

TEST(DateTimeTest, SecondsSince1970)
{
    EXPECT_EQ(DateTime(1970, 1, 1).ToSeconds(), 0);
    EXPECT_EQ(DateTime(2038, 1, 19, 3, 14, 7).ToSeconds(), 2147483647);
    EXPECT_EQ(DateTime(2000, 2, 29, 12, 0, 0).ToSeconds(), 951825600);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59).ToSeconds(), -1);
    // One second later the 32-bit value wraps, as the stored formula does.
    EXPECT_EQ(DateTime(2038, 1, 19, 3, 14, 8).ToSeconds(), INT_MIN);
}

TEST(DateTimeTest, FromSecondsInvertsToSeconds)
{
    // Negative values need rounding down to whole days: -1 belongs to 23:59:59 on the day before
    // 1970, not to day 0. The value -86400 is exactly one day back, and -63158400 is 731 days
    // back, the start of the leap year 1968.
    const std::int32_t values[] = {0, 1, 59, 86399, 951825600, 1700000000, INT_MAX, -1, -86400, -63158400,
                                   -100000000, INT_MIN};
    for (std::int32_t s : values)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(DateTime(s).ToSeconds(), s);
    }
    // The cast selects the constructor that takes seconds; the same number as a double would be
    // taken as days.
    ExpectFields(DateTime(static_cast<std::int32_t>(INT_MAX)), {2038, 1, 19, 3, 14, 7});
    ExpectFields(DateTime(static_cast<std::int32_t>(951825600)), {2000, 2, 29, 12, 0, 0});
}

TEST(DateTimeTest, DayOfWeekAndSystemTime)
{
    DateTime monday(2024, 1, 1);
    // Two numberings meet here. GetDayOfWeek counts from Monday as 0 to Sunday as 6, while
    // SYSTEMTIME counts from Sunday as 0, so the same Monday is 1 there.
    EXPECT_EQ(monday.GetDayOfWeek(), 0);
    SYSTEMTIME st;
    monday.ToSystemTime(st);
    EXPECT_EQ(st.wDayOfWeek, 1);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMilliseconds, 0);
    EXPECT_EQ(DateTime(2024, 1, 7).GetDayOfWeek(), 6);
    DateTime back(st);
    ExpectFields(back, {2024, 1, 1, 0, 0, 0});
}

TEST(DateTimeTest, WeekNumbers)
{
    // The expected weeks follow ISO 8601: weeks start on Monday and belong to the year that holds
    // their Thursday. 1 January 2021 is a Friday, so it falls in week 53 of 2020, and 31 December
    // 2024 is a Tuesday in week 1 of 2025.
    struct Case
    {
        Fields date;
        int week;
    } cases[] = {
        {{2021, 1, 1, 0, 0, 0}, 53}, {{2024, 12, 31, 0, 0, 0}, 1}, {{2021, 1, 4, 0, 0, 0}, 1},
        {{2020, 12, 31, 0, 0, 0}, 53}, {{2024, 1, 1, 0, 0, 0}, 1}, {{2023, 1, 1, 0, 0, 0}, 52},
        {{2026, 12, 31, 0, 0, 0}, 53}, {{2024, 6, 15, 0, 0, 0}, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Make(c.date).Format("dd/mm/yyyy").GetText());
        EXPECT_EQ(Make(c.date).GetWeekNumber(), c.week);
    }
}

TEST(DateTimeTest, ParseAcceptsDatesAndTimes)
{
    // Two date parts mean month and year, with the day set to 1, and a time alone gets the date 1
    // January 1900. The day is not checked against the month, so 31/02/2024 passes as written. The
    // formats handed back use slashes and day first, even for 2024-12-25 or 1.2.03.
    struct Case
    {
        const char* text;
        Fields date;
        const char* format;
        const char* dateFormat;
        const char* timeFormat;
    } cases[] = {
        {"25/12/2024 14:30", {2024, 12, 25, 14, 30, 0}, "dd/mm/yyyy hh:mm", "dd/mm/yyyy", "hh:mm"},
        {"2024-12-25", {2024, 12, 25, 0, 0, 0}, "dd/mm/yyyy", "dd/mm/yyyy", ""},
        {"12/24", {2024, 12, 1, 0, 0, 0}, "mm/yy", "mm/yy", ""},
        {"1.2.03", {2003, 2, 1, 0, 0, 0}, "dd/mm/yy", "dd/mm/yy", ""},
        {"31/02/2024", {2024, 2, 31, 0, 0, 0}, "dd/mm/yyyy", "dd/mm/yyyy", ""},
        {"14:30", {1900, 1, 1, 14, 30, 0}, "hh:mm", "", "hh:mm"},
        {"5/3/45 8:05:09", {1945, 3, 5, 8, 5, 9}, "dd/mm/yy hh:mm:ss", "dd/mm/yy", "hh:mm:ss"},
        {"3/1999", {1999, 3, 1, 0, 0, 0}, "mm/yyyy", "mm/yyyy", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        DateTime d(1, 1, 1);
        // Starting from x shows that a part missing from the text sets its format to empty.
        String format("x"), dateFormat("x"), timeFormat("x");
        ASSERT_TRUE(d.Parse(c.text, &format, &dateFormat, &timeFormat));
        ExpectFields(d, c.date);
        EXPECT_STREQ(format.GetText(), c.format);
        EXPECT_STREQ(dateFormat.GetText(), c.dateFormat);
        EXPECT_STREQ(timeFormat.GetText(), c.timeFormat);
    }
}

// Two-digit years: 0 to 29 are this century, 30 to 99 the last; a year of 100
// or more is kept as written, with a four-digit format.
TEST(DateTimeTest, ParseExpandsTwoDigitYearsAtTheCenturyCutOff)
{
    // The value decides, not the number of digits typed, so 0 and 00 both give 2000. The last row
    // tries the same limit on month and year alone.
    struct Case
    {
        const char* text;
        int year;
        const char* dateFormat;
    } cases[] = {
        {"1/1/0", 2000, "dd/mm/yy"},    {"1/1/00", 2000, "dd/mm/yy"},  {"1/1/1", 2001, "dd/mm/yy"},
        {"1/1/28", 2028, "dd/mm/yy"},   {"1/1/29", 2029, "dd/mm/yy"},  {"1/1/30", 1930, "dd/mm/yy"},
        {"1/1/31", 1931, "dd/mm/yy"},   {"1/1/99", 1999, "dd/mm/yy"},  {"1/1/100", 100, "dd/mm/yyyy"},
        {"1/1/2029", 2029, "dd/mm/yyyy"}, {"1/1/1930", 1930, "dd/mm/yyyy"},
        {"6/29", 2029, "mm/yy"},        {"6/30", 1930, "mm/yy"},       {"6/99", 1999, "mm/yy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        DateTime d(1, 1, 1);
        String dateFormat("x");
        ASSERT_TRUE(d.Parse(c.text, nullptr, &dateFormat, nullptr));
        EXPECT_EQ(d.year, c.year);
        EXPECT_STREQ(dateFormat.GetText(), c.dateFormat);
    }
}

TEST(DateTimeTest, ParseRefusesAndLeavesTheCurrentTime)
{
    // The refusals include a minute of 61, an hour of 24, a month of 13, a day of 0, a year past
    // 9999, a lone number and too many parts.
    const char* texts[] = {"13:61", "12:30-05", "2024", "", "25/13/2024", "24:00", "1/2/3/4", "12h30",
                           "10000/1/1", "0/1/2024", "1:2:3:4"};
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        DateTime d(1, 1, 1);
        String format("kept");
        EXPECT_FALSE(d.Parse(text, &format, nullptr, nullptr));
        EXPECT_STREQ(format.GetText(), "kept");
        // A failed Parse overwrites the date with the present time, although the format keeps its
        // old text. A caller that needs the previous date must copy it first. The check relies on
        // the machine's clock standing at 2024 or later.
        EXPECT_GE(d.year, 2024);
    }
}

TEST(DateTimeTest, DefaultFormats)
{
    // A two-digit year is chosen where Parse would restore the same year: 1930 qualifies, but 1929
    // would come back as 2029 and so takes four digits. The time is added when it is not midnight,
    // and a zero date leaves the time alone.
    struct Case
    {
        Fields date;
        const char* format;
    } cases[] = {
        {{2024, 3, 5, 0, 0, 0}, "dd/mm/yy"},
        {{2031, 3, 5, 10, 0, 0}, "dd/mm/yyyy hh:mm:ss"},
        {{1930, 1, 1, 0, 0, 1}, "dd/mm/yy hh:mm:ss"},
        {{1929, 1, 1, 0, 0, 0}, "dd/mm/yyyy"},
        {{0, 0, 0, 10, 0, 0}, "hh:mm:ss"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(Make(c.date).GetDefaultFormat().GetText(), c.format);
    }
}

TEST(DateTimeTest, FormatPatterns)
{
    DateTime d(2024, 3, 5, 14, 7, 9);
    // The letters mm mean minutes after hh: and the month otherwise, so mm:ss gives 03:09 here.
    // The letters j and a work like d and y, in either case. A run of three d gives nothing, and n
    // gives the month 3, even after an hour.
    struct Case
    {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd/mm/yyyy hh:mm:ss", "05/03/2024 14:07:09"},
        {"d.m.yy", "5.3.24"},
        {"mm:ss", "03:09"},
        {"hh:mm", "14:07"},
        {"ddd", ""},
        {"jj-MM-AAAA", "05-03-2024"},
        {"h'n", "14'3"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_STREQ(d.Format(c.pattern).GetText(), c.text);
    }
}

TEST(DateTimeTest, ProcessorClockIsMeasuredOnce)
{
    std::int64_t first = MeasureProcessorClock();
    EXPECT_GT(first, 0);
    // Two separate measurements would hardly agree to the last digit, so equality means that the
    // first result is kept and returned again.
    EXPECT_EQ(MeasureProcessorClock(), first);
}
