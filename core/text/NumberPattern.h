#pragma once

#include "core/text/String.h"

// Numbers written after a pattern the user types: digit characters ('#' optional,
// '0' required), an optional decimal character ('.' or ','), an optional group
// blank and an optional exponent ("E0"), between literal prefix and suffix texts
// (quoted with "'" where they hold pattern characters); a second form after ';'
// is checked but never written. The group separator written is a blank and the
// exponent mark "e".
//
// The missing value gives the empty text, a malformed pattern "###". The
// pattern is read again at every call: nothing is kept between calls.
String FormatNumberByPattern(double value, const String& pattern);
