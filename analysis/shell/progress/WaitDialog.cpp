/*
 * Shows the progress of a long job in a modeless dialog, and a separate one-line announcement
 * window. OpenWaitDialog resets a state object held for the whole process, StepWaitDialog turns
 * the step into a fraction and refreshes the controls, and CloseWaitDialog destroys the window and
 * keeps the duration. The bar is owner-drawn: a refresh only invalidates it, and the dialog
 * procedure then paints it from the fraction in that state. Jobs don't return to the message loop,
 * so updates are forced at once and keyboard input is drained here.
 */
#include "analysis/shell/progress/WaitDialog.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace quorin
{

namespace
{

constexpr int MessageControl = 11;
constexpr int HintControl = 10;
constexpr int PercentControl = 13;
constexpr int ElapsedControl = 20;
constexpr int RemainingControl = 21;
constexpr int BarControl = 100;
constexpr int BarHeight = 32;

// Meaningful only while CursorSaved() is true. A separate flag is needed because SetCursor may
// itself return null when no cursor was showing.
platform::HCURSOR& SavedCursor()
{
    static platform::HCURSOR cursor = nullptr;
    return cursor;
}
bool& CursorSaved()
{
    static bool saved = false;
    return saved;
}

void PaintBar(const platform::DRAWITEMSTRUCT& item)
{
    platform::DeviceContext& dc = *item.hDC;
    const platform::Rect r = item.rcItem;
    // The white part grows from the left over the bar's width plus 32. With left 0, right 200 and
    // a fraction of 0.5, p is 232 * 0.5 = 116: white up to 116, the palette colour after it.
    const int p = r.left + static_cast<int>((r.right - r.left + 32) * WaitDialog().fraction);
    dc.FillRect(platform::Rect{r.left - 32, r.top + 1, p, r.bottom}, 0xFFFFFF);
    // Colour -1 of the colour table, so the bar follows the plain display too.
    dc.FillRect(platform::Rect{p, r.top + 1, r.right, r.bottom}, GetPaletteColor(-1));
    dc.FrameRect(r, *platform::CreateSolidBrush(0x000000));
}

void SetUpWindow(platform::HWND dialog)
{
    TranslateDialog(dialog);
    // Stored while CreateDialogParam is still running, which is how OpenWaitDialog gets the handle
    // without using the call's result.
    WaitDialog().window = dialog;
    platform::SetDlgItemText(dialog, MessageControl, WaitDialog().text.c_str());
    for (int id : {ElapsedControl, RemainingControl, PercentControl})
        platform::SetDlgItemText(dialog, id, "");
    CenterWindow(dialog, 2);
    platform::ShowWindow(dialog, platform::SW_SHOW);
    // Paints now, since the job that follows may not return to the message loop for a long time.
    platform::UpdateWindow(dialog);
    if (platform::HWND bar = platform::GetDlgItem(dialog, BarControl))
    {
        platform::Rect rect{};
        platform::GetWindowRect(bar, &rect);
        // GetWindowRect gives screen coordinates but MoveWindow places a child in its parent's
        // client area, so the corner is converted. Position and width stay; only the height is
        // forced to BarHeight.
        platform::Point origin{rect.left, rect.top};
        platform::ScreenToClient(dialog, &origin);
        platform::MoveWindow(bar, origin.x, origin.y, rect.right - rect.left, BarHeight, true);
    }
}

platform::INT_PTR WaitDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        SetUpWindow(dialog);
        return 1;
    case platform::WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlID == BarControl && item->hDC != nullptr)
            PaintBar(*item);
        return 1;
    }
    default:
        return 0;
    }
}

