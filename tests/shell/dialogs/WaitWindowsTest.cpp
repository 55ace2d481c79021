/*
 * Drives the progress and copy windows without waiting. WaitDialog counts the steps of a task and
 * reads the time and the memory state through functions given by the fixture, so a test moves the
 * clock by hand. It shows itself through a WaitWindowDisplay, which opens its window late,
 * disables the main window meanwhile and gives it back when the task object goes. The scopes in
 * the tests therefore matter: the end of a block is the end of a task. The copy window stands
 * apart and is shown as soon as it is built.
 */
#include "shell/dialogs/WaitWindows.h"

#include "../DesktopDoubles.h"
#include "core/ServerMode.h"
#include "platform/controls/Animation.h"
#include "platform/framework/FrameWindow.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace platform;

class WaitWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(main.Create("Talvek!")); }
    void TearDown() override
    {
        main.DestroyWindow();
        // Server mode is a global setting; a test that stopped early would otherwise leave it on
        // for the next one.
        SetServerMode(false);
    }
    // A task of steps on a fake clock: each step 100 ms later.
    WaitDialog Task(int total, bool cancellable, WaitDisplay& display)
    {
        // Both functions read the fixture's fields at the time of the call, so changing now or
        // lowMemory acts on a task already running. The fixture must outlive the dialog.
        return WaitDialog("Lecture", total, cancellable, &display, [this] { return now; }, [this] { return lowMemory; });
    }
    void Run(WaitDialog& dialog, int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            // The clock moves before the step, so after n steps the last one has seen n times 100
            // ms.
            now += 100;
            (void)dialog.Step();
        }
    }
    std::string ItemText(HWND dialog, int id)
    {
        char text[128] = {};
        GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
        return text;
    }

    // The text colour the window gives its item when it paints; white when it
    // leaves the system's.
    ColorRef ItemColour(HWND dialog, int id)
    {
        auto dc = DeviceContext::CreateForBitmap(Bitmap::Create(2, 2));
        // Black is set first, so that a colour read afterwards is the window's doing. A zero
        // answer to WM_CTLCOLORSTATIC means the window chose no colour.
        dc->SetTextColor(0x000000);
        const LRESULT coloured = SendMessage(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        return coloured ? dc->GetTextColor() : 0xFFFFFF;
    }

    DesktopDoubles doubles;
    FrameWindow main;
    std::uint32_t now = 1000;
    bool lowMemory = false;
};

TEST_F(WaitWindowsTest, ShowsAfterFiveSecondsAndGivesTheMainWindowBack)
{
    WaitWindowDisplay display(main.GetHandle());
    {
        WaitDialog dialog = Task(1000, true, display);
        // At exactly 5000 ms the window is still held back; the step at 5100 ms opens it. By then
        // 51 of 1000 steps are done, shown as 5%.
        Run(dialog, 50); // 5 s
        EXPECT_EQ(display.GetWindow(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(main.GetHandle()));
        Run(dialog, 1);
        ASSERT_NE(display.GetWindow(), nullptr);
        EXPECT_FALSE(IsWindowEnabled(main.GetHandle()));
        EXPECT_EQ(ItemText(display.GetWindow(), 4), "5%");
        // A COLORREF holds blue in its high byte, so 0xFF0000 is blue here and not red.
        for (int id : {4, 5, 6})
            EXPECT_EQ(ItemColour(display.GetWindow(), id), 0xFF0000u) << "the figures are blue";
        EXPECT_EQ(ItemColour(display.GetWindow(), 3), 0xFFFFFFu);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(display.GetWindow(), IDCANCEL)));
        // Escape asks; the window stays.
        SendMessage(display.GetWindow(), WM_COMMAND, IDCANCEL, 0);
        // Step answers true once a cancel has been asked for. The window is not closed by that: it
        // stays until the task object is destroyed.
        EXPECT_TRUE(dialog.Step());
        EXPECT_TRUE(IsWindow(display.GetWindow()));
    } // the task ended early
    EXPECT_EQ(display.GetWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main.GetHandle()));
}

