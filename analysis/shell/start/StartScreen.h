#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The start screen: shown while no survey is open, it asks what to do first
// (new survey, open, a recent survey, history, external data, a text) and
// records the choice in Start(). Quitting there ends the program through the
// main window's command 9.
namespace quorin
{

inline constexpr const char* StartScreenTemplate = "IDD_100_QUEFAITON51";

// The layout shown: the customised mode's own, "IDD_100_QUEFAITONOEM" and its
// number, when the program has it; the standard one otherwise.
std::string StartScreenTemplateName();

// The recent survey of [FICHIERS] FICn as its button shows it: the file's
// name without folder and extension.
std::string RecentSurveyLabel(const std::string& storedPath);

// Shows the start screen (modal, owned by the main window's active pop-up)
// and returns its end code: the start action chosen (StartNone when the
// screen could not be made).
int RunStartScreen();
// The start screen, then its choice: quitting sends the main window command 9.
void ShowStartScreen();

platform::INT_PTR StartScreenProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);

} // namespace quorin
