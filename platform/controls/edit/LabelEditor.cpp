/*
 * Opens a single-line edit as a child of an owner window and puts its own procedure in front of
 * EditWindowProc, to turn Return and Escape into a posted message. The owner must fetch the text
 * with LabelEditorText before it destroys the window.
 */
#include "platform/controls/edit/LabelEditor.h"

#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"

namespace platform::controls {

namespace {

LRESULT LabelEditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Asks for all keys, so that a dialog does not take Return and Escape for its buttons.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    {
        // Posted: the owner destroys this window, which must not happen inside its own key handling.
        (void)PostMessage(GetParent(hwnd), LabelEditorDone, wParam == VK_RETURN ? 1 : 0, 0);
        return 0;
    }
    // The characters that follow the two keys are swallowed too, as the window still exists until
    // the owner handles the post.
    if (message == WM_CHAR && (wParam == '\r' || wParam == 27))
        return 0;
    return EditWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

HWND OpenLabelEditor(HWND owner, const Rect& rect, const std::string& text)
{
    HWND edit = CreateWindowEx(0, EditClassName, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                               rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                               nullptr, nullptr);
    if (!edit)
        return nullptr;
    SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditorProc));
    SendMessage(edit, WM_SETFONT, static_cast<WPARAM>(SendMessage(owner, WM_GETFONT, 0, 0)), 0);
    // Selects everything, so that typing replaces the old label.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

std::string LabelEditorText(HWND edit)
{
    int length = GetWindowTextLength(edit);
    // One more byte for the terminating zero.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
    GetWindowText(edit, buffer.data(), length + 1);
    return std::string(buffer.data());
}

} // namespace platform::controls
