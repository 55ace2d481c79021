#pragma once

#include "core/containers/Array.h"
#include "core/text/String.h"

#include <vector>

class DateTime;
class Strings;
struct BasicInterval;

// The script language has no date type: a date is a text that DateTime::Parse
// accepts ("31/12/2010", "31/12/2010 14:30", "14:30"). These routines give the
// operators, the built-ins and the sample conditions their date arithmetic.

[[nodiscard]] bool ParseDateText(const String& text, DateTime& out);
bool IsDateText(const String& text);
// The date moved by that many days (fractions move the time of day), written
// in the format recognised in the text. For texts IsDateText accepts.
String AddDaysToDateText(const String& text, double days);
// First minus second in days, to the whole second.
double DateTextDifference(const String& first, const String& second);
// -1, 0 or 1; a first text that is no date is -1, then a second one 1. When
// either has no time of day, only the dates are compared.
int CompareDateTexts(const String& first, const String& second);

// A list of dates and date intervals, as the number lists but with dates as
// bounds; the first '-' of an element separates its bounds.
[[nodiscard]] bool ParseDateIntervalList(const String& list, std::vector<BasicInterval>& out);
bool MatchDateIntervalList(const String& date, const String& list);

// The parts of a text at every ";", each trimmed; empty parts kept.
void SplitSemicolonList(const String& text, Strings& out);
// Ranges such as "1;3-5;8" as pairs (first, second) appended to out, kept only
// when lowest <= first <= second <= highest.
void ParseNumberList(const String& text, Array<int>& out, int lowest, int highest);
