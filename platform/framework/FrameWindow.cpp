/*
 * Runs a frame window's command route, menu state and closing. A command goes down into the active
 * MDI child first, then to the active view, then to this frame, and last to the application; the
 * first target that handles it ends the search. Menu updates send a CommandState along the same
 * route. Closing is split between OnClose, which asks the document and remembers it, and
 * PostNcDestroy, which closes that document after the window has gone.
 */
#include "platform/framework/FrameWindow.h"

#include "platform/framework/Application.h"
#include "platform/framework/DocumentBase.h"
#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/ViewBase.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

bool FrameWindow::Create(const char* title, DWORD style, const Rect* rect, HWND owner)
{
    // The default is 800 by 600 at (40, 40), as a Rect holds right and bottom edges and not a
    // size.
    Rect r = rect ? *rect : Rect{40, 40, 840, 640};
    return CreateEx(0, nullptr, title, style | WS_CLIPCHILDREN, r, owner);
}

bool FrameWindow::CreateMdiChild(HWND client, const char* title, const Rect* rect)
{
    Rect r = rect ? *rect : Rect{0, 0, 640, 480};
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                        WS_MAXIMIZEBOX;
    return CreateEx(WS_EX_MDICHILD, nullptr, title, style, r, client);
}

FrameWindow* FrameWindow::GetActiveMdiFrame() const
{
    if (!mdiClient || !IsWindow(mdiClient))
        return nullptr;
    const HWND active = reinterpret_cast<HWND>(platform::SendMessage(mdiClient, WM_MDIGETACTIVE, 0, 0));
    return active ? dynamic_cast<FrameWindow*>(FromHandle(active)) : nullptr;
}

bool FrameWindow::PreTranslateMessage(MSG& msg)
{
    // GetKeyState is negative while a key is down, so this goes on only with Ctrl down and Alt up.
    if (msg.message != WM_KEYDOWN || !mdiClient || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    const FrameWindow* active = GetActiveMdiFrame();
    if (!active || (msg.hwnd != active->hwnd && !IsChild(active->hwnd, msg.hwnd)))
        return false;
    switch (msg.wParam)
    {
    // Posted, so that the child closes after this message has been dealt with and not in the
    // middle of it.
    case VK_F4: (void)platform::PostMessage(active->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); return true;
    case VK_F6:
    case VK_TAB:
        (void)platform::SendMessage(mdiClient, WM_MDINEXT, 0, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
        return true;
    default: return false;
    }
}

void FrameWindow::SetMenuBar(HMENU menu)
{
    // SetMenu does not destroy the menu it replaces, so the old one is destroyed here unless it is
    // the same handle.
    HMENU old = GetMenu(hwnd);
    SetMenu(hwnd, menu);
    if (old && old != menu)
        DestroyMenu(old);
}

bool FrameWindow::TranslateAccelerators(MSG& msg)
{
    if (!accelerators || !hwnd)
        return false;
    // Only for messages of this frame's windows.
    if (msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd))
        return false;
    return TranslateAccelerator(hwnd, accelerators, &msg);
}

void FrameWindow::SetActiveView(ViewBase* view) { activeView = view; }

DocumentBase* FrameWindow::GetActiveDocument() const { return activeView ? activeView->GetDocument() : nullptr; }

bool FrameWindow::RouteToFrame(UINT id, CommandState* update)
{
    // The test against this prevents endless recursion should the active child be the frame
    // itself.
    if (FrameWindow* child = GetActiveMdiFrame(); child && child != this && child->RouteToFrame(id, update))
        return true;
    if (activeView && activeView->RouteCommand(id, update))
        return true;
    return OnCmdMsg(id, update);
}

bool FrameWindow::RouteCommand(UINT id, CommandState* update)
{
    if (RouteToFrame(id, update))
        return true;
    Application* app = Application::Current();
    return app && app->OnCmdMsg(id, update);
}

void FrameWindow::UpdateMenu(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        UINT id = GetMenuItemID(menu, i);
        if (id == 0xFFFFFFFFu || id == 0)
            continue; // sub-menus and separators
        CommandState state(id, menu, i);
        RouteCommand(id, &state);
        if (!state.WasHandled() && autoDisable)
            state.Enable(false);
    }
}

void FrameWindow::UpdateCommands()
{
    HMENU bar = GetMenu(hwnd);
    // A stack of menus replaces recursion: a menu is updated, then its sub-menus are pushed. A
    // frame without a menu bar puts a null on it, which the loop skips.
    std::vector<HMENU> pending{bar};
    while (!pending.empty())
    {
        HMENU m = pending.back();
        pending.pop_back();
        if (!m)
            continue;
        UpdateMenu(m);
        int count = GetMenuItemCount(m);
        for (int i = 0; i < count; ++i)
            if (HMENU sub = GetSubMenu(m, i))
                pending.push_back(sub);
    }
    // Child windows asking for their state by id (toolbar buttons ...).
    platform::SendMessage(hwnd, WM_IDLEUPDATECMDUI, 1, 0);
}

void FrameWindow::OnInitMenuPopup(HMENU menu, UINT) { UpdateMenu(menu); }

bool FrameWindow::CanClose()
{
    if (DocumentBase* document = GetActiveDocument())
        return document->SaveModified();
    return true;
}

bool FrameWindow::OnClose()
{
    if (!CanClose())
        return true; // stays open
    // Noted before the window and its view go down. PostNcDestroy may delete this frame, so no
    // member is read after DestroyWindow.
    closing = GetActiveDocument();
    DestroyWindow();
    return true;
}

void FrameWindow::PostNcDestroy()
{
    // The members are cleared first, as CloseDocument may destroy this object. A window destroyed
    // without OnClose leaves closing null, and its document stays open.
    DocumentBase* document = closing;
    closing = nullptr;
    activeView = nullptr;
    if (document && document->GetDocumentTemplate())
        document->GetDocumentTemplate()->CloseDocument(document); // may delete this
}

void FrameWindow::OnSize(UINT, int cx, int cy)
{
    // The active view fills the frame's client area.
    if (activeView && activeView->GetHandle())
        MoveWindow(activeView->GetHandle(), 0, 0, cx, cy, true);
}

void FrameWindow::OnDestroy()
{
    Application* app = Application::Current();
    if (app && app->GetMainFrame() == this)
    {
        app->SetMainFrame(nullptr);
        PostQuitMessage(0);
    }
}

} // namespace platform
