#pragma once

struct QuestionRecord;

// The formula of one question (IDD_300_BASIC) and the list of every formula
// of the questionnaire (IDD_300_BASICS).
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* FormulaTemplate = "IDD_300_BASIC";
inline constexpr const char* FormulasTemplate = "IDD_300_BASICS";
// The end of either dialog when the assisted editor is asked for.
inline constexpr int AssistedEditorEnd = 10;

// The formula of the question, typed as it is; 1 on OK (or 10 for the assisted editor).
int OpenFormulaDialog(SurveyDocument& doc, QuestionRecord& question);
// The formulas dialog on question q (-1: the first with a formula).
int OpenFormulasDialog(SurveyDocument& doc, int q);
// The question number (index + 1) the assisted editor is to open; 0 none.
int& FormulaCompanionTarget();

} // namespace quorin
