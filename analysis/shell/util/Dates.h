#pragma once

#include <string>

// Dates and times of the analysis program. A date is a day number: the days
// since 1 January 1900 (day 0, a Monday), plus the time of day as a fraction,
// the count the answers files of both programs store.
namespace quorin
{

struct DateParts
{
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    int day = 0;         // 1-31
    int month = 0;       // 1-12
    int year = 0;        // four digits
    int dayNumber = 0;   // whole days of the value
    int monthNumber = 0; // month + 12 * (year - 1900)
    int weekday = 0;     // 1 Monday ... 7 Sunday
    int dayOfYear = 0;   // 1 for 1 January
};

// "limitesiecle": a two-digit year y is 2000 + y when y is at most the limit.
int& CenturyLimit();

// Mask kinds 0 to 5 parse; 0 with the value on success, 8 on failure (the value
// 0 for an empty or too short text, -1 for an impossible date, unchanged after
// a bad field).
int ParseDateText(const char* text, int kind, double* value);
// Kinds 0 to 6; 0 writes the non-response text; other kinds write nothing.
std::string FormatDateValue(double value, int kind);
// The mask language: aaaa aa jjjj jjj jj j mmmm mmm mm m hh nn ss,s ss A e t.
std::string FormatDateMask(const DateParts& parts, const char* mask);
double GetCurrentDateValue();
// 1 and the value when the parts (seconds to year) form a valid date and
// time, completing the other fields; 0 otherwise.
int MakeDateValue(DateParts& parts, double* value);
// Whether a stored value is a day of 1900 to 9999 (finite, not before 1900).
[[nodiscard]] bool IsDateValue(double value);
void SplitDateValue(double value, DateParts& parts);
int IsLeapYear(int year);
int DaysInYear(int year);
// Read from the clock on the first call and kept for the run.
int CurrentYear();
void ExpandTwoDigitYear(int* year);
// 1-12 from the text's first four letters when they name a month ("juin",
// "juil"), else its first three; 0 when none.
int MonthFromName(const char* text);
std::string DayName(int weekday);
std::string MonthName(int month);
// Trims blanks and rewrites a date of digits only into "dd mm yyyy".
std::string NormalizeCompactDate(const char* text);
int FindFirstOf(const char* set, const char* text);

// The current local date and time as the program writes them: "dd/mm/yyyy"
// (month first when the locale says so), "hhhmm" or "hh:mm:ss", and
// "dd/mm/yy hh:mm"; StoreCurrentTime gives the calendar time in seconds.
std::string FormatTodayDate();
// Today's date in a printed page's header, in the form of the printed
// texts' language: day first, unless they are English and the locale puts
// the month first.
std::string FormatPrintedDate();
std::string FormatNowTime(bool withSeconds);
std::string FormatNowDateTime();
long long StoreCurrentTime(long long* out = nullptr);

// The day number of a local date and time, without checking it.
double DayNumberOf(int year, int month, int day, int hours, int minutes, int seconds);

} // namespace quorin
