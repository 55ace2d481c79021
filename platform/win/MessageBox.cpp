/*
 * Gets an answer for a message box and logs it. On an interactive display the display's own box is
 * tried first, then a dialog built here; headless, or when both fail, a queued answer is used. A
 * result that is not one of the box's buttons becomes the default button. Answers, log and echo
 * setting share one mutex, while the count of waiting display boxes and the cancel request are
 * separate atomics that can be used while a box is up.
 */
#include "platform/win/MessageBox.h"

#include "platform/sys/TerminationRequests.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "core/text/StdString.h"
#include "core/text/String.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

struct BoxState
{
    std::mutex lock;
    std::deque<int> answers;
    std::vector<MessageBoxRecord> log;
    bool echo = true;
};

BoxState& CurrentBoxState()
{
    static BoxState state;
    return state;
}

const char* IconName(UINT type)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONSTOP: return "stop";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "exclamation";
    case MB_ICONINFORMATION: return "information";
    default: return "none";
    }
}

// Box texts are in the code page; the echo to stderr is written as UTF-8.
std::string Utf8(const std::string& bytes)
{
    String s = FromStdString(bytes).ToUTF8();
    return ToStdString(s);
}

// The button texts, in the code page.
const char* ButtonText(int id)
{
    switch (id)
    {
    case IDOK: return "OK";
    case IDCANCEL: return "Annuler";
    case IDABORT: return "&Abandonner";
    // The literal is split because a hex escape takes in as many hex digits as follow: joined up,
    // the 'e' of "essayer" would become part of it.
    case IDRETRY: return "&R\xE9" "essayer";
    case IDIGNORE: return "&Ignorer";
    case IDYES: return "&Oui";
    case IDNO: return "&Non";
    case IDTRYAGAIN: return "R\xE9" "essa&yer";
    case IDCONTINUE: return "&Continuer";
    default: return "?";
    }
}

// Lives on RunBoxDialog's stack and reaches BoxProc as a pointer, which holds because the modal
// call returns only after the dialog has ended.
struct BoxDialog
{
    std::vector<int> buttons;
    bool canCancel = false;
    int defaultId = IDOK;
};

INT_PTR BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, hence the checks for box under WM_COMMAND.
    auto* box = reinterpret_cast<BoxDialog*>(GetWindowLongPtr(dialog, DWL_USER));
    switch (message)
    {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        box = reinterpret_cast<BoxDialog*>(lParam);
        SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(box->defaultId), 0);
        GotoDlgCtrl(dialog, GetDlgItem(dialog, box->defaultId));
        return 0; // the focus is set
    case WM_COMMAND:
    {
        int id = LOWORD(wParam);
        // Escape and the close box answer Cancel only where the box offers it
        // (a box with OK alone answers OK); a Yes/No box must be answered.
        if (id == IDCANCEL && box && !box->canCancel)
        {
            if (box->buttons.size() == 1)
                EndDialog(dialog, box->buttons.front());
            return 1;
        }
        // Commands from controls that are not answer buttons are swallowed without closing the
        // box.
        if (box && std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end())
            EndDialog(dialog, id);
        return 1;
    }
    default:
        return 0;
    }
}

