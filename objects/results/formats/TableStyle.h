#pragma once

#include "core/text/String.h"

#include <memory>

class XMLReader;

namespace platform
{
class Bitmap;
}

// A colour of a table style: -1 unset, a plain colour below 16777216 (red in
// the low byte), or a reference to table colour k written as k * 16777216.
inline constexpr int TableColourUnit = 16777216;

// The table colour a reference points to (1 to 5, larger counts as 5); 0 for
// a plain colour or -1.
int TableColourReference(int colour);

// One cell style of a table style; every member may be unset.
struct CellStyle
{
    int background = -1;
    int opacity = -1;
    int borderColour = -1;
    int textColour = -1;
    // -1 all four sides solid; 0 no border; else bits 1 left, 2 top, 4 right, 8 bottom.
    int borderSides = -1;
    String fontFamily;
    // "+n" or "-n" relative to the cell's size in points, else an absolute size.
    String fontSize;
    // Bits 1 bold, 2 italic.
    int fontStyle = -1;
};

// The three optional styles of one part of a table style.
struct TableStylePart
{
    std::unique_ptr<CellStyle> row;
    std::unique_ptr<CellStyle> col;
    std::unique_ptr<CellStyle> rowcol;

    TableStylePart() = default;
    TableStylePart(const TableStylePart& other);
    TableStylePart& operator=(const TableStylePart& other);
    TableStylePart(TableStylePart&&) = default;
    TableStylePart& operator=(TableStylePart&&) = default;
};

// A named set of cell styles for the parts of a results table, with five
// table colours that the styles may reference and the card may replace.
struct TableStyle
{
    String id;
    String name; // in the interface language
    String img;
    int line = 1;
    int colours[5] = {0, 0, 0, 0, 0};
    TableStylePart title;
    TableStylePart even;
    TableStylePart odd;
    TableStylePart total;
    TableStylePart totalTitle;
    // Loaded on first use; never copied with the style.
    std::shared_ptr<platform::Bitmap> picture;
    bool pictureTried = false;

    TableStyle() = default;
    TableStyle(const TableStyle& other);
    TableStyle& operator=(const TableStyle& other);
};

// Reads the element "style" the reader stands on, the display name in the
// language of the code; false (nothing read) when it is another element.
bool ReadTableStyle(XMLReader& reader, const String& languageCode, TableStyle& style);

// The largest table-colour reference of the style's backgrounds, border
// colours and text colours (0 when none).
int TableStyleColourCount(const TableStyle& style);

// Replaces every reference of the style's cell styles by its table colour.
void ResolveTableColours(TableStyle& style);
