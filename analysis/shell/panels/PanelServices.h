#pragma once

// Installs what the panels, options, fonts, colours, about box, update check
// and report link give the program: their commands in the shell's handler
// table, the home panel's procedure, the customised mode and the clipboard
// tap of the report link. The program's start-up calls it once, after
// InstallShellServices.
namespace quorin
{

void InstallPanelServices();

} // namespace quorin