// Needs a count other than 0, which StepWaitDialog checks. The percentage and the bar change at
// each refresh, the two time lines only once the delay has passed.
void Refresh(platform::HWND dialog, int step, int count)
{
    WaitDialogState& state = WaitDialog();
    state.fraction = std::min(1.0, static_cast<double>(step) / count);
    char percent[16] = "";
    // Step 0 leaves the percentage blank. The cast cuts rather than rounds: step 3 of 8 gives
    // 0.375 and shows 37%.
    if (step != 0)
        std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(state.fraction * 100));
    platform::SetDlgItemText(dialog, PercentControl, percent);
    if (platform::HWND bar = platform::GetDlgItem(dialog, BarControl))
    {
        platform::InvalidateRect(bar, nullptr, false);
        platform::UpdateWindow(bar);
    }
    const std::uint64_t elapsed = ProgressNow() - state.startTime;
    if (elapsed <= static_cast<std::uint64_t>(WaitDialogDelaySeconds) * 1000)
        return;
    ClearMessageArguments();
    // FillPlaceholders works on the argument slots, so slot 0 must hold the duration before each
    // call; it is refilled below for the second line.
    MessageArguments()[0] = FormatDuration(elapsed);
    std::string line = LoadScreenString(8306);
    FillPlaceholders(line);
    platform::SetDlgItemText(dialog, ElapsedControl, line.c_str());
    if (state.fraction <= 0)
        return; // no estimate yet: the line stays as it was
    // Assumes the rest runs at the pace so far: a quarter done after 20000 ms gives 0.75 * 20000 /
    // 0.25 = 60000 ms left. The test above keeps the divisor from being zero.
    MessageArguments()[0] = FormatDuration(static_cast<std::uint64_t>((1 - state.fraction) * elapsed / state.fraction));
    line = LoadScreenString(8307);
    FillPlaceholders(line);
    platform::SetDlgItemText(dialog, RemainingControl, line.c_str());
}

platform::HWND& Announcement()
{
    static platform::HWND window = nullptr;
    return window;
}

platform::INT_PTR AnnouncementProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM) { return 0; }

} // namespace

std::uint64_t ProgressNow()
{
    if (ProgressClock* clock = Service<ProgressClock>::Find())
        return clock->NowMilliseconds();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

WaitDialogState& WaitDialog()
{
    static WaitDialogState state;
    return state;
}

// The start time and wait cursor are set before the early return, so a job without a window still
// gets a duration and has its cursor restored by CloseWaitDialog.
void OpenWaitDialog(int messageNumber, int stepCount)
{
    WaitDialogState& state = WaitDialog();
    state.hintPending = true;
    state.startTime = ProgressNow();
    ShowWaitCursor();
    if (state.suppressed || (stepCount >= 1 && stepCount <= 299))
        return;
    // -1 takes the second message buffer and other values below 1 the first. Positive numbers are
    // offsets into the screen texts: 3 loads text 784 + 3 = 787.
    if (messageNumber == -1)
        state.text = SecondMessageBuffer();
    else if (messageNumber < 1)
        state.text = MessageBuffer();
    else
        state.text = LoadScreenString(WaitJobTextBase + messageNumber);
    if (state.text.size() > 619)
        state.text.resize(619);
    // A window still open is reused and only gets the new text. IsWindow catches a handle whose
    // window was destroyed elsewhere. The text must be ready before creation, because SetUpWindow
    // displays it.
    if (state.window == nullptr || !platform::IsWindow(state.window))
    {
        state.window = nullptr;
        platform::CreateDialogParam(nullptr, "IDD_100_ATTENTE", GetDialogOwner(), WaitDialogProc, 0);
    }
    if (state.window != nullptr)
        platform::SetDlgItemText(state.window, MessageControl, state.text.c_str());
    state.fraction = 0;
    state.redrawCount = 0;
    state.lastRedrawStep = -1;
}

// Returns 1 on every path. A step count of 0 has no fraction to show, so it leaves before any
// division.
int StepWaitDialog(int step, int stepCount)
{
    WaitDialogState& state = WaitDialog();
    if (state.suppressed || stepCount == 0 || state.window == nullptr)
        return 1;
    PumpInput();
    DiscardKeyboardInput();
    // Limits redraws to about fifty for a whole job. With 500 steps the interval is 500 / 50 + 1 =
    // 11, so steps 0, 11 and 22 redraw while 1 to 10 give 0 < 1 and return.
    if (step / (stepCount / 50 + 1) < state.redrawCount)
        return 1;
    state.redrawCount++;
    state.lastRedrawStep = step;
    Refresh(state.window, step, stepCount);
    return 1;
}

// The duration is recorded even when the dialog is suppressed; destroying the window, the sound
// and the key draining are then skipped.
void CloseWaitDialog()
{
    WaitDialogState& state = WaitDialog();
    RestoreCursor();
    state.lastDuration = ProgressNow() - state.startTime;
    state.lastDurationText = FormatDuration(state.lastDuration);
    if (state.suppressed)
        return;
    if (state.window != nullptr)
    {
        platform::DestroyWindow(state.window);
        state.window = nullptr;
    }
    if (state.lastDuration > static_cast<std::uint64_t>(WaitDialogDelaySeconds) * 1000)
        PlayAlertSound(7);
    PumpInput();
    DiscardKeyboardInput();
}

void SetWaitText(const std::string& text)
{
    WaitDialog().text = text.substr(0, 619);
    if (WaitDialog().window != nullptr)
        platform::SetDlgItemText(WaitDialog().window, MessageControl, WaitDialog().text.c_str());
}

// The hint control is revealed once per opened job, at the first poll that finds a window, so jobs
// that don't poll Escape don't offer it.
int CheckEscapePressed()
{
    WaitDialogState& state = WaitDialog();
    if (state.window != nullptr && state.hintPending)
    {
        if (platform::HWND hint = platform::GetDlgItem(state.window, HintControl))
            platform::ShowWindow(hint, platform::SW_SHOW);
        platform::UpdateWindow(state.window);
        state.hintPending = false;
    }
    return IsEscapeDown();
}

// Only the first call saves the previous cursor. A repeated call would otherwise save the wait
// cursor itself, and RestoreCursor could not bring back the original.
void ShowWaitCursor()
{
    const platform::HCURSOR previous = platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(platform::IDC_WAIT)));
    if (!CursorSaved())
    {
        SavedCursor() = previous;
        CursorSaved() = true;
    }
}

