#pragma once

#include "platform/win/WinTypes.h"

// The dialogs of the questionnaire view: the search bar, the header dialog
// IDD_128_ENTETE and the part dialog IDD_128_INTERTITRE.
namespace quorin
{

struct SurveyDocument;

platform::INT_PTR SearchBarProc(platform::HWND bar, platform::UINT message, platform::WPARAM wParam,
                                platform::LPARAM lParam);
// 1 on OK.
int RunHeaderDialog(SurveyDocument& doc);

} // namespace quorin
