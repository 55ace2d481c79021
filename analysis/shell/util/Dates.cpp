/*
 * Converts between date texts, calendar fields and date values, which are doubles counting days
 * from 1 January 1900 as 0 with the time of day as the fraction. ParseDateText splits a text into
 * fields and MakeDateValue checks them and computes the value. SplitDateValue goes the other way
 * and feeds FormatDateValue, while FormatDateMask prints fields already split. The display
 * settings choose day or month first, and the shared century limit decides how two-digit years are
 * read, so both must be set before texts are converted.
 */
#include "analysis/shell/util/Dates.h"

#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/shell/util/Words.h"

#include "core/text/String.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace quorin
{

namespace
{

constexpr int Failed = 8;
// February is held with 28 days; MonthLength adds the leap day.
constexpr int MonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// UI text 13011, the month names the parser knows.
constexpr const char* MonthNameList =
    "01_JAN 02_FEV 02_FEB 03_MAR 04_APR 04_AVR 05_MAY 05_MAI 06_JUIN 06_JUN 07_JUIL 07_JUL 08_AOU 08_AUG "
    "09_SEP 10_OCT 11_NOV 12_DEC";

// The French paper texts 735-741 and 742-753.
constexpr const char* DayNames[7] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
// "D\xE9" is split from "cembre" because c and e are hex digits and would be read as part of the
// escape.
constexpr const char* MonthNames[12] = {"Janvier", "F\xE9vrier", "Mars",      "Avril",   "Mai",      "Juin",
                                        "Juillet", "Ao\xFBt",   "Septembre", "Octobre", "Novembre", "D\xE9" "cembre"};

// The month must be 1 to 12, as it indexes the table directly.
int MonthLength(int year, int month)
{
    return month == 2 && IsLeapYear(year) ? 29 : MonthLengths[month - 1];
}

// Formats may use only int conversions, six at most. Arguments beyond those the format uses are
// ignored, and longer output is cut at 95 characters.
std::string Printed(const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e, f);
    return buffer;
}

// The key starts with an underscore, which ties the match to the start of a name, and the two
// characters before it are the month number. "_AVR" is found after "04" and gives 0 * 10 + 4 = 4.
int LookUpMonth(const std::string& key)
{
    const char* found = std::strstr(MonthNameList, key.c_str());
    if (found == nullptr || found - MonthNameList < 2)
        return 0;
    return (found[-2] - '0') * 10 + (found[-1] - '0');
}

// An empty field passes too; the caller skips those beforehand.
bool IsDigitsAndStops(const std::string& field)
{
    for (char c : field)
        if (!(c >= '0' && c <= '9') && c != '.')
            return false;
    return true;
}

void ReplaceAll(std::string& text, const std::string& element, const char* code)
{
    // The search resumes 2 bytes further on, so codes must be exactly two bytes long. A code is
    // then never searched again for the same element.
    for (std::size_t at = text.find(element); at != std::string::npos; at = text.find(element, at + 2))
        text.replace(at, element.size(), code);
}

} // namespace

int& CenturyLimit()
{
    static int limit = 30;
    return limit;
}

// Century years are leap only when divisible by 400: 1900 is not, 2000 is. Day numbers depend on
// this from the first year counted.
int IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }
int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

int CurrentYear()
{
    // Read from the clock at the first call and kept for the rest of the run.
    static const int year = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_year + 1900;
    }();
    return year;
}

void ExpandTwoDigitYear(int* year)
{
    // With the limit at 30, year 30 becomes 2030 and 31 becomes 1931. Negative years and those
    // from 100 up are left as they are.
    if (*year >= 0 && *year < 100)
        *year += *year <= CenturyLimit() ? 2000 : 1900;
}

