#pragma once

#include <string>

// What the engine does with the current result by its kind: lay it out,
// compute it, build its title, notes and heading, count its data rows and
// columns; and the category of a question in one answer record.
namespace quorin
{

struct ResultTable;
struct SurveyDocument;

void ComputeResultTable();
void BuildResultLayout();
void BuildResultTitle();
void BuildResultComment();
void UpdateResultTitles();
// Empties the saved significance sentence and the per-kind notes state.
void ResetResultNotes();
// The kind's heading; false (text unchanged) for kinds without one.
bool BuildResultHeading(std::string& text);
int ResultTableDataRows(const ResultTable& table);
int ResultTableDataColumns(const ResultTable& table);
std::string FormatResultCell(int row, int column);

int GetRecordCategory(const SurveyDocument& doc, int question, const unsigned char* record);

// Chart type 4 (surface histograms) needs the rows in category order; false
// with the refusal text (screen text 7019) otherwise.
bool ChartTypeAllowed(int chartType, std::string* refusal);

} // namespace quorin
