#pragma once

#include "ui/texts/StringIds.h"

// The program's string table (resources/strings/strings.txt, compiled in). It
// is the one string table of the programs: registered among the platform's
// resources, so the platform's LoadString and StringID read the same texts.

// Makes the table findable by the platform's string loads (once; the loads
// below do it themselves).
void RegisterStringTable();

// The Windows-style load of a text into a buffer of bufferSize characters, in
// the current code page: the text cut to bufferSize - 1 characters; returns
// the length copied (0 for an unknown id). StringID grows its buffer from 32
// while the text fills it.
int LoadStringTableText(int id, char* buffer, int bufferSize);

// The buffer size with which StringID finally reads a text of this length.
int StringBufferSizeFor(int length);