int MonthFromName(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length < 3)
        return 0;
    // Upper case matches the list, so the case of the input does not matter.
    const String upper = String(text).ToUpper();
    // Four letters first: "JUIN" and "JUIL" share their first three.
    if (length >= 4)
        if (int month = LookUpMonth("_" + std::string(upper.GetText(), 4)))
            return month;
    // Reached when the four letters are not in the list: "Janvier" fails as "_JANV" and is found
    // as "_JAN". "Juillet" was already found as "_JUIL".
    return LookUpMonth("_" + std::string(upper.GetText(), 3));
}

std::string DayName(int weekday) { return weekday >= 1 && weekday <= 7 ? DayNames[weekday - 1] : ""; }
std::string MonthName(int month) { return month >= 1 && month <= 12 ? MonthNames[month - 1] : ""; }

int FindFirstOf(const char* set, const char* text)
{
    // The loop ends before the terminator, which strchr would otherwise find in every set.
    for (int i = 0; text[i] != 0; i++)
        if (std::strchr(set, text[i]) != nullptr)
            return i;
    return -1;
}

// Text that already has separators is only trimmed. Compact digits are cut into pairs and a year:
// "50324" becomes "050324" and then "05 03 24", and "5032024" becomes "05 03 2024".
std::string NormalizeCompactDate(const char* text)
{
    std::string s = text;
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
    if (FindFirstOf("- /,;:hms", s.c_str()) >= 0)
        return s;
    // An odd length means the first number lost its leading zero, so it is put back before
    // cutting.
    if (s.size() == 5 || s.size() == 7)
        s = "0" + s;
    // The test keeps substr from throwing when the text is shorter than the position asked for.
    auto part = [&s](std::size_t from, std::size_t n) { return from < s.size() ? s.substr(from, n) : std::string(); };
    return part(0, 2) + " " + part(2, 2) + " " + part(4, 4);
}

// Checks nothing, so the caller passes valid fields; a year before 1900 adds no days. 1 March 1900
// at 12:00 gives 31 + 28 + 0 days and 12 / 24, that is 59.5.
double DayNumberOf(int year, int month, int day, int hours, int minutes, int seconds)
{
    int days = 0;
    for (int y = 1900; y < year; y++)
        days += DaysInYear(y);
    for (int m = 1; m < month && m <= 12; m++)
        days += MonthLength(year, m);
    days += day - 1;
    return days + (hours + minutes / 60.0 + seconds / 3600.0) / 24.0;
}

// Returns 1 on success, 0 when the fields make no date. On failure the value and the derived
// fields are untouched, but the year may already have been expanded.
int MakeDateValue(DateParts& p, double* value)
{
    if (p.seconds < 0 || p.seconds > 59 || p.minutes < 0 || p.minutes > 59 || p.hours < 0 || p.hours > 23
        || p.month < 1 || p.month > 12 || p.day < 0 || p.day > 31)
        return 0;
    ExpandTwoDigitYear(&p.year);
    // Tested after the year is expanded, because 29 February depends on the full year: 29/02/24 is
    // accepted as 2024.
    if (p.day > MonthLength(p.year, p.month))
        return 0;
    int dayOfYear = p.day;
    for (int m = 1; m < p.month; m++)
        dayOfYear += MonthLength(p.year, m);
    int days = 0;
    for (int y = 1900; y < p.year; y++)
        days += DaysInYear(y);
    days += dayOfYear - 1;
    *value = days + (p.hours + p.minutes / 60.0 + p.seconds / 3600.0) / 24.0;
    p.dayNumber = days;
    p.dayOfYear = dayOfYear;
    // Day 0 was a Monday, which is 1. Day 59 gives 59 % 7 + 1 = 4, a Thursday. The added 7 keeps
    // the result in range for a negative day number.
    p.weekday = ((days % 7) + 7) % 7 + 1;
    // Months count from January 1900 as 1, so March 2024 is 3 + 12 * 124 = 1491.
    p.monthNumber = p.month + 12 * (p.year - 1900);
    return 1;
}

