/*
 * Writes the opening tags, cells and closing tags from which study tables are put together. The
 * functions keep no state and check no nesting, so callers must open the table, then a row, write
 * its cells, and close them in reverse order.
 */
#include "web/study/tables/TableRows.h"

#include "html/HTMLOutputStream.h"

#include <string>

void BeginStudyTable(HTMLOutputStream& html)
{
    html.WriteTagWithAttributes("table", "class=\"table\" border=\"1\" cellspacing=\"0\"", true);
}

void BeginHeaderRow(HTMLOutputStream& html) { html.WriteTagWithAttributes("tr", "class=\"row1\"", true); }

// The caller owns the counter and advances it. Counter 4 gives class "row" and HighlightOff(this,
// 4), so the script's number and the class come from the same value.
void BeginBodyRow(HTMLOutputStream& html, int counter)
{
    const String number(std::to_string(counter).c_str());
    html.WriteTagWithAttributes("tr",
                                String(counter % 2 == 0 ? "class=\"row\"" : "class=\"oddrow\"")
                                    + " onMouseOver=\"HighlightOn(this);\" onMouseOut=\"HighlightOff(this, " + number
                                    + ");\"",
                                true);
}

void WriteTableCell(HTMLOutputStream& html, const char* cellClass, bool nowrap, const String& text, bool bold)
{
    String attributes;
    if (cellClass != nullptr && *cellClass != 0)
        attributes = HtmlAttribute("class", cellClass);
    // The separating space is added only after a class attribute, so a cell without a class gets
    // nowrap alone.
    if (nowrap)
        attributes += String(attributes.IsEmpty() ? "" : " ") + "nowrap=\"nowrap\"";
    if (attributes.IsEmpty())
        html.WriteTag("td", false);
    else
        html.WriteTagWithAttributes("td", attributes, false);
    const String shown = text.IsEmpty() ? String(" ") : text;
    html.WriteFormattedText(shown, bold ? HtmlBold : 0);
    html.WriteTag("/td", true);
}

void WriteFirstCell(HTMLOutputStream& html, const String& text) { WriteTableCell(html, "column1", false, text); }

void EndRow(HTMLOutputStream& html) { html.WriteTag("/tr", true); }

void EndTable(HTMLOutputStream& html) { html.WriteTag("/table", true); }
