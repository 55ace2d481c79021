#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <map>
#include <string>

// Minimal label, button and edit classes for the window tests: a button keeps
// its check state and takes style changes; the rest is the default procedure.
namespace uitest
{

inline std::map<platform::HWND, int>& Checks()
{
    static std::map<platform::HWND, int> checks;
    return checks;
}

inline platform::LRESULT ButtonProc(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::BM_GETCHECK: return Checks()[hwnd];
    case platform::BM_SETCHECK: Checks()[hwnd] = static_cast<int>(wParam); return 0;
    case platform::BM_SETSTYLE: platform::SetWindowLong(hwnd, platform::GWL_STYLE, static_cast<long>(wParam)); return 0;
    default: return platform::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

inline void RegisterTestClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"Static", "Button", "Edit", "UiTestParent"})
    {
        platform::WNDCLASS wc;
        wc.lpfnWndProc = std::string(name) == "Button" ? ButtonProc : platform::DefWindowProc;
        wc.lpszClassName = name;
        (void)platform::RegisterClass(wc);
    }
}

} // namespace uitest
