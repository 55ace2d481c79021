#pragma once

#include "core/text/String.h"

class Cells;
class HTMLOutputStream;
class Label;
class Translation;

// The rows of a card's HTML table. A part's row spans the row's columns with
// span (the colspan when the chart stands beside the table, else empty); the
// table's row stays open after its cell for the chart beside it when span
// is given.
void WriteCardPartRowHTML(HTMLOutputStream& html, Label& part, int background, const String& span,
                          const Translation* translation);
void WriteCardTableCellHTML(HTMLOutputStream& html, Cells& table, int background, const String& span,
                            const Translation* translation);
