/*
 * Runs a one-line edit field over a grid cell, from the first keystroke to the report of the
 * result. Open makes the window, gives it the grid's font and the cell's text, then places the
 * caret or replays the typed character. A key that leaves the field is stored and the focus handed
 * to the grid; losing the focus sends the text to the grid and closes the window. The object goes
 * with its window, so a pointer to it must not be used after that.
 */
#include "ui/grid/GridEdit.h"

#include "ui/grid/GridDefines.h"
#include "ui/grid/GridEditorSupport.h"

#include "core/text/String.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

using namespace platform;

// An editor opened by typing gives the arrow and page keys back to the grid; one opened with
// VK_LBUTTON keeps them for the caret unless Ctrl is held.
GridEdit::GridEdit(HWND grid, const Rect& rect, int row, int col, const std::string& utf8Text, unsigned firstChar)
    : row(row), col(col), initText(utf8Text), exitOnArrows(firstChar != VK_LBUTTON), rect(rect), grid(grid)
{
}

HWND GridEdit::Open(HWND grid, const Rect& rect, DWORD style, unsigned id, int row, int col,
                    const std::string& utf8Text, unsigned firstChar)
{
    auto* editor = new GridEdit(grid, rect, row, col, utf8Text, firstChar);
    if (!editor->CreateEx(0, "Edit", "", style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, grid, id))
    {
        delete editor; // no window, so nobody else deletes it
        return nullptr;
    }
    const HWND hwnd = editor->GetHandle();
    platform::SendMessage(hwnd, WM_SETFONT, static_cast<WPARAM>(platform::SendMessage(grid, WM_GETFONT, 0, 0)), 0);
    editor->SetText(ToWindowText(utf8Text).c_str());
    SetFocus(hwnd);
    editor->PlaceCaret(firstChar);
    return hwnd;
}

void GridEdit::PlaceCaret(unsigned firstChar)
{
    const auto length = static_cast<WPARAM>(GetWindowTextLength(GetHandle()));
    switch (firstChar)
    {
    case VK_LBUTTON:
    case VK_RETURN:
        SendMessage(EM_SETSEL, length, static_cast<LPARAM>(-1));
        SendMessage(EM_SCROLLCARET, 0, 0);
        return;
    case VK_BACK:
        SendMessage(EM_SETSEL, length, static_cast<LPARAM>(-1));
        SendMessage(EM_SCROLLCARET, 0, 0);
        // Posted after the caret is at the end, so the backspace takes off the last character: 125
        // becomes 12.
        PostMessage(WM_CHAR, firstChar, 0);
        return;
    default:
        break;
    }
    // The whole text is selected so that the posted character replaces it: typing 7 over 125
    // leaves 7.
    SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
    SendMessage(EM_SCROLLCARET, 0, 0);
    if (firstChar == VK_TAB || (firstChar >= VK_SPACE && firstChar <= VK_DOWN))
        return;
    PostMessage(firstChar >= 128 ? WM_IME_CHAR : WM_CHAR, firstChar, 0);
}

// The key is stored first because SetFocus sends WM_KILLFOCUS at once, and EndEdit reads lastKey
// there. The object may be deleted by the time SetFocus returns, so callers must return without
// touching a member.
void GridEdit::LeaveTo(unsigned key)
{
    lastKey = static_cast<int>(key);
    SetFocus(grid); // losing the focus ends the editing
}

// Only ever widens the field, and stops at the grid's right edge. With left at 50, a text 120 wide
// and a grid 150 wide, right becomes 150 instead of 170.
void GridEdit::GrowToText()
{
    Size size;
    {
        const controls::ClientDC dc(GetHandle());
        if (!dc)
            return;
        size = dc.Get()->GetTextExtent(GetText() + "  ");
    }
    Rect client;
    if (!GetClientRect(GetHandle(), &client) || size.cx <= client.Width())
        return;
    Rect parentClient;
    GetClientRect(grid, &parentClient);
    rect.right = std::min(rect.left + static_cast<int>(size.cx), parentClient.right);
    MoveWindow(GetHandle(), rect.left, rect.top, rect.Width(), rect.Height(), true);
}

void GridEdit::EndEdit()
{
    // Destroying the window takes the focus away, which calls this again.
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    const HWND self = GetHandle();
    // Sent while the window still exists, since the text is read from it.
    SendEndEditNotice(self, row, col, lastKey, GetText());
    // The object is deleted with its window: nothing of it is touched after this.
    if (IsWindow(self))
        platform::SendMessage(self, WM_CLOSE, 0, 0);
    ending = false;
}

bool GridEdit::PreTranslateMessage(MSG& msg)
{
    if (msg.message == WM_SYSCHAR)
        return true;
    return WindowBase::PreTranslateMessage(msg);
}

LRESULT GridEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (IsLeavingKey(wParam) && (exitOnArrows || (GetKeyState(VK_CONTROL) & 0x8000) != 0))
        {
            LeaveTo(static_cast<unsigned>(wParam));
            return 0;
        }
        break;
    case WM_CHAR:
        // Escape puts the opening text back before leaving, so the notice reports no edit.
        if (wParam == VK_ESCAPE)
            SetText(ToWindowText(initText).c_str());
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE)
        {
            LeaveTo(static_cast<unsigned>(wParam));
            return 0;
        }
        {
            // The field must take the character first, or the width would be measured without it.
            const LRESULT result = Default();
            GrowToText();
            return result;
        }
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        EndEdit();
        return result;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would take Tab, Return and Escape before WindowProc sees them.
        return DLGC_WANTALLKEYS;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}
