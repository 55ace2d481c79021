#pragma once

#include "core/text/String.h"

class Variant;

// Whether a script text is one expression: its codes hold no line end and no
// ":". Texts that come with a web request are compiled only when they are;
// statements, loops, commands and AvecEnquête all need one of the two.
bool IsSingleExpression(const String& text);

// Whether the value of a condition holds: an integer (or a real with an
// integral value within the integer range, or a text reading as one) that is not 0.
bool ConditionHolds(const Variant& value);

// The missing-value mode and scale option of a computed question's options
// value (mode + 10 when scales are not read as numbers).
int MissingModeOfOptions(int options);
bool ScalesAsNumbersOfOptions(int options);
