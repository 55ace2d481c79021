#include "ui/controls/OwnerDrawReflector.h"

#include "platform/framework/WindowBase.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/DC.h"

#include <cstddef>
#include <map>
#include <vector>

namespace
{

using namespace platform;

// The procedures each hooked parent had before, one per hook, oldest first;
// user-interface thread only. A parent bound to another object after a hook
// keeps ours below its own, so that hooking it again stacks a second one.
std::map<HWND, std::vector<WNDPROC>>& Previous()
{
    static std::map<HWND, std::vector<WNDPROC>> previous;
    return previous;
}

// A message on its way down through the hooks of one parent.
struct Passing
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::size_t level;
};

std::vector<Passing>& Passings()
{
    static std::vector<Passing> passings;
    return passings;
}

// How many of our hooks the message already went through: a message that
// comes back to us through a procedure below one of our hooks goes on below
// that hook, instead of round again.
std::size_t LevelOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::vector<Passing>& passings = Passings();
    for (auto it = passings.rbegin(); it != passings.rend(); ++it)
        if (it->hwnd == hwnd && it->message == message && it->wParam == wParam && it->lParam == lParam)
            return it->level + 1;
    return 0;
}

WNDPROC PreviousAt(HWND hwnd, std::size_t level)
{
    auto it = Previous().find(hwnd);
    if (it == Previous().end() || level >= it->second.size())
        return DefWindowProc;
    return it->second[it->second.size() - 1 - level];
}

LRESULT ReflectingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::size_t level = LevelOf(hwnd, message, wParam, lParam);
    WNDPROC previous = PreviousAt(hwnd, level);
    if (level == 0 && message == WM_DRAWITEM && lParam)
    {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (OwnerDrawn* target = OwnerDrawnOf(item.hwndItem))
        {
            target->DrawItem(item);
            return 1;
        }
    }
    const bool last = level == 0 && message == WM_NCDESTROY;
    if (last) // put the parent's own procedure back, so that its object unbinds as usual
        SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    Passings().push_back(Passing{hwnd, message, wParam, lParam, level});
    const LRESULT result = CallWindowProc(previous, hwnd, message, wParam, lParam);
    Passings().pop_back();
    if (last)
        Previous().erase(hwnd);
    return result;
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
    Previous()[parent].push_back(current);
    SetWindowLongPtr(parent, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ReflectingProc));
    return true;
}

OwnerDrawItem ToOwnerDrawItem(const DRAWITEMSTRUCT& item)
{
    return OwnerDrawItem{static_cast<int>(item.CtlID), static_cast<int>(item.itemID), item.itemState, item.hDC,
                         item.rcItem};
}
