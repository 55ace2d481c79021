#pragma once

#include <string>
#include <vector>

// The calculation formulas of computed questions: their states, the text of
// every formula with one header line per question, and the edits of the
// formulas dialog.
namespace quorin
{

struct SurveyDocument;

inline constexpr int AutomaticVariableBit = 0x100;
inline constexpr int BasicCalculationKind = 1;

// 0 no formula, 1 a formula not calculated automatically, 2 calculated automatically.
int FormulaState(const SurveyDocument& doc, int q);

// The formulas text and where each question's header line starts in it (-1 without formula).
struct FormulasText
{
    std::string text;
    std::vector<int> positions;
};
FormulasText BuildFormulasText(const SurveyDocument& doc);
// "%d-%s" and " *" with a formula, one more '*' when calculated automatically.
std::string FormulaListLabel(const SurveyDocument& doc, int q);
// The formula goes; an automatic calculation goes with it (other automatic kinds stay).
void DeleteFormula(SurveyDocument& doc, int q);
void SetAutomaticCalculation(SurveyDocument& doc, int q, bool on);
// "Calcul automatique" over a selection: every selected question with a formula.
void ApplyAutomaticCalculation(SurveyDocument& doc, const std::vector<int>& selected, bool on);
// The bitwise or of the selected questions' states; 0 when one has no formula.
int CombinedFormulaState(const SurveyDocument& doc, const std::vector<int>& selected);
// The next (step 1) or previous (-1) question with a formula after q; -1 none.
int StepFormula(const SurveyDocument& doc, int q, int step);

} // namespace quorin
