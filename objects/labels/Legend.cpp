/*
 * Draws legend lines by reusing Label for the text and reserving SwatchSpace pixels at its left
 * for a colour swatch. Layout, the widths and Paint all have to allow for the same space, or the
 * text would wrap or land wrongly. Legends stacks such lines in a container, one row each.
 */
#include "objects/labels/Legend.h"

#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"

#include "html/HTMLOutputStream.h"

namespace
{
constexpr int SwatchSpace = 11;
constexpr int SwatchSize = 8;
} // namespace

Legend::Legend(const String& text, const Font& font, int swatchColour, const Translation* table)
    : Label(0, true, false), swatchColour(swatchColour)
{
    this->font.Copy(font);
    SetText(text, table);
}

void Legend::Layout(DC& dc)
{
    // The text wraps in the narrower width; the space is added back to whatever right edge the
    // label settled on.
    rect.right -= SwatchSpace;
    Label::Layout(dc);
    rect.right += SwatchSpace;
}

int Legend::GetMinimumWidth(DC& dc)
{
    return Label::GetMinimumWidth(dc) + SwatchSpace;
}

int Legend::GetMaximumWidth(DC& dc)
{
    return WithoutWrap(dc, &Label::GetMinimumWidth); // the virtual call adds the swatch
}

void Legend::Paint(DC& dc)
{
    rect.left += SwatchSpace;
    Label::Paint(dc);
    rect.left -= SwatchSpace;
    // A height of 20 gives an inset of 6 and a swatch 8 high; at 21 it is 9 high.
    const int inset = (rect.Height() - SwatchSize) / 2;
    Pen pen(0, 0, 1);
    dc.FillDrawRectangle({rect.left, rect.top + inset, rect.left + SwatchSize, rect.bottom - inset}, swatchColour, pen);
}

void Legend::WriteHTMLRow(HTMLOutputStream& html, const Translation* table)
{
    html.WriteTag("tr", true);
    html.WriteTagWithAttributes("td", FormatBgColorAttribute(swatchColour) + " width=\"8\"", false);
    html.WriteTag("/td", true);
    html.WriteTagWithAttributes("td", "nowrap=\"nowrap\"", false);
    html.WriteText(" ");
    WriteHTML(html, table);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
}

Legend* Legends::Add(const String& text, const Font& font, int swatchColour, const Translation* table)
{
    auto legend = std::make_unique<Legend>(text, font, swatchColour, table);
    // The count before adding is the index of the new row, so the first legend gets row 0.
    legend->row = GetChildCount();
    legend->column = 0;
    Legend* added = legend.get();
    Container::Add(std::move(legend));
    return added;
}
