#pragma once

#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <functional>

// The tools' dialogs run headless: each queued step acts on the window then active.
class ToolsDialogFixture : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        quorin::RegisterQuorinBundle();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(platform::HWND dialog)> action)
    {
        Display().QueueStep([action] { action(platform::GetActiveWindow()); });
    }
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};
