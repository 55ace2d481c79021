#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The survey finder's dialog ("IDD_300_CHERCHERENQUETE" for the search,
// "IDD_300_CHERCHERENQUETE1" for the history and the examples) over the
// finder's list, and the loop that switches between its modes and opens the
// survey chosen.
namespace quorin
{

struct SurveyDocument;

// Runs the finder from the mode (1 search, 2 history, 3 examples) until the
// user leaves it; "Ouvrir" opens the chosen survey. 1 when one was opened.
int ShowSurveyFinder(SurveyDocument& doc, int mode);

// The dialog's procedure; its parameter is the mode.
platform::INT_PTR SurveyFinderDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);
// The questionnaire "Ouvrir" chose in the last run ("" for none).
std::string& SurveyFinderChoice();

} // namespace quorin
