#pragma once

#include "tests/analysis/analyses/regression/RegressionTestSupport.h"

#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>
#include <memory>

// The regression's survey fixture on the headless display, with the drawing
// windows of the regression ("QUORIN REGMUL") and of the factor maps
// ("QUORIN AFM", where the correlation of two variables draws), and the
// steps that answer the modal dialogs.
class RegressionWindowFixture : public RegressionFixture
{
protected:
    void SetUp() override
    {
        RegressionFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        ASSERT_TRUE(RegisterViewClass(quorin::RegressionViewClass, quorin::RegressionViewProc, 0));
        ASSERT_TRUE(RegisterViewClass(quorin::FactorMapClass, quorin::FactorMapWindowProc, platform::CS_DBLCLKS));
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        RegressionFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Lets act change the open modal dialog, then sends the command.
    void Step(std::function<void(platform::HWND)> act, int command)
    {
        Display().QueueStep([act, command] {
            platform::HWND dialog = platform::GetActiveWindow();
            if (act)
                act(dialog);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(command, 0), 0);
        });
    }
    void Command(platform::HWND window, int id)
    {
        (void)platform::SendMessage(window, platform::WM_COMMAND, platform::MAKEWPARAM(id, 0), 0);
    }

private:
    static bool RegisterViewClass(const char* name, platform::WNDPROC procedure, unsigned style)
    {
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = name;
        viewClass.lpfnWndProc = procedure;
        viewClass.style = style;
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        if (platform::GetClassInfo(name, &existing))
            platform::UnregisterClass(name);
        return platform::RegisterClass(viewClass) != 0;
    }
};
