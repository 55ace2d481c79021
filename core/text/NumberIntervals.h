#pragma once

#include "core/text/String.h"

#include <vector>

// One interval of a list such as "[10-20];30-*": its two ends, an open end
// being the missing value (core/MissingValue.h).
struct BasicInterval
{
    double lower = 0;
    double upper = 0;
    bool lowerIncluded = true;
    bool upperIncluded = true;
};

// Whether x lies in some interval of the list (tried in order).
bool MatchIntervals(double x, const std::vector<BasicInterval>& intervals);

// Reads one bound ("*" excepted) into a day count or a number; false when the
// text is not one.
using BasicBoundReader = bool (*)(const String& text, double& value);

// Parses a list of intervals separated by ";": "a" alone (both ends included),
// "a-b" (lower included, upper excluded), "[" and "]" around an element to say
// which ends are included, "*" for an open end. With negativeLower, a '-' that
// begins the element belongs to the lower bound. Any element that fails makes
// the whole list fail (false, out emptied); an empty list gives no interval.
[[nodiscard]] bool ParseIntervals(const String& list, BasicBoundReader readBound, bool negativeLower,
                                  std::vector<BasicInterval>& out);

// The number interval lists of the script's built-ins, its Parmi operator and
// the survey's numeric Parmi conditions.
[[nodiscard]] bool ParseIntervalList(const String& list, std::vector<BasicInterval>& out);
bool MatchIntervalList(double x, const String& list);
