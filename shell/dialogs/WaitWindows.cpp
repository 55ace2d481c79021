/*
 * Shows progress windows for long tasks and a separate window for file copying. WaitWindowDisplay
 * keeps a stack: Show adds a window, Update and IsCancelRequested use the top one, and Close
 * removes it, so nested tasks must close in reverse order. Show and Close do nothing in server
 * mode or away from the thread that created the display. A click on Cancel only sets a flag, which
 * the task has to poll while PumpMessages lets the click arrive. WaitCopyDialog shows itself in
 * its constructor and goes with its destructor.
 */
#include "shell/dialogs/WaitWindows.h"

#include "core/ServerMode.h"
#include "platform/controls/Animation.h"
#include "platform/controls/Static.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/StringID.h"

#include <cstdio>

using namespace platform;

namespace
{

// Shared by all WaitWindowDisplay objects, so that the main window is disabled and enabled once
// for the whole nest of windows.
int shownWaitWindows = 0;
constexpr std::uint32_t WaitWindowBlue = 0xFF0000; // the Windows colour of blue text
constexpr unsigned WaitCopyAnimationId = 34747;

// The animation control over the placeholder item 4, playing the copy strip
// for ever; a missing strip leaves the area empty.
HWND CreateWaitCopyAnimation(HWND dialog)
{
    HWND placeholder = GetDlgItem(dialog, 4);
    if (placeholder == nullptr || !RegisterAnimationClass())
        return nullptr;
    Rect area;
    GetWindowRect(placeholder, &area);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates, so both corners are converted.
    Point corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    MapWindowPoints(nullptr, dialog, corners, 2);
    ShowWindow(placeholder, SW_HIDE);
    HWND animation = CreateWindowEx(0, AnimationClassName, "", WS_CHILD | WS_VISIBLE | ACS_CENTER | ACS_TRANSPARENT,
                                    corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                                    corners[1].y - corners[0].y, dialog, nullptr, nullptr, nullptr);
    if (animation == nullptr)
        return nullptr;
    if (SendMessage(animation, ACM_OPEN, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCE(WaitCopyAnimationId))))
        SendMessage(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
    return animation;
}

} // namespace

// The modeless window itself: Cancel and Escape only ask; the task ends it.
class WaitWindowDisplay::Window32920 : public Dialog
{
public:
    Window32920(const String& title, bool cancellable, bool& cancelRequested)
        : Dialog(MAKEINTRESOURCE(32920)), title(title), cancellable(cancellable), cancelRequested(cancelRequested)
    {
    }
    // Gives back the mouse that OnInitDialog captured for a task that cannot be cancelled.
    ~Window32920() override
    {
        if (!cancellable)
            ReleaseCapture();
    }

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        SetText(title);
        ShowItem(IDCANCEL, cancellable);
        // The range of 0 to 100 lets Update pass its percentage on as the bar's position.
        platform::SendMessage(GetItem(3).Window::GetHandle(), PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        // A task that cannot stop keeps the mouse until its window goes.
        if (!cancellable)
            SetCapture(Window::GetHandle());
        return true;
    }
    // The base method is not called, so the window stays open. For a task that cannot be cancelled
    // the flag stays false.
    void OnCancel() override { cancelRequested = cancellable; }
    // Empty so that Enter does not end the dialog.
    void OnOK() override {}
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message == platform::WM_CTLCOLORSTATIC)
            return platform::ColourStaticsText(wParam, lParam, {4, 5, 6}, WaitWindowBlue);
        return Dialog::WindowProc(message, wParam, lParam);
    }

private:
    String title;
    bool cancellable;
    bool& cancelRequested;
};

WaitWindowDisplay::WaitWindowDisplay(HWND mainWindow) : mainWindow(mainWindow), uiThread(std::this_thread::get_id()) {}

WaitWindowDisplay::~WaitWindowDisplay()
{
    // MayShow belongs in the condition: Close removes nothing when it is false, and the loop would
    // never end.
    while (!shown.empty() && MayShow())
        Close();
}

bool WaitWindowDisplay::MayShow() const { return !IsServerMode() && std::this_thread::get_id() == uiThread; }

HWND WaitWindowDisplay::GetWindow() const { return shown.empty() ? nullptr : shown.back().window->Window::GetHandle(); }

int WaitWindowDisplay::GetShownCount() { return shownWaitWindows; }

