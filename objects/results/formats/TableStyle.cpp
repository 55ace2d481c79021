/*
 * Builds table styles from XML, copies them deeply and replaces their references to table colours
 * by real colours. ReadTableStyle takes the attributes of the style element and then walks its
 * children, sending each known part through ReadPart to ReadCellStyle. Colours share one int
 * encoding, in which values from TableColourUnit upwards are references into the style's own five
 * colours. These references survive reading, so a caller can count them or change the five colours
 * before ResolveTableColours overwrites them.
 */
#include "objects/results/formats/TableStyle.h"

#include "core/text/Variant.h"
#include "core/xml/XMLReader.h"
#include "html/HtmlColour.h"

#include <algorithm>

namespace
{

// Copies the object behind the pointer, so two styles never share a cell style; a null, meaning no
// style for that slot, stays null.
std::unique_ptr<CellStyle> CopyStyle(const std::unique_ptr<CellStyle>& style)
{
    return style ? std::make_unique<CellStyle>(*style) : nullptr;
}

// The attribute's text; false when absent.
bool Attribute(const XMLReader& reader, const char* name, String& out)
{
    // When the attribute is absent, out keeps its earlier value, which is why callers can ignore
    // the result and rely on the member's default.
    const Variant* value = reader.GetAttributes().Find(name);
    if (!value)
        return false;
    out = value->ToString();
    return true;
}

// Empty or absent: unset; "#" and at most two characters: a table colour
// reference; else an HTML colour (unset when it does not read).
int ReadColour(const XMLReader& reader, const char* name, int unset)
{
    String text;
    if (!Attribute(reader, name, text))
        return unset;
    text.Trim();
    if (text.IsEmpty())
        return unset;
    if (text[0] == '#' && text.GetLength() <= 3)
    {
        // "#3" becomes 3 * 16777216 = 50331648, and "#9" is held at 5. "#0" gives 0, which is a
        // plain colour and no reference.
        const int k = Variant(text.MidToEnd(1)).ToInt();
        return std::clamp(k, 0, 5) * TableColourUnit;
    }
    std::uint32_t colour = 0;
    if (!ParseHtmlColor(text, colour))
        return unset;
    // The mask keeps a plain colour below TableColourUnit, so it cannot be mistaken for a
    // reference.
    return static_cast<int>(colour & 0xFFFFFF);
}

bool IsNone(const XMLReader& reader, const char* name)
{
    String text;
    return Attribute(reader, name, text) && text.Compare("none", false) == 0;
}

// With no border attribute at all, borderSides keeps its default of -1. A border of "solid" or
// "none" settles all four sides, and the attributes of single sides are then ignored.
void ReadBorderSides(const XMLReader& reader, CellStyle& style)
{
    // The order fixes the bits: index i stands for bit 1 << i in borderSides.
    static const char* const sides[] = {"border-left", "border-top", "border-right", "border-bottom"};
    String border;
    bool present = Attribute(reader, "border", border);
    for (const char* side : sides)
        present = present || reader.GetAttributes().Find(side) != nullptr;
    if (!present)
        return;
    if (border.Compare("solid", false) == 0)
        style.borderSides = -1;
    else if (border.Compare("none", false) == 0)
        style.borderSides = 0;
    else
    {
        // Starts with all four sides and removes those marked "none": border-top="none" alone
        // gives 15 & ~2 = 13. A side with another value stays on.
        style.borderSides = 15;
        for (int i = 0; i < 4; ++i)
            if (IsNone(reader, sides[i]))
                style.borderSides &= ~(1 << i);
    }
}

void ReadFontStyle(const XMLReader& reader, CellStyle& style)
{
    String weight;
    String slant;
    const bool hasWeight = Attribute(reader, "font-weight", weight);
    const bool hasSlant = Attribute(reader, "font-style", slant);
    if (!hasWeight && !hasSlant)
        return;
    // One attribute present makes the style explicit, so font-weight="normal" gives 0 (neither
    // bold nor italic) and not -1 (unset). Bold with italic gives 3.
    style.fontStyle = 0;
    if (weight.Compare("bold", false) == 0)
        style.fontStyle |= 1;
    if (slant.Compare("italic", false) == 0)
        style.fontStyle |= 2;
}

std::unique_ptr<CellStyle> ReadCellStyle(const XMLReader& reader)
{
    auto style = std::make_unique<CellStyle>();
    style->background = ReadColour(reader, "background-color", -1);
    style->borderColour = ReadColour(reader, "border-color", -1);
    style->textColour = ReadColour(reader, "color", -1);
    String opacity;
    // An empty opacity is treated like an absent one and stays -1 instead of being converted to a
    // number.
    if (Attribute(reader, "opacity", opacity) && !opacity.IsEmpty())
        style->opacity = Variant(opacity).ToInt();
    ReadBorderSides(reader, *style);
    (void)Attribute(reader, "font-family", style->fontFamily);
    (void)Attribute(reader, "font-size", style->fontSize);
    ReadFontStyle(reader, *style);
    return style;
}

// Reads the children of an element until it closes, handing each start to the visitor.
template <class Visit>
void ReadChildren(XMLReader& reader, Visit visit)
{
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // Nodes without a start name are not shown to the visitor.
        if (!reader.GetStartName().IsEmpty())
            visit(reader.GetStartName());
        reader.SkipElement();
    }
}

// Each slot is assigned anew, so when an element occurs twice the later one wins. Slots without an
// element are left alone.
void ReadPart(XMLReader& reader, TableStylePart& part)
{
    ReadChildren(reader, [&](const String& name) {
        if (name.Compare("row", false) == 0)
            part.row = ReadCellStyle(reader);
        else if (name.Compare("col", false) == 0)
            part.col = ReadCellStyle(reader);
        else if (name.Compare("rowcol", false) == 0)
            part.rowcol = ReadCellStyle(reader);
    });
}

