/*
 * Carries out dialog control operations by looking up the control's handle from dialog and id,
 * then calling the window API or sending it an edit, list box or combo box message. Item does the
 * lookup and Send the sending; SendToItem joins both for wrappers that just pass an answer on.
 * Text travels through GetDlgItemString and SetDlgItemString, and the number wrappers put parsing
 * or formatting on top of these. Nothing is cached between calls: the controls themselves hold the
 * state, so each call sees what the user has just typed or selected. Messages are sent
 * synchronously, so their effect is in place when a wrapper returns.
 */
#include "analysis/shell/dialogs/ControlWrappers.h"

#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;
using platform::LPARAM;
using platform::WPARAM;

constexpr unsigned ListSetTabStops = 0x0192; // LB_SETTABSTOPS

// A null dialog gives a null control, so the wrappers need only one null test for both cases.
HWND Item(HWND dialog, int id) { return dialog != nullptr ? platform::GetDlgItem(dialog, id) : nullptr; }

long Send(HWND item, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return static_cast<long>(platform::SendMessage(item, message, wParam, lParam));
}

// What the dialog's control answers, or missing when the dialog has no such control.
int SendToItem(HWND dialog, int id, int missing, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // With missing set to -1, an absent control gives the same answer as LB_ERR or CB_ERR. With 0,
    // the answer can also be a genuine one, such as the first index.
    HWND item = Item(dialog, id);
    return item != nullptr ? static_cast<int>(Send(item, message, wParam, lParam)) : missing;
}

// The pointer is borrowed from the string, which must outlive the message. That holds here because
// Send returns only after the control has handled it.
LPARAM TextParam(const std::string& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

// Asks for the length first, then fetches the text into a buffer of that size. The message pair is
// passed in because list boxes and combo boxes use different message numbers for the same two
// questions.
std::string ItemText(HWND item, unsigned lengthMessage, unsigned textMessage, int index)
{
    const long length = Send(item, lengthMessage, static_cast<WPARAM>(index));
    // This covers both an empty line and the negative error answer for an index out of range;
    // without it, the error would become a huge buffer size.
    if (length <= 0)
        return std::string();
    // The length does not count the terminating null, which the control writes too, hence the
    // extra character.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    Send(item, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

// Width in pixels of the longest line, or 0 for an empty list. A count of -1, as GetListCount and
// GetComboCount give on failure, skips the loop and also yields 0.
int WidestText(HWND item, int count, unsigned lengthMessage, unsigned textMessage)
{
    platform::HDC dc = platform::GetDC(item);
    if (dc == nullptr)
        return 0;
    int widest = 0;
    for (int i = 0; i < count; i++)
        widest = std::max(widest, dc->GetTextExtent(ItemText(item, lengthMessage, textMessage, i)).cx);
    // A context from GetDC must be given back, so no return may be added between the null test
    // above and this line.
    platform::ReleaseDC(item, dc);
    return widest;
}

void SetTextOf(HWND item, const std::string& text) { platform::SetWindowText(item, text.c_str()); }

} // namespace

int HideDlgItem(HWND dialog, int id) { return ShowDlgItemIf(dialog, id, false); }
int ShowDlgItem(HWND dialog, int id) { return ShowDlgItemIf(dialog, id, true); }

// The result tells whether the control exists, not whether it was visible before.
int ShowDlgItemIf(HWND dialog, int id, bool show)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    platform::ShowWindow(item, show ? platform::SW_SHOW : platform::SW_HIDE);
    return 1;
}

void DisableDlgItem(HWND dialog, int id) { EnableDlgItemIf(dialog, id, false); }
void EnableDlgItem(HWND dialog, int id) { EnableDlgItemIf(dialog, id, true); }

// As with ShowDlgItemIf, 1 means that the control was found; the previous enabled state is not
// reported.
int EnableDlgItemIf(HWND dialog, int id, bool enable)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    platform::EnableWindow(item, enable);
    return 1;
}

int IsDlgItemEnabled(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    return item != nullptr && platform::IsWindowEnabled(item) ? 1 : 0;
}

int FocusDlgItem(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    platform::SetFocus(item);
    return 1;
}

int CheckDlgItem(HWND dialog, int id, int state)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, platform::BM_SETCHECK, static_cast<WPARAM>(state));
    return 1;
}

