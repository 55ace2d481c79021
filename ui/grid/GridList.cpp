/*
 * Runs the drop-down editor that sits over a grid cell while its text is being chosen. Open builds
 * the combo box, fills and sizes its list, shows the cell's text and drops the list down; for
 * styles with an edit field it also attaches a CComboEdit to that child. Keys that end the editing
 * reach GridList::WindowProc, directly or forwarded by CComboEdit, and LeaveTo records the key and
 * moves the focus to the grid. The focus loss calls EndEdit, which reports text and key to the
 * grid and posts the close that leads to the object's deletion.
 */
#include "ui/grid/GridList.h"

#include "ui/grid/GridDefines.h"
#include "ui/grid/GridEditorSupport.h"

#include "core/text/String.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace platform;

namespace
{

constexpr int kMaxListedOptions = 12;
constexpr int kMaxDroppedWidth = 200;

bool CtrlHeld()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

GridList* ListOf(HWND edit)
{
    // A child window has no owner, so for the combo box's edit field the parent is what counts.
    // The cast gives null for a parent that is not a GridList, and the callers test for that.
    HWND owner = GetWindow(edit, GW_OWNER);
    if (!owner)
        owner = GetParent(edit);
    return dynamic_cast<GridList*>(WindowBase::FromHandle(owner));
}

} // namespace

// ---- CComboEdit ----

bool CComboEdit::PreTranslateMessage(MSG& msg)
{
    // Returning true ends the handling of the message, so it has to be translated and dispatched
    // right here; without the translation no WM_CHAR would follow and typing would enter nothing.
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
    {
        // The grid and a dialog must not take Enter, Tab or Escape from the editor.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return true;
    }
    if (msg.message == WM_SYSCHAR)
        return true;
    return WindowBase::PreTranslateMessage(msg);
}

LRESULT CComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (IsLeavingKey(wParam) && CtrlHeld() && GetDlgCtrlID(GetHandle()) == ComboEditId)
            if (GridList* list = ListOf(GetHandle()))
                return list->SendMessage(WM_KEYDOWN, wParam, lParam);
        break;
    case WM_KEYUP:
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE)
            if (GridList* list = ListOf(GetHandle()))
                return list->SendMessage(WM_KEYUP, wParam, lParam);
        break;
    case WM_CHAR:
        // These keys end the editing on their release; the edit field must not beep or insert them.
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0;
        break;
    case WM_KILLFOCUS: {
        GridList* list = ListOf(GetHandle());
        const HWND combo = list ? list->GetHandle() : nullptr;
        const LRESULT result = Default();
        // The combo box's own list popup takes the focus for a moment; that is not the end.
        if (list && reinterpret_cast<HWND>(wParam) != combo)
            list->EndEdit();
        return result;
    }
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}

// ---- GridList ----

GridList::GridList(HWND grid, int row, int col, ColorRef textColour, ColorRef backColour, int optionCount,
                   const std::string& utf8Text)
    : optionCount(optionCount), initText(utf8Text), row(row), col(col), textColour(textColour),
      backColour(backColour), grid(grid)
{
}

HWND GridList::Open(HWND grid, Rect rect, DWORD style, unsigned id, int row, int col, ColorRef textColour,
                    ColorRef backColour, const std::vector<std::string>& options, const std::string& utf8Text,
                    unsigned firstChar)
{
    // Once CreateEx succeeds the window owns this object: PostNcDestroy deletes it.
    auto* list = new GridList(grid, row, col, textColour, backColour, static_cast<int>(options.size()), utf8Text);
    const int itemHeight = rect.Height();
    // A combo box's height includes its dropped list. A 20-pixel cell with 30 options grows by 12
    // * 20 = 240 pixels plus the height of a scroll bar.
    rect.bottom += GetSystemMetrics(SM_CYHSCROLL) +
                   itemHeight * std::min(static_cast<int>(options.size()), kMaxListedOptions);
    if (!list->CreateEx(0, ComboBoxClassName, "", style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER |
                                                        CBS_AUTOHSCROLL,
                        rect, grid, id))
    {
        delete list; // no window, so nobody else deletes it
        return nullptr;
    }
    const HWND hwnd = list->GetHandle();
    list->Populate(options, itemHeight);
    const std::string shown = ToWindowText(utf8Text);
    // Selects the first item that begins with the text; the -1 starts the search at the top.
    if (list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str())) ==
        CB_ERR)
        list->SetText(shown.c_str());
    list->SendMessage(CB_SHOWDROPDOWN, 1, 0);
    if (list->IsDropDownList())
        SetFocus(hwnd);
    else
    {
        if (HWND edit = GetDlgItem(hwnd, ComboEditId))
            (void)list->edit.Attach(edit);
        SetFocus(hwnd);
        list->PlaceCaret(firstChar);
    }
    return hwnd;
}

