#pragma once

#include "platform/win/WinTypes.h"

#include <functional>

// How the analysis program runs its dialogs: the template by name from its
// own bundle, the template name pushed as the help context while it runs, the
// dialog translated and centred on its parent before its procedure's
// WM_INITDIALOG, owned by GetDialogOwner, and LastDialogOk telling whether it
// ended with OK. Keys go through the help filter before the dialog manager.
namespace quorin
{

// Whether the last modal dialog ended with OK (IDOK).
bool& LastDialogOk();

// The dialog's end code, or -1 when it could not be made.
platform::INT_PTR RunModalDialog(const char* templateName, platform::DLGPROC proc, platform::LPARAM param = 0,
                                 platform::HWND owner = nullptr);
// A modeless dialog, translated and centred the same way (no help context).
platform::HWND CreateModelessDialog(const char* templateName, platform::DLGPROC proc, platform::LPARAM param = 0,
                                    platform::HWND owner = nullptr);

// The filter every modal loop of the program runs first (the help keys);
// true when it handled the message. Installed by the help.
using DialogKeyFilter = std::function<bool(platform::MSG&)>;
void SetDialogKeyFilter(DialogKeyFilter filter);

} // namespace quorin