// Only the plain checked state counts: a three-state box in its indeterminate state answers 2 and
// is reported as 0.
int IsDlgItemChecked(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    return item != nullptr && Send(item, platform::BM_GETCHECK) == 1 ? 1 : 0;
}

// The size includes the terminating null: with size 5, a field holding "abcdef" gives "abcd" and
// the result 4. The text is cleared first, so a missing control or a size of 0 or less never
// leaves the caller's old text behind.
int GetDlgItemString(HWND dialog, int id, std::string* text, int size)
{
    text->clear();
    HWND item = Item(dialog, id);
    if (item == nullptr || size <= 0)
        return 0;
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    const int length = platform::GetWindowText(item, buffer.data(), size);
    text->assign(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
    return static_cast<int>(text->size());
}

int GetDlgItemTextLength(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    return item != nullptr ? platform::GetWindowTextLength(item) : 0;
}

void SetDlgItemString(HWND dialog, int id, const std::string& text)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return;
    // A text of 31,999 characters goes in whole. One of exactly 32,000 keeps all its characters
    // but still gets the seven-character ending, which makes 32,007.
    if (text.size() < EditTextLimit)
        SetTextOf(item, text);
    else
    {
        std::string cut;
        cut.reserve(EditTextLimit + 8);
        cut.append(text.data(), EditTextLimit);
        cut.append("\r\n.....");
        SetTextOf(item, cut);
    }
}

// The control uses the font without owning it, so the font must live as long as the control shows
// text with it. The last 0 asks for no immediate repaint.
void SetDlgItemFont(HWND dialog, int id, platform::HFONT font)
{
    Send(Item(dialog, id), platform::WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
}

platform::HFONT GetDlgItemFont(HWND dialog, int id)
{
    return reinterpret_cast<platform::HFONT>(Send(Item(dialog, id), platform::WM_GETFONT));
}

// Generates setters that differ only in message and argument type. The value travels in wParam, so
// a bool arrives as 0 or 1; the result is 1 when the control exists, whatever it answered.
#define QUORIN_EDIT_WRAPPER(name, message, argument)                                                                    \
    int name(HWND dialog, int id, argument value)                                                                      \
    {                                                                                                                  \
        HWND item = Item(dialog, id);                                                                                  \
        if (item == nullptr)                                                                                           \
            return 0;                                                                                                  \
        Send(item, message, static_cast<WPARAM>(value));                                                               \
        return 1;                                                                                                      \
    }
QUORIN_EDIT_WRAPPER(SetEditModified, platform::EM_SETMODIFY, bool)
QUORIN_EDIT_WRAPPER(SetEditReadOnly, platform::EM_SETREADONLY, bool)
QUORIN_EDIT_WRAPPER(SetEditLimit, platform::EM_LIMITTEXT, int)
QUORIN_EDIT_WRAPPER(SetDlgItemRedraw, platform::WM_SETREDRAW, bool)
#undef QUORIN_EDIT_WRAPPER

int IsEditModified(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    return item != nullptr && Send(item, platform::EM_GETMODIFY) != 0 ? 1 : 0;
}

void SelectEditText(HWND dialog, int id, int start, int end)
{
    HWND item = Item(dialog, id);
    // Focus comes first because an edit control normally hides its selection while it lacks the
    // focus. A start of 0 with an end of -1 selects the whole text.
    platform::SetFocus(item);
    Send(item, platform::EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

int SetEditTabStops(HWND dialog, int id, int count, const int* stops)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, platform::EM_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops));
    return 1;
}

long GetDlgItemStyle(HWND dialog, int id) { return platform::GetWindowLong(Item(dialog, id), platform::GWL_STYLE); }

// Sends only the key press, straight to the control and past the message queue, with a repeat
// count of 1 in lParam. No key release follows.
int SendUpArrowKey(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, platform::WM_KEYDOWN, platform::VK_UP, 1);
    return 1;
}

int SendDownKey(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, platform::WM_KEYDOWN, platform::VK_DOWN, 1);
    return 1;
}

