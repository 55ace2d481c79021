/*
 * Builds a combo box out of a list box, which holds the items and the selection, and, except in
 * the drop-down list kind, an edit. Messages to the box are translated for one of the two pieces,
 * and what the pieces report comes back through Command or the private CBM messages and goes on to
 * the parent as CBN notifications. The subclassed procedures of list and edit keep the focus on
 * the box or its edit while the list is open. ComboState ties this together: dropped, focused and
 * settingEdit decide which events are reported, so they are set before the calls that depend on
 * them.
 */
#include "platform/controls/lists/ComboBox.h"

#include <algorithm>
#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

namespace {

using namespace controls;

// Private messages between the combo box and its pieces.
constexpr unsigned CBM_CLOSEUP = WM_USER + 0x3E0;  // wParam: true = the choice stands
constexpr unsigned CBM_KEY = WM_USER + 0x3E1;      // a key of the edit that the combo box handles
constexpr unsigned CBM_CHOOSE = WM_USER + 0x3E2;   // wParam: the item clicked in the list popup

// One per combo box. The edit is a child window; the list is a child only in a simple box and
// otherwise a popup, which WM_DESTROY has to destroy itself.
struct ComboState
{
    HWND edit = nullptr;
    HWND list = nullptr;
    bool dropped = false;
    // What the parent has been told, not where the focus is at this moment: it stays true while
    // the focus passes between box, edit and open list, so that CBN_SETFOCUS and CBN_KILLFOCUS
    // come in pairs.
    bool focused = false;
    // Height of the closed box in pixels; 0 until ComboBoxCreate has measured the font, which
    // ComboBoxSize takes as a box not made yet.
    int fieldHeight = 0;
    // Pixels wanted for the open list. A value no greater than one item's height makes
    // ListRectOnScreen use eight rows.
    int listHeight = 0;
    // A minimum only: the list is never narrower than the box, so 0 means the box's own width.
    int droppedWidth = 0;
    // The selection when the list opened, which CloseUp puts back when the choice is cancelled; -1
    // for none.
    int selectionAtDrop = -1;
    // Set while the box itself writes its edit: only the user's typing is an edit change.
    bool settingEdit = false;
};

// Writes the edit's text without reporting it as the user's change.
LRESULT SetEditText(ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The earlier value is put back rather than false, so that a nested call does not end the
    // outer one's protection.
    const bool before = s.settingEdit;
    s.settingEdit = true;
    LRESULT r = SendMessage(s.edit, message, wParam, lParam);
    s.settingEdit = before;
    return r;
}

// The low two bits of the style hold the kind as a number, not as separate flags: simple is 1,
// drop-down 2 and drop-down list 3, so it must be compared whole.
DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & 3u; }
bool ComboBoxIsOwnerDrawn(HWND hwnd) { return (StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Without a list the answer is CB_ERR, which is -1. Current then reads as no selection and a count
// as negative, so callers test for less than zero instead of looking at the handle.
LRESULT ToList(const ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    return s.list ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

int Current(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0)); }

std::string ComboBoxItemText(const ComboState& s, int index)
{
    int n = static_cast<int>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (n < 0)
        return {};
    // One byte more than the length, because LB_GETTEXT also writes a terminating zero; the resize
    // below takes it off again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// The edit (or the field) shows the selected item.
void ShowSelection(HWND hwnd, ComboState& s)
{
    if (s.edit)
    {
        int sel = Current(s);
        std::string text = sel >= 0 ? ComboBoxItemText(s, sel) : std::string();
        // Goes through SetEditText so that Command does not report the new text as CBN_EDITCHANGE.
        // With no selection the edit is emptied.
        SetEditText(s, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessage(s.edit, EM_SETSEL, 0, -1);
    }
    Redraw(hwnd);
}

// The list opens directly under the box and is no higher than its items need. With 16-pixel items
// and a listHeight of 100, three items give 48 + 2 = 50 pixels and ten give 102; an empty list
// still gets one row.
Rect ListRectOnScreen(HWND hwnd, ComboState& s)
{
    Rect r;
    GetWindowRect(hwnd, &r);
    int count = std::max(1, static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0)));
    int itemHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0));
    int height = s.listHeight > itemHeight ? s.listHeight : 8 * itemHeight;
    height = std::min(height, count * itemHeight) + 2;
    int width = std::max(s.droppedWidth, r.Width());
    return Rect{r.left, r.bottom, r.left + width, r.bottom + height};
}

