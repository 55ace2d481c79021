#pragma once

#include "platform/win/WinTypes.h"

// The commands of the entry stage's menus and how its items are enabled,
// the consultation-mode choice ("IDD_130_MODECONSULT") and the entry options
// dialog ("IDD_130_OPTSAISI").
namespace quorin
{

struct SurveyDocument;

// 1 when the command was carried out (or refused by its own dialog), 0 when
// this stage has nothing for it.
int OnEntryStageCommand(SurveyDocument& doc, int id);
void UpdateEntryStageMenu(const SurveyDocument& doc, platform::HMENU menu);
// Whether this program can carry the command out (its item is greyed otherwise).
bool IsEntryStageCommandAvailable(int id);

// The button pressed: 3 direct, 4 fast, 5 spreadsheet, 1 close.
int RunConsultModeDialog(SurveyDocument& doc);
// Opens the consultation window of the entry mode (0 is taken as 1).
void OpenConsultation(SurveyDocument& doc);
// 1 on OK (the options applied, the survey brought up to date and saved).
int RunEntryOptionsDialog(SurveyDocument& doc, bool fromFastEntry = false);

// Fills the entry stage's handlers of the shell with the open survey's.
void InstallEntryStageHandlers();

} // namespace quorin
