/*
 * Turns keyboard messages into focus moves and button presses inside a dialog. A message loop such
 * as RunModalDialog hands messages to IsDialogMessage, which asks the focused control through
 * WM_GETDLGCODE what it wants to keep, acts on the other navigation keys and dispatches what is
 * left. The tab, group and mnemonic searches walk a flat list that Collect builds afresh, so a
 * control hidden, disabled or added meanwhile is taken into account. Focus moves go through
 * GotoDlgCtrl, which also keeps the default button and the last focus in the DialogRecord up to
 * date.
 */
#include <cctype>
#include <string>
#include <vector>

#include "platform/win/DialogRecord.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

// Keyboard navigation of the dialog manager.

namespace platform {

using namespace detail;

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)); }

// The dialog's controls in tab order; a child that holds controls of its own
// (WS_EX_CONTROLPARENT, such as a property page) gives its controls in its place.
void Collect(HWND parent, std::vector<HWND>& out)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (HWND c : children)
    {
        // A control parent without children falls through and is listed as an ordinary control.
        if ((ExStyleOf(c) & WS_EX_CONTROLPARENT) && GetWindow(c, GW_CHILD))
        {
            // A hidden page gives nothing at all: its controls may carry WS_VISIBLE themselves and
            // would otherwise pass Usable.
            if (StyleOf(c) & WS_VISIBLE)
                Collect(c, out);
            continue;
        }
        out.push_back(c);
    }
}

// By the control's own style: a dialog not shown yet still has its first control.
bool Usable(HWND c) { return (StyleOf(c) & WS_VISIBLE) && !(StyleOf(c) & WS_DISABLED); }

// With a message the control can answer for that very key, which travels in wParam; with null it
// answers for its kind in general.
UINT DialogCode(HWND hwnd, MSG* msg)
{
    return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Only a real push button is drawn as the default or not by its type: an
// owner-drawn one answers as a push button but keeps BS_OWNERDRAW.
void SetPushType(HWND button, DWORD type)
{
    DWORD now = StyleOf(button) & BS_TYPEMASK;
    if (now == BS_PUSHBUTTON || now == BS_DEFPUSHBUTTON)
        SendMessage(button, BM_SETSTYLE, type, 1);
}

// The character after the single '&' of a text, 0 when none.
char Mnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&')
        {
            // A doubled '&' stands for the character itself, so both are stepped over: "Cut &&
            // &Paste" gives 'P'.
            if (text[i + 1] == '&')
            {
                ++i;
                continue;
            }
            return text[i + 1];
        }
    return 0;
}

std::string TextOf(HWND hwnd)
{
    // Longer text is cut to the buffer, so a mnemonic beyond its end is not found.
    char buffer[512];
    int n = GetWindowText(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

// Returns true when a control took the character, even if it was a label with nothing to focus
// after it. The comparison ignores case.
bool HandleMnemonic(HWND dialog, char c)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    int wanted = std::tolower(static_cast<unsigned char>(c));
    HWND focus = GetFocus();
    // Search from the control after the focus, so that equal mnemonics take turns.
    size_t start = 0;
    // Without a focused control in the list the search starts at 0. When the focus is last, start
    // equals the size and the modulo below wraps it to 0.
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == focus)
            start = i + 1;
    for (size_t k = 0; k < controls.size(); ++k)
    {
        // With three controls and the focus on index 1, start is 2 and the order is 2, 0, 1: the
        // focused control comes last, so it is found again only when no other matches.
        HWND ctl = controls[(start + k) % controls.size()];
        if (!IsWindowVisible(ctl))
            continue;
        char m = Mnemonic(TextOf(ctl));
        if (!m || std::tolower(static_cast<unsigned char>(m)) != wanted)
            continue;
        UINT code = DialogCode(ctl, nullptr);
        // Tested before the enabled check, so a disabled label still leads to its control.
        if (code & DLGC_STATIC)
        {
            // A label gives the focus to the control that follows it.
            HWND next = GetNextDlgTabItem(dialog, ctl, false);
            if (next)
                GotoDlgCtrl(dialog, next);
            return true;
        }
        // A disabled control does not use up the character; a later one with the same mnemonic can
        // still take it.
        if (!IsWindowEnabled(ctl))
            continue;
        if (IsPushButton(code))
        {
            SendMessage(ctl, BM_CLICK, 0, 0);
            return true;
        }
        // Check boxes and radio buttons take the focus first and are then clicked; other controls,
        // such as edit fields, just get the focus.
        GotoDlgCtrl(dialog, ctl);
        if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))
            SendMessage(ctl, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// Reports the press to the dialog as WM_COMMAND instead of clicking the button. A disabled button
// blocks it, but a missing one does not: the command then goes out with a null handle, so Esc
// works in a dialog without a Cancel button.
void PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button)
    {
        // The button may sit in a child that holds controls (a page of a sheet).
        std::vector<HWND> controls;
        Collect(dialog, controls);
        for (HWND c : controls)
            if (GetDlgCtrlID(c) == id)
                button = c;
    }
    if (button && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

namespace detail {

// Passing null or a control that is not a push button falls back to the default id's button. The
// record remembers which button is drawn as the default, so just two buttons need restyling on a
// change.
void ShowDefaultButton(HWND dialog, HWND button)
{
    auto record = FindDialog(dialog);
    if (!record)
        return;
    if (!button || !IsPushButton(DialogCode(button, nullptr)))
        button = record->defId ? GetDlgItem(dialog, record->defId) : nullptr;
    if (button == record->visualDefault)
        return;
    // The remembered button may have been destroyed since, hence the IsWindow test.
    if (record->visualDefault && IsWindow(record->visualDefault))
        SetPushType(record->visualDefault, BS_PUSHBUTTON);
    record->visualDefault = button;
    if (button)
        SetPushType(button, BS_DEFPUSHBUTTON);
}

} // namespace detail

// Wraps around at both ends. When no usable tab stop exists it gives back the control itself if
// that is usable, else null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    if (controls.empty())
        return nullptr;
    int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)] == control)
            at = i;
    // An unknown or null control starts just outside the list: forward, n - 1 steps to index 0;
    // backward, 0 steps to n - 1.
    if (at < 0)
        at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k)
    {
        // The added n keeps the index from going negative: with n = 5, going back from 0 gives (-1
        // + 5) % 5 = 4. At k = n the search is back at its start.
        int i = ((at + (previous ? -k : k)) % n + n) % n;
        HWND c = controls[static_cast<size_t>(i)];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return control && Usable(control) ? control : nullptr;
}