// Opens or closes the popup; does nothing for a simple box, whose list is always there, or when
// the state is already the wanted one. Closing through here alone sends no CBN_SELENDOK or
// CBN_SELENDCANCEL, so a user's choice has to end through CloseUp.
void Drop(HWND hwnd, ComboState& s, bool drop)
{
    if (Kind(hwnd) == CBS_SIMPLE || drop == s.dropped || !s.list)
        return;
    if (drop)
    {
        // Sent before the selection is saved and the list measured, so a parent that fills the
        // list in answer to it gets a popup of the right size.
        NotifyParent(hwnd, CBN_DROPDOWN);
        s.selectionAtDrop = Current(s);
        Rect r = ListRectOnScreen(hwnd, s);
        SetWindowPos(s.list, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
        s.dropped = true;
        // With the capture, clicks outside the popup reach ComboListProc too, which closes the
        // list on them.
        SetCapture(s.list);
    }
    else
    {
        // Cleared before the capture, the window and the activation change, so that messages sent
        // by those steps find the list closed and CloseUp does not run a second time.
        s.dropped = false;
        if (GetCapture() == s.list)
            ReleaseCapture();
        ShowWindow(s.list, SW_HIDE);
        if (GetActiveWindow() == s.list)
        {
            // Remembered before the activation, which can move the focus by itself; it is given
            // back only if that happened.
            HWND focus = GetFocus();
            SetActiveWindow(GetAncestorRoot(hwnd));
            if (focus && GetFocus() != focus)
                SetFocus(focus);
        }
        NotifyParent(hwnd, CBN_CLOSEUP);
    }
    Redraw(hwnd);
}

void CloseUp(HWND hwnd, ComboState& s, bool accept)
{
    if (!s.dropped)
        return;
    // A cancel goes back to the selection from before the list opened, and the field or edit with
    // it. No CBN_SELCHANGE is sent here; the parent hears CBN_SELENDCANCEL.
    if (!accept && Current(s) != s.selectionAtDrop)
    {
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtDrop), 0);
        ShowSelection(hwnd, s);
    }
    // The end of the choice comes before the close-up.
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    Drop(hwnd, s, false);
}

// A user's move of the selection (keys on a closed combo box, or typing ahead).
void ComboBoxUserSelect(HWND hwnd, ComboState& s, int index)
{
    int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    // Callers may ask for indexes outside the list: Page Up from item 3 asks for -5 and gets 0,
    // and Down without a selection asks for -1 + 1 = 0. A move that ends where it began is not
    // reported.
    index = std::clamp(index, 0, count - 1);
    if (index == Current(s))
        return;
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Comes before the notification, so that a parent reading the text in its handler gets the new
    // item.
    ShowSelection(hwnd, s);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Keys arrive here from the box itself or, through CBM_KEY, from its edit. F4 and Alt with an
// arrow toggle the list, so they are tested before the plain arrows; closing it that way accepts
// the current item.
LRESULT ComboBoxKeyDown(HWND hwnd, ComboState& s, WPARAM key)
{
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP)))
    {
        if (s.dropped)
            CloseUp(hwnd, s, true);
        else
            Drop(hwnd, s, true);
        return 0;
    }
    // Only an open list uses Return and Escape; on a closed one they fall through to the switch,
    // which does nothing with them.
    if (s.dropped && (key == VK_RETURN || key == VK_ESCAPE))
    {
        CloseUp(hwnd, s, key == VK_RETURN);
        return 0;
    }
    int sel = Current(s);
    int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
    switch (key)
    {
    case VK_UP: ComboBoxUserSelect(hwnd, s, sel - 1); break;
    case VK_DOWN: ComboBoxUserSelect(hwnd, s, sel + 1); break;
    // In a box with an edit, Home and End belong to the caret, so the selection moves by them only
    // without one.
    case VK_HOME: if (!s.edit) ComboBoxUserSelect(hwnd, s, 0); break;
    case VK_END: if (!s.edit) ComboBoxUserSelect(hwnd, s, count - 1); break;
    // A page is a fixed eight items, whatever the height of the list.
    case VK_PRIOR: ComboBoxUserSelect(hwnd, s, sel - 8); break;
    case VK_NEXT: ComboBoxUserSelect(hwnd, s, sel + 8); break;
    default: break;
    }
    return 0;
}

