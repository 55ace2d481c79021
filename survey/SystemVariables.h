#pragma once

#include "core/text/String.h"

// The kinds of system variable, by the index whose name the question record
// keeps in VariableAutomatique.
enum SystemKind : int
{
    SystemKindNone = -1,
    SystemKindBasic = 0,
    SystemKindCounter = 1,
    SystemKindKey = 2,
    SystemKindEntryDate = 3,
    SystemKindSaveDate = 4,
    SystemKindModifyDate = 5,
    SystemKindEntryTime = 6,
    SystemKindSame = 7,
    SystemKindIdentity = 8,
};

// The stored name of a kind; null outside 0..8.
const char* GetSystemKindName(int kind);

// The next counter text: the trailing digits plus one, as wide at least
// ("A099" gives "A100"), or "1" appended when there are none.
String NextCounterText(const String& previous);

// The key test of e-mail addresses used by the answer checks.
bool IsValidMailAddress(const String& text);