// Reads blanks, one optional sign and then digits, stopping at the first other character: "
// -12ab" gives -12, while "abc" and "-" give 0.
int ParseLeadingInt(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    long long value = 0;
    // Capping after each digit keeps value * 10 far from overflow however long the text is. The
    // cap is one above INT_MAX so that "-2147483648" can still be reached; a positive 2147483648
    // is brought down to 2147483647 by the clamp below.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; at++)
        value = std::min<long long>(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Reads at most 255 characters. An empty field, one without leading digits and a missing control
// all store and return 0, so the caller cannot tell them apart.
int ReadDlgItemInt(HWND dialog, int id, int* value)
{
    std::string text;
    GetDlgItemString(dialog, id, &text, 256);
    *value = ParseLeadingInt(text);
    return *value;
}

// Negative entries become 0, so the result can serve directly as a count.
int ReadDlgItemCount(HWND dialog, int id)
{
    int value = 0;
    return std::max(0, ReadDlgItemInt(dialog, id, &value));
}

int ReadDlgItemClamped(HWND dialog, int id, int lowerBound, int upperBound)
{
    // A missing control gives 0 before the bounds are looked at, so the result may then lie below
    // lowerBound.
    if (Item(dialog, id) == nullptr)
        return 0;
    int value = 0;
    ReadDlgItemInt(dialog, id, &value);
    // The upper bound is applied first, so the lower one wins if they cross: a value of 4 with
    // bounds 5 and 3 becomes 3, then 5. MissingNumber switches off either bound.
    if (upperBound != MissingNumber && value > upperBound)
        value = upperBound;
    if (lowerBound != MissingNumber && value < lowerBound)
        value = lowerBound;
    return value;
}

// Here a missing control gives MissingDouble rather than 0, so the caller can tell it from a typed
// zero.
double GetDlgItemDouble(HWND dialog, int id)
{
    if (Item(dialog, id) == nullptr)
        return MissingDouble;
    std::string text;
    GetDlgItemString(dialog, id, &text, 256);
    return ParseNumberText(text.c_str());
}

void SetDlgItemNumber(HWND dialog, int id, int value) { SetDlgItemString(dialog, id, std::to_string(value)); }

// Zero and MissingNumber both empty the field. ReadDlgItemInt then reads it back as 0, so a stored
// MissingNumber does not survive the round trip.
void SetDlgItemIntOrBlank(HWND dialog, int id, int value)
{
    SetDlgItemString(dialog, id, value == 0 || value == MissingNumber ? std::string() : std::to_string(value));
}

void SetDlgItemDouble(HWND dialog, int id, double value)
{
    // The text starts out empty, so MissingDouble blanks the field. Otherwise %g keeps six
    // significant digits: 1234567 is shown as 1.23457e+06.
    char text[64] = "";
    if (value != MissingDouble)
        std::snprintf(text, sizeof text, "%g", value);
    SetDlgItemString(dialog, id, text);
}

int AddListString(HWND dialog, int id, const std::string& text)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    const long index = Send(item, platform::LB_ADDSTRING, 0, TextParam(text));
    // A failure is reported through DebugMessage, and the negative code is still returned to the
    // caller. In a sorted list the index of success is where the line landed, not necessarily the
    // end.
    if (index == platform::LB_ERR || index == platform::LB_ERRSPACE)
        DebugMessage("pus de place dans la liste");
    return static_cast<int>(index);
}

int AddListStringOnce(HWND dialog, int id, const std::string& text)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return -1;
    // Starting at -1 searches the whole list. The match covers the full line but ignores case, so
    // "Abc" counts as present when "abc" is there.
    const long found = Send(item, platform::LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(text));
    if (found != platform::LB_ERR)
        return static_cast<int>(found);
    AddListString(dialog, id, text);
    // -1 means that the text was not there before; the index of the new line is not returned.
    return -1;
}

// Unlike AddListString, this places the line exactly at index even in a sorted list; an index of
// -1 appends it.
int InsertListString(HWND dialog, int id, int index, const std::string& text)
{
    return SendToItem(dialog, id, 0, platform::LB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text));
}

