#pragma once

#include "platform/win/WinTypes.h"

#include <functional>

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
// The entry command: the window of the preferred entry mode for new
// observations (the spreadsheet only modifies existing ones).
int RunPreferredEntry(SurveyDocument& doc);
// Opens the consultation window of the entry mode (0 is taken as 1).
void OpenConsultation(SurveyDocument& doc);
// 1 on OK (the options applied, the survey brought up to date and saved).
int RunEntryOptionsDialog(SurveyDocument& doc, bool fromFastEntry = false);

// The fast entry and spreadsheet windows of the data tools, installed with
// them; while one is empty its consultation button is greyed and the
// preferred mode falls back to the direct window.
struct EntryWindowHooks
{
    // Mode 0 new observations, 1 modification; observation -1 the remembered one.
    std::function<int(SurveyDocument& doc, int mode, int observation)> runFastEntry;
    std::function<int(SurveyDocument& doc)> runSpreadsheet;
};
EntryWindowHooks& EntryWindows();

// Fills the entry stage's handlers of the shell with the open survey's.
void InstallEntryStageHandlers();

} // namespace quorin
