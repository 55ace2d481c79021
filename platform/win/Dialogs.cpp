/*
 * Builds dialogs from templates, runs modal ones and supplies the default dialog procedure and the
 * helpers that reach controls by id. Each dialog window has a DialogRecord in a locked table;
 * creation passes it through pendingRecord to DefDlgProc, which files it on WM_NCCREATE. Then the
 * controls are made, WM_INITDIALOG is sent, the focus is set and the window is shown, in that
 * order. EndDialog only marks the record, and RunModalDialog, seeing the mark, leaves its loop,
 * enables the owner and destroys the window.
 */
#include "platform/win/Dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/DialogRecord.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

namespace detail {

namespace {

// The lock guards the map only, not the fields of the records in it.
struct DialogTable
{
    std::mutex lock;
    std::map<HWND, std::shared_ptr<DialogRecord>> records;
};

DialogTable& Dialogs()
{
    static DialogTable table;
    return table;
}

// Carries the record into the window procedure during CreateWindowEx, before the caller knows the
// handle. Being per thread, it cannot be picked up by a dialog created on another one.
thread_local std::shared_ptr<DialogRecord> pendingRecord;

} // namespace

// Gives a shared pointer, so the record stays valid for the caller even if the dialog is forgotten
// meanwhile; null when the window is not a dialog.
std::shared_ptr<DialogRecord> FindDialog(HWND hwnd)
{
    DialogTable& t = Dialogs();
    std::lock_guard guard(t.lock);
    auto it = t.records.find(hwnd);
    return it == t.records.end() ? nullptr : it->second;
}

// Drops the table's share alone: RunModalDialog, holding its own, can still read the result after
// this.
void ForgetDialogOf(HWND hwnd)
{
    DialogTable& t = Dialogs();
    std::lock_guard guard(t.lock);
    t.records.erase(hwnd);
}

// The product is taken in 64 bits, so it cannot overflow. Half the divisor is added to the
// absolute value and the sign put back after: 3 * 6 / 4 gives (18 + 2) / 4 = 5, and -3 gives -5.
int MulDivRound(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = (std::llabs(p) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

} // namespace detail

using namespace detail;

namespace {

// The average character size in pixels: a horizontal dialog unit is a quarter of x, a vertical one
// an eighth of y. The defaults serve when the font cannot be measured.
struct BaseUnits
{
    int x = 6;
    int y = 13;
};

BaseUnits MeasureBaseUnits(const FontHandle& font)
{
    BaseUnits units;
    auto dc = DeviceContext::CreateScreen();
    if (!dc || !font)
        return units;
    dc->SelectFont(font);
    Size s = dc->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TextMetrics tm = dc->GetTextMetrics();
    // The text has 52 letters; dividing by 26 and then halving with 1 added rounds the average to
    // the nearest pixel: 338 wide gives 13, then 14 / 2 = 7.
    if (s.cx > 0)
        units.x = (s.cx / 26 + 1) / 2;
    if (tm.height > 0)
        units.y = tm.height;
    return units;
}

FontHandle MakeFont(const std::string& face, int points)
{
    LogFont f;
    // A negative height asks for the character height without internal leading. 8 points give 768
    // / 72, rounded to 11, so -11.
    f.height = -MulDivRound(points, 96, 72);
    f.faceName = face;
    return CreateFontIndirect(f);
}

// Made on first use and then shared by the dialogs that name no font of their own.
const FontHandle& UIFont()
{
    static FontHandle font = MakeFont("MS Sans Serif", 8);
    return font;
}

const BaseUnits& UIBaseUnits()
{
    static BaseUnits units = MeasureBaseUnits(UIFont());
    return units;
}

void EnsureDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProc;
        wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
        // By the window class convention a system colour is given plus 1, so that colour 0 differs
        // from no brush.
        wc.hbrBackground = COLOR_3DFACE + 1;
        wc.cbWndExtra = 30;
        wc.lpszClassName = DialogClassName;
        (void)RegisterClass(wc);
    });
}

std::string Text(const char* s, bool utf8)
{
    if (!s)
        return {};
    return utf8 ? ResourceText(s) : std::string(s);
}

