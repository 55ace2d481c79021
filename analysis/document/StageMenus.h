#pragma once

#include "platform/win/WinTypes.h"

// The stage items of the main menu bar and the showing of the side panel,
// as the open survey's stage and panel kind say. The program's start-up
// fills the shell's hooks with these (InstallStageMenuHooks).
namespace quorin
{

// Enables and checks the stage items of the bar: save, backup, the three
// stages and the five panel kinds.
void UpdateStageMenus(platform::HMENU bar);
// Shows (after a refresh) or hides the side panel; with no stage it always
// hides it. A panel shown from hidden takes the focus.
void ShowSidePanel(bool show);
// Whether the side panel is shown.
bool& SidePanelShown();

void InstallStageMenuHooks();

} // namespace quorin
