#pragma once

// "Options de dépouillement": the options the tabulation engine applies to
// every table, and the weighting test it asks.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int ComputeWeightsResult = 8; // "Calculer..."

// "Référence des variables (tableaux récapitulatifs) :" 0 name, 1 label.
int& SummaryReference();

// 1 when the weighting is on and its variable is numeric, else 0.
int IsWeightingActive(const SurveyDocument& doc);
// The survey setting "weight": the weighting variable's name, empty when
// the weighting is off or the variable is not numeric.
void RecordWeightingVariable(const SurveyDocument& doc);

// IDD_140_OPTDEPOU on the current settings: 1 (OK), 2 (Annuler, nothing
// changed) or 8 ("Calculer...": the weighting is turned on).
int TabulationOptionsDialog(SurveyDocument& doc);
// The launcher: the dialog, then the weighting variable recorded; the
// quota weighting tool, when present, for "Calculer...".
int ShowTabulationOptions(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
