#pragma once

#include "platform/win/WinTypes.h"

// "Ouvrir un tableau d'effectifs" (IDD_240_OUVTABEXT): a table of counts
// typed, pasted or loaded into the edit, then shown in the analysis window.
// Opened again on a table of counts, it shows that table's text to correct.
namespace quorin
{

inline constexpr const char* CountTableTemplate = "IDD_240_OUVTABEXT";
// The analysis-stage command "Tableau d'effectifs quelconques".
inline constexpr int CountTableCommand = 693;

// The dialog, then the table in the analysis window; 1 when it is shown,
// 0 when cancelled (nothing changed).
int OpenCountTable();

platform::INT_PTR CountTableDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);

} // namespace quorin