void RestoreCursor()
{
    if (!CursorSaved())
        return;
    platform::SetCursor(SavedCursor());
    CursorSaved() = false;
}

// Does nothing more than set the cursor when an announcement is already open. Unless full is set,
// the window is cut off at the bottom of control 5: a top of 100 and a marker bottom of 180 leave
// a height of 80.
void OpenAnnouncement(bool full)
{
    ShowWaitCursor();
    if (Announcement() != nullptr)
        return;
    const platform::HWND owner = MainWindow() != nullptr ? MainWindow() : GetDialogOwner();
    Announcement() = platform::CreateDialogParam(nullptr, "IDD_100_ANNONCE", owner, AnnouncementProc, 0);
    const platform::HWND window = Announcement();
    if (window == nullptr)
        return;
    TranslateDialog(window);
    CenterWindow(window, 2);
    platform::Rect frame{};
    platform::GetWindowRect(window, &frame);
    platform::Rect marker{};
    if (!full && platform::GetDlgItem(window, 5) != nullptr && platform::GetWindowRect(platform::GetDlgItem(window, 5), &marker))
        platform::MoveWindow(window, frame.left, frame.top, frame.right - frame.left, marker.bottom - frame.top, false);
    platform::ShowWindow(window, platform::SW_SHOW);
}

void SetAnnouncementText(const std::string& text)
{
    if (Announcement() != nullptr)
        platform::SetDlgItemText(Announcement(), 3, text.c_str());
}

void CloseAnnouncement()
{
    RestoreCursor();
    if (Announcement() != nullptr)
        platform::DestroyWindow(Announcement());
    Announcement() = nullptr;
}

platform::HWND AnnouncementWindow() { return Announcement(); }

// Fractions of a second are dropped. 3725000 ms is 3725 s, hence 1 h, 3725 / 60 % 60 = 2 mn and 5
// s, each padded to two places with a blank.
std::string FormatDuration(std::uint64_t milliseconds)
{
    const std::uint64_t seconds = milliseconds / 1000;
    char text[64];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%2dh %2dmn %2ds", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%2dmn %2ds", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    return text;
}

// A negative time counts as 0. The wait ends when ProgressNow reaches the end time, so an
// installed ProgressClock has to advance on its own between calls.
void Pause(int milliseconds)
{
    const std::uint64_t end = ProgressNow() + static_cast<std::uint64_t>(std::max(milliseconds, 0));
    while (ProgressNow() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace quorin
