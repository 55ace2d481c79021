#pragma once

#include "core/text/String.h"
#include "core/time/SystemTime.h"

#include <cstdint>

// A calendar date and time of day in local time, without a time zone. The fields
// are taken as they stand by the conversions; only Parse validates them.
// Day counts are fractional days since 1 January of year 1 00:00 (proleptic
// Gregorian): 1 January 1900 is 693595.
class DateTime
{
public:
    // The current local date and time.
    DateTime();
    explicit DateTime(std::int32_t seconds);
    explicit DateTime(const SYSTEMTIME& time);
    explicit DateTime(double days);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    void SetNow();
    void FromSystemTime(const SYSTEMTIME& time);
    void ToSystemTime(SYSTEMTIME& time) const;

    std::int64_t ToTicks() const;
    double ToDays() const;
    // A count outside years 1 to 9999, or NaN, gives the all-zero date.
    void FromDays(double days);

    // Seconds since 1 January 1970 00:00 in wrapping 32-bit arithmetic.
    std::int32_t ToSeconds() const;
    void FromSeconds(std::int32_t seconds);

    // 0 Monday ... 6 Sunday.
    int GetDayOfWeek() const;
    // ISO 8601, 1..53.
    int GetWeekNumber() const;

    // True when the text is a date, a time or both; on false the value is the
    // current date and time and the formats are untouched. Any out may be null.
    [[nodiscard]] bool Parse(const char* text, String* format = nullptr, String* dateFormat = nullptr,
                             String* timeFormat = nullptr);
    String GetDefaultFormat() const;
    String Format(const char* pattern) const;

    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

private:
    std::int64_t ToSeconds64() const;
};
