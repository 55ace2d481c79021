#pragma once

#include "platform/win/WinTypes.h"

// The dialog "Eléments à transférer" on screen: boxes 11 to 15 for the
// elements, 30 for the automatic choices.
namespace quorin
{

struct TransferElementsBoxes;

inline constexpr const char* TransferElementsTemplate = "IDD_310_RAPPORT1";
inline constexpr int TransferAutomaticBox = 30;

// The dialog procedure; lParam points at the boxes, which OK rewrites.
platform::INT_PTR TransferElementsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam);

// Installs the dialog as the program's element choice.
void InstallTransferElementsDialog();

} // namespace quorin
