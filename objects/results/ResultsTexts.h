#pragma once

#include "core/text/String.h"

#include <vector>

// A text of the string table in the interface language; the French text,
// translated as the interface asks, when the table has no entry of that id.
String ResultsText(int id, const char* french);

// The format with each "%s" replaced by the next of the values (empty once
// they run out).
String FillNoteText(const String& format, const std::vector<String>& values);