void WaitWindowDisplay::Show(const String& title, bool cancellable)
{
    if (!MayShow())
        return;
    HWND main = mainWindow;
    if (main == nullptr)
        if (Application* app = Application::Current(); app && app->GetMainFrame())
            main = app->GetMainFrame()->GetHandle();
    // Kept for Close, which has to enable the same window that was disabled here.
    mainWindow = main;
    Shown entry;
    // The flag has its own heap allocation because the window holds a reference to it: its address
    // stays the same when the entry moves into the vector or the vector grows.
    entry.cancelRequested = std::make_unique<bool>(false);
    entry.window = std::make_unique<Window32920>(title, cancellable, *entry.cancelRequested);
    // On failure the entry is dropped before anything is counted or disabled.
    if (!entry.window->Create(main))
        return;
    ShowWindow(entry.window->Window::GetHandle(), SW_SHOW);
    shown.push_back(std::move(entry));
    // Only the first shown window disables the main one: a nested task keeps it so.
    if (shownWaitWindows++ == 0 && main != nullptr)
        EnableWindow(main, false);
}

void WaitWindowDisplay::Update(int percent, const String& percentText, const String& elapsed, const String& remaining)
{
    if (shown.empty())
        return;
    Window32920& window = *shown.back().window;
    SendMessage(window.GetItem(3).Window::GetHandle(), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    window.SetItemText(4, percentText);
    window.SetItemText(5, elapsed);
    window.SetItemText(6, remaining);
}

// True asks the task to stop. That happens only when the task can be cancelled and the user
// chooses Cancel, which is the default button here.
bool WaitWindowDisplay::WarnLowMemory(bool cancellable)
{
    // Loaded before the MayShow test because the log line needs the text too.
    const String text = LoadStringID(34096);
    if (!MayShow())
    {
        // Nobody to ask: the log keeps it.
        std::fprintf(stderr, "talvek : %s\n", text.GetText());
        return false;
    }
    if (!cancellable)
    {
        ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return ShowMessage(text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDCANCEL;
}

void WaitWindowDisplay::PumpMessages()
{
    // Without a shown window no messages are dispatched, so a task that runs unseen does not let
    // user input in halfway through.
    if (shown.empty())
        return;
    if (Application* app = Application::Current())
        app->PumpWaitingMessages();
}

void WaitWindowDisplay::Close()
{
    // A task that showed nothing (server mode, a worker thread) closes nothing.
    if (shown.empty() || !MayShow())
        return;
    // The entry leaves the stack before its window is destroyed, so messages handled during the
    // destruction no longer find it through GetWindow or Update.
    Shown entry = std::move(shown.back());
    shown.pop_back();
    if (IsWindow(entry.window->Window::GetHandle()))
        entry.window->DestroyWindow();
    // The window goes before the flag it refers to, and its destructor releases the mouse before
    // the main window is enabled again.
    entry.window.reset();
    // The last shown window gives the main window back.
    if (--shownWaitWindows == 0 && mainWindow != nullptr && IsWindow(mainWindow))
        EnableWindow(mainWindow, true);
}

bool WaitWindowDisplay::IsCancelRequested() const
{
    // MayShow is tested first, so a worker thread gets false without reading the stack that the
    // window thread changes.
    return MayShow() && !shown.empty() && *shown.back().cancelRequested;
}

WaitCopyDialog::WaitCopyDialog(const String& title) : Dialog(MAKEINTRESOURCE(32921)), title(title)
{
    // In server mode no window is created, and the other methods then find a null handle and do
    // nothing.
    if (!IsServerMode() && Create(nullptr))
        ShowWindow(Window::GetHandle(), SW_SHOW);
}

WaitCopyDialog::~WaitCopyDialog()
{
    if (Window::GetHandle() != nullptr && IsWindow(Window::GetHandle()))
        DestroyWindow();
}

bool WaitCopyDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(title);
    animation = CreateWaitCopyAnimation(Window::GetHandle());
    // Clears the file name item until the first name is set.
    SetFileName(String());
    return true;
}

void WaitCopyDialog::SetFileName(const String& name)
{
    if (Window::GetHandle() == nullptr)
        return;
    SetItemText(3, name.IsEmpty() ? String() : name + "...");
    // Paints at once, so the name appears even if the copying handles no messages until the file
    // is done.
    UpdateWindow(Window::GetHandle());
}

bool WaitCopyDialog::IsShown() const { return Window::GetHandle() != nullptr && IsWindowVisible(Window::GetHandle()); }

platform::LRESULT WaitCopyDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {3}, WaitWindowBlue);
    return Dialog::WindowProc(message, wParam, lParam);
}
