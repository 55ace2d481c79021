#pragma once

#include "core/text/String.h"

#include <cstdint>

// Colours are Windows colour values: red in the low byte, then green, then blue.

// "#RRGGBB" with upper-case hexadecimal digits.
String FormatHtmlColour(std::uint32_t colour);

// "#" and one to six hexadecimal digits read as RRGGBB, or a colour name of
// the HTML table (case and accents ignored). False for anything else.
[[nodiscard]] bool ParseHtmlColor(const String& text, std::uint32_t& colour);

// Flags of the CSS font texts.
enum CssFontFlags : int
{
    CssBold = 1,
    CssItalic = 2,
    CssUnderline = 4,
    CssStrikeOut = 8,
};

// "font: [bold] [italic] <size>pt <face>" ('face' quoted when it holds a blank),
// then "; color: #RRGGBB" unless colour is -1, then the text decoration.
String FormatCssFontStyle(const String& face, int size, int flags, std::int32_t colour);
// style="<FormatCssFontStyle>"
String FormatCssStyleAttribute(const String& face, int size, int flags, std::int32_t colour);
