/*
 * Runs a tool's dialogs on a headless display and can put a main window behind them. A test queues
 * its steps first and then calls the function that opens the dialog, because that call returns
 * only once the dialog has closed.
 */
#pragma once

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/support/StaticColour.h"

#include <functional>

// The tools' dialogs run headless: each queued step acts on the window then active.
class ToolsDialogFixture : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        // A new display for each test, so that the steps of one are not queued for the next.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        quorin::RegisterQuorinBundle();
    }
    // The cast is unchecked: it holds because SetUp installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void Step(std::function<void(platform::HWND dialog)> action)
    {
        // The active window is looked up when the step runs, so a step can be queued before its
        // dialog exists. Locals the action captures by reference must live until then.
        Display().QueueStep([action] { action(platform::GetActiveWindow()); });
    }
    // Posted, not sent: the step ends before the command is handled.
    static void Click(platform::HWND dialog, int id)
    {
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};

// For its scope a visible main window of 900 x 700 at (40, 30) is the program's.
class VisibleMainWindow
{
public:
    VisibleMainWindow() : before(quorin::MainWindow())
    {
        window = platform::CreateWindowEx(0, platform::StaticClassName, "main", platform::WS_OVERLAPPEDWINDOW, 40, 30,
                                          900, 700, nullptr, nullptr, nullptr, nullptr);
        if (window != nullptr)
            (void)platform::ShowWindow(window, platform::SW_SHOW);
        quorin::MainWindow() = window;
    }
    ~VisibleMainWindow()
    {
        // Put back first, so that MainWindow() does not name a destroyed window.
        quorin::MainWindow() = before;
        if (window != nullptr)
            platform::DestroyWindow(window);
    }
    // A copy would destroy the same window a second time.
    VisibleMainWindow(const VisibleMainWindow&) = delete;
    VisibleMainWindow& operator=(const VisibleMainWindow&) = delete;
    // Where an entry window lies over it: over its client area, the caption
    // 20 pixels above it, 21 pixels taller and 1 pixel wider.
    platform::Rect EntryWindowPlace() const
    {
        platform::Rect client{};
        (void)platform::GetClientRect(window, &client);
        platform::Point origin{0, 0};
        (void)platform::ClientToScreen(window, &origin);
        // A client area of 300 x 200 at screen (40, 50) gives {40, 30, 341, 251}.
        return {origin.x, origin.y - 20, origin.x + client.right - client.left + 1,
                origin.y - 20 + client.bottom - client.top + 21};
    }

    platform::HWND window = nullptr;

private:
    platform::HWND before = nullptr;
};
