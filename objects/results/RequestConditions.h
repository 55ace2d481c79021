#pragma once

#include "core/text/String.h"

// Whether a condition that came with a web request may run: one expression
// made only of names (plain or in square brackets), numbers, texts,
// parentheses and the comparison, arithmetic and logical operators. A name
// followed by "(" (a function or an array), members, statements, separators
// and line breaks refuse it.
bool IsSafeRequestCondition(const String& text);
