#pragma once

#include "platform/win/WinTypes.h"

#include <cstddef>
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

// The key filters of the windows that give keys their own meaning (the fast
// entry, the spreadsheet), stacked over the help filter. The top one sees the
// messages of its window and of its children first; every modal dialog run
// through RunModalDialog meanwhile suspends them until it closes.
void PushKeyFilter(platform::HWND window, DialogKeyFilter filter);
void PopKeyFilter();
// The top filter (unless suspended) then the help filter; true when one used the message.
bool RunKeyFilters(platform::MSG& msg);
// Suspends the pushed filters while it lives (a message box asked from a filtered window).
class KeyFilterSuspension
{
public:
    KeyFilterSuspension();
    ~KeyFilterSuspension();
    KeyFilterSuspension(const KeyFilterSuspension&) = delete;
    KeyFilterSuspension& operator=(const KeyFilterSuspension&) = delete;

private:
    std::size_t saved;
};

} // namespace quorin
