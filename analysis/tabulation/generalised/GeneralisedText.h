#pragma once

#include <string>
#include <vector>

// The generalised table as rows of text: its display order, the cells of a
// row, the whole table for the transfer, the text handed to the count-table
// analysis, and its title and comment.
namespace quorin
{

class GeneralisedAnswers;

inline constexpr int GeneralisedExportMaxRows = 255;

// Sorts the values by the sort mode and direction into the display order
// (TOTAL last), keeping only the lines that pass the minimum-values rule;
// also finds the most cited value.
void SortGeneralisedValues();
// The cross columns shown: categories with counts, then the total (index
// category count + 1). Empty without cross.
std::vector<int> ShownCrossColumns();
// The column titles: "Valeurs" and the numbers' titles, or the shown
// categories' labels and "TOTAL".
std::vector<std::string> GeneralisedColumnTitles(GeneralisedAnswers& answers);
// The row's cells joined by TAB, for a value index (the value count for TOTAL).
std::string FormatGeneralisedRow(int value);
// Header, the shown rows (only the selected ones and TOTAL when more than
// one is selected) and TOTAL, each followed by a line break.
std::string GeneralisedTableText(GeneralisedAnswers& answers);
// The rows used by the count-table analysis and "R&ecoder": the selected
// ones when at least three are, else all value rows.
std::vector<int> RowsTaken();
// The count-table text of those rows (at most 255 of them, the percentage
// column dropped without cross).
std::string ExportTableForAnalysis(GeneralisedAnswers& answers);
std::string BuildGeneralisedTitle(GeneralisedAnswers& answers);
std::string BuildGeneralisedComment(const std::string& codeColumnName);

// The transfer file: title lines, two line breaks, the table, two line
// breaks, the comment; the table's start and end offsets.
struct TransferOffsets
{
    long long start = 0;
    long long end = 0;
};
TransferOffsets& GeneralisedTransferOffsets();
// The transfer file's text (the offsets set).
std::string GeneralisedTransferText(GeneralisedAnswers& answers);
// Written to a new file made with mkstemp in folder; its path, empty when
// it could not be written.
std::string WriteGeneralisedTransferFile(GeneralisedAnswers& answers, const std::string& folder);

} // namespace quorin