LRESULT ComboBoxChar(HWND hwnd, ComboState& s, WPARAM ch)
{
    if (s.edit || ch < 0x20 || ch > 0xFF)
        return 0;
    std::string key(1, static_cast<char>(ch));
    // LB_FINDSTRING starts after the given item and wraps round, so typing the same letter again
    // steps through the items that begin with it. Each key is a search of its own; letters are not
    // gathered into a longer prefix.
    int found = static_cast<int>(ToList(s, LB_FINDSTRING, static_cast<WPARAM>(Current(s)), reinterpret_cast<LPARAM>(key.c_str())));
    if (found >= 0)
        ComboBoxUserSelect(hwnd, s, found);
    return 0;
}

// The list popup keeps the focus on the combo box: a click on an item
// chooses it and closes the list, a click outside closes it without choosing.
LRESULT ComboListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = reinterpret_cast<HWND>(GetWindowLongPtr(list, GWL_USERDATA));
    // The style tells the two uses apart: a popup's mouse and focus messages are handled here,
    // while a simple box's child list behaves as an ordinary list box.
    if (combo && (StyleOf(list) & WS_POPUP))
    {
        Rect client;
        GetClientRect(list, &client);
        // Meaningful for the mouse messages only, whose lParam holds client coordinates, negative
        // to the left of or above the list. For other messages the value is computed but not used.
        bool inside = client.Contains(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        switch (message)
        {
        // A press inside does nothing yet: the choice is made when the button comes up, so the
        // user can press, move and release on another item. The list box's own handling is kept
        // out of it.
        case WM_LBUTTONDOWN:
            if (!inside)
                SendMessage(combo, CBM_CLOSEUP, 0, 0);
            return 0;
        case WM_LBUTTONDBLCLK:
            return 0;
        case WM_SETFOCUS:
        {
            // A click on the popup activates it; the focus stays with the combo box.
            HWND edit = GetDlgItem(combo, ComboEditId);
            SetFocus(edit ? edit : combo);
            return 0;
        }
        case WM_LBUTTONUP:
            if (inside && IsWindowVisible(list))
            {
                // The low word is the item and the high word is non-zero when the point lies on
                // none: 0x00000003 is a hit on item 3, while 0x00010003 only names the nearest one
                // and chooses nothing.
                auto hit = static_cast<std::uintptr_t>(CallWindowProc(ListBoxWindowProc, list, LB_ITEMFROMPOINT, 0, lParam));
                if (HIWORD(hit) == 0)
                    SendMessage(combo, CBM_CHOOSE, LOWORD(hit), 0);
            }
            return 0;
        default:
            break;
        }
    }
    LRESULT result = CallWindowProc(ListBoxWindowProc, list, message, wParam, lParam);
    // A simple combo box's list gives the focus back to the edit.
    if (combo && message == WM_LBUTTONDOWN)
        if (HWND edit = GetDlgItem(combo, ComboEditId))
            SetFocus(edit);
    return result;
}

