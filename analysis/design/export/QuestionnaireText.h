#pragma once

#include "analysis/design/model/DesignerState.h"

#include <string>
#include <vector>

// The questionnaire as a plain-text form: the header texts, then part titles
// and numbered questions in the view's row order, each with its drawn answer
// boxes and its instruction.
namespace quorin
{

struct SurveyDocument;

// The answer width of a numeric, code or date question in characters, as
// the printed form draws it.
int FieldWidthInCharacters(const SurveyDocument& doc, int q);
// The answer zone of question q as text.
std::string FormatAnswerBoxes(const SurveyDocument& doc, int q);
// The view's rows, or the questionnaire order when the view never built them.
std::vector<QuestionRow> QuestionnaireRowsInOrder(const SurveyDocument& doc);
// The whole text of the form.
std::string BuildQuestionnaireText(const SurveyDocument& doc);
// The header texts being edited are stored first; the file is replaced
// whole. False when it could not be written.
[[nodiscard]] bool WriteQuestionnaireText(SurveyDocument& doc, const std::string& path);
// The whole questionnaire printed through the program's own text printing
// (the print question, then the pages), where the layout program that lays
// it out is not installed. False when it could not be printed.
[[nodiscard]] bool PrintQuestionnaireText(SurveyDocument& doc);

} // namespace quorin
