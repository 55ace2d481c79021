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

inline platform::WNDPROC TestClassProc(const std::string& name)
{
    return name == "Button" ? ButtonProc : platform::DefWindowProc;
}

// Registered for each test and the stand-in controls taken away after it:
// other tests of the binary need the real controls under the same names.
inline void RegisterTestClasses()
{
    for (const char* name : {"Static", "Button", "Edit", "UiTestParent"})
    {
        platform::WNDCLASS wc;
        if (platform::GetClassInfo(name, &wc))
        {
            if (wc.lpfnWndProc == TestClassProc(name))
                continue;
            (void)platform::UnregisterClass(name);
        }
        wc = platform::WNDCLASS();
        wc.lpfnWndProc = TestClassProc(name);
        wc.lpszClassName = name;
        (void)platform::RegisterClass(wc);
    }
}

inline void UnregisterTestClasses()
{
    for (const char* name : {"Static", "Button", "Edit"})
    {
        platform::WNDCLASS wc;
        if (platform::GetClassInfo(name, &wc) && wc.lpfnWndProc == TestClassProc(name))
            (void)platform::UnregisterClass(name);
    }
}

} // namespace uitest