// Return and Escape in the open list close it (taking the item or not):
// the dialog then neither presses its default button nor cancels.
LRESULT ComboBoxDialogCode(const ComboState& s, const MSG* msg)
{
    // The message may be null when a dialog asks in general; then just the arrows and characters
    // are claimed.
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (s.dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// The combo box's edit passes the keys of the list to the combo box.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    if (message == WM_GETDLGCODE)
    {
        // The edit's own code, and the list's keys while it is open.
        const LRESULT own = CallWindowProc(EditWindowProc, edit, message, wParam, lParam);
        // Only DLGC_WANTMESSAGE is taken from the box. Its other flags would otherwise be added to
        // those the edit gives for itself.
        return own | (SendMessage(combo, WM_GETDLGCODE, wParam, lParam) & DLGC_WANTMESSAGE);
    }
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_PRIOR ||
                                  wParam == VK_NEXT || wParam == VK_RETURN || wParam == VK_ESCAPE))
    {
        // A zero answer means the box has no use for the key, and the edit then handles it as its
        // own.
        if (SendMessage(combo, CBM_KEY, wParam, 0))
            return 0;
    }
    return CallWindowProc(EditWindowProc, edit, message, wParam, lParam);
}

void ComboBoxCreate(HWND hwnd, ComboState& s, const CREATESTRUCT* cs)
{
    DWORD style = StyleOf(hwnd);
    DWORD kind = style & 3u;
    // The box's item styles are handed down to the list, since sorting, owner drawing and string
    // storage all happen there.
    DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    {
        ClientDC dc(hwnd);
        // Text height plus 8, 13 standing in for the text when there is no context: 13 + 8 = 21,
        // in which the edit, 2 pixels from top and bottom, is 17 high.
        s.fieldHeight = (dc ? dc->GetTextMetrics().height : 13) + 8;
    }
    Rect client;
    GetClientRect(hwnd, &client);
    HMENU listId = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(ComboListId));
    if (kind == CBS_SIMPLE)
        s.list = CreateWindowEx(0, ListBoxClassName, "", listStyle | WS_CHILD | WS_VISIBLE, 0, s.fieldHeight,
                                client.Width(), std::max(0, client.Height() - s.fieldHeight), hwnd, listId, nullptr, nullptr);
    else
        s.list = CreateWindowEx(WS_EX_TOOLWINDOW, ListBoxClassName, "", listStyle | WS_POPUP, 0, 0, 10, 10, hwnd,
                                nullptr, nullptr, nullptr);
    if (s.list)
    {
        SendMessage(s.list, LBM_SETNOTIFYWINDOW, reinterpret_cast<WPARAM>(hwnd), 0);
        // The box's handle is stored before the procedure is replaced, because ComboListProc reads
        // it from there on every message.
        SetWindowLongPtr(s.list, GWL_USERDATA, reinterpret_cast<LONG_PTR>(hwnd));
        SetWindowLongPtr(s.list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboListProc));
    }
    if (kind != CBS_DROPDOWNLIST)
    {
        int width = client.Width() - (kind == CBS_SIMPLE ? 0 : ButtonWidth());
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        // The window name can be a resource number instead of a pointer, and such a value must not
        // be read as a string.
        s.edit = CreateWindowEx(0, EditClassName, cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "",
                                editStyle, 2, 2, std::max(0, width - 4), s.fieldHeight - 4, hwnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(ComboEditId)), nullptr, nullptr);
        if (s.edit)
            SetWindowLongPtr(s.edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
    }
    if (kind != CBS_SIMPLE)
    {
        // The height given at creation is the dropped list's; the box itself is one field high.
        s.listHeight = std::max(0, client.Height() - s.fieldHeight);
        Rect r;
        GetWindowRect(hwnd, &r);
        // Sends the box a size of exactly one field, which ComboBoxSize does not take for a list
        // height, so the listHeight set above survives.
        SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The edit (and a simple box's list) follow the box's size. A drop-down box
// given more than one field's height takes the rest as its list's height and
// shrinks back to the field: a box created small and moved into place at its
// dropped height would otherwise cover what lies under it and keep an edit
// too narrow to show or take any text.
void ComboBoxSize(HWND hwnd, ComboState& s, int width, int height)
{
    if (s.fieldHeight <= 0)
        return;  // not made yet
    // A drop-down box with a 21-pixel field resized to 121 keeps 100 for its list and sets itself
    // to 21. That second size is not greater than the field, so the nesting ends there and the
    // edit is placed.
    if (Kind(hwnd) != CBS_SIMPLE && height > s.fieldHeight)
    {
        s.listHeight = height - s.fieldHeight;
        SetWindowPos(hwnd, nullptr, 0, 0, width, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;  // the field's own size comes back here
    }
    if (Kind(hwnd) == CBS_SIMPLE && s.list)
        MoveWindow(s.list, 0, s.fieldHeight, width, std::max(0, height - s.fieldHeight), true);
    if (s.edit)
    {
        // The edit leaves 2 pixels on each side and, in a drop-down box, the width of the button;
        // a box narrower than that gives it a width of 0, not a negative one.
        int editWidth = width - (Kind(hwnd) == CBS_SIMPLE ? 0 : ButtonWidth()) - 4;
        MoveWindow(s.edit, 2, 2, std::max(0, editWidth), std::max(0, s.fieldHeight - 4), true);
    }
}

// Draws the selected item where there is no edit. An owner-drawn box leaves the whole field to its
// parent, background and focus included, and returns before any drawing here.
void DrawField(HWND hwnd, ComboState& s, HDC dc, Rect field)
{
    int sel = Current(s);
    // While the list is open it shows the selection, so the field is highlighted only when closed.
    bool highlight = s.focused && !s.dropped;
    if (ComboBoxIsOwnerDrawn(hwnd))
    {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        // Without a selection the -1 becomes 0xFFFFFFFF, by which the parent knows that there is
        // no item; itemData is 0 then.
        item.itemID = static_cast<UINT>(sel);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) |
                         (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = field;
        item.itemData = sel >= 0 ? static_cast<std::uintptr_t>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
        SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    dc->FillRect(field, GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect text = field;
    text.left += 2;
    if (sel >= 0)
        dc->DrawText(ComboBoxItemText(s, sel), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (highlight)
        dc->DrawFocusRect(field);
}

void ComboBoxDrawArrow(HDC dc, const Rect& r, bool enabled)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2 - 1;
    ColorRef color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Four rows, one pixel high and centred on cx, each two pixels narrower than the last: 7, 5, 3
    // and 1, which make a triangle pointing down.
    for (int i = 0; i < 4; ++i)
        dc->FillRect(Rect{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, color);
}

void ComboBoxPaint(HWND hwnd, ComboState& s)
{
    PaintScope paint(hwnd);
    if (!paint)
        return;
    HDC dc = paint.Dc();
    Rect client = paint.Client();
    dc->SelectFont(ControlFont(hwnd));
    Rect box{0, 0, client.right, std::min(client.bottom, s.fieldHeight)};
    dc->FillRect(client, GetSysColor(COLOR_3DFACE));
    // A simple box has no button or field of its own; it draws only the frame, and the child
    // windows paint the rest.
    if (Kind(hwnd) == CBS_SIMPLE)
    {
        dc->DrawEdge(box, EDGE_SUNKEN, BF_RECT);
        return;
    }
    Rect inner = box;
    dc->DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    dc->FillRect(inner, GetSysColor(COLOR_WINDOW));
    Rect button{inner.right - ButtonWidth(), inner.top, inner.right, inner.bottom};
    // A copy, because BF_ADJUST shrinks the rectangle it is given, while the arrow and the field
    // below need the button's full bounds.
    Rect face = button;
    dc->FillRect(face, GetSysColor(COLOR_3DFACE));
    dc->DrawEdge(face, s.dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    ComboBoxDrawArrow(dc, button, IsWindowEnabled(hwnd));
    if (!s.edit)
    {
        Rect field{inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
        DrawField(hwnd, s, dc, field);
    }
}

// Owner-draw requests of the list come to the combo box; its parent answers them as the combo box's.
LRESULT ForwardOwnerDraw(HWND hwnd, UINT message, LPARAM lParam)
{
    // The structure is changed in place and the same pointer passed on, so a height the parent
    // writes for WM_MEASUREITEM gets back to the list.
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    if (message == WM_DRAWITEM)
    {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
        item->hwndItem = hwnd;
    }
    else
    {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->CtlType = ODT_COMBOBOX;
        item->CtlID = id;
    }
    return SendMessage(GetParent(hwnd), message, id, lParam);
}

// A click on the list popup activates it for a moment; the combo box keeps its focus meanwhile.
bool ListTakesFocus(const ComboState& s)
{
    return s.dropped && s.list && (GetActiveWindow() == s.list || GetFocus() == s.list);
}

// Handles what list and edit report. It notifies the parent after updating the box's state, so
// that handlers which query the box see the new state.
LRESULT Command(HWND hwnd, ComboState& s, WPARAM wParam, LPARAM lParam)
{
    HWND from = reinterpret_cast<HWND>(lParam);
    unsigned code = HIWORD(wParam);
    if (from == s.list && code == LBN_SELCHANGE)
    {
        ShowSelection(hwnd, s);
        NotifyParent(hwnd, CBN_SELCHANGE);
    }
    else if (from == s.list && code == LBN_DBLCLK && Kind(hwnd) == CBS_SIMPLE)
        NotifyParent(hwnd, CBN_DBLCLK);
    else if (from == s.edit)
    {
        // Texts written by the box itself are left out, so that choosing an item gives
        // CBN_SELCHANGE without a CBN_EDITCHANGE beside it.
        if (code == EN_CHANGE && !s.settingEdit)
            NotifyParent(hwnd, CBN_EDITCHANGE);
        else if (code == EN_UPDATE && !s.settingEdit)
            NotifyParent(hwnd, CBN_EDITUPDATE);
        else if (code == EN_SETFOCUS && !s.focused)
        {
            s.focused = true;
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        else if (code == EN_KILLFOCUS && GetFocus() != hwnd && !ListTakesFocus(s))
        {
            s.focused = false;
            CloseUp(hwnd, s, true);
            NotifyParent(hwnd, CBN_KILLFOCUS);
        }
    }
    return 0;
}

LRESULT ComboBoxItemMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CB_ADDSTRING: return ToList(s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
    {
        int before = Current(s);
        LRESULT r = ToList(s, LB_DELETESTRING, wParam, lParam);
        // The shown text is renewed only if the selected index changed, so deleting an item below
        // the selection leaves what the user typed in the edit alone.
        if (before != Current(s))
            ShowSelection(hwnd, s);
        return r;
    }
    case CB_GETCOUNT: return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return Current(s);
    case CB_GETLBTEXT: return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return ToList(s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT, 0, 0);
        ShowSelection(hwnd, s);
        return CB_OKAY;
    case CB_SETCURSEL:
    {
        LRESULT r = ToList(s, LB_SETCURSEL, wParam, 0);
        // Also runs when nothing is selected afterwards: an index of -1 clears the selection and
        // empties the edit. The parent is not sent CBN_SELCHANGE, that being kept for the user's
        // moves.
        ShowSelection(hwnd, s);
        return r;
    }
    case CB_SELECTSTRING:
    {
        LRESULT r = ToList(s, LB_SELECTSTRING, wParam, lParam);
        // A search that finds nothing leaves both the selection and the edit's text as they were.
        if (r >= 0)
            ShowSelection(hwnd, s);
        return r;
    }
    default: return CB_ERR;
    }
}

// Messages about the field, the open list's size and the edit. For the two item height messages an
// index of -1 stands for the field; other values go to the list.
LRESULT FieldMessage(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CB_SHOWDROPDOWN: Drop(hwnd, s, wParam != 0); return 1;
    case CB_GETDROPPEDSTATE: return s.dropped;
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<std::intptr_t>(wParam)) == -1)
        {
            if (lParam <= 0 || lParam > 255)
                return CB_ERR;
            // The field is kept 2 pixels higher than the height asked for, and CB_GETITEMHEIGHT
            // takes them off again: setting 20 stores 22 and reads back as 20.
            s.fieldHeight = static_cast<int>(lParam) + 2;
            Rect r;
            GetWindowRect(hwnd, &r);
            if (Kind(hwnd) != CBS_SIMPLE)
                SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return CB_OKAY;
        }
        return ToList(s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(static_cast<std::intptr_t>(wParam)) == -1)
            return s.fieldHeight - 2;
        return ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETDROPPEDWIDTH:
        s.droppedWidth = static_cast<int>(wParam);
        // Setting answers with the width now in force, which is the box's own if that is greater.
        [[fallthrough]];
    case CB_GETDROPPEDWIDTH:
    {
        Rect r;
        GetWindowRect(hwnd, &r);
        return std::max(s.droppedWidth, r.Width());
    }
    case CB_SETHORIZONTALEXTENT: return ToList(s, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_GETHORIZONTALEXTENT: return ToList(s, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam)
            return CB_ERR;
        *reinterpret_cast<Rect*>(lParam) = ListRectOnScreen(hwnd, s);
        return 1;
    // The comma discards the edit's answer, so the result is 1 whenever there is an edit.
    case CB_LIMITTEXT: return s.edit ? SendMessage(s.edit, EM_LIMITTEXT, wParam, 0), 1 : CB_ERR;
    case CB_GETEDITSEL: return s.edit ? SendMessage(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit)
            return CB_ERR;
        // Both halves are signed 16-bit numbers and must be widened as such: an lParam of
        // 0xFFFF0000 is start 0 and end -1, which selects the whole text, where 65535 would be a
        // mere position.
        SendMessage(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                    static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
        return 1;
    default: return CB_ERR;
    }
}

// The box's text is the edit's if it has one, and otherwise that of the selected item, or empty
// without a selection.
LRESULT Text(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (s.edit)
        return message == WM_SETTEXT ? SetEditText(s, message, wParam, lParam)
                                     : SendMessage(s.edit, message, wParam, lParam);
    if (message == WM_SETTEXT)
    {
        // A drop-down list shows only its items: the text must be one of them.
        int found = static_cast<int>(ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
        if (found < 0)
            return CB_ERR;
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        ShowSelection(hwnd, s);
        return 1;
    }
    int sel = Current(s);
    std::string text = sel >= 0 ? ComboBoxItemText(s, sel) : std::string();
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    char* out = reinterpret_cast<char*>(lParam);
    int size = static_cast<int>(wParam);
    if (!out || size <= 0)
        return 0;
    // One byte is kept for the zero: "Hello" into a buffer of 4 gives "Hel" and returns 3, the
    // count without the zero.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), n, out);
    out[n] = 0;
    return n;
}

LRESULT ComboBoxHandle(HWND hwnd, ComboState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= CB_GETEDITSEL && message <= CB_SETDROPPEDWIDTH)
    {
        LRESULT r = ComboBoxItemMessage(hwnd, s, message, wParam, lParam);
        // ComboBoxItemMessage has no effect on messages it does not know, so its answer counts
        // only for those listed here. A new item message needs both a case there and a place in
        // this list; otherwise FieldMessage answers it with CB_ERR.
        if (message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_DELETESTRING ||
            message == CB_GETCOUNT || message == CB_GETCURSEL || message == CB_GETLBTEXT || message == CB_GETLBTEXTLEN ||
            message == CB_FINDSTRING || message == CB_FINDSTRINGEXACT || message == CB_GETITEMDATA ||
            message == CB_SETITEMDATA || message == CB_RESETCONTENT || message == CB_SETCURSEL || message == CB_SELECTSTRING)
            return r;
        return FieldMessage(hwnd, s, message, wParam, lParam);
    }
    switch (message)
    {
    case WM_CREATE: ComboBoxCreate(hwnd, s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY:
        // A child list goes with its parent, but the popup is no child and is destroyed here,
        // unless it is already gone. The cleared handle makes ToList answer CB_ERR to anything
        // that comes later.
        if (s.list && IsWindow(s.list) && (StyleOf(s.list) & WS_POPUP))
            DestroyWindow(s.list);
        s.list = nullptr;
        return 0;
    case WM_GETDLGCODE: return ComboBoxDialogCode(s, reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS:
        if (s.edit)
        {
            // The box is not marked focused here; the edit's EN_SETFOCUS does that in Command and
            // notifies the parent, so it happens once.
            SetFocus(s.edit);
            return 0;
        }
        Redraw(hwnd);
        if (!s.focused)
        {
            s.focused = true;
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        if (ListTakesFocus(s) || (s.list && reinterpret_cast<HWND>(wParam) == s.list))
            return 0;  // the list popup hands it back
        // Moving on to the box's own edit is not a loss of focus either.
        if (s.edit && reinterpret_cast<HWND>(wParam) == s.edit)
            return 0;
        s.focused = false;
        CloseUp(hwnd, s, true);
        Redraw(hwnd);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd && GetFocus() != s.edit)
            SetFocus(hwnd);
        // Clicking an open box closes it and accepts the current item, as F4 does.
        if (s.dropped)
            CloseUp(hwnd, s, true);
        else if (!s.edit || GET_X_LPARAM(lParam) >= GetSystemMetrics(SM_CXEDGE) + 0)
            Drop(hwnd, s, true);
        return 0;
    case WM_KEYDOWN: return ComboBoxKeyDown(hwnd, s, wParam);
    case WM_CHAR: return ComboBoxChar(hwnd, s, wParam);
    case CBM_KEY:
        // Zero hands the key back to ComboEditProc and so to the edit. These three keys only serve
        // to open or close a list, which a simple box cannot do; its arrows and page keys still
        // move the selection.
        if (Kind(hwnd) == CBS_SIMPLE && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F4))
            return 0;
        // With the list closed there is nothing to accept or cancel.
        if (!s.dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))
            return 0;
        ComboBoxKeyDown(hwnd, s, wParam);
        return 1;
    case CBM_CLOSEUP: CloseUp(hwnd, s, wParam != 0); return 0;
    case CBM_CHOOSE:
        // The parent gets CBN_SELCHANGE, then CBN_SELENDOK, then CBN_CLOSEUP. Clicking the item
        // already selected skips the first and still closes the list.
        ComboBoxUserSelect(hwnd, s, static_cast<int>(wParam));
        CloseUp(hwnd, s, true);
        return 0;
    case WM_COMMAND: return Command(hwnd, s, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM: return ForwardOwnerDraw(hwnd, message, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return Text(hwnd, s, message, wParam, lParam);
    case WM_SETFONT:
        if (s.edit)
            SendMessage(s.edit, WM_SETFONT, wParam, lParam);
        if (s.list)
            SendMessage(s.list, WM_SETFONT, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, wParam != 0);
        Redraw(hwnd);
        return 0;
    case WM_SIZE:
        ComboBoxSize(hwnd, s, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_PAINT: ComboBoxPaint(hwnd, s); return 0;
    // Claims the background as erased, because ComboBoxPaint fills the whole client area itself;
    // erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The scroll bar styles are the list's, not the box's.
    if (message == WM_NCCREATE)
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
    return DispatchWithState<ComboState>(hwnd, message, wParam, lParam, ComboBoxHandle);
}

// CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which ComboBoxHandle
// treats like a first press, so fast clicking keeps toggling the list.
bool RegisterComboBoxClass() { return RegisterControlClass(ComboBoxClassName, ComboBoxWindowProc, CS_DBLCLKS | CS_PARENTDC); }

} // namespace platform