bool IsDateValue(double value)
{
    static const double last = DayNumberOf(9999, 12, 31, 23, 59, 59);
    // The upper bound also keeps the day number within int for the cast in SplitDateValue.
    return std::isfinite(value) && value >= 0 && value <= last;
}

void SplitDateValue(double value, DateParts& p)
{
    // A field that holds no day a date can be (a damaged file) splits as no date.
    if (!IsDateValue(value))
        value = 0;
    const int days = static_cast<int>(value);
    double h = (value - days) * 24.0;
    p.hours = static_cast<int>(h);
    double m = (h - p.hours) * 60.0;
    // The 0.01 absorbs rounding in the fraction: 29.995 minutes counts as 30, and the seconds,
    // -0.3 + 0.5, then truncate to 0. Without it the time would show a minute less.
    p.minutes = static_cast<int>(m + 0.01);
    p.seconds = static_cast<int>((m - p.minutes) * 60.0 + 0.5);
    if (p.seconds < 0)
        p.seconds = 0;
    if (p.seconds >= 60)
    {
        p.seconds = 0;
        p.minutes++;
    }
    // Reached when the 0.01 lifts the last minute of an hour, such as 59.995, to 60.
    if (p.minutes >= 60)
    {
        p.minutes = 0;
        p.hours++; // an hour of 24 stays on its day: it shows as 24:00
    }
    int year = 1900;
    int rest = days;
    // Takes whole years off the day count. The increment comes after the length is read, so the
    // year subtracted is the one just tested.
    while (rest >= DaysInYear(year))
        rest -= DaysInYear(year++);
    int month = 1;
    while (month < 12 && rest >= MonthLength(year, month))
        rest -= MonthLength(year, month++);
    p.year = year;
    p.month = month;
    // What remains counts from 0. Day 59 leaves 59 - 31 - 28 = 0 in month 3, so it is 1 March
    // 1900.
    p.day = rest + 1;
    p.dayNumber = days;
    p.dayOfYear = days - static_cast<int>(DayNumberOf(year, 1, 1, 0, 0, 0)) + 1;
    p.weekday = ((days % 7) + 7) % 7 + 1;
    p.monthNumber = month + 12 * (year - 1900);
}

