#pragma once

#include "core/text/String.h"

class HTMLOutputStream;
class Sheet;

// The page writers' texts: a string of the table translated through the
// sheet's study's translation table when it has one.
String PageWriterText(const Sheet& sheet, int id, const char* french);

// The pieces the HTML page and the web form share.
namespace pagewriter
{
inline constexpr unsigned PageObjectKinds = 3823;    // all but nodes, relations and OLE objects
inline constexpr unsigned LoginObjectKinds = 3311;   // the same without inputs
inline constexpr unsigned RepeatedMaskKinds = 2055;  // shapes, text boxes, titles and media
inline constexpr unsigned DrawnKinds = 2055;         // written as HTML even with the images flag
inline constexpr unsigned CardKindsAsImages = 232;   // variable, group, compound and characteristics cards
inline constexpr int BarHeight = 40;

// The page counter of the navigation bars: " n / count " in Arial 8 points.
void WritePageCounter(HTMLOutputStream& html, int page, int count);
// A hidden pop-up table that the page's scripts fill (input pop-up, calendar).
void WritePopupTable(HTMLOutputStream& html, const char* tableId, const char* cellId);
} // namespace pagewriter
