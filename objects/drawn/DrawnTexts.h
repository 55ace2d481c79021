#pragma once

#include "core/text/String.h"

// A text of the string table, or the French text given when the table does
// not hold that id.
String DrawnText(int id, const char* french);
