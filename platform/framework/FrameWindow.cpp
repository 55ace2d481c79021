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
    Rect r = rect ? *rect : Rect{40, 40, 840, 640};
    return CreateEx(0, nullptr, title, style | WS_CLIPCHILDREN, r, owner);
}

void FrameWindow::SetMenuBar(HMENU menu)
{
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

bool FrameWindow::RouteCommand(UINT id, CommandState* update)
{
    if (activeView && activeView->RouteCommand(id, update))
        return true;
    if (OnCmdMsg(id, update))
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
    closing = GetActiveDocument();
    DestroyWindow();
    return true;
}

void FrameWindow::PostNcDestroy()
{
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