// Maps the edges, not the sizes, so that controls which touch in the template touch on screen.
// With u.x = 6, x = 3 and cx = 3 give the edges 5 and 9, a width of 4, where cx mapped alone would
// give 5.
Rect MapUnits(const BaseUnits& u, int x, int y, int cx, int cy)
{
    return Rect{MulDivRound(x, u.x, 4), MulDivRound(y, u.y, 8), MulDivRound(x + cx, u.x, 4), MulDivRound(y + cy, u.y, 8)};
}

// For these messages the value the dialog procedure returns is itself the answer. For others it
// only says "handled", and the answer lies in DWL_MSGRESULT.
bool ReturnsDirectly(UINT message)
{
    switch (message)
    {
    case WM_INITDIALOG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case 0x0133: // WM_CTLCOLOREDIT
    case 0x0134: // WM_CTLCOLORLISTBOX
    case 0x0039: // WM_COMPAREITEM
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
        return true;
    default:
        return false;
    }
}

} // namespace

// Packs x into the low word and y into the high word. These are the units of the shared UI font; a
// dialog with its own font needs MapDialogRect.
long GetDialogBaseUnits()
{
    const BaseUnits& u = UIBaseUnits();
    return static_cast<long>(MAKELONG(static_cast<unsigned>(u.x), static_cast<unsigned>(u.y)));
}

HFONT GetUIFont() { return UIFont().get(); }

HFONT GetDialogFont(HWND dialog)
{
    auto r = FindDialog(dialog);
    return r && r->font ? r->font.get() : GetUIFont();
}

// Uses the dialog's own units: with 6 by 13, {4, 8, 40, 16} becomes {6, 13, 60, 26}. The rectangle
// is left as it was when the window is no dialog.
bool MapDialogRect(HWND dialog, Rect* rect)
{
    auto r = FindDialog(dialog);
    if (!r || !rect)
        return false;
    BaseUnits u{r->baseX, r->baseY};
    *rect = Rect{MulDivRound(rect->left, u.x, 4), MulDivRound(rect->top, u.y, 8), MulDivRound(rect->right, u.x, 4),
                 MulDivRound(rect->bottom, u.y, 8)};
    return true;
}

namespace {

// Where a dialog that its template does not place opens: centred over its
// owner's window (the work area without one), and wholly inside the work area
// as far as its size allows.
Point CentredOver(HWND owner, int width, int height)
{
    const Rect work = GetDisplay().GetWorkArea();
    Rect over = work;
    if (owner)
        GetWindowRect(GetAncestorRoot(owner), &over);
    const int x = over.left + (over.Width() - width) / 2;
    const int y = over.top + (over.Height() - height) / 2;
    // std::clamp needs its lower bound not above its upper one, hence the max. A dialog 1000 wide
    // in a work area from 0 to 800 gets the bounds 0 and 0 and opens at the left edge.
    return Point{std::clamp(x, work.left, std::max(work.left, work.right - width)),
                 std::clamp(y, work.top, std::max(work.top, work.bottom - height))};
}

} // namespace

