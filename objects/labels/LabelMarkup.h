#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

// The inline markup of texts on sheets: tags "b", "i", "u", "font" with one
// "color" or "size" attribute, colour names as tags, and line breaks.

struct MarkupToken
{
    // The text before the tag.
    String text;
    // Lower case; "\n" for a line break, empty at the end of the text.
    String tag;
    String attribute;
    String value;
};

// Reads the next token from position, which moves past it; false at the end.
[[nodiscard]] bool NextMarkupToken(const String& text, int& position, MarkupToken& token);

// A text that starts with a tag other than the markup tags, a colour name or a
// line break: HTML in a label that accepts it.
bool IsHtmlText(const String& text);

// The lines of a text as a line reader cuts them (CR, LF or CR LF); a final
// line break adds no empty line.
void ReadLines(const String& text, Strings& lines);

// Each backslash-b pair becomes "<B>" and "</B>" in turn.
String ConvertBoldToggles(const String& text);

// The pieces between "<B>" and "</B>" marks (any case): the piece before each
// mark even when empty, the last one only when not empty.
void SplitAtBoldMarks(const String& text, Strings& pieces);
