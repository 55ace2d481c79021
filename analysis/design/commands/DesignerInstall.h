#pragma once

// Puts the questionnaire designer into the shell's handler tables and hooks:
// the questionnaire stage's and the no-survey state's commands and menus,
// the recent files, the views that open the questionnaire view.
namespace quorin
{

void InstallDesignerHandlers();
// What the survey document asks of the designer (DocumentHooks).
void UpdateDesignerReferences();
void RefreshDesigner();
void OpenDesignerView();
// New interface fonts or colours: the questionnaire view, when open, is made
// again with them; false when it was closed.
bool ReopenDesignerView();

} // namespace quorin
