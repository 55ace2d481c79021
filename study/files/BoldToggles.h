#pragma once

#include "core/text/String.h"

// Texts of older files mark bold with the two characters backslash and 'b',
// each occurrence toggling: they become "<B>" and "</B>" alternately,
// starting with "<B>".
String ConvertBoldToggles(const String& text);
