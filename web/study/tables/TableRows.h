#pragma once

#include "core/text/String.h"

class HTMLOutputStream;

// The look every study table shares: the table element, header rows, body
// rows with their highlight handlers, and cells whose empty text is written
// as one blank.

void BeginStudyTable(HTMLOutputStream& html);
void BeginHeaderRow(HTMLOutputStream& html);
// Class "row" for an even counter, "oddrow" for an odd one, with
// HighlightOn/HighlightOff handlers filled with the counter.
void BeginBodyRow(HTMLOutputStream& html, int counter);
// A cell of the class (none when empty), nowrap when asked, holding the text
// escaped, or one blank when it is empty.
void WriteTableCell(HTMLOutputStream& html, const char* cellClass, bool nowrap, const String& text, bool bold = false);
// The first cell of a body row (class "column1").
void WriteFirstCell(HTMLOutputStream& html, const String& text);
void EndRow(HTMLOutputStream& html);
void EndTable(HTMLOutputStream& html);
