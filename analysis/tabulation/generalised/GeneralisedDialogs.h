#pragma once

#include "platform/win/WinTypes.h"

// The option dialogs of the generalised-table window that change how its
// values are sorted, simplified and turned into a new variable. Each gives
// true when confirmed, the settings then changed.
namespace quorin
{

// "Choix des variables": the chosen questions among those of the type
// filter (the filter itself chosen when opened for all types) and the
// sequence mode.
bool RunVariableChoiceDialog(bool allTypes);
platform::INT_PTR VariableChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
// "Classer les valeurs": the sort mode and direction.
bool RunSortDialog();
// "Simplifier le tableau" in mode 0 (delete), 1 (group) or 2 (edit the rules):
// the simplification text changed from the selected values.
bool RunSimplifyDialog(int mode);
// "Croiser le tableau": cross on and the crossing closed question.
bool RunCrossDialog();
// "Valeurs du tableau croisé": the current result table's cell content.
bool RunCellValuesDialog();
// "Durée": dates shown as the duration from or until a reference variable
// or value, in the chosen unit.
bool RunTableDurationDialog();
// "Regrouper les valeurs" of codes: the code positions kept, the code list
// switched on or off and its column shown.
bool RunRegroupCodesDialog();
// "Options de construction des tableaux généralisés": answer, word or
// sequence lines, the names prefix, the minimum values and the exclusions.
bool RunBuildOptionsDialog();
// "Créer une nouvelle variable": the new variable's type and the link-words flag.
bool RunRecodeDialog();

platform::INT_PTR SortDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam);
platform::INT_PTR SimplifyDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
platform::INT_PTR CrossDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam);
platform::INT_PTR CellValuesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
platform::INT_PTR TableDurationDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);
platform::INT_PTR RegroupCodesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);
platform::INT_PTR BuildOptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam);
platform::INT_PTR RecodeDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

} // namespace quorin
