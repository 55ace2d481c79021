#pragma once

#include "core/text/String.h"

#include <cstdint>

// A duration as the wait dialog shows it: the count of its largest non-zero
// unit (days, hours, minutes, seconds) and the unit word, "1 minute" or
// "12 heures". Seconds above 5 go up to the next multiple of 5; zero (or less)
// gives the empty text.
String FormatDuration(std::int64_t seconds);
