#include "analysis/shell/dialogs/DialogOwner.h"

#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

platform::HWND& MainWindow()
{
    static platform::HWND window = nullptr;
    return window;
}

platform::HWND GetDialogOwner()
{
    const platform::HWND main = MainWindow();
    if (main == nullptr || !platform::IsWindow(main))
        return platform::GetDesktopWindow();
    // The active window when the main window owns it, directly or through its owners.
    for (platform::HWND w = platform::GetActiveWindow(); w != nullptr; w = platform::GetWindow(w, platform::GW_OWNER))
        if (platform::GetWindow(w, platform::GW_OWNER) == main)
            return platform::GetActiveWindow();
    return main;
}

} // namespace quorin
