#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// The question combo every dialog with one uses: a placeholder control of
// the template is replaced by a combo of the questions its list filter
// admits (list kind 1), as many rows tall as the survey calls for.
namespace quorin
{

struct SurveyDocument;

// The new combo's style: a drop-down list (or an editable drop-down with
// EditableCombos), a tab stop unless CombosWithoutTabStop.
unsigned QuestionComboStyle();
// Replaces the dialog's control id by the question combo (shown unless the
// template keeps the control hidden) and fills it with
// the admitted questions' labels (ListedQuestions(doc, 1) in that order);
// its drop-down is as wide as the longest label + 50. The drop-down width
// set, or -1 when the control is not there.
int MakeQuestionCombo(const SurveyDocument& doc, platform::HWND dialog, int id);
// The same for a dialog that admits its own questions, in that order.
int MakeQuestionCombo(const SurveyDocument& doc, platform::HWND dialog, int id, const std::vector<int>& questions);
// Visible rows for that many admitted questions of a survey of that size.
int QuestionComboRowsOf(int admitted, int surveyQuestions);

} // namespace quorin
