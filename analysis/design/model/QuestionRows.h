#pragma once

#include "analysis/design/model/DesignerState.h"

#include <vector>

// The questionnaire order of rows (part titles and questions) built from the
// part and question tables, and the tables rebuilt from a row order.
namespace quorin
{

struct SurveyDocument;

// The rows of the survey: questions before the first part, then each part's
// title followed by its questions.
std::vector<QuestionRow> BuildQuestionRows(const SurveyDocument& doc);
// Rows rebuilt from the tables; the selection is emptied.
void RebuildRowOrder(SurveyDocument& doc);
// The rows' question and part fields from the row order; every part's first
// question becomes the question index at its title row.
void RenumberRows(SurveyDocument& doc);
// An empty row (all fields -1) at a position, then RenumberRows.
void InsertRow(SurveyDocument& doc, int position, int kind);
// The question and part tables in the order of the rows given (rows that
// name a question or part not in the table are ignored; questions and parts
// absent from the rows are dropped). The rows become the designer's rows,
// renumbered; each question's place before is kept for the renumbering.
void ApplyRowOrder(SurveyDocument& doc, std::vector<QuestionRow> rows);

} // namespace quorin