// Returns null when the template is null, when the window or a control cannot be created, or when
// a handler destroys the dialog before it is ready.
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!dialog)
        return nullptr;
    EnsureDialogClass();
    auto record = std::make_shared<DialogRecord>();
    record->proc = proc;
    BaseUnits units = UIBaseUnits();
    record->font = UIFont();
    if ((dialog->style & DS_SETFONT) && dialog->fontName && dialog->fontPoints > 0)
    {
        record->font = MakeFont(Text(dialog->fontName, dialog->utf8), dialog->fontPoints);
        // Measured again, since the template's coordinates are in units of the dialog's own font.
        units = MeasureBaseUnits(record->font);
    }
    record->baseX = units.x;
    record->baseY = units.y;
    DWORD style = dialog->style;
    bool visible = (style & WS_VISIBLE) != 0;
    // Kept hidden until the controls exist and WM_INITDIALOG has run, so a half-built dialog is
    // not seen.
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (style & DS_MODALFRAME)
        style |= WS_DLGFRAME;
    DWORD exStyle = dialog->exStyle;
    // Lets Collect put this dialog's controls into the tab order of the dialog around it.
    if (style & DS_CONTROL)
        exStyle |= WS_EX_CONTROLPARENT;
    Rect client = MapUnits(units, dialog->x, dialog->y, dialog->cx, dialog->cy);
    Rect outer{0, 0, client.Width(), client.Height()};
    HMENU menu = nullptr;
    // A child window has no menu; CreateWindowEx reads that argument as its id.
    if (dialog->menu && !(style & WS_CHILD))
        menu = LoadMenu(instance, dialog->menu);
    // The template gives the client size, so frame, caption and menu are added around it.
    AdjustWindowRectEx(&outer, style, menu != nullptr, exStyle);
    Point at{client.left, client.top};
    // A position of 0, 0 counts as "not placed" unless DS_ABSALIGN says it is meant as screen
    // coordinates.
    const bool placed = dialog->x != 0 || dialog->y != 0 || (style & DS_ABSALIGN);
    if (style & WS_CHILD)
        at = Point{client.left, client.top};
    else if ((style & DS_CENTER) || !placed)
        at = CentredOver(owner, outer.Width(), outer.Height());
    else if (!(style & DS_ABSALIGN) && owner)
        ClientToScreen(GetAncestorRoot(owner), &at);
    // Must be set before CreateWindowEx, because WM_NCCREATE arrives inside that call.
    pendingRecord = record;
    std::string caption = Text(dialog->caption, dialog->utf8);
    const char* className = dialog->className ? dialog->className : DialogClassName;
    HWND hwnd = CreateWindowEx(exStyle, className, caption.c_str(), style, at.x, at.y, outer.Width(), outer.Height(), owner,
                               (style & WS_CHILD) ? nullptr : menu, instance, reinterpret_cast<void*>(param));
    // Cleared in case no window took it, or the record would end up attached to the next dialog
    // made on this thread.
    pendingRecord.reset();
    if (!hwnd)
    {
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    // Controls in template order: that order is the tab order.
    for (int i = 0; i < dialog->itemCount; ++i)
    {
        const DialogItemTemplate& item = dialog->items[i];
        Rect r = MapUnits(units, item.x, item.y, item.cx, item.cy);
        std::string text = Text(item.text, dialog->utf8);
        // For a child window the menu argument carries the control's id.
        HWND control = CreateWindowEx(item.exStyle, item.className, text.c_str(), item.style | WS_CHILD, r.left, r.top,
                                      r.Width(), r.Height(), hwnd,
                                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
        if (!control)
        {
            // A dialog missing one of its controls would lose what the user types there.
            DestroyWindow(hwnd);
            return nullptr;
        }
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(record->font.get()), 0);
        // The low style bits mean other things in other control classes, so the control is also
        // asked whether it is a default push button. The first such button wins.
        if ((item.style & 0xF) == BS_DEFPUSHBUTTON && record->defId == 0 &&
            (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        {
            record->defId = item.id;
            // The template already had this button drawn as the default, so it is recorded for
            // ShowDefaultButton to undo later.
            record->visualDefault = control;
        }
    }
    // Messages sent while the controls were being made may have destroyed the dialog.
    if (!IsWindow(hwnd))
        return nullptr;
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(record->font.get()), 0);
    HWND first = GetNextDlgTabItem(hwnd, nullptr, false);
    // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has set it
    // itself.
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(hwnd))
    {
        // Looked up again, as the handler may have enabled, disabled or hidden controls.
        first = GetNextDlgTabItem(hwnd, nullptr, false);
        if (first)
            GotoDlgCtrl(hwnd, first);
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // A dialog ended during WM_INITDIALOG is not shown.
    if (visible && !IsDialogEnded(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CreateDialogParam(HINSTANCE instance, const char* nameOrId, HWND owner, DLGPROC proc, LPARAM param)
{
    return CreateDialogIndirectParam(instance, FindDialogTemplate(nameOrId), owner, proc, param);
}

// Returns the EndDialog result, or -1 when the window is not a dialog. The window is destroyed by
// the time it returns. A filter that returns true has consumed the message.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<bool(MSG&)>& filter)
{
    auto record = FindDialog(dialog);
    if (!record)
        return -1;
    record->modal = true;
    // Input must be blocked for the whole top-level window, not just for the control passed as
    // owner.
    if (owner)
        owner = GetAncestorRoot(owner);
    // Only an owner disabled here is enabled again at the end; one already disabled, by an outer
    // modal dialog for instance, stays so.
    bool disabledOwner = owner && owner != dialog && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, false);
    if (!record->ended && IsWindow(dialog))
        ShowWindow(dialog, SW_SHOW);
    bool quit = false;
    int quitCode = 0;
    while (!record->ended && IsWindow(dialog))
    {
        MSG msg;
        // No window filter, so the thread's other windows keep getting their messages while the
        // dialog is up.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (owner && IsWindow(owner))
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            // The WM_ENTERIDLE handler may have ended the dialog or posted a message, so both are
            // checked again before sleeping.
            if (!record->ended && IsQueueEmpty())
                WaitMessage();
            continue;
        }
        // WM_QUIT is now out of the queue; it is posted again after the cleanup, so that the outer
        // loop sees it too.
        if (msg.message == WM_QUIT)
        {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (filter && filter(msg))
            continue;
        if (!IsDialogMessage(dialog, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // A dialog left without an end code (the program is quitting) counts as cancelled.
    INT_PTR result = record->ended ? record->result : static_cast<INT_PTR>(IDCANCEL);
    // Enabled before the dialog goes away, because a disabled window cannot take over the
    // activation.
    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, true);
    if (IsWindow(dialog))
    {
        ShowWindow(dialog, SW_HIDE);
        if (owner && IsWindow(owner))
            SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    // A dialog destroyed inside its loop could not hand the activation over:
    // its owner was still disabled. The owner takes it now, with its focus.
    else if (owner && IsWindow(owner) && !GetActiveWindow())
        SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(quitCode);
    return result;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!dialog)
        return -1;
    // Works on a copy without WS_VISIBLE: the dialog appears only in RunModalDialog, once the
    // owner is disabled.
    DialogTemplate hidden = *dialog;
    hidden.style &= ~static_cast<DWORD>(WS_VISIBLE);
    HWND hwnd = CreateDialogIndirectParam(instance, &hidden, owner, proc, param);
    if (!hwnd)
        return -1;
    return RunModalDialog(hwnd, owner, nullptr);
}

INT_PTR DialogBoxParam(HINSTANCE instance, const char* nameOrId, HWND owner, DLGPROC proc, LPARAM param)
{
    return DialogBoxIndirectParam(instance, FindDialogTemplate(nameOrId), owner, proc, param);
}

// Does not destroy the window. A modal dialog is taken down by its loop; a modeless one is just
// hidden, and its creator can learn of the end through IsDialogEnded.
bool EndDialog(HWND dialog, INT_PTR result)
{
    auto record = FindDialog(dialog);
    if (!record)
        return false;
    record->ended = true;
    record->result = result;
    if (!record->modal)
        ShowWindow(dialog, SW_HIDE);
    // The loop may be asleep in WaitMessage and must wake to see the mark. The calling thread is
    // the one woken, so this belongs on the dialog's thread.
    WakeThread(std::this_thread::get_id());
    return true;
}

// Writes the result only when the dialog has ended.
bool IsDialogEnded(HWND dialog, INT_PTR* result)
{
    auto record = FindDialog(dialog);
    if (!record || !record->ended)
        return false;
    if (result)
        *result = record->result;
    return true;
}

// Makes an existing window a dialog, with the shared font and its units. A window that already has
// a record keeps it and only changes its procedure.
bool AttachDialogProc(HWND hwnd, DLGPROC proc)
{
    if (!IsWindow(hwnd))
        return false;
    auto record = FindDialog(hwnd);
    if (!record)
    {
        record = std::make_shared<DialogRecord>();
        const BaseUnits& u = UIBaseUnits();
        record->baseX = u.x;
        record->baseY = u.y;
        record->font = UIFont();
        // Taken only now: FindDialog above locks the same mutex, which is not recursive.
        std::lock_guard guard(Dialogs().lock);
        Dialogs().records[hwnd] = record;
    }
    record->proc = proc;
    return true;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done before the lookup below, so the dialog procedure already sees WM_NCCREATE itself.
    if (message == WM_NCCREATE && pendingRecord)
    {
        std::lock_guard guard(Dialogs().lock);
        Dialogs().records[dialog] = pendingRecord;
        pendingRecord.reset();
    }
    auto record = FindDialog(dialog);
    if (record && record->proc)
    {
        // Cleared first, so that a handler which sets no result answers 0 and not the value left
        // by an earlier message.
        SetWindowLongPtr(dialog, DWL_MSGRESULT, 0);
        INT_PTR r = record->proc(dialog, message, wParam, lParam);
        if (r)
            return ReturnsDirectly(message) ? r : GetWindowLongPtr(dialog, DWL_MSGRESULT);
    }
    return DialogDefaults(dialog, message, wParam, lParam);
}

// A window without a record gets the plain window defaults.
LRESULT DialogDefaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto record = FindDialog(dialog);
    if (!record)
        return DefWindowProc(dialog, message, wParam, lParam);
    switch (message)
    {
    case WM_ERASEBKGND:
    {
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        Rect client;
        GetClientRect(dialog, &client);
        if (dc)
            dc->FillRect(client, GetSysColor(COLOR_3DFACE));
        return 1;
    }
    case WM_CLOSE:
    {
        // Closing is turned into a press of Cancel: a disabled Cancel button blocks it, while a
        // dialog without one still gets the command.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // The high word marks that an id is set; without it IsDialogMessage falls back to IDOK.
        return record->defId ? static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(record->defId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
        record->defId = static_cast<int>(wParam);
        ShowDefaultButton(dialog, GetDlgItem(dialog, record->defId));
        return 1;
    case WM_NEXTDLGCTL:
    {
        // A nonzero low word of lParam means that wParam is the control itself; otherwise wParam
        // chooses the direction, nonzero for the previous one.
        HWND target = LOWORD(static_cast<std::uintptr_t>(lParam)) ? reinterpret_cast<HWND>(wParam)
                                                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target)
            GotoDlgCtrl(dialog, target);
        return 0;
    }
    case WM_SETFOCUS:
    {
        // The focus goes on to a control: the one remembered from last time if it is still a
        // usable child, else the first tab stop.
        HWND target = record->lastFocus && IsChild(dialog, record->lastFocus) && IsWindowEnabled(record->lastFocus)
                          ? record->lastFocus
                          : GetNextDlgTabItem(dialog, nullptr, false);
        if (target)
            GotoDlgCtrl(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
        {
            // Remembers the control on leaving, so that WM_SETFOCUS can return to it.
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                record->lastFocus = focus;
        }
        else if (!(GetWindowLongPtr(dialog, GWL_STYLE) & WS_CHILD))
        {
            HWND focus = GetFocus();
            // If the focus is already inside the dialog it is left where it is.
            if (!focus || !IsChild(dialog, focus))
                SendMessage(dialog, WM_SETFOCUS, 0, 0);
        }
        return 0;
    // Ignored, since the layout was computed from the font in the record.
    case WM_SETFONT:
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record->font.get());
    case WM_GETDLGCODE:
        return 0;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Looks at direct children only and takes the first match; controls on a nested page are not
// found.
HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == id)
            return c;
    return nullptr;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

bool SetDlgItemText(HWND dialog, int id, const char* text)
{
    HWND c = GetDlgItem(dialog, id);
    return c && SetWindowText(c, text);
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
    {
        // The buffer is emptied, so the caller does not read old content when the control is
        // missing.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, size);
}

bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned)
{
    // Unsigned, -1 is written as 4294967295.
    std::string text = isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
    return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts a decimal number with spaces around it; anything else gives 0. As 0 is also a valid
// value, translated is what tells the two apart.
int GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned)
{
    char buffer[64];
    if (translated)
        *translated = false;
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    const char* p = buffer;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    while (end && *end == ' ')
        ++end;
    // No digits leave end at p, and leftover text such as the "x" in "12x" leaves *end nonzero.
    // Unsigned values up to 4294967295 pass and come back as the int with the same bits, that one
    // as -1.
    if (end == p || !end || *end || errno || (!isSigned && (v < 0 || v > 0xFFFFFFFFLL)) ||
        (isSigned && (v < INT32_MIN || v > INT32_MAX)))
        return 0;
    if (translated)
        *translated = true;
    return static_cast<int>(v);
}

bool CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return false;
    SendMessage(c, BM_SETCHECK, check, 0);
    return true;
}

// A missing control reads the same as an unchecked one.
UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Checks one button and unchecks the others in the id range; ids without a control are skipped. If
// check is not among them the range ends up unchecked and the result is false.
bool CheckRadioButton(HWND dialog, int first, int last, int check)
{
    bool found = false;
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id))
        {
            SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
            found = found || id == check;
        }
    return found;
}

} // namespace platform
