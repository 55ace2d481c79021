/*
 * Writes rows of a card's HTML table. Both functions open a row and a cell with the background
 * colour, let the label or the table write its own content, and close the cell; they differ in
 * whether the row is closed too.
 */
#include "objects/results/CardHtmlRows.h"

#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"

#include "html/HTMLOutputStream.h"

void WriteCardPartRowHTML(HTMLOutputStream& html, Label& part, int background, const String& span,
                          const Translation* translation)
{
    html.WriteTagWithAttributes("tr", "valign=\"top\" " + part.GetStyleAttribute(false), true);
    html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(background) + span, false);
    part.WriteHTML(html, translation);
    html.WriteTag("/td", true);
    html.WriteTag("/tr", true);
}

void WriteCardTableCellHTML(HTMLOutputStream& html, Cells& table, int background, const String& span,
                            const Translation* translation)
{
    html.WriteTagWithAttributes("tr", "valign=\"top\"", true);
    html.WriteTagWithAttributes("td", Cells::GetHTMLBgColorAttribute(background), false);
    table.WriteHTML(html, translation);
    html.WriteTag("/td", true);
    // With a span, the caller has to add the chart's cell and close the row itself.
    if (span.IsEmpty())
        html.WriteTag("/tr", true);
}