// A list box has no message to change a line's text, so the line is deleted and inserted again at
// the same index. Drawing is off meanwhile to avoid flicker.
void ReplaceListItem(HWND dialog, int id, int index, const std::string& text)
{
    HWND item = Item(dialog, id);
    // Must be read before the deletion, which can drop the selection. If nothing was selected this
    // is -1, and setting -1 afterwards leaves the list without a selection.
    const long selected = Send(item, platform::LB_GETCURSEL);
    Send(item, platform::WM_SETREDRAW, 0);
    Send(item, platform::LB_DELETESTRING, static_cast<WPARAM>(index));
    Send(item, platform::LB_INSERTSTRING, static_cast<WPARAM>(index), TextParam(text));
    Send(item, platform::LB_SETCURSEL, static_cast<WPARAM>(selected));
    Send(item, platform::WM_SETREDRAW, 1);
}

int DeleteListItem(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::LB_DELETESTRING, static_cast<WPARAM>(index));
}

int DeleteSelectedListItems(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    while (Send(item, platform::LB_GETSELCOUNT) > 0)
    {
        const long count = Send(item, platform::LB_GETCOUNT);
        long i = 0;
        while (i < count && Send(item, platform::LB_GETSEL, static_cast<WPARAM>(i)) <= 0)
            i++;
        // Ends the loop if no selected line is found although the count is positive; otherwise it
        // would never finish.
        if (i == count)
            break;
        Send(item, platform::LB_DELETESTRING, static_cast<WPARAM>(i));
    }
    return 1;
}

int ClearList(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, platform::LB_RESETCONTENT);
    return 1;
}

int GetListCount(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::LB_GETCOUNT);
}

void GetListItemText(HWND dialog, int id, int index, std::string* text)
{
    HWND item = Item(dialog, id);
    *text = item != nullptr ? ItemText(item, platform::LB_GETTEXTLEN, platform::LB_GETTEXT, index) : std::string();
}

// Matches the beginning of a line, ignoring case. The search begins after start and wraps round to
// the top; -1 searches from the first line.
int FindListString(HWND dialog, int id, const std::string& text, int start)
{
    return SendToItem(dialog, id, -1, platform::LB_FINDSTRING, static_cast<WPARAM>(start), TextParam(text));
}

int GetListSelection(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::LB_GETCURSEL);
}

int SetListSelection(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::LB_SETCURSEL, static_cast<WPARAM>(index));
}

// Positive means selected, 0 not selected and -1 an invalid index, so callers should test for
// greater than 0 rather than for non-zero.
int IsListItemSelected(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::LB_GETSEL, static_cast<WPARAM>(index));
}

// An index of -1 stands for all lines, which are set one by one. LB_SETSEL works only on
// multiple-selection lists; single-selection ones need SetListSelection.
int SelectListItems(HWND dialog, int id, int index, bool select)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    if (index != -1)
        return static_cast<int>(Send(item, platform::LB_SETSEL, select ? 1 : 0, index));
    const long count = Send(item, platform::LB_GETCOUNT);
    for (long i = 0; i < count; i++)
        Send(item, platform::LB_SETSEL, select ? 1 : 0, i);
    return 1;
}

int GetListSelectedCount(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::LB_GETSELCOUNT);
}

int SetListCaret(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::LB_SETCARETINDEX, static_cast<WPARAM>(index));
}

int GetListCaret(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::LB_GETCARETINDEX);
}

int SetListTabStops(HWND dialog, int id, int count, const int* stops)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return 0;
    Send(item, ListSetTabStops, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops));
    return 1;
}

void FitListHorizontalExtent(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    const int widest = WidestText(item, GetListCount(dialog, id), platform::LB_GETTEXTLEN, platform::LB_GETTEXT);
    // The extra 30 pixels leave some room after the longest line. The extent is not kept up to
    // date by itself, so call this again after the lines change.
    Send(item, platform::LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 30));
}

void ShowListInFixedFont(HWND dialog, int id, int extent)
{
    // Without a shared fixed font the list keeps its present one, but the extent is still set.
    if (const platform::HFONT fixed = GetSharedFont(SharedFont::Fixed))
        SetDlgItemFont(dialog, id, fixed);
    Send(Item(dialog, id), platform::LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(std::max(0, extent)));
}

void AddComboString(HWND dialog, int id, const std::string& text)
{
    if (HWND item = Item(dialog, id))
        Send(item, platform::CB_ADDSTRING, 0, TextParam(text));
}

int AddComboStringOnce(HWND dialog, int id, const std::string& text)
{
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return -1;
    // Same contract as AddListStringOnce: the index of an existing equal line, ignoring case, or
    // -1 when the text was just added or the combo box is missing.
    const long found = Send(item, platform::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(text));
    if (found != platform::CB_ERR)
        return static_cast<int>(found);
    Send(item, platform::CB_ADDSTRING, 0, TextParam(text));
    return -1;
}

