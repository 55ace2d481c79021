#include "shell/frame/ChildWnd.h"

#include "platform/framework/Application.h"
#include "shell/frame/FrameWnd.h"

bool ChildWnd::OnCreate(const platform::CREATESTRUCT&) { return true; }

void ChildWnd::OnSetFocus(platform::HWND)
{
    // The menu update on activation: the main frame picks the menu bar.
    if (platform::Application* app = platform::Application::Current())
        if (auto* frame = dynamic_cast<FrameWnd*>(app->GetMainFrame()))
            (void)frame->SelectMenu();
}
