#pragma once

#include "core/text/String.h"

class OutputStream;

// Escaping of texts written into HTML, and decoding of character references
// read from it. With UTF-8 output on (HtmlCharset.h) the escaping routines
// first convert the text from the code page to UTF-8.

// Element content: blanks before the first and after the last other character
// become "&nbsp;", < > " & become entities; with breaks, each CR, LF or CR LF
// becomes "&#13;&#10;", else line breaks stay.
String EscapeHtmlText(const String& text, bool breaks);
// The same escaping appended to out (which must not be the text itself).
void AppendEscapedHtmlText(String& out, const String& text, bool breaks);

// Attribute values: CR, LF or CR LF become "&#13;&#10;", " < > become
// entities; "&" and every other character stay.
String EscapeHtmlAttribute(const String& text);
// The same escaping appended to out (which must not be the text itself).
void AppendEscapedHtmlAttribute(String& out, const String& text);
// The same escaping written to the stream.
void WriteEscapedHtmlAttribute(OutputStream& out, const String& text);
// A link (an href's address or script) for an attribute value: the same
// escaping, and "&" becomes "&amp;", so that a query's "&lang=" or "&copy="
// is never read as a character reference.
String EscapeHtmlLink(const String& address);

// "&#NNN;" and "&#xHH;" become the byte of that number (its low eight bits,
// 0 gives nothing); "&name;" becomes the character of the entity table and
// vanishes when the name is unknown. A text without "&" comes back unchanged.
String DecodeHtmlEntities(const String& text);
