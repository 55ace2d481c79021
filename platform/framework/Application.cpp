/*
 * Runs the program's message loop and keeps the one current application. Run alternates between
 * idle work, done while the queue is empty, and taking one message, which the windows and
 * accelerators may consume before it is dispatched. The exit code travels in WM_QUIT and is stored
 * when the loop takes that message.
 */
#include "platform/framework/Application.h"

#include "platform/framework/DocumentTemplate.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

Application*& CurrentApplication()
{
    // A local static exists from its first use, so an application object built before main can
    // register itself.
    static Application* current = nullptr;
    return current;
}

} // namespace

Application::Application()
{
    CurrentApplication() = this;
    MapCommand(ID_APP_EXIT, [this] { Exit(); });
}

Application::~Application()
{
    // A later application may have taken the place; it then stays.
    if (CurrentApplication() == this)
        CurrentApplication() = nullptr;
}

Application* Application::Current() { return CurrentApplication(); }

bool Application::OnIdle(long count)
{
    if (count == 0 && mainFrame && IsWindow(mainFrame->GetHandle()))
        mainFrame->UpdateCommands();
    return false;
}

bool Application::PreTranslateMessage(MSG& msg)
{
    if (WindowBase::PreTranslateTree(msg))
        return true;
    return mainFrame && msg.hwnd && mainFrame->TranslateAccelerators(msg);
}

bool Application::PumpMessage()
{
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0))
    {
        exitCode = static_cast<int>(msg.wParam);
        return false;
    }
    lastMessage = msg.message;
    if (!PreTranslateMessage(msg))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void Application::PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        // The peek does not remove WM_QUIT, so Run still finds it and ends with its exit code.
        if (msg.message == WM_QUIT)
            return; // left for the main loop
        if (!PumpMessage())
            return;
    }
}

int Application::Run()
{
    if (!InitInstance())
        return ExitInstance();
    long idleCount = 0;
    bool idle = true;
    for (;;)
    {
        MSG peeked;
        // Once OnIdle returns false, idle work stops and PumpMessage below sleeps in GetMessage.
        while (idle && !PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = false;
        if (!PumpMessage())
            break;
        // Input starts a new idle pass; paint and timer messages alone do not.
        if (lastMessage != WM_PAINT && lastMessage != WM_TIMER)
        {
            idle = true;
            idleCount = 0;
        }
    }
    return ExitInstance();
}

void Application::AddDocumentTemplate(std::unique_ptr<DocumentTemplate> documentTemplate)
{
    if (documentTemplate)
        templates.push_back(std::move(documentTemplate));
}

void Application::Exit()
{
    // WM_CLOSE goes through the frame, which may refuse; without a live frame the quit is posted
    // directly.
    if (mainFrame && IsWindow(mainFrame->GetHandle()))
        mainFrame->SendMessage(WM_CLOSE);
    else
        PostQuitMessage(0);
}

} // namespace platform
