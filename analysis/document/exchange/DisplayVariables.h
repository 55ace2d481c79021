#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// "Sélectionner des variables" over a survey description's questions: the
// questions whose values the panelist lines show ("Editer..." of the
// panelist selection).
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* SelectVariablesTemplate = "IDD_300_SELECTVAR";
inline constexpr int SelectVariablesList = 3;
inline constexpr int SelectVariablesNone = 4;
inline constexpr int SelectVariablesCount = 5;
inline constexpr int SelectVariablesByType = 6;
inline constexpr int SelectVariablesAll = 7;

// The dialog with the shown questions selected; OK makes the selected ones
// the shown questions (in questionnaire order) and answers true, Cancel
// leaves them and answers false.
bool SelectDisplayVariables(const SurveyDocument& description, std::vector<int>& shown);

platform::INT_PTR SelectVariablesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam);

} // namespace quorin
