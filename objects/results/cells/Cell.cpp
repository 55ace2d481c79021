/*
 * Draws a table cell on screen and writes it as an HTML td element, with the same background,
 * borders and font settings behind both. ApplyStyle copies the style's background, colour and font
 * into the cell but also keeps the style itself, because borders are looked up in it later. It
 * therefore has to run before measuring, painting or writing, and the style must stay alive as
 * long as the cell uses it. In styles -1 or an empty text means not set, and the cell's or table's
 * own value then holds.
 */
#include "objects/results/cells/Cell.h"

#include "objects/results/formats/TableStyle.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include "core/text/Variant.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"

#include <algorithm>

namespace
{

// The bits are 1 left, 2 top, 4 right and 8 bottom. A missing side yields a declaration that must
// come after "border-style: solid" to override it.
String SideNone(int sides, int bit, const char* name)
{
    return (sides & bit) ? String() : String("; border-") + name + "-style: none";
}

} // namespace

int BlendWithWhite(int colour, int opacity)
{
    if (opacity == 100)
        return colour;
    int result = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int x = (colour >> shift) & 0xFF;
        // HTML gets a solid colour instead of an opacity: a byte of 0 at opacity 50 becomes 127.
        const int blended = x + (255 - x) * (100 - opacity) / 100;
        result |= (blended & 0xFF) << shift;
    }
    return result;
}

Cell::Cell() : Cell(0, true) {}

Cell::Cell(int alignment, bool wrap) : Label(alignment, wrap, false) {}

Cell::~Cell() = default;

int Cell::GetPreferredWidth(DC& dc)
{
    return WithoutWrap(dc, &Label::GetMinimumWidth);
}

int Cell::GetMaximumWidth(DC& dc)
{
    return WithoutWrap(dc, &Label::GetMinimumWidth);
}

int Cell::GetMinimumWidth(DC& dc)
{
    // A fixed width wins over everything. Otherwise the least is three font heights, and the
    // text's own width counts only when it is larger and the cell does not wrap or contains a bold
    // tag.
    if (fixedWidth > 0)
        return fixedWidth;
    const int least = 3 * FontHeight(dc, font);
    const int own = LabelMinimumWidth(dc);
    if (own > least && (!wrap || text.Find("<B>", true) >= 0))
        return own;
    return least;
}

void Cell::ApplyStyle(const CellStyle* applied)
{
    style = applied;
    // A null style only removes the link; colours and font set by an earlier style remain.
    if (!applied)
        return;
    if (applied->background != -1)
        background = applied->background;
    if (applied->opacity != -1)
        opacity = applied->opacity;
    if (applied->textColour != -1)
        colour = applied->textColour;
    if (!applied->fontFamily.IsEmpty())
        font.face = applied->fontFamily;
    const String& size = applied->fontSize;
    if (!size.IsEmpty())
    {
        // A sign makes the size relative to the current one: on size 10, "+2" gives 12, "-2" gives
        // 8 and "9" gives 9. Applying the same relative style twice therefore changes the size
        // twice.
        const int n = Variant(size.MidToEnd(size[0] == '+' || size[0] == '-' ? 1 : 0)).ToInt();
        if (size[0] == '+')
            font.size += n;
        else if (size[0] == '-')
            font.size -= n;
        else
            font.size = n;
    }
    if (applied->fontStyle != -1)
        font.style = applied->fontStyle;
}

String Cell::FontCss() const
{
    return FormatCssFontStyle(font.face, font.size, font.style, colour);
}