// Kinds 0, 1 and 5 read a date with an optional time, 2 a month and year, 3 and 4 a time. Returns
// 0 on success. On failure the value is 0 for a text too short or without a word character, and -1
// when the fields make no valid date. The other failures leave it untouched.
int ParseDateText(const char* text, int kind, double* value)
{
    const std::size_t length = std::strlen(text);
    if (!HasWordChar(text) || (length < 4 && std::strcmp(text, "0") != 0))
    {
        *value = 0;
        return Failed;
    }
    if (kind < 0 || kind > 5)
        return Failed;
    const std::string normalized = NormalizeCompactDate(text);
    int fields[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    while (at < normalized.size())
    {
        // The h separates as well, so "14h30" gives the fields 14 and 30.
        const std::size_t end = normalized.find_first_of("- /,;:h", at);
        const std::string field = normalized.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? normalized.size() : end + 1;
        if (field.empty())
            continue; // a run of separators counts once
        if (count == 6)
            return Failed;
        int number = 0;
        if (IsDigitsAndStops(field))
        {
            // Stops at the first full stop, so "12.5" counts as 12. It also stops once the number
            // passes 2500, which keeps long digit runs from overflowing and lets the test below
            // refuse them.
            for (std::size_t i = 0; i < field.size() && field[i] >= '0' && field[i] <= '9' && number <= 2500; i++)
                number = number * 10 + (field[i] - '0');
        }
        else if ((number = MonthFromName(field.c_str())) == 0)
            return Failed;
        if (number > 2500)
            return Failed;
        fields[count++] = number;
    }
    DateParts parts;
    if (kind <= 1 || kind == 5)
    {
        // Even with month-first display, a first field above 12 cannot be a month and is taken as
        // the day: "25/03/2024" is 25 March.
        const bool monthFirst = !Display().dayFirstDates && fields[0] <= 12;
        parts.month = monthFirst ? fields[0] : fields[1];
        parts.day = monthFirst ? fields[1] : fields[0];
        // Two fields are a day and a month, and the current year is supplied.
        parts.year = count == 2 ? CurrentYear() : fields[2];
        ExpandTwoDigitYear(&parts.year);
        parts.hours = fields[3];
        parts.minutes = fields[4];
        parts.seconds = fields[5];
    }
    else if (kind == 2)
    {
        // A month alone is stored as its first day: "03/2024" is 1 March 2024.
        parts.day = 1;
        parts.month = fields[0];
        parts.year = count == 1 ? CurrentYear() : fields[1];
    }
    else
    {
        // A bare time is placed on day 0, so the value is only the fraction: "14h30" gives 14.5 /
        // 24, about 0.604.
        parts.day = 1;
        parts.month = 1;
        parts.year = 1900;
        parts.hours = fields[0];
        parts.minutes = fields[1];
        parts.seconds = kind == 4 ? fields[2] : 0;
    }
    double result = 0;
    if (!MakeDateValue(parts, &result))
    {
        *value = -1.0;
        return Failed;
    }
    *value = result;
    return 0;
}

std::string FormatDateValue(double value, int kind)
{
    // Value 0 stands for no answer, so midnight on 1 January 1900 cannot be shown as a date or a
    // time.
    if (value == 0)
        return Display().nonResponseText;
    if (kind < 0 || kind > 6)
        return std::string();
    DateParts p;
    SplitDateValue(value, p);
    const bool dayFirst = Display().dayFirstDates;
    // Only the default case follows the display's day or month order; kinds 5 and 6 have a fixed
    // one. With day first, 59.75 gives "01/03/1900", and kind 3 gives "18h00".
    switch (kind)
    {
    case 2: return Printed("%02d/%04d", p.month, p.year);
    case 3: return Printed("%02dh%02d", p.hours, p.minutes);
    case 4: return Printed("%02d:%02d:%02d", p.hours, p.minutes, p.seconds);
    case 5: return Printed("%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hours, p.minutes, p.seconds);
    case 6: return Printed("%04d-%02d-%02d %02d:%02d", p.year, p.month, p.day, p.hours, p.minutes);
    default:
        return Printed("%02d/%02d/%04d", dayFirst ? p.day : p.month, dayFirst ? p.month : p.day, p.year);
    }
}

// Works in two passes: elements first become two-byte codes, then the codes become values.
// Replacing directly would rescan inserted names, so the m of "Mardi" would be taken for a month.
// For 5 March 2024, "jj/mm/aaaa" becomes "#4/#8/#0" and then "05/03/2024".
std::string FormatDateMask(const DateParts& p, const char* mask)
{
    struct Element
    {
        const char* text;
        const char* code;
    };
    // Longer elements of a letter come first, so "aaaa" is taken before "aa".
    static const Element elements[] = {
        {"aaaa", "#0"}, {"aa", "#1"},   {"jjjj", "#2"}, {"jjj", "#3"}, {"jj", "#4"}, {"j", "#5"},
        {"mmmm", "#6"}, {"mmm", "#7"},  {"mm", "#8"},   {"m", "#9"},   {"hh", "\xA4" "0"}, {"nn", "\xA4" "1"},
        {"ss,s", "\xA4" "2"}, {"ss", "\xA4" "3"}, {"A", "\xB0" "0"}, {"e", "\xB0" "1"}, {"t", "\xB0" "2"},
    };
    std::string text;
    // Digits and the three lead bytes are dropped from the mask so that its own text cannot be
    // mistaken for a code. The mask is cut at 255 characters.
    for (const char* c = mask; *c != 0 && text.size() < 255; c++)
        if (std::strchr("\xB0#\xA4" "0123456789", *c) == nullptr)
            text += *c;
    for (const Element& e : elements)
    {
        ReplaceAll(text, e.text, e.code);
        ReplaceAll(text, String(e.text).ToLower().GetText(), e.code);
        ReplaceAll(text, String(e.text).ToUpper().GetText(), e.code);
    }
    // Cuts after lowering the case, so "Jeudi" gives "jeu". Juin and Juillet both give "jui".
    auto lowerCut = [](const std::string& name) { return std::string(String(name.c_str()).ToLower().GetText()).substr(0, 3); };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        const char c = text[i];
        if ((c != '#' && c != '\xA4' && c != '\xB0') || i + 1 >= text.size())
        {
            out += c;
            continue;
        }
        // Steps onto the code's digit, so the loop goes on after the pair.
        const int n = text[++i] - '0';
        if (c == '#')
        {
            switch (n)
            {
            case 0: out += Printed("%04d", p.year); break;
            case 1: out += Printed("%02d", p.year % 100); break;
            case 2: out += DayName(p.weekday); break;
            case 3: out += lowerCut(DayName(p.weekday)); break;
            case 4: out += Printed("%02d", p.day); break;
            case 5: out += Printed("%d", p.day); break;
            case 6: out += MonthName(p.month); break;
            case 7: out += lowerCut(MonthName(p.month)); break;
            case 8: out += Printed("%02d", p.month); break;
            default: out += Printed("%d", p.month); break;
            }
        }
        else if (c == '\xA4')
        {
            switch (n)
            {
            case 0: out += Printed("%02d", p.hours); break;
            case 1: out += Printed("%02d", p.minutes); break;
            case 2: out += Printed("%02d", p.seconds); break;
            default: out += FormatDecimalText(false, Display().numberDecimals, p.seconds); break;
            }
        }
        else
        {
            switch (n)
            {
            case 0: out += Printed("%d", p.dayOfYear); break;
            case 1: out += Printed("%2d", p.weekday); break;
            // The quarter: month 5 gives 4 / 3 + 1 = 2 in whole numbers.
            default: out += Printed("%2d", (p.month - 1) / 3 + 1); break;
            }
        }
    }
    return out;
}

namespace
{

std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace

namespace
{

std::string TodayDate(bool dayFirst)
{
    const std::tm now = LocalNow();
    // tm_mon counts from 0 and tm_year from 1900, hence the additions.
    return Printed("%02d/%02d/%d", dayFirst ? now.tm_mday : now.tm_mon + 1, dayFirst ? now.tm_mon + 1 : now.tm_mday,
                   now.tm_year + 1900);
}

} // namespace

std::string FormatTodayDate() { return TodayDate(Display().dayFirstDates); }

std::string FormatPrintedDate()
{
    const LanguageState& languages = Languages();
    const bool english = GetLanguageCode(languages.paperLanguage) == "EN";
    // Month first needs both a month-first display and English as the paper language; otherwise
    // the day comes first.
    return TodayDate(Display().dayFirstDates || !english);
}

std::string FormatNowTime(bool withSeconds)
{
    const std::tm now = LocalNow();
    return withSeconds ? Printed("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec)
                       : Printed("%02dh%02d", now.tm_hour, now.tm_min);
}

std::string FormatNowDateTime()
{
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight.
    const std::tm now = LocalNow();
    const bool dayFirst = Display().dayFirstDates;
    return Printed("%02d/%02d/%02d %02d:%02d", dayFirst ? now.tm_mday : now.tm_mon + 1,
                   dayFirst ? now.tm_mon + 1 : now.tm_mday, now.tm_year % 100, now.tm_hour, now.tm_min);
}

// Gives the system clock's seconds, not a date value as used elsewhere here. A null out is
// allowed.
long long StoreCurrentTime(long long* out)
{
    const long long now = static_cast<long long>(std::time(nullptr));
    if (out != nullptr)
        *out = now;
    return now;
}

double GetCurrentDateValue()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local time on the same scale as parsed dates, so the two can be compared or subtracted
    // directly.
    return DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
}

} // namespace quorin
