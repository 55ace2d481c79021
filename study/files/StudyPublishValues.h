#pragma once

#include "core/text/String.h"

class Study;

// What both study file syntaxes share of the publication settings.

// "confirm", "message", "file", "url", "form", "script", "scriptpost" for 0 to 6.
String GetAfterSaveName(int type);
// Compared ignoring case and accents; 1 (message) for a name not in the table.
int FindAfterSaveType(const String& name);

// An access password as stored: a protected value kept, a clear one (from an
// older file) protected now, an empty one left empty.
String ProtectPassword(const String& stored);

// A period date in the files' pattern "jj/mm/aaaa hh:mm"; an unset date (0)
// as an empty text.
String FormatPeriodDate(double days);
// False, with days unchanged, for a text that is no date. An empty text and
// the "01/01/0001 00:00" of older writers read as unset (0).
bool ParsePeriodDate(const String& text, double& days);

// The longer of the pages and requests loses its last entries.
void EqualisePagesAndRequests(Study& study);
