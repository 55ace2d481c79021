/*
 * Builds the summary page as one HTML string: each section becomes a bold title line and its own
 * table, written in order through one shared stream. Callers prepare the cell texts beforehand,
 * and the modality helper pads them to a fixed column count so that rows line up with the blank
 * headers.
 */
#include "web/study/tables/SummaryTables.h"

#include "core/text/StdString.h"
#include "html/HTMLOutputStream.h"
#include "web/study/StudyText.h"
#include "web/study/tables/TableRows.h"

namespace
{

void WriteSummarySection(HTMLOutputStream& html, const std::string& studyTitle, const SummarySection& section)
{
    html.WriteTagWithAttributes("span", "class=\"row1\"", false);
    html.WriteFormattedText(FromStdString(studyTitle + " - " + section.title), HtmlBold);
    html.WriteTag("/span", true);
    BeginStudyTable(html);
    BeginHeaderRow(html);
    html.WriteTagWithAttributes("td", "width=\"100\"", false);
    html.WriteText(" ");
    html.WriteTag("/td", true);
    for (const std::string& header : section.headers)
    {
        html.WriteTagWithAttributes("td", "width=\"50\"", false);
        html.WriteFormattedText(FromStdString(header), HtmlBold);
        html.WriteTag("/td", true);
    }
    // Nothing compares header and cell counts, so headers plus blankHeaders must equal each row's
    // cell count for the columns to line up.
    for (int i = 0; i < section.blankHeaders; ++i)
        WriteTableCell(html, "cell", true, String());
    EndRow(html);
    for (const SummaryRow& row : section.rows)
    {
        html.WriteTagWithAttributes("tr", "class=\"row\"", true);
        WriteTableCell(html, "column1", false, FromStdString(row.name), true);
        // With nowrapFrom 2, cells 0 and 1 may wrap and later ones may not; the default, the
        // largest size_t, lets them all wrap.
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            WriteTableCell(html, "cell", i >= section.nowrapFrom, FromStdString(row.cells[i]));
        EndRow(html);
    }
    EndTable(html);
}

} // namespace

std::string WriteSummaryTablesHtml(const std::string& studyTitle, const std::vector<SummarySection>& sections)
{
    return WriteHtml([&](HTMLOutputStream& html) {
        for (std::size_t i = 0; i < sections.size(); ++i)
        {
            if (i > 0)
                html.WriteTag("br/", true);
            WriteSummarySection(html, studyTitle, sections[i]);
        }
    });
}

std::vector<std::string> SummaryModalityCells(const std::vector<std::string>& modalityTexts, int columns)
{
    std::vector<std::string> cells;
    for (int i = 0; i < columns; ++i)
    {
        // The missing-text test comes first, so five texts leave the sixth cell blank, not dotted.
        // Seven texts in eight columns give texts 0 to 4, dots, text 6 and a blank.
        if (i >= static_cast<int>(modalityTexts.size()))
            cells.emplace_back();
        else if (i == 5)
            cells.emplace_back("..........");
        else
            cells.push_back(modalityTexts[i]);
    }
    return cells;
}
