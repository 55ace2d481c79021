#pragma once

#include "ui/texts/StringIds.h"

// The program's string table (resources/strings/strings.txt, compiled in).

// The French text of an id in UTF-8 as the table holds it; null for an unknown id.
const char* FindStringTableText(int id);

// The Windows-style load of a text into a buffer of bufferSize characters: the
// text cut to bufferSize - 1 characters; returns the length copied (0 for an
// unknown id). StringID grows its buffer from 32 while the text fills it.
int LoadStringTableText(int id, char* buffer, int bufferSize);

// The buffer size with which StringID finally reads a text of this length.
int StringBufferSizeFor(int length);