int DeleteComboItem(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::CB_DELETESTRING, static_cast<WPARAM>(index));
}

void ClearCombo(HWND dialog, int id)
{
    if (HWND item = Item(dialog, id))
        Send(item, platform::CB_RESETCONTENT);
}

int GetComboCount(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::CB_GETCOUNT);
}

void GetComboItemText(HWND dialog, int id, int index, std::string* text)
{
    HWND item = Item(dialog, id);
    *text = item != nullptr ? ItemText(item, platform::CB_GETLBTEXTLEN, platform::CB_GETLBTEXT, index) : std::string();
}

// Unlike FindListString, this needs the whole line to match, though still without regard to case.
int FindComboString(HWND dialog, int id, const std::string& text)
{
    return SendToItem(dialog, id, -1, platform::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), TextParam(text));
}

int GetComboSelection(HWND dialog, int id)
{
    return SendToItem(dialog, id, -1, platform::CB_GETCURSEL);
}

int SetComboSelection(HWND dialog, int id, int index)
{
    return SendToItem(dialog, id, 0, platform::CB_SETCURSEL, static_cast<WPARAM>(index));
}

int SetComboItemData(HWND dialog, int id, int index, int value)
{
    return SendToItem(dialog, id, 0, platform::CB_SETITEMDATA, static_cast<WPARAM>(index), value);
}

void FitComboDropWidth(HWND dialog, int id)
{
    HWND item = Item(dialog, id);
    const int widest = WidestText(item, GetComboCount(dialog, id), platform::CB_GETLBTEXTLEN, platform::CB_GETLBTEXT);
    Send(item, platform::CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + 30));
}

void GetDlgItemRect(HWND dialog, int id, platform::Rect* rect)
{
    *rect = platform::Rect{0, 0, 0, 0};
    HWND item = Item(dialog, id);
    if (item == nullptr)
        return;
    platform::GetWindowRect(item, rect);
    // GetWindowRect answers in screen coordinates, while MoveWindow expects those of the parent.
    // The rectangle is converted as two points, which relies on left, top, right and bottom lying
    // in that order in memory.
    platform::MapWindowPoints(nullptr, dialog, reinterpret_cast<platform::Point*>(rect), 2);
}

void MoveDlgItem(HWND dialog, int id, const platform::Rect& rect)
{
    platform::MoveWindow(Item(dialog, id), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
}

void ShiftDlgItems(HWND dialog, std::initializer_list<int> ids, int dx, int dy, int grow, int growHeight)
{
    for (int id : ids)
    {
        platform::Rect r{};
        GetDlgItemRect(dialog, id, &r);
        // The growth is added to the right and bottom edges only. An item from 10 to 50 with dx 5
        // and grow 20 ends up from 15 to 75, so its width goes from 40 to 60.
        MoveDlgItem(dialog, id, {r.left + dx, r.top + dy, r.right + dx + grow, r.bottom + dy + growHeight});
    }
}

void GetCursorPosInWindow(HWND window, platform::Point* point)
{
    platform::GetCursorPos(point);
    platform::ScreenToClient(window, point);
}

// Only the command number is passed, with a zero high word and no control handle, which is how a
// menu choice arrives. The command has been handled when this returns.
void SendCommand(HWND window, int command) { Send(window, platform::WM_COMMAND, static_cast<WPARAM>(command)); }

// A call with false needs a later one with true, or the window goes on without repainting its
// changes.
void SetRedraw(HWND window, bool redraw) { Send(window, platform::WM_SETREDRAW, redraw ? 1 : 0); }

int NoMouseButtonPending()
{
    platform::MSG msg{};
    // Using the same number as lower and upper filter limit looks for exactly one message at a
    // time; a single range would also catch the mouse messages in between. The null window covers
    // all windows of the calling thread.
    for (unsigned message : {platform::WM_LBUTTONUP, platform::WM_LBUTTONDBLCLK, platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP})
        if (platform::PeekMessage(&msg, nullptr, message, message, platform::PM_NOREMOVE))
            return 0;
    return 1;
}

} // namespace quorin