// The box as a dialog of the dialog manager, for a display that has no box of its own; -1 when it cannot be made.
int RunBoxDialog(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    BoxDialog box;
    box.buttons = MessageBoxButtons(type);
    box.canCancel = std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) != box.buttons.end();
    box.defaultId = MessageBoxDefault(type);
    // The text's size, in dialog units of the UI font.
    long units = GetDialogBaseUnits();
    int bx = LOWORD(static_cast<std::uintptr_t>(units)), by = HIWORD(static_cast<std::uintptr_t>(units));
    // Text wraps at 300 pixels. Without a screen context the height stays 0 and the label gets the
    // minimum of 8 units.
    Rect measure{0, 0, 300, 0};
    if (auto dc = DeviceContext::CreateScreen())
    {
        // The empty deleter lets the handle borrow the UI font without freeing it.
        dc->SelectFont(FontHandle(GetUIFont(), [](const Font*) {}));
        dc->DrawText(text, measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    // A dialog unit is a quarter of the base width and an eighth of the base height. With base
    // units 6 and 13, a text of 300 by 26 pixels becomes 202 by 17, the extra units making up for
    // the rounding down.
    int textCx = std::max(60, measure.Width() * 4 / std::max(bx, 1) + 2);
    int textCy = std::max(8, measure.Height() * 8 / std::max(by, 1) + 1);
    // Buttons are 50 wide with gaps of 4: two take 2 * 54 - 4 = 104. In a box 216 wide they then
    // start at 56 and 110.
    int buttonsCx = static_cast<int>(box.buttons.size()) * 54 - 4;
    int cx = std::max(textCx, buttonsCx) + 14;
    std::vector<DialogItemTemplate> items;
    DialogItemTemplate label;
    label.className = "Static";
    label.text = text.c_str();
    label.id = -1;
    // SS_NOPREFIX goes with DT_NOPREFIX in the measuring above: an '&' in the message is shown as
    // it is and counts towards the width.
    label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    label.x = 7;
    label.y = 7;
    label.cx = static_cast<short>(cx - 14);
    label.cy = static_cast<short>(textCy);
    items.push_back(label);
    int x = (cx - buttonsCx) / 2;
    for (int id : box.buttons)
    {
        DialogItemTemplate b;
        b.className = "Button";
        b.text = ButtonText(id);
        b.id = id;
        b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (id == box.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        b.x = static_cast<short>(x);
        b.y = static_cast<short>(textCy + 14);
        b.cx = 50;
        b.cy = 14;
        items.push_back(b);
        x += 54;
    }
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = static_cast<short>(cx);
    t.cy = static_cast<short>(textCy + 35);
    t.caption = caption.c_str();
    // The template points into items, text and caption, so items must not grow from here on and
    // all three must outlast the modal call.
    t.items = items.data();
    t.itemCount = static_cast<int>(items.size());
    INT_PTR r = DialogBoxIndirectParam(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    // A failed dialog gives a value that is no button, and the -1 makes MessageBox go on to a
    // queued answer or the default.
    if (std::find(box.buttons.begin(), box.buttons.end(), static_cast<int>(r)) == box.buttons.end())
        return -1;
    return static_cast<int>(r);
}

} // namespace

// The order is that of the buttons from left to right, and MessageBoxDefault counts in it. Unknown
// types give OK alone, so the list is not empty.
std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK)
    {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

int MessageBoxDefault(UINT type)
{
    std::vector<int> buttons = MessageBoxButtons(type);
    // MB_DEFBUTTON2 is 0x100 and gives index 1, which is No in a Yes/No/Cancel box. An index past
    // the last button falls back to the first.
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

namespace {

// A count rather than a flag, so that one box ending does not hide another that still waits.
std::atomic<int>& DisplayBoxesWaiting()
{
    static std::atomic<int> waiting{0};
    return waiting;
}

std::atomic<bool>& DisplayBoxCancelAsked()
{
    static std::atomic<bool> asked{false};
    return asked;
}

} // namespace

bool IsDisplayMessageBoxWaiting() { return DisplayBoxesWaiting().load() > 0; }

void CancelDisplayMessageBox() { DisplayBoxCancelAsked().store(true); }

// Reads and clears in one step, so that a request is taken once.
bool TakeDisplayMessageBoxCancel() { return DisplayBoxCancelAsked().exchange(false); }

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    MessageBoxRecord record;
    record.text = text ? text : "";
    record.caption = caption ? caption : "";
    record.type = type;
    std::vector<int> buttons = MessageBoxButtons(type);
    int answer = -1;
    if (!GetDisplay().IsHeadless())
    {
        // A leftover cancel is cleared before the box counts as waiting. In the other order, a
        // cancel asked for as soon as the box was seen waiting could be lost.
        DisplayBoxCancelAsked().store(false);
        ++DisplayBoxesWaiting();
        // A termination request marked before this box waited found no box
        // to end: the box ends at once as with its cancel, for nobody will
        // answer it and the program is being ended.
        if (IsTerminationRequested())
            CancelDisplayMessageBox();
        answer = GetDisplay().ShowMessageBox(owner, record.text.c_str(), record.caption.c_str(), type);
        // Lowered before the fallback dialog runs, so the count stands for the display's own boxes
        // alone.
        --DisplayBoxesWaiting();
        if (answer < 0)
            answer = RunBoxDialog(owner, record.text, record.caption, type);
    }
    BoxState& s = CurrentBoxState();
    bool echo;
    {
        std::lock_guard guard(s.lock);
        // Queued answers stay in the queue when a real box has been answered.
        if (answer < 0 && !s.answers.empty())
        {
            answer = s.answers.front();
            s.answers.pop_front();
        }
        // Covers an empty queue as well as an unsuitable answer: IDYES queued for a box with OK
        // alone becomes IDOK.
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
            answer = MessageBoxDefault(type);
        record.answer = answer;
        s.log.push_back(record);
        echo = s.echo;
    }
    // Printed after the lock is released, from a copy of the setting, so slow output does not
    // block other callers.
    if (echo)
        std::fprintf(stderr, "[message box, %s] %s: %s -> %d\n", IconName(type), Utf8(record.caption).c_str(),
                     Utf8(record.text).c_str(), answer);
    return answer;
}

void QueueMessageBoxAnswer(int answer)
{
    std::lock_guard guard(CurrentBoxState().lock);
    CurrentBoxState().answers.push_back(answer);
}

std::vector<MessageBoxRecord> GetMessageBoxLog()
{
    std::lock_guard guard(CurrentBoxState().lock);
    return CurrentBoxState().log;
}

// Drops answers still queued too, so they do not reach a later box.
void ClearMessageBoxLog()
{
    std::lock_guard guard(CurrentBoxState().lock);
    CurrentBoxState().log.clear();
    CurrentBoxState().answers.clear();
}

void SetMessageBoxEcho(bool echo)
{
    std::lock_guard guard(CurrentBoxState().lock);
    CurrentBoxState().echo = echo;
}

} // namespace platform
