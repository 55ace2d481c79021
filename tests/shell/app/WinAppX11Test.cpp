/*
 * Runs WinApp on a private Xvfb screen and operates it from outside through a second X client. The
 * fixture starts the server, installs its display for the whole process and points the
 * configuration at a scratch folder, all before the program object is built. In the test, the main
 * thread pumps messages while another thread clicks and types. The commands that arrive are
 * counted in DesktopDoubles, whose context fields also supply the study state the frame reads.
 */
#include "shell/app/WinApp.h"

#include "../DesktopDoubles.h"
#include "../ShellTestSupport.h"
#include "X11User.h"
#include "XvfbServer.h"
#include "core/ServerMode.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "shell/app/ProgramValues.h"
#include "shell/frame/FrameWnd.h"
#include "shell/settings/Setup.h"
#include "ui/sys/SettingsFiles.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace
{

// Peeks instead of blocking, so the deadline is checked even when no message comes. The short
// sleep on an empty queue keeps the loop from spinning.
void PumpX11For(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
    {
        platform::MSG msg;
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        {
            platform::TranslateMessage(&msg);
            platform::DispatchMessage(&msg);
        }
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Tests the condition before the deadline, so one that already holds succeeds without pumping. The
// condition runs on the calling thread between slices of 10 ms, and the limit is lengthened by
// Stretched for loaded machines.
template <typename Predicate> bool PumpX11Until(Predicate done, int milliseconds = 30000)
{
    const auto until = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::milliseconds(milliseconds));
    while (!done())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        PumpX11For(10);
    }
    return true;
}

// The program as a user starts it on a real X server: its own Xvfb, and a
// second client playing the user's mouse and keys.
class WinAppX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!server.Start({"-dpi", "96"}, &reason))
        {
            // A machine without Xvfb skips the test, while an installed server that will not start
            // is a failure.
            if (!XvfbServer::IsInstalled())
                GTEST_SKIP() << reason;
            FAIL() << reason;
        }
        auto display = platform::X11Display::Open(server.Name().c_str());
        ASSERT_NE(display, nullptr);
        // The raw pointer must be taken before the move below, which leaves the local pointer
        // null.
        x11 = display.get();
        platform::SetDisplay(std::move(display));
        // Settings files left on the stack by an earlier test would otherwise be visible to this
        // one.
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        config = program.Path("config");
        std::filesystem::create_directories(config + "/Quorin");
        // Must be set before InitInstance runs; the last argument replaces any value already in
        // the environment.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        GetProgramValues() = ProgramValues();
        SetServerMode(false);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so the program may be null
        // here. A window that still exists is destroyed while its program object is alive.
        if (app && app->GetFrame() && platform::IsWindow(app->GetFrame()->FrameWindow::GetHandle()))
            app->GetFrame()->DestroyWindow();
        app.reset();
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        unsetenv("XDG_CONFIG_HOME");
        // The process must stop using the X display before the server member is destroyed, which
        // happens after TearDown.
        if (x11)
            platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    }

    // Declared first so that it is destroyed last, after everything that may still talk to the
    // server.
    XvfbServer server;
    // Not owned. It stays null until SetUp has opened the display, and TearDown uses that to know
    // whether there is one to replace.
    platform::X11Display* x11 = nullptr;
    ScratchFolder program;
    std::string config;
    DesktopDoubles doubles;
    ::Setup setup;
    std::unique_ptr<WinApp> app;
};

