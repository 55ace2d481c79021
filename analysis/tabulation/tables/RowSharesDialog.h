#pragma once

#include "platform/win/WinTypes.h"

// The dialog "Définir une répartition": one label and one edit per data row
// of the current table, the shares typed in percent.
namespace quorin
{

inline constexpr const char* RowSharesTemplate = "IDD_131_DEFREPART";
inline constexpr int RowSharesErrorText = 7;
// Data row k (from 1) has its label at 2k + 10 and its edit at 2k + 11.
inline constexpr int RowShareLabelId(int k) { return 2 * k + 10; }
inline constexpr int RowShareEditId(int k) { return 2 * k + 11; }

// lParam points at the dialog's RowSharesDialogModel.
platform::INT_PTR RowSharesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);
// Runs the dialog over the current table; 1 when a valid distribution was
// confirmed, 2 when cancelled.
int EditRowShares();

} // namespace quorin
