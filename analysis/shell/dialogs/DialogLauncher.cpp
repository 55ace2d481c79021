/*
 * Runs every dialog through one shared procedure, Dispatch, which ties a new window to its
 * caller's procedure and forwards messages until the window is destroyed. Make passes that
 * procedure in Pending, because the first messages arrive before the creation call has returned
 * the handle. Modal loops hand their messages to RunKeyFilters, which tries the top pushed filter,
 * then the help filter. Pushed filters are suspended by depth, not removed, so those pushed during
 * a suspension still work.
 */
#include "analysis/shell/dialogs/DialogLauncher.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quorin
{

namespace
{

// The procedures of the dialogs running now; the one being made waits in
// Pending until its window exists.
std::map<platform::HWND, platform::DLGPROC>& Procedures()
{
    static std::map<platform::HWND, platform::DLGPROC> procedures;
    return procedures;
}

platform::DLGPROC& Pending()
{
    static platform::DLGPROC pending = nullptr;
    return pending;
}

DialogKeyFilter& Filter()
{
    static DialogKeyFilter filter;
    return filter;
}

struct PushedFilter
{
    platform::HWND window = nullptr;
    DialogKeyFilter filter;
};

std::vector<PushedFilter>& Pushed()
{
    static std::vector<PushedFilter> pushed;
    return pushed;
}

// The pushed filters below this depth are suspended.
std::size_t& SuspendedBelow()
{
    static std::size_t depth = 0;
    return depth;
}

platform::INT_PTR Dispatch(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    auto found = Procedures().find(dialog);
    if (found == Procedures().end())
    {
        if (Pending() == nullptr)
            return 0;
        found = Procedures().emplace(dialog, Pending()).first;
        Pending() = nullptr;
    }
    // Copied because the procedure may destroy its own dialog: the nested WM_DESTROY then erases
    // the entry that found points to.
    const platform::DLGPROC proc = found->second;
    if (message == platform::WM_INITDIALOG)
    {
        TranslateDialog(dialog);
        CenterWindow(dialog, 2);
    }
    const platform::INT_PTR result = proc != nullptr ? proc(dialog, message, wParam, lParam) : 0;
    if (message == platform::WM_NCDESTROY || message == platform::WM_DESTROY)
        Procedures().erase(dialog);
    return result;
}

platform::HWND Make(const char* templateName, platform::DLGPROC proc, platform::LPARAM param, platform::HWND owner)
{
    RegisterQuorinBundle();
    Pending() = proc;
    const platform::HWND dialog = platform::CreateDialogParam(nullptr, templateName, owner, Dispatch, param);
    // Creation can fail before any message has claimed the procedure; left set, it would be bound
    // to the next unknown window.
    Pending() = nullptr;
    return dialog;
}

} // namespace

bool& LastDialogOk()
{
    static bool ok = false;
    return ok;
}

void SetDialogKeyFilter(DialogKeyFilter filter) { Filter() = std::move(filter); }

void PushKeyFilter(platform::HWND window, DialogKeyFilter filter)
{
    Pushed().push_back({window, std::move(filter)});
}

void PopKeyFilter()
{
    if (!Pushed().empty())
        Pushed().pop_back();
    // Keeps the depth within the stack: with two filters suspended, popping one lowers it from 2
    // to 1, so a filter pushed next still runs.
    SuspendedBelow() = std::min(SuspendedBelow(), Pushed().size());
}

bool RunKeyFilters(platform::MSG& msg)
{
    if (Pushed().size() > SuspendedBelow())
    {
        const PushedFilter& top = Pushed().back();
        // A null window takes messages of any window. When the top filter does not apply or
        // declines, the filters beneath it are not tried.
        const bool mine = top.window == nullptr || msg.hwnd == top.window || platform::IsChild(top.window, msg.hwnd);
        if (mine && top.filter && top.filter(msg))
            return true;
    }
    return Filter() && Filter()(msg);
}

KeyFilterSuspension::KeyFilterSuspension() : saved(SuspendedBelow()) { SuspendedBelow() = Pushed().size(); }

KeyFilterSuspension::~KeyFilterSuspension() { SuspendedBelow() = std::min(saved, Pushed().size()); }

platform::INT_PTR RunModalDialog(const char* templateName, platform::DLGPROC proc, platform::LPARAM param,
                                 platform::HWND owner)
{
    if (owner == nullptr)
        owner = GetDialogOwner();
    PushHelpContext(templateName);
    platform::INT_PTR result = -1;
    // Taken before the dialog is made, so a filter pushed by its WM_INITDIALOG lies above the
    // suspended depth and stays active.
    const KeyFilterSuspension suspended;
    if (const platform::HWND dialog = Make(templateName, proc, param, owner))
        result = platform::RunModalDialog(dialog, owner, RunKeyFilters);
    PopHelpContext();
    // Written after the loop, so this dialog's result replaces that of any dialog opened from
    // within it.
    LastDialogOk() = result == platform::IDOK;
    return result;
}

platform::HWND CreateModelessDialog(const char* templateName, platform::DLGPROC proc, platform::LPARAM param,
                                    platform::HWND owner)
{
    return Make(templateName, proc, param, owner != nullptr ? owner : GetDialogOwner());
}

} // namespace quorin
