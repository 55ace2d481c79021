#pragma once

#include "core/time/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// Dates of the HTTP heads and of the server logs. The server keeps its own
// times as seconds since 1970 (UTC, 64 bits) and converts at the edges.

// The three date forms of HTTP, chosen by the fourth character, into date
// fields with no time-zone change; fields that cannot be read stay 0, and an
// unknown month name gives 13.
DateTime ParseHttpDate(std::string_view text);

// True when the fields name a real date and time (month 1..12, day within it).
bool IsValidDate(const DateTime& time);

// Seconds since 1970 of fields taken as UTC; false when they are not valid.
[[nodiscard]] bool GmtToUnix(const DateTime& time, std::int64_t& seconds);

DateTime UnixToGmt(std::int64_t seconds);
// Local time of the machine (daylight saving included).
DateTime UnixToLocal(std::int64_t seconds);

// "Tue, 15 Nov 1994 08:12:31 GMT" of the moment given in seconds since 1970.
std::string FormatHttpDate(std::int64_t unixSeconds);

// "dd/mm/yy hh:mm:ss" (the traffic log) and "hh:mm:ss" (debug entries).
std::string FormatLogDate(const DateTime& local);
std::string FormatLogClock(const DateTime& local);

// "dd-mm-yy.log", or "dd-mm-yy-hh.log" when hourly.
std::string LogFileDate(const DateTime& local, bool hourly);
