/*
 * Turns window messages into calls on the view's gesture handlers. Mouse messages get a logical
 * point and a set of held keys before the switch passes them to their handler. Cursor, wheel and
 * key messages use the same key reading, while the timer and context menu entries forward
 * directly.
 */
#include "shell/view/View.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/sheetwin/SheetContextMenus.h"

namespace
{

// GetKeyState reports a held key in its high bit, 0x8000. The low bit is the toggle state, so a
// plain non-zero test would also match a released key that was toggled on.
bool ViewKeyHeld(unsigned key) { return (platform::GetKeyState(static_cast<int>(key)) & 0x8000) != 0; }

GestureKeys ReadGestureKeys(platform::UINT flags)
{
    GestureKeys keys;
    // Either source is enough, so callers that pass 0 as flags still get Shift and Control from
    // the keyboard.
    keys.shift = (flags & platform::MK_SHIFT) != 0 || ViewKeyHeld(platform::VK_SHIFT);
    keys.control = (flags & platform::MK_CONTROL) != 0 || ViewKeyHeld(platform::VK_CONTROL);
    // Mouse flags have no Alt bit, so the keyboard is the sole source here.
    keys.alt = ViewKeyHeld(platform::VK_MENU);
    // With flags 0 this reads as released even while the button is down.
    keys.leftButton = (flags & platform::MK_LBUTTON) != 0;
    return keys;
}

} // namespace

bool View::OnMouse(platform::UINT message, platform::UINT flags, platform::Point device)
{
    // The handlers read where the cursor is now, not where the message was made.
    platform::Point now = device;
    if (platform::GetCursorPos(&now))
        (void)platform::ScreenToClient(hwnd, &now);
    else
        now = device;
    const platform::Point point = DeviceToLogical(now);
    const GestureKeys keys = ReadGestureKeys(flags);
    // The tooltip takes the client point in device units, not the logical one, and gets it before
    // the handler runs.
    if (message == platform::WM_MOUSEMOVE || message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONUP)
        RelayTooltip(message, now);
    switch (message)
    {
    case platform::WM_LBUTTONDOWN: LeftButtonDown(point, keys); return true;
    case platform::WM_MOUSEMOVE: MouseMove(point, keys); return true;
    case platform::WM_LBUTTONUP: LeftButtonUp(point, keys); return true;
    case platform::WM_LBUTTONDBLCLK: DoubleClick(point, keys); return true;
    // Answers false even though the handler ran, unlike the left button cases.
    case platform::WM_RBUTTONDOWN: RightButtonDown(point, keys); return false;
    default: return false;
    }
}

// The cursor the gesture under the mouse calls for; a tool without a cursor
// of its own leaves the window's.
bool View::OnSetCursor(platform::HWND, platform::UINT hitTest, platform::UINT)
{
    platform::Point now;
    if (hitTest != platform::HTCLIENT || !platform::GetCursorPos(&now))
        return false;
    (void)platform::ScreenToClient(hwnd, &now);
    const int cursor = ChooseCursor(DeviceToLogical(now), ReadGestureKeys(0));
    if (cursor == 0)
        return false;
    (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(static_cast<unsigned>(cursor))));
    return true;
}

bool View::OnMouseWheel(platform::UINT flags, int delta, platform::Point)
{
    Wheel(delta, ReadGestureKeys(flags));
    return true;
}

bool View::OnKeyDown(platform::UINT key, platform::UINT, platform::UINT)
{
    return KeyDown(key, ReadGestureKeys(0));
}

bool View::OnTimer(platform::UINT_PTR id)
{
    // Timer 1 drives auto-scrolling; any other id is answered with false.
    if (id != 1)
        return false;
    AutoScrollTick();
    return true;
}

bool View::OnContextMenu(platform::HWND, platform::Point screen)
{
    (void)ShowSheetContextMenu(*sheet, contextObject, screen.x, screen.y);
    return true;
}
