#pragma once

#include "platform/win/WinTypes.h"

// The templates of the survey document's own dialogs: the transfer of a
// produced text ("IDD_300_PRODUIRE"), the two password dialogs
// ("IDD_001_PWDMETTRE", "IDD_001_PWDVERIF") and the survey held by another
// computer ("IDD_003_OUVRIR"). They are made findable by name
// once, before the program's bundle, so that a template of the same name in
// the program's resources wins over these.
namespace quorin
{

void RegisterDocumentDialogTemplates();

// The procedure of those dialogs that offer nothing but buttons (the transfer
// choice, the survey held elsewhere): the dialog ends with the id of the
// button pressed, or with IDCANCEL on Escape.
platform::INT_PTR ButtonChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);

// Control ids of those dialogs.
inline constexpr int TransferPrinterButton = 1;
inline constexpr int TransferReportButton = 3;
inline constexpr int TransferClipboardButton = 4;
inline constexpr int TransferFileButton = 5;

inline constexpr int PasswordProtectBox = 13;
inline constexpr int PasswordErrorText = 14;
inline constexpr int PasswordField = 21;
inline constexpr int PasswordConfirmField = 22;
inline constexpr int PasswordFieldLabel = 11;
inline constexpr int PasswordConfirmLabel = 12;

inline constexpr int LockedSurveyText = 10;
inline constexpr int LockedSurveyNote = 11;
inline constexpr int LockedSurveyOpenAnyway = 3;

} // namespace quorin
