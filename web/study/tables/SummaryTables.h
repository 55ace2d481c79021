#pragma once

#include <string>
#include <vector>

// The summary (table 3): per section a title line and a table whose rows are
// questions, their first cell the question's name in bold.
struct SummaryRow
{
    std::string name;
    std::vector<std::string> cells; // after the first; an empty one is a blank
};

struct SummarySection
{
    std::string title;
    // Bold header texts (width 50) after the first header cell.
    std::vector<std::string> headers;
    // Blank header cells after those (the modality columns).
    int blankHeaders = 0;
    // Cells from this index on are written nowrap (the modality columns).
    std::size_t nowrapFrom = static_cast<std::size_t>(-1);
    std::vector<SummaryRow> rows;
};

// The sections with a "br/" between them.
std::string WriteSummaryTablesHtml(const std::string& studyTitle, const std::vector<SummarySection>& sections);

// A closed question's modality cells: columns cells, a blank where the
// question has no more modalities, ".........." in the sixth, else
// "label (count ; percent)".
std::vector<std::string> SummaryModalityCells(const std::vector<std::string>& modalityTexts, int columns);