// Moves within the group and ignores WS_TABSTOP, because the unchecked radio buttons of a group
// often lack it.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> controls;
    Collect(dialog, controls);
    int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<size_t>(i)] == control)
            at = i;
    if (at < 0)
        return GetNextDlgTabItem(dialog, nullptr, previous);
    // The group runs from the last WS_GROUP at or before the control to the next WS_GROUP.
    int first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP))
        --first;
    // Starts after the control, so that its own WS_GROUP does not end the group it opens.
    int last = at + 1;
    while (last < n && !(StyleOf(controls[static_cast<size_t>(last)]) & WS_GROUP))
        ++last;
    int size = last - first;
    for (int k = 1; k <= size; ++k)
    {
        // Wraps inside the group: with first = 3, last = 6 and the control at 5, one step forward
        // gives 3 + (3 % 3) = 3.
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        if (Usable(controls[static_cast<size_t>(i)]))
            return controls[static_cast<size_t>(i)];
    }
    return control;
}

void GotoDlgCtrl(HWND dialog, HWND control)
{
    if (!IsWindow(control))
        return;
    UINT code = DialogCode(control, nullptr);
    ShowDefaultButton(dialog, control);
    SetFocus(control);
    // A focus handler may have moved the focus elsewhere, so the control is remembered only if it
    // really holds it.
    if (auto record = FindDialog(dialog); record && GetFocus() == control)
        record->lastFocus = control;
    // Selects the whole text, so that typing replaces it.
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

// True means the message is finished with, either consumed here or already translated and
// dispatched, so the caller must not dispatch it again. False means it does not belong to this
// dialog.
bool IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return false;
    HWND focus = GetFocus();
    // Keys act from the focused control when it lies in the dialog, otherwise from the window the
    // message was addressed to.
    HWND from = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : msg->hwnd;
    switch (msg->message)
    {
    case WM_KEYDOWN:
    {
        UINT code = DialogCode(from, msg);
        // A break in this case leads to the dispatch at the end, so the control receives the key
        // itself.
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
            break;
        switch (msg->wParam)
        {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            if (HWND next = GetNextDlgTabItem(dialog, from, GetKeyState(VK_SHIFT) < 0))
                GotoDlgCtrl(dialog, next);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        {
            if (code & DLGC_WANTARROWS)
                break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, from, back);
            if (next && next != from)
            {
                GotoDlgCtrl(dialog, next);
                // Moving onto a radio button checks it.
                if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN:
        {
            // Enter on a focused push button presses that one; from anywhere else it presses the
            // default id, or IDOK when none is set.
            if (IsPushButton(code) && from != dialog)
            {
                PressButton(dialog, GetDlgCtrlID(from));
                return true;
            }
            LRESULT d = SendMessage(dialog, DM_GETDEFID, 0, 0);
            PressButton(dialog, HIWORD(static_cast<std::uintptr_t>(d)) == DC_HASDEFID ? static_cast<int>(LOWORD(static_cast<std::uintptr_t>(d))) : static_cast<int>(IDOK));
            return true;
        }
        case VK_ESCAPE:
            PressButton(dialog, IDCANCEL);
            return true;
        default:
            break;
        }
        break;
    }
    case WM_CHAR:
    {
        UINT code = DialogCode(from, msg);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
            break;
        unsigned char c = static_cast<unsigned char>(msg->wParam);
        if (c > ' ' && HandleMnemonic(dialog, static_cast<char>(c)))
            return true;
        // These keys act on WM_KEYDOWN, so their characters are dropped when the control did not
        // ask for characters.
        if (c == '\t' || c == '\r' || c == 27)
            return true;
        break;
    }
    // No dialog code is asked here, so Alt with a letter works even from a control that wants all
    // characters.
    case WM_SYSCHAR:
        if (HandleMnemonic(dialog, static_cast<char>(msg->wParam)))
            return true;
        break;
    default:
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return true;
}

} // namespace platform
