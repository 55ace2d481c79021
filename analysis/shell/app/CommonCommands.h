#pragma once

#include "platform/win/WinTypes.h"

// The commands shared by every work stage, and the dispatch of a command to
// the handler of the current stage.
namespace quorin
{

// 1 when the command was taken (whether or not its action went through), 0
// when the stage handler must handle it.
int OnCommonCommand(int command);
// What the main window does with WM_COMMAND: hides the side panel, offers the
// command to OnCommonCommand, then to the handler of the current stage.
int DispatchStageCommand(int command);
// The home handler (no stage): only the common commands.
int OnHomeCommand(int command);
// Menu preparation: the current stage's handler, then every item whose
// handler is missing is greyed.
void DispatchMenuInit(platform::HMENU menu);
// Whether the current stage's feature table carries the command.
bool StageHasCommand(int command);
// Whether the command has what it needs in the handler tables.
bool IsCommandAvailable(int command);
// Greys, in the menu and its pop-ups, every command that is not available.
void GrayUnavailableCommands(platform::HMENU menu);

// Ctrl+Alt+T: the alternative panel fonts (on at start for German and Portuguese).
bool& PanelFontSwitch();

} // namespace quorin
