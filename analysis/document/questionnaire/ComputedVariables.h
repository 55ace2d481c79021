#pragma once

// The computed variables of the open survey (questions that carry a
// formula) recomputed after answers changed, through the companion library.
namespace quorin
{

struct SurveyDocument;

// The companion action that recomputes the computed variables.
inline constexpr int RecomputeVariablesAction = 104;

// With ask, only after "Mettre à jour les variables calculées ?" was answered
// yes; nothing without a question that carries a formula. True when the
// recomputation ran.
bool UpdateComputedVariables(SurveyDocument& doc, bool ask);

} // namespace quorin
