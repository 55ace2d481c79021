/*
 * Gives a study window the same operations whether it is a child of the main frame's
 * multiple-document client or a window of its own. The window's extended style is read at each
 * call to tell the two apart, so there is no flag to keep in step. Gaining the focus or becoming
 * the active child makes the main frame choose its menu bar again.
 */
#include "shell/frame/ChildWnd.h"

#include "platform/framework/Application.h"
#include "platform/win/Windows.h"
#include "shell/frame/FrameWnd.h"

namespace
{

// Null without an application, or when its main frame is not a FrameWnd; the callers then skip the
// menu update.
FrameWnd* MainFrame()
{
    platform::Application* app = platform::Application::Current();
    return app ? dynamic_cast<FrameWnd*>(app->GetMainFrame()) : nullptr;
}

platform::HWND MainFrameClient()
{
    platform::Application* app = platform::Application::Current();
    const platform::FrameWindow* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? frame->GetMdiClient() : nullptr;
}

} // namespace

bool ChildWnd::CreateInMainFrame(const platform::Rect& rect)
{
    if (platform::HWND client = MainFrameClient())
        return CreateMdiChild(client, "", &rect);
    platform::Application* app = platform::Application::Current();
    const platform::FrameWindow* owner = app ? app->GetMainFrame() : nullptr;
    return Create("", platform::WS_OVERLAPPEDWINDOW, &rect, owner ? owner->GetHandle() : nullptr);
}

bool ChildWnd::IsDocumentChild() const
{
    return hwnd && (platform::GetWindowLongPtr(hwnd, platform::GWL_EXSTYLE) & platform::WS_EX_MDICHILD) != 0;
}

void ChildWnd::Activate()
{
    // A document child's parent is the client, which keeps track of the active child, so the
    // request goes to it rather than to this window.
    if (IsDocumentChild())
        (void)platform::SendMessage(platform::GetParent(hwnd), platform::WM_MDIACTIVATE,
                                    reinterpret_cast<platform::WPARAM>(hwnd), 0);
    else
        (void)platform::BringWindowToTop(hwnd);
}

void ChildWnd::Maximise()
{
    if (IsDocumentChild())
        (void)platform::SendMessage(platform::GetParent(hwnd), platform::WM_MDIMAXIMIZE,
                                    reinterpret_cast<platform::WPARAM>(hwnd), 0);
    else
        (void)platform::ShowWindow(hwnd, platform::SW_MAXIMIZE);
}

bool ChildWnd::IsMaximised() const { return hwnd && platform::IsZoomed(hwnd); }

bool ChildWnd::OnCreate(const platform::CREATESTRUCT&) { return true; }

void ChildWnd::OnSetFocus(platform::HWND)
{
    // The menu update on activation: the main frame picks the menu bar.
    if (FrameWnd* frame = MainFrame())
        (void)frame->SelectMenu();
}

void ChildWnd::OnChildActivate(bool active)
{
    // Losing the activation changes nothing here: the child that takes over makes the choice.
    if (FrameWnd* frame = MainFrame(); frame && active)
        (void)frame->SelectMenu();
}

platform::LRESULT ChildWnd::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_MDIACTIVATE)
    {
        // Both the child losing the activation and the one gaining it receive this message, with
        // the gaining window in lParam. The comparison therefore gives true in one and false in
        // the other.
        OnChildActivate(reinterpret_cast<platform::HWND>(lParam) == hwnd);
        return 0;
    }
    return FrameWindow::WindowProc(message, wParam, lParam);
}