TEST_F(WaitWindowsTest, NestedTasksKeepTheMainWindowDisabledUnderTheOuterOne)
{
    WaitWindowDisplay display(main.GetHandle());
    WaitDialog outer = Task(1000, false, display);
    // Sixty steps are 6 s, enough for the window to be up before the inner task starts on the same
    // display.
    Run(outer, 60);
    const HWND outerWindow = display.GetWindow();
    ASSERT_NE(outerWindow, nullptr);
    {
        WaitDialog inner = Task(1000, true, display);
        Run(inner, 60);
        ASSERT_NE(display.GetWindow(), outerWindow);
        EXPECT_EQ(WaitWindowDisplay::GetShownCount(), 2);
        // Cancel of the inner window stops the inner task only.
        SendMessage(display.GetWindow(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(inner.Step());
    }
    // The display falls back to the outer window when the inner task ends. The main window must
    // stay disabled, since one task is still running, and the inner cancel must not have reached
    // the outer task.
    EXPECT_EQ(display.GetWindow(), outerWindow);
    EXPECT_FALSE(IsWindowEnabled(main.GetHandle()));
    EXPECT_FALSE(outer.Step());
}

TEST_F(WaitWindowsTest, NonCancellableHasNoCancelAndHoldsTheMouse)
{
    WaitWindowDisplay display(main.GetHandle());
    WaitDialog dialog = Task(1000, false, display);
    Run(dialog, 60);
    ASSERT_NE(display.GetWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(display.GetWindow(), IDCANCEL)));
    // With the capture held, mouse input goes to the wait window.
    EXPECT_EQ(GetCapture(), display.GetWindow());
    SendMessage(display.GetWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dialog.Step()) << "Escape does not stop what cannot stop";
}

TEST_F(WaitWindowsTest, LowMemoryWarnsOncePerChange)
{
    WaitWindowDisplay display(main.GetHandle());
    lowMemory = true;
    {
        WaitDialog already = Task(1000, true, display);
        // The steps run well past the 5 s, so the silence is not due to a window that never
        // opened. Memory that was low from the start is no change and gives no warning.
        Run(already, 80);
        EXPECT_TRUE(GetMessageBoxLog().empty()) << "already low at the start";
    }
    lowMemory = false;
    WaitDialog dialog = Task(1000, true, display);
    Run(dialog, 60);
    lowMemory = true;
    QueueMessageBoxAnswer(IDOK);
    // Thirty steps with low memory give one box, not thirty. The return to normal below arms the
    // warning again.
    Run(dialog, 30);
    EXPECT_EQ(GetMessageBoxLog().size(), 1u);
    lowMemory = false;
    Run(dialog, 20);
    lowMemory = true;
    // The second answer is Cancel, which cancels the task itself. The log keeps both boxes, hence
    // the count of 2.
    QueueMessageBoxAnswer(IDCANCEL);
    Run(dialog, 20);
    EXPECT_EQ(GetMessageBoxLog().size(), 2u);
    EXPECT_TRUE(dialog.IsCancelled());
}

TEST_F(WaitWindowsTest, NothingShowsInServerModeOrOnAnotherThread)
{
    WaitWindowDisplay display(main.GetHandle());
    SetServerMode(true);
    {
        WaitDialog dialog = Task(1000, true, display);
        // Eight seconds would have opened the window in the normal mode.
        Run(dialog, 80);
        EXPECT_EQ(display.GetWindow(), nullptr);
    }
    SetServerMode(false);
    std::thread worker([&] {
        WaitDialog dialog = Task(1000, true, display);
        Run(dialog, 80);
        EXPECT_EQ(display.GetWindow(), nullptr);
    });
    // The worker moves the same fake clock as the fixture. Nothing else touches it until the join,
    // so the two threads do not use it at once.
    worker.join();
    EXPECT_TRUE(IsWindowEnabled(main.GetHandle()));
}

TEST_F(WaitWindowsTest, CopyWindowShowsTheNameInBlue)
{
    WaitCopyDialog copy("Copie");
    ASSERT_TRUE(copy.IsShown());
    EXPECT_EQ(copy.GetItemText(3), String(""));
    copy.SetFileName("a.que");
    EXPECT_EQ(copy.GetItemText(3), String("a.que..."));
    EXPECT_EQ(ItemColour(copy.Window::GetHandle(), 3), 0xFF0000u);
    // An empty name clears the text altogether, without leaving the dots that follow a name.
    copy.SetFileName("");
    EXPECT_EQ(copy.GetItemText(3), String(""));
}

TEST_F(WaitWindowsTest, CopyWindowLoopsItsAnimationOverItem4)
{
    // Declared outside the block so that the handle can still be tested after the copy window has
    // gone.
    HWND animation = nullptr;
    {
        WaitCopyDialog copy("Copie");
        ASSERT_TRUE(copy.IsShown());
        animation = copy.GetAnimation();
        ASSERT_NE(animation, nullptr);
        HWND dialog = copy.Window::GetHandle();
        EXPECT_EQ(GetParent(animation), dialog);
        EXPECT_TRUE(IsWindowVisible(animation));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 4))) << "the placeholder gives way";
        Rect placeholder, played;
        GetWindowRect(GetDlgItem(dialog, 4), &placeholder);
        GetWindowRect(animation, &played);
        // The animation takes over the exact rectangle of the hidden item 4.
        EXPECT_EQ(played, placeholder);
        EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
        // The strip of the program: eight frames, played for ever.
        std::vector<int> frames;
        // Timer messages are sent directly, so no real time passes. Nine ticks over eight frames
        // reach 7, wrap to 0 on the eighth and go on to 1, which shows that the loop does not stop
        // at the end.
        for (int tick = 0; tick < 9; ++tick)
        {
            SendMessage(animation, WM_TIMER, AnimationTimerId, 0);
            frames.push_back(static_cast<int>(SendMessage(animation, ACM_GETFRAME, 0, 0)));
        }
        EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
        EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    }
    EXPECT_FALSE(IsWindow(animation)) << "the animation goes with the window";
}

} // namespace