// Takes the text of the child whose tag is the language code; without such a child the name is
// left unchanged.
void ReadName(XMLReader& reader, const String& languageCode, String& name)
{
    ReadChildren(reader, [&](const String& code) {
        String text;
        if (code.Compare(languageCode, false) == 0 && reader.ReadElementString(code, text))
            name = text;
    });
}

// Maps an element name to a member through pointers to members, so a new part needs a line in this
// table and one in ForEachCellStyle as well.
TableStylePart* FindPart(TableStyle& style, const String& name)
{
    struct Entry
    {
        const char* name;
        TableStylePart TableStyle::*part;
    };
    static const Entry parts[] = {{"title", &TableStyle::title},
                                  {"even", &TableStyle::even},
                                  {"odd", &TableStyle::odd},
                                  {"total", &TableStyle::total},
                                  {"total-title", &TableStyle::totalTitle}};
    for (const Entry& entry : parts)
        if (name.Compare(entry.name, false) == 0)
            return &(style.*entry.part);
    return nullptr;
}

// Visits the row, col and rowcol styles of the five parts and passes over null slots, so visitors
// get a valid reference.
template <class Visit>
void ForEachCellStyle(TableStyle& style, Visit visit)
{
    for (TableStylePart* part : {&style.title, &style.even, &style.odd, &style.total, &style.totalTitle})
        for (std::unique_ptr<CellStyle>* cell : {&part->row, &part->col, &part->rowcol})
            if (*cell)
                visit(**cell);
}

} // namespace

int TableColourReference(int colour)
{
    // Catches -1 along with the plain colours, before the division.
    if (colour < TableColourUnit)
        return 0;
    return std::min(colour / TableColourUnit, 5);
}

TableStylePart::TableStylePart(const TableStylePart& other)
    : row(CopyStyle(other.row)), col(CopyStyle(other.col)), rowcol(CopyStyle(other.rowcol))
{
}

TableStylePart& TableStylePart::operator=(const TableStylePart& other)
{
    if (this != &other)
    {
        row = CopyStyle(other.row);
        col = CopyStyle(other.col);
        rowcol = CopyStyle(other.rowcol);
    }
    return *this;
}

// The picture members are left out on purpose and start from their defaults, so the copy loads its
// own picture.
TableStyle::TableStyle(const TableStyle& other)
    : id(other.id), name(other.name), img(other.img), line(other.line), title(other.title), even(other.even),
      odd(other.odd), total(other.total), totalTitle(other.totalTitle)
{
    std::copy(std::begin(other.colours), std::end(other.colours), colours);
}

TableStyle& TableStyle::operator=(const TableStyle& other)
{
    // Without this test, assigning a style to itself would throw away its loaded picture.
    if (this != &other)
    {
        id = other.id;
        name = other.name;
        img = other.img;
        line = other.line;
        std::copy(std::begin(other.colours), std::end(other.colours), colours);
        title = other.title;
        even = other.even;
        odd = other.odd;
        total = other.total;
        totalTitle = other.totalTitle;
        // The old picture belongs to the previous img; clearing both members lets the new one be
        // loaded on next use.
        picture.reset();
        pictureTried = false;
    }
    return *this;
}

bool ReadTableStyle(XMLReader& reader, const String& languageCode, TableStyle& style)
{
    if (reader.GetStartName().Compare("style", false) != 0)
        return false;
    (void)Attribute(reader, "id", style.id);
    (void)Attribute(reader, "img", style.img);
    String line;
    if (Attribute(reader, "line", line))
        style.line = Variant(line).ToInt();
    // The attributes run from color1 to color5 while the array starts at 0. An absent colour
    // becomes 0, not -1.
    for (int k = 0; k < 5; ++k)
    {
        const String name = "color" + Variant(k + 1).ToString();
        style.colours[k] = ReadColour(reader, name.GetText(), 0);
    }
    // The attributes are read before the element is entered. If it cannot be entered, the style
    // still counts as read, with the attributes alone.
    if (!reader.EnterElement("style"))
        return true;
    const String code = languageCode.IsEmpty() ? String("FR") : languageCode;
    ReadChildren(reader, [&](const String& name) {
        if (name.Compare("name", false) == 0 && reader.EnterElement("name"))
            ReadName(reader, code, style.name);
        else if (TableStylePart* part = FindPart(style, name); part && reader.EnterElement(name))
            ReadPart(reader, *part);
    });
    return true;
}

// Returns the highest number referenced, not how many are used: a style that refers only to colour
// 4 gives 4.
int TableStyleColourCount(const TableStyle& style)
{
    int count = 0;
    // The cast only lets the shared walker be used; the visitor takes each cell as const and
    // changes nothing.
    ForEachCellStyle(const_cast<TableStyle&>(style), [&](const CellStyle& cell) {
        for (int colour : {cell.background, cell.borderColour, cell.textColour})
            count = std::max(count, TableColourReference(colour));
    });
    return count;
}

// Reference k takes colours[k - 1], so 33554432 (k = 2) becomes colours[1]. The reference numbers
// are lost here, so take TableStyleColourCount beforehand if it is needed.
void ResolveTableColours(TableStyle& style)
{
    ForEachCellStyle(style, [&](CellStyle& cell) {
        for (int* colour : {&cell.background, &cell.borderColour, &cell.textColour})
            if (const int k = TableColourReference(*colour); k > 0)
                *colour = style.colours[k - 1];
    });
}
