#pragma once

#include "analysis/analyses/factor/FactorDialogs.h"
#include "platform/win/WinTypes.h"

#include <vector>

// The dialogs of the multiple correspondence analysis: its questions (the
// principal components' criteria template with texts of its own), the
// graph options ("IDD_211_OPTAFCM") and the dimensions ("IDD_211_DIMAFCM").
namespace quorin
{

inline constexpr int McaMinimumQuestions = 2;

using McaQuestionsState = CriteriaDialogState;
// Closed questions (types 1, 2, 3 and 5), 2 to 255, non-responses ignored or counted.
const CriteriaRules& McaQuestionRules();

// True when confirmed: the chosen questions and the non-response option stored.
bool ChooseMcaQuestions();
bool EditMcaOptions();
bool EditMcaDimensions();

platform::INT_PTR McaQuestionsDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR McaOptionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR McaDimensionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
