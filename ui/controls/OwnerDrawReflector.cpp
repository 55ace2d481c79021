#include "ui/controls/OwnerDrawReflector.h"

#include "platform/framework/WindowBase.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"

#include <map>

namespace
{

using namespace platform;

// The procedure each hooked parent had before; user-interface thread only.
std::map<HWND, WNDPROC>& Previous()
{
    static std::map<HWND, WNDPROC> previous;
    return previous;
}

LRESULT ReflectingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Previous().find(hwnd);
    WNDPROC previous = it != Previous().end() ? it->second : DefWindowProc;
    if (message == WM_DRAWITEM && lParam)
    {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (OwnerDrawn* target = OwnerDrawnOf(item.hwndItem))
        {
            target->DrawItem(item);
            return 1;
        }
    }
    if (message == WM_NCDESTROY)
    {
        Previous().erase(hwnd);
        // Put the parent's own procedure back, so that its object unbinds as usual.
        SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

} // namespace

OwnerDrawn* OwnerDrawnOf(HWND control)
{
    if (!control || !IsWindow(control))
        return nullptr;
    return dynamic_cast<OwnerDrawn*>(WindowBase::FromHandle(control));
}

bool ReflectOwnerDraw(HWND parent)
{
    if (!parent || !IsWindow(parent))
        return false;
    auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtr(parent, GWL_WNDPROC));
    if (current == &ReflectingProc)
        return true;
    // A parent whose procedure was replaced after ours (its object bound again) is hooked anew.
    Previous()[parent] = current;
    SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ReflectingProc));
    return true;
}

OwnerDrawItem ToOwnerDrawItem(const DRAWITEMSTRUCT& item)
{
    return OwnerDrawItem{static_cast<int>(item.CtlID), static_cast<int>(item.itemID), item.itemState, item.hDC,
                         item.rcItem};
}
