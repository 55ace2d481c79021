/*
 * Checks how dates are parsed, formatted, split and rebuilt as a count of days from 01/01/1900,
 * with the time of day as the fraction. Results depend on shared settings reached through
 * Display(), CenturyLimit() and Languages(), so the fixture fixes the first two for each test and
 * restores them afterwards. The kind number passed to the parser and formatter selects the layout:
 * 0 is a full date, 3 a time and 5 both. Later tests compare the day count with DateTime and with
 * the system clock.
 */
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/texts/Languages.h"

#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

using namespace quorin;

namespace
{

class DatesTest : public ::testing::Test
{
protected:
    // Day-first order, "-" for a missing value and a century limit of 30 are what the expected
    // texts below assume; a test that changes one relies on TearDown to put it back.
    void SetUp() override
    {
        saved = Display();
        savedLimit = CenturyLimit();
        Display().dayFirstDates = true;
        Display().nonResponseText = "-";
        CenturyLimit() = 30;
    }
    void TearDown() override
    {
        Display() = saved;
        CenturyLimit() = savedLimit;
    }
    DisplaySwitches saved;
    int savedLimit = 30;
};

// The start value of 123 shows whether the parser wrote its output: if 123 comes back, the value
// was left untouched.
double Parse(const char* text, int kind, int* result, double start = 123.0)
{
    double value = start;
    *result = ParseDateText(text, kind, &value);
    return value;
}

TEST_F(DatesTest, ParseDateText)
{
    // Dates typed without a year, such as 14/07, take the current one, so their expected values
    // are computed at run time.
    const int year = CurrentYear();
    struct Case
    {
        const char* text;
        int kind;
        int result;
        double value;
    };
    // Result 0 is success and 8 is failure, but the value left behind differs: -1 for an
    // impossible date or time, 0 for text with nothing usable, and 123 (untouched) for the other
    // rejected forms. 01/01/2000 is 36524 because 100 years of 365 days hold 24 leap days, 1900
    // not being one; for the same reason 29/02/1900 is refused.
    const Case cases[] = {
        {"01/01/1900", 0, 0, 0},
        {"02/01/1900", 0, 0, 1},
        {"01/03/1900", 1, 0, 59},
        {"01/01/2000", 0, 0, 36524},
        {"31/12/1999", 0, 0, 36523},
        {"29/02/1900", 0, 8, -1},
        {"29/02/2000", 0, 0, 36583},
        {"31/04/2010", 0, 8, -1},
        {"01/01/30", 0, 0, DayNumberOf(2030, 1, 1, 0, 0, 0)},
        {"01/01/31", 0, 0, DayNumberOf(1931, 1, 1, 0, 0, 0)},
        {"14 mars", 0, 0, DayNumberOf(year, 3, 14, 0, 0, 0)},
        {"14/07", 0, 0, DayNumberOf(year, 7, 14, 0, 0, 0)},
        {"15052010", 1, 0, DayNumberOf(2010, 5, 15, 0, 0, 0)},
        {"150510", 1, 0, DayNumberOf(2010, 5, 15, 0, 0, 0)},
        {"10h30", 3, 0, 0.4375},
        {"25:00", 3, 8, -1},
        {"12:30:36", 4, 0, (12 + 30 / 60.0 + 36 / 3600.0) / 24},
        {"05/2010", 2, 0, DayNumberOf(2010, 5, 1, 0, 0, 0)},
        {"01/01/2000 12:00:00", 5, 0, 36524.5},
        {"abc", 0, 8, 0},
        {"   ", 0, 8, 0},
        {"1/2/3/4/5/6/7", 0, 8, 123},
        {"14 mois 2010", 0, 8, 123},
        {"01/01/3000", 0, 8, 123},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " kind " << c.kind);
        int result = 0;
        const double value = Parse(c.text, c.kind, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST_F(DatesTest, DayOrderFollowsTheLocale)
{
    Display().dayFirstDates = false;
    int result = 0;
    // With the month first, 05/03 is 3 May. 13 can't be a month, so 13/03 is still read as 13
    // March and not refused.
    EXPECT_DOUBLE_EQ(Parse("05/03/2010", 0, &result), DayNumberOf(2010, 5, 3, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Parse("13/03/2010", 0, &result), DayNumberOf(2010, 3, 13, 0, 0, 0));
    EXPECT_EQ(FormatDateValue(DayNumberOf(2010, 5, 3, 0, 0, 0), 0), "05/03/2010");
    Display().dayFirstDates = true;
    EXPECT_DOUBLE_EQ(Parse("05/03/2010", 0, &result), DayNumberOf(2010, 3, 5, 0, 0, 0));
}

TEST_F(DatesTest, CenturyLimitReadsTwoDigitYears)
{
    struct Case
    {
        int year;
        int expected;
    };
    // The limit itself belongs to the 2000s: with 30, the year 30 gives 2030 and 31 gives 1931. A
    // four-digit year passes through unchanged.
    for (const Case& c : {Case{15, 2015}, Case{31, 1931}, Case{30, 2030}, Case{0, 2000}, Case{1984, 1984}})
    {
        int year = c.year;
        ExpandTwoDigitYear(&year);
        EXPECT_EQ(year, c.expected) << c.year;
    }
}

TEST_F(DatesTest, FormatDateValueByKind)
{
    const double value = DayNumberOf(2010, 5, 15, 9, 5, 7);
    const char* expected[] = {"15/05/2010", "15/05/2010", "05/2010", "09h05", "09:05:07", "15/05/2010 09:05:07",
                              "2010-05-15 09:05"};
    // Kinds 0 and 1 give the same text, and the seven expected strings are indexed by kind, so a
    // new kind needs its string at the matching place.
    for (int kind = 0; kind <= 6; kind++)
        EXPECT_EQ(FormatDateValue(value, kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(FormatDateValue(value, 7), "");
    // Zero formats as the missing-value text, although it is also the day count of 01/01/1900.
    EXPECT_EQ(FormatDateValue(0, 5), "-");
    EXPECT_EQ(FormatDateValue(36524.5, 5), "01/01/2000 12:00:00");
}

TEST_F(DatesTest, MonthNames)
{
    struct Case
    {
        const char* text;
        int month;
    };
    // French and English names are recognised in either case, from their first letters. Two
    // letters are too few, since "ma" could be mars or mai, and juin and juillet part only at the
    // fourth. Names with accented bytes give 0, the answer for no month.
    const Case cases[] = {
        {"juin", 6}, {"juillet", 7}, {"JUIL", 7}, {"june", 6}, {"July", 7}, {"mars", 3}, {"March", 3},
        {"MAR", 3},  {"avril", 4},   {"fevrier", 2}, {"f\xE9vrier", 0}, {"ao\xFBt", 0}, {"ma", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonthFromName(c.text), c.month) << c.text;
}

TEST_F(DatesTest, SplitAndMake)
{
    DateParts parts;
    parts.day = 1;
    parts.month = 1;
    parts.year = 1900;
    // Starts at -5 so that the expected 0 proves MakeDateValue wrote the result.
    double value = -5;
    ASSERT_EQ(MakeDateValue(parts, &value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(parts.weekday, 1); // a Monday
    // One second before midnight must split into 23:59:59 of the same day and not round up to the
    // next.
    SplitDateValue(DayNumberOf(2010, 1, 1, 23, 59, 59), parts);
    EXPECT_EQ(parts.year, 2010);
    EXPECT_EQ(parts.month, 1);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hours, 23);
    EXPECT_EQ(parts.minutes, 59);
    EXPECT_EQ(parts.seconds, 59);
    EXPECT_EQ(parts.weekday, 5); // a Friday
    EXPECT_EQ(parts.dayOfYear, 1);
    SplitDateValue(DayNumberOf(2000, 12, 31, 0, 0, 0), parts);
    EXPECT_EQ(parts.dayOfYear, 366);
    // Months are counted across years from 1900: December 2000 is 12 + 12 * 100 = 1212.
    EXPECT_EQ(parts.monthNumber, 12 + 12 * 100);
}

TEST_F(DatesTest, MaskLanguage)
{
    DateParts parts;
    SplitDateValue(DayNumberOf(2010, 1, 1, 9, 5, 0), parts);
    // The number of letters chooses the form: jj is the two-digit day and jjjj the weekday's name,
    // mm the month number and mmmm its name. The mask's case doesn't change the result.
    EXPECT_EQ(FormatDateMask(parts, "jjjj jj mmmm aaaa"), "Vendredi 01 Janvier 2010");
    EXPECT_EQ(FormatDateMask(parts, "JJJJ JJ MMMM AAAA"), "Vendredi 01 Janvier 2010");
    // In hhhnn the first two letters are the hour, the third is copied as a plain h, and nn is the
    // minutes, giving 09h05.
    EXPECT_EQ(FormatDateMask(parts, "jj/mm/aa hhhnn"), "01/01/10 09h05");
    EXPECT_EQ(FormatDateMask(parts, "jjj j mmm m"), "ven 1 jan 1");
    // These two codes give numbers padded to two places with a blank, hence the double space
    // between them.
    EXPECT_EQ(FormatDateMask(parts, "t e"), " 1  5");
}

// The main program's answers file stores a date as its day count from 1900,
// so a date typed in one program is the same day in the other.
TEST_F(DatesTest, AgreesWithTheMainProgramsDayCount)
{
    // Subtracting the DateTime count for 01/01/1900 moves both counts to the same origin.
    const double mainProgramDays = DateTime(2010, 5, 15, 12, 0, 0).ToDays() - DateTime(1900, 1, 1).ToDays();
    int result = 0;
    EXPECT_DOUBLE_EQ(Parse("15/05/2010 12:00:00", 5, &result), mainProgramDays);
    DateParts parts;
    SplitDateValue(mainProgramDays, parts);
    // Weekdays run from 1 for Monday here and one lower in DateTime: Saturday 15 May 2010 is 6
    // here and 5 there.
    EXPECT_EQ(parts.weekday - 1, DateTime(2010, 5, 15).GetDayOfWeek());
}

} // namespace

namespace
{

TEST_F(DatesTest, CurrentDateTexts)
{
    const long long before = StoreCurrentTime();
    const std::string today = FormatTodayDate();
    const std::string stamp = FormatNowDateTime();
    long long stored = 0;
    EXPECT_GE(StoreCurrentTime(&stored), before);
    EXPECT_EQ(stored, StoreCurrentTime());
    // The length must be certain before the year is cut out at position 6, because substr throws
    // when the position lies beyond the end.
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today.substr(6), std::to_string(CurrentYear()));
    // The stamp is the same day, with a two-digit year.
    EXPECT_EQ(stamp.substr(0, 6), today.substr(0, 6));
    EXPECT_EQ(stamp.substr(6, 2), today.substr(8, 2));
    EXPECT_EQ(FormatNowTime(false).size(), 5u);
    EXPECT_EQ(FormatNowTime(false)[2], 'h');
    EXPECT_EQ(FormatNowTime(true)[5], ':');
    int result = 0;
    // Joining the two texts and parsing them as kind 5 ties the formatters to the parser.
    const double now = Parse((today + " " + FormatNowTime(true)).c_str(), 5, &result);
    EXPECT_EQ(result, 0);
    // Values are in days, so 2.0 / 86400 allows two seconds between the two readings of the clock.
    EXPECT_NEAR(GetCurrentDateValue(), now, 2.0 / 86400);
}

} // namespace

namespace
{

// A printed header in French under a month-first locale still puts the day
// first; English printed texts follow the locale.
TEST_F(DatesTest, ThePrintedDateFollowsThePrintedTextsLanguage)
{
    // The fixture doesn't save the language state, so this test keeps it and puts it back at the
    // end; the day order is left to TearDown.
    const LanguageState savedLanguages = Languages();
    ResetLanguages();
    Display().dayFirstDates = false;
    const std::tm now = [] {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        (void)localtime_r(&t, &local);
        return local;
    }();
    char dayFirst[48], monthFirst[48];
    // The expected texts are built from the local time, where tm_mon counts from 0 and tm_year
    // from 1900.
    std::snprintf(dayFirst, sizeof dayFirst, "%02d/%02d/%d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
    std::snprintf(monthFirst, sizeof monthFirst, "%02d/%02d/%d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900);
    // The locale is month-first, so a day-first result here can come only from the paper language.
    Languages().paperLanguage = FindLanguageByCode("FR");
    EXPECT_EQ(FormatPrintedDate(), dayFirst);
    Languages().paperLanguage = FindLanguageByCode("EN");
    EXPECT_EQ(FormatPrintedDate(), monthFirst);
    Languages() = savedLanguages;
}

} // namespace