void GridList::Populate(const std::vector<std::string>& options, int itemHeight)
{
    for (const std::string& option : options)
    {
        const std::string shown = ToWindowText(option);
        SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendMessage(WM_SETFONT, static_cast<WPARAM>(platform::SendMessage(grid, WM_GETFONT, 0, 0)), 0);
    SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    SetDroppedWidth();
    SendMessage(CB_SETHORIZONTALEXTENT, 0, 0);
}

void GridList::SetDroppedWidth()
{
    const controls::ClientDC dc(GetHandle());
    if (!dc)
        return;
    int width = 0;
    const auto count = static_cast<int>(SendMessage(CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[512] = {};
        // CB_GETLBTEXT takes no buffer size, so the length is checked first. Up to 511 characters
        // fit beside the terminating null; longer items are left out of the measurement.
        if (SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text))
            continue;
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        width = std::max(width, static_cast<int>(dc.Get()->GetTextExtent(text).cx));
    }
    if (count > 0)
        width += GetSystemMetrics(SM_CXVSCROLL);
    width += static_cast<int>(dc.Get()->GetTextExtent("0").cx);
    // A longest text of 90 pixels, a 17-pixel scroll bar and an 8-pixel "0" give 115; a text of
    // 250 pixels is held to 200.
    SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::min(width, kMaxDroppedWidth)), 0);
}

void GridList::PlaceCaret(unsigned firstChar)
{
    const HWND edit = this->edit.GetHandle();
    if (!edit)
        return;
    const auto length = static_cast<WPARAM>(GetWindowTextLength(edit));
    if (firstChar == VK_LBUTTON || firstChar == VK_RETURN || firstChar == VK_BACK)
    {
        // Puts the caret behind the last character with nothing selected, so a Backspace that
        // opened the editor turns "Blue" into "Blu".
        platform::SendMessage(edit, EM_SETSEL, length, static_cast<LPARAM>(-1));
        if (firstChar == VK_BACK)
            platform::SendMessage(edit, WM_CHAR, firstChar, 0);
        return;
    }
    // With the whole text selected, the character that opened the editor replaces it. The
    // navigation keys from VK_PRIOR to VK_DOWN type nothing and leave the selection standing.
    platform::SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    if (firstChar >= VK_PRIOR && firstChar <= VK_DOWN)
        return;
    platform::SendMessage(edit, WM_CHAR, firstChar, 0);
}

bool GridList::IsDropDownList() const
{
    // The low two bits hold a number, not flags: CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3, so
    // both bits must be compared.
    return (static_cast<DWORD>(GetWindowLong(GetHandle(), GWL_STYLE)) & 3u) == CBS_DROPDOWNLIST;
}

void GridList::LeaveTo(unsigned key)
{
    // SetFocus delivers WM_KILLFOCUS before it returns, so EndEdit runs inside that call and needs
    // lastKey already set.
    lastKey = static_cast<int>(key);
    SetFocus(grid); // losing the focus ends the editing
}

void GridList::EndEdit()
{
    if (ended || !GetHandle())
        return;
    // Set before the notice goes out, because the grid's reaction may move the focus again and
    // re-enter this method.
    ended = true;
    const HWND self = GetHandle();
    SendEndEditNotice(self, row, col, lastKey, GetText());
    // The close is posted, not sent, so that the focus handlers still on the stack can return
    // before the object is deleted. The saved handle is tested because the window may have gone
    // during the notice.
    if (IsWindow(self))
        (void)platform::PostMessage(self, WM_CLOSE, 0, 0);
}

LRESULT GridList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
        if (IsLeavingKey(wParam) && (exitOnArrows || CtrlHeld()))
        {
            LeaveTo(static_cast<unsigned>(wParam));
            return 0;
        }
        break;
    case WM_KEYUP:
        // The cell's old text must be back before LeaveTo, since EndEdit reads the text during the
        // focus change.
        if (wParam == VK_ESCAPE)
            SetText(ToWindowText(initText).c_str());
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE)
        {
            LeaveTo(static_cast<unsigned>(wParam));
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = Default();
        const HWND to = reinterpret_cast<HWND>(wParam);
        // Without an edit field the combo box itself holds the focus, so the end is noticed here;
        // the other styles end through CComboEdit.
        if (IsDropDownList() && to != GetHandle() && !IsChild(GetHandle(), to))
            EndEdit();
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    default:
        break;
    }
    return WindowBase::WindowProc(message, wParam, lParam);
}
