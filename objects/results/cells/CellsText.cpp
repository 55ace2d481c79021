// The HTML and plain-text forms of a results table.
#include "objects/results/cells/Cells.h"

#include "core/text/Variant.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlColour.h"
#include "html/HtmlEscape.h"

#include <algorithm>
#include <cstring>

// The first pass sizes the grid by the highest starting row and column, the second fills it. Only
// starting positions are filled: with a cell at column 0 spanning three and another at column 3,
// the line has four slots, and slots 1 and 2 stay null. A table without cells gives an empty grid.
std::vector<std::vector<Cell*>> Cells::StartGrid() const
{
    int rows = 0;
    int columns = 0;
    for (int i = 0; i < GetCellCount(); ++i)
    {
        rows = std::max(rows, GetCell(i)->row + 1);
        columns = std::max(columns, GetCell(i)->column + 1);
    }
    std::vector<std::vector<Cell*>> grid(static_cast<std::size_t>(rows),
                                         std::vector<Cell*>(static_cast<std::size_t>(columns), nullptr));
    for (int i = 0; i < GetCellCount(); ++i)
    {
        Cell* cell = GetCell(i);
        // A negative position has no slot, and the cast below would turn it into a huge index.
        if (cell->row < 0 || cell->column < 0)
            continue;
        Cell*& slot = grid[static_cast<std::size_t>(cell->row)][static_cast<std::size_t>(cell->column)];
        if (!slot)
            slot = cell;
    }
    return grid;
}

void Cells::WriteHTML(HTMLOutputStream& html, const Translation* table)
{
    if (GetCellCount() == 0)
        return;
    // The first cell added supplies the font and colour of the whole table element.
    const Cell& first = *GetCell(0);
    String attributes = "cellspacing=\"0\" align=\"center\" style=\"" +
                        EscapeHtmlAttribute(FormatCssFontStyle(first.font.face, first.font.size, first.font.style,
                                                               first.colour));
    const String borderText =
        borderColour == -1 ? String() : FormatHtmlColour(static_cast<std::uint32_t>(borderColour));
    if (borderColour != -1)
    {
        if (tableStyle)
            attributes.AppendText("; border-collapse: collapse");
        else
            attributes += "; border-style: solid; border-width: 1; border-color: " + borderText +
                          "; border-collapse: collapse";
    }
    // This closes the style attribute opened above, so further declarations have to be appended
    // before it.
    attributes.AppendChar('"');
    html.WriteTagWithAttributes("table", attributes, true);
    const String gapAttributes =
        borderColour == -1 ? String()
                           : "style=\"border-style: solid; border-width: .5pt; border-color: " + borderText + "\"";
    const std::vector<std::vector<Cell*>> grid = StartGrid();
    for (const std::vector<Cell*>& line : grid)
    {
        html.WriteTag("tr", true);
        const int columns = static_cast<int>(line.size());
        for (int c = 0; c < columns;)
        {
            if (Cell* cell = line[static_cast<std::size_t>(c)])
            {
                cell->WriteHTMLCell(html, table, borderColour);
                // Stepping over the spanned columns keeps filler cells out of them: a cell at
                // column 1 with span 3 continues at column 4. The minimum of 1 keeps the loop
                // moving when a span is 0.
                c += std::max(cell->columnSpan, 1);
                continue;
            }
            html.WriteTagWithAttributes("td", gapAttributes, false);
            html.WriteText(" ");
            html.WriteRaw("\r\n");
            html.WriteTag("/td", true);
            ++c;
        }
        html.WriteTag("/tr", true);
    }
    html.WriteTag("/table", true);
}

namespace
{

// Text made up entirely of the given characters becomes empty.
void TrimEnd(String& text, const char* characters)
{
    int end = text.GetLength();
    while (end > 0 && std::strchr(characters, text[end - 1]))
        --end;
    text.SetLength(end);
}

} // namespace

String Cells::GetText() const
{
    String out;
    for (const std::vector<Cell*>& line : StartGrid())
    {
        String row;
        // A tab after every column position keeps the columns aligned.
        for (const Cell* cell : line)
        {
            if (cell)
                row += cell->GetText();
            row.AppendChar('\t');
        }
        // Only the tabs after the last filled column go. A, an empty position and B give A, two
        // tabs and B; leading tabs stay, so a later value keeps its column.
        TrimEnd(row, " \t");
        out += row + "\r\n";
    }
    // Empty rows at the end vanish with their line breaks, while those between filled rows remain
    // as blank lines.
    TrimEnd(out, " \r\n");
    return out;
}