TEST_F(WinAppX11Test, TheFrameOpensMaximisedAndItsMenusAnswerMouseAndKeys)
{
    app = std::make_unique<WinApp>(std::vector<std::string>{}, setup);
    app->SetAllowHeadless(true);
    ASSERT_TRUE(app->InitInstance());
    FrameWnd& frame = *app->GetFrame();
    const platform::HWND hwnd = frame.FrameWindow::GetHandle();
    ASSERT_TRUE(PumpX11Until([&] { return x11->IsWindowMapped(hwnd); })) << "the frame never showed";
    // Lets the messages that follow the mapping be handled before the sizes are read.
    PumpX11For(200);

    // Maximised: the whole screen of the server.
    EXPECT_TRUE(platform::IsZoomed(hwnd));
    platform::Rect window;
    ASSERT_TRUE(platform::GetWindowRect(hwnd, &window));
    EXPECT_EQ(window.Width(), 1024);
    EXPECT_EQ(window.Height(), 768);
    // This client asks the server itself, so a frame that only believes it is maximised fails
    // here.
    X11User looker(server.Name());
    ASSERT_TRUE(looker.IsConnected());
    const X11User::Shown shownFrame = looker.Geometry(x11->GetNativeWindow(hwnd));
    EXPECT_TRUE(shownFrame.found);
    EXPECT_EQ(shownFrame.width, 1024);
    EXPECT_EQ(shownFrame.height, 768);

    // The menu bar of a frame without a study.
    const platform::HMENU menu = platform::GetMenu(hwnd);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(platform::GetMenuItemCount(menu), 3);
    platform::Rect file, help;
    ASSERT_TRUE(platform::GetMenuItemRect(hwnd, menu, 0, &file));
    ASSERT_TRUE(platform::GetMenuItemRect(hwnd, menu, 2, &help));
    // The thread below captures these locals by reference. They outlive it because its future is
    // declared later, and the destructor of a future from std::async waits for the thread.
    const std::string name = server.Name();
    const std::string output = std::string(SUITE_OUTPUT_DIR);
    // The user opens "Fichier" under its item, walks down twice and up once
    // to "Nouvelle étude...", presses Enter; then clicks "?" and the last row.
    auto user = std::async(std::launch::async, [&] {
        X11User hand(name);
        if (!hand.IsConnected())
            return std::string("no client connection");
        // Problems are collected as text and handed back through the future, so the main thread
        // does the checking.
        std::string failure;
        hand.ClickAt((file.left + file.right) / 2, (file.top + file.bottom) / 2);
        X11User::Shown popup = hand.WaitForMenu();
        if (!popup.found)
            failure = "the File menu never showed";
        else
        {
            if (popup.x != file.left || popup.y != file.bottom)
                failure = "the File menu is not under its item";
            // Leaves the popup time to be painted before the picture is taken.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            hand.SaveScreen(output + "/x11-talvek-menu.png");
            for (const char* key : {"Down", "Down", "Up", "Return"})
                hand.PressKey(key);
        }
        (void)hand.WaitUntilNoMenu();
        // The File menu has to be gone by now, or the next wait could find it instead of the help
        // menu.
        hand.ClickAt((help.left + help.right) / 2, (help.top + help.bottom) / 2);
        // The click lands 12 above the popup's bottom edge, in the last row: a popup at y 20 with
        // height 60 is clicked at y 68.
        popup = hand.WaitForMenu();
        if (!popup.found)
            failure += failure.empty() ? "the help menu never showed" : "";
        else
            hand.ClickAt(popup.x + 30, popup.y + popup.height - 12); // "A propos de Talvek!..."
        return failure;
    });
    // The menus open only while this thread pumps, so the future is polled with a zero wait.
    // Calling get first would block the pump and leave the user waiting for a menu.
    EXPECT_TRUE(PumpX11Until([&] {
        return doubles.studies.newStudies == 1 && doubles.dialogs.abouts == 1 &&
               user.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    })) << "new studies " << doubles.studies.newStudies << ", about boxes " << doubles.dialogs.abouts;
    EXPECT_EQ(user.get(), "");
    EXPECT_EQ(doubles.studies.newStudies, 1);
    EXPECT_EQ(doubles.dialogs.abouts, 1);

    // With a study's sheet open: the six bars the context allows, the status
    // bar and the explorer pane.
    doubles.context.openStudies = 1;
    doubles.context.activeStudy = true;
    doubles.context.sheet = true;
    frame.ShowWorkArea(true);
    // Run after the context fields are changed, so that this pass sees an open sheet.
    frame.OnIdleUpdate();
    PumpX11For(300);
    for (int bar = 0; bar < FrameWnd::BarCount; ++bar)
    {
        SCOPED_TRACE(bar);
        ToolBar& toolBar = frame.GetBar(bar);
        EXPECT_EQ(toolBar.IsVisible(), toolBar.IsAllowed() && toolBar.IsWanted());
    }
    // The loop above would also hold with every bar hidden, so two bars are required by name.
    EXPECT_TRUE(frame.GetBar(FrameWnd::ApplicationBar).IsVisible());
    EXPECT_TRUE(frame.GetBar(FrameWnd::InsertionBar).IsVisible());
    EXPECT_TRUE(frame.GetStatusBar().IsVisible());
    EXPECT_TRUE(frame.GetExplorer().IsVisible());
    looker.SaveScreen(output + "/x11-talvek.png");
    EXPECT_TRUE(std::filesystem::exists(output + "/x11-talvek.png"));
}

} // namespace
