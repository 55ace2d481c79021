#pragma once

#include <functional>
#include <vector>

// The commit of questions deleted from a survey that holds answers: the
// answer files rewritten in the new layout, the questions then removed.
namespace quorin
{

struct SurveyDocument;

// The pending change of a question, one word per question of the survey.
inline constexpr int VariableUnchanged = 0;
inline constexpr int VariableDeleted = 4;
// The wait texts: -6 "Calcul en cours...", any other "Reformatage en cours...".
inline constexpr int ReformatWait = -5;

// Commits the questions marked VariableDeleted: the open answers file loses
// their texts (it is deleted when no text question is left), the answers
// file their fields, record by record through replacement files; then the
// questions are removed (RemoveDeletedVariables), the observations prepared
// again and the questionnaire saved. With no observations nothing is
// removed (a caller then calls RemoveDeletedVariables itself). Added and
// recomputed questions go through AppendNewVariable: any mark other than
// these two, or a list not of the survey's size, is refused. False, the
// survey and its files as they were, when a file could not be rewritten.
[[nodiscard]] bool ApplyVariableChanges(SurveyDocument& doc, const std::vector<int>& marks, int waitKind);
// Frees the questions marked VariableDeleted, keeping the order of the
// others, and marks the survey modified (also when none was marked).
void RemoveDeletedVariables(SurveyDocument& doc, const std::vector<int>& marks);
// The program's variable pipeline, installed at start-up by the data tools:
// commits the pending marks (QuestionRuntime::pending) of the survey. While
// it is empty the deletion-only commit above stands in.
std::function<bool(SurveyDocument& doc, int waitKind)>& VariableChangesPipeline();

} // namespace quorin
