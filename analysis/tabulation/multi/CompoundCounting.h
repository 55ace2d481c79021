#pragma once

#include <string>
#include <vector>

// The counting of a compound table (result kind 19) over the answers and the
// result table made from it: its rows the table's lines, its columns the
// column question's categories 0 to n and the total, or one total column.
namespace quorin
{

struct CompoundTable;
struct SurveyDocument;

// Line count x column count counts, line by line: -1 for the cells shown
// empty (subtitles, blank lines, another survey without the column question).
struct CompoundCounts
{
    int columns = 1;
    std::vector<int> cells;

    int& At(int line, int column) { return cells[static_cast<std::size_t>(line * columns + column)]; }
    int At(int line, int column) const { return cells[static_cast<std::size_t>(line * columns + column)]; }
};

// One pass over every observation of the survey (the selection applies to
// the lines of kinds 0, 1 and 7 only), then the other surveys' lines, then
// the subtotals.
CompoundCounts CountCompoundTable(SurveyDocument& doc, const CompoundTable& table);
// The C counts of a kind-8 line: that survey read through its own
// questionnaire; zeros when its file is missing, -1 everywhere when it is
// unreadable or lacks the column question.
std::vector<int> CountOtherSurveyLine(const SurveyDocument& doc, const CompoundTable& table, const std::string& path,
                                      int columns);

// The kind-19 steps of the result building, computation, texts and cells.
void BuildCompoundTable();
void ComputeCompoundResult();
std::string CompoundCellText(int row, int column);
void AppendCompoundDescription();
// The column question moved to the next (previous) closed question and the
// result made again; a flat table stepped forward is crossed by the first
// closed question. 1 when the result was made again.
int StepCompoundColumnVariable(int step);

} // namespace quorin
