#pragma once

#include "core/text/String.h"

// A text of the string table in the interface language; the French text
// when the table has no entry of that id.
String ResultsText(int id, const char* french);