String Cell::CellStyleText(const String& base, int tableBorderColour, bool padding)
{
    // Each added piece starts with "; ", so with an empty base the caller has to cut the first two
    // characters, as WriteCellElement does.
    String css = base;
    if (padding)
        css.AppendText("; padding: 2px; padding-bottom: 3px");
    // Font settings are added only when the base has none and the style changes at least one of
    // them.
    if (style && css.Find("font", true) < 0 &&
        (style->textColour != -1 || !style->fontFamily.IsEmpty() || !style->fontSize.IsEmpty() ||
         style->fontStyle != -1))
        css += "; " + FontCss();
    const int border = style && style->borderColour != -1 ? style->borderColour : tableBorderColour;
    if (border == -1)
        return css;
    const String colourText = FormatHtmlColour(static_cast<std::uint32_t>(border));
    // With sides 5, for example, left and right are drawn while top and bottom are set to none;
    // sides 0 adds no border at all.
    if (style && style->borderSides != -1)
    {
        const int sides = style->borderSides;
        if (sides == 0)
            return css;
        css.AppendText("; border-style: solid");
        css += SideNone(sides, 1, "left") + SideNone(sides, 2, "top") + SideNone(sides, 4, "right") +
               SideNone(sides, 8, "bottom");
        return css + "; border-width: .5pt; border-color: " + colourText;
    }
    return css + "; border-style: solid; border-width: .5pt; border-color: " + colourText;
}

void Cell::WriteCellElement(HTMLOutputStream& html, const Translation* table, int tableBorderColour)
{
    const String css = CellStyleText(String(), tableBorderColour, true);
    String attributes;
    if (!css.IsEmpty())
        attributes = "style=\"" + EscapeHtmlAttribute(css.MidToEnd(2)) + "\"";
    if (background != -1)
        attributes += " " + FormatBgColorAttribute(BlendWithWhite(background, opacity));
    if (text.Find("<B>", true) >= 0)
        attributes.AppendText(" nowrap=\"nowrap\"");
    if (columnSpan > 1)
        attributes += " colspan=\"" + Variant(columnSpan).ToString() + "\"";
    if (alignment == 1)
        attributes.AppendText(" align=\"center\"");
    else if (alignment == 2)
        attributes.AppendText(" align=\"right\"");
    if (align & AlignTop)
        attributes.AppendText(" valign=\"top\"");
    if (row == 0)
        attributes += " width=\"" + Variant(rect.Width()).ToString() + "px\"";
    // Without a style attribute the first piece starts with a blank, which is removed here.
    attributes.TrimLeft();
    html.WriteTagWithAttributes("td", attributes, false);
    if (!text.IsEmpty())
        WriteHTML(html, table);
    else
        html.WriteText(" ");
    html.WriteTag("/td", true);
}

void Cell::WriteHTMLCell(HTMLOutputStream& html, const Translation* table, int tableBorderColour)
{
    WriteCellElement(html, table, tableBorderColour);
}

void Cell::PaintBackground(DC& dc, const platform::Rect& area)
{
    if (background == -1)
        return;
    if (opacity != 100)
        dc.SetOpacity(opacity / 100.0);
    dc.FillRectangle(area, background);
    // The opacity belongs to the drawing context, so it is put back for whatever is drawn next.
    if (opacity != 100)
        dc.SetOpacity(1.0);
}

void Cell::PaintBorders(DC& dc, Pen& tablePen)
{
    Pen own(style && style->borderColour != -1 ? style->borderColour : tablePen.color);
    Pen& pen = style && style->borderColour != -1 ? own : tablePen;
    if (pen.color == -1)
        return;
    const int sides = style ? style->borderSides : -1;
    // Unset sides and 15, all four bits, share the rectangle below; other values draw their sides
    // one by one, and 0 draws none.
    if (sides != -1 && sides != 15)
    {
        if (sides & 1)
        {
            dc.MoveTo(rect.left, rect.top);
            dc.LineTo(rect.left, rect.bottom, pen);
        }
        if (sides & 2)
        {
            dc.MoveTo(rect.left, rect.top);
            dc.LineTo(rect.right, rect.top, pen);
        }
        if (sides & 4)
        {
            dc.MoveTo(rect.right, rect.top);
            dc.LineTo(rect.right, rect.bottom, pen);
        }
        if (sides & 8)
        {
            dc.MoveTo(rect.left, rect.bottom);
            dc.LineTo(rect.right, rect.bottom, pen);
        }
        return;
    }
    platform::Rect outline = rect;
    outline.right += 1;
    outline.bottom += 1;
    dc.DrawRectangle(outline, pen);
}
