/*
 * Checks the progress window of long jobs and the announcement window, on a headless display with
 * a clock moved by hand. A job runs through OpenWaitDialog, StepWaitDialog and CloseWaitDialog;
 * the shared WaitDialog() state holds the window, the redraw counters and the last duration, and
 * Messages() tells which sound was played. Tests read the window's items by number and add to the
 * clock between steps to reach the time limits without waiting.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

class FakeClock : public ProgressClock
{
public:
    // Time passes only when a test adds to the field below, so durations are exact.
    std::uint64_t NowMilliseconds() override { return now; }
    std::uint64_t now = 1000000;
};

class WaitDialogTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // Both states outlive a test; fresh ones keep a suppressed flag or a sound from an earlier
        // test out of this one.
        WaitDialog() = WaitDialogState();
        Messages() = MessageState();
    }
    void TearDown() override
    {
        // Several tests leave their window open, so it is closed here, before the base fixture is
        // torn down.
        CloseWaitDialog();
        HeadlessShellFixture::TearDown();
    }
    static std::string Item(int id)
    {
        char text[256] = "";
        platform::GetDlgItemText(WaitDialog().window, id, text, sizeof text);
        return text;
    }
    FakeClock clock;
    // Declared after the clock it points to, so that it is destroyed first and does not outlive
    // it.
    ScopedService<ProgressClock> installedClock{&clock};
};

TEST_F(WaitDialogTest, OnlyLongOrUnmeasuredJobsShowTheWindow)
{
    struct Case
    {
        int steps;
        bool shown;
    };
    // The window appears from 300 steps on, and 299 stays hidden. A count of 0 means a job of
    // unknown length, which is shown too.
    for (const Case& c : {Case{299, false}, Case{1, false}, Case{300, true}, Case{0, true}})
    {
        SCOPED_TRACE(c.steps);
        OpenWaitDialog(6, c.steps);
        EXPECT_EQ(WaitDialog().window != nullptr, c.shown);
        if (c.shown)
        {
            EXPECT_TRUE(platform::IsWindowVisible(WaitDialog().window));
            EXPECT_EQ(Item(11), FrenchText("Calcul en cours..."));
        }
        CloseWaitDialog();
        EXPECT_EQ(WaitDialog().window, nullptr);
    }
}

TEST_F(WaitDialogTest, StepsRefreshAboutFiftyTimes)
{
    OpenWaitDialog(1, 1000);
    std::vector<int> refreshed;
    for (int step = 0; step <= 1000; step++)
    {
        StepWaitDialog(step, 1000);
        // lastRedrawStep equals the current step only when this very call redrew the window.
        if (WaitDialog().lastRedrawStep == step)
            refreshed.push_back(step);
    }
    ASSERT_GE(refreshed.size(), 4u);
    EXPECT_EQ(refreshed[0], 0);
    EXPECT_EQ(refreshed[1], 21);
    EXPECT_EQ(refreshed[2], 42);
    // Redraws are 21 steps apart: 0, 21, 42 and so on up to 987, which is 47 times 21, hence 48
    // with the first one. Step 1000 falls before the next one, due at 1008.
    EXPECT_EQ(refreshed.size(), 48u); // 1000 / 21 + 1
    const int before = WaitDialog().redrawCount;
    StepWaitDialog(5, 0); // a count of 0 does nothing
    EXPECT_EQ(WaitDialog().redrawCount, before);
}

TEST_F(WaitDialogTest, PercentageAndBar)
{
    OpenWaitDialog(0, 400);
    StepWaitDialog(0, 400);
    // Nothing is written at step 0, not even "0%".
    EXPECT_EQ(Item(13), "");
    StepWaitDialog(100, 400);
    EXPECT_EQ(Item(13), "25%");
    EXPECT_DOUBLE_EQ(WaitDialog().fraction, 0.25);
    StepWaitDialog(400, 400);
    EXPECT_EQ(Item(13), "100%");
    platform::Rect bar{};
    platform::GetWindowRect(platform::GetDlgItem(WaitDialog().window, 100), &bar);
    EXPECT_EQ(bar.bottom - bar.top, 32);
}

// The part of the bar still to do is painted in colour -1 of the colour
// table, whatever that colour is (black in the plain display).
TEST_F(WaitDialogTest, TheBarIsPaintedInTheFirstInterfaceColour)
{
    for (const bool plain : {false, true})
    {
        SCOPED_TRACE(plain);
        ColorTable().plainDisplay = plain;
        OpenWaitDialog(0, 400);
        StepWaitDialog(100, 400);
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(200, 40));
        // The draw message is built by hand, with a bar that starts at 40 and is 120 wide. At 25%
        // the part done covers 30 pixels, up to about 70, so the pixel at 45 lies in it and the
        // one at 150 in the part still to do.
        platform::DRAWITEMSTRUCT item;
        item.CtlID = 100;
        item.hDC = dc.get();
        item.rcItem = platform::Rect{40, 0, 160, 32};
        (void)platform::SendMessage(WaitDialog().window, platform::WM_DRAWITEM, 100, reinterpret_cast<platform::LPARAM>(&item));
        EXPECT_EQ(dc->GetPixel(150, 16), GetPaletteColor(-1));
        EXPECT_EQ(dc->GetPixel(45, 16), 0xFFFFFFu) << "the part done is white";
        CloseWaitDialog();
    }
    // The colour table is shared, so later tests need the flag put back.
    ColorTable().plainDisplay = false;
}

TEST_F(WaitDialogTest, TimeLinesAndTheLongJobSound)
{
    OpenWaitDialog(4, 400);
    // After 9 seconds the two time lines are still empty; they are filled at the next step, 10.5
    // seconds in.
    clock.now += 9000;
    StepWaitDialog(40, 400);
    EXPECT_EQ(Item(20), "");
    EXPECT_EQ(Item(21), "");
    clock.now += 1500;
    StepWaitDialog(200, 400);
    EXPECT_EQ(Item(20), FrenchText("Ecoulé :  0mn 10s"));
    // Half of the steps took 10.5 seconds, so the other half is expected to take as long; the half
    // second is dropped in both lines.
    EXPECT_EQ(Item(21), "Restant :  0mn 10s");
    CloseWaitDialog();
    EXPECT_EQ(WaitDialog().lastDuration, 10500u);
    // The job passed 10 seconds, so closing it plays sound 7; the next test stops at 9999 ms and
    // gets none.
    EXPECT_EQ(Messages().lastSoundKind, 7);
}

TEST_F(WaitDialogTest, AShortJobEndsWithoutSound)
{
    OpenWaitDialog(4, 400);
    clock.now += 9999;
    StepWaitDialog(400, 400);
    EXPECT_EQ(Item(20), "");
    CloseWaitDialog();
    EXPECT_EQ(Messages().lastSoundKind, -1);
    // Seconds are cut, not rounded: 9999 ms is written as 9.
    EXPECT_EQ(WaitDialog().lastDurationText, " 0mn  9s");
}

TEST_F(WaitDialogTest, DurationsAreWrittenByTheirSize)
{
    struct Case
    {
        std::uint64_t ms;
        const char* text;
    };
    // 3725000 ms is 3600 s, plus 2 times 60 s, plus 5 s. Hours are written only when there are
    // some, minutes even when 0, and each number takes two places.
    for (const Case& c : {Case{3725000, " 1h  2mn  5s"}, Case{65000, " 1mn  5s"}, Case{999, " 0mn  0s"},
                          Case{3600000, " 1h  0mn  0s"}})
    {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(FormatDuration(c.ms), c.text);
    }
}

TEST_F(WaitDialogTest, EscapeStopsTheJobAndTypedKeysAreDropped)
{
    OpenWaitDialog(6, 400);
    platform::HWND window = WaitDialog().window;
    ASSERT_NE(window, nullptr);
    platform::SetActiveWindow(window);
    platform::SetFocus(window);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(window, 10)));
    // The first poll also shows the hint, item 10, which is hidden while the job does not ask for
    // Escape.
    EXPECT_EQ(CheckEscapePressed(), 0);
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(window, 10))); // the hint, once polled

    platform::HeadlessDisplay::TypeText("ab");
    // A step takes the waiting keys out of the queue, so that they do not reach the window that
    // gets the focus after the job. PM_NOREMOVE below only looks at the queue.
    StepWaitDialog(1, 400);
    platform::MSG msg{};
    const bool left = platform::PeekMessage(&msg, nullptr, platform::WM_KEYFIRST, platform::WM_KEYLAST, platform::PM_NOREMOVE);
    EXPECT_FALSE(left) << msg.message << " " << msg.wParam;

    platform::HeadlessDisplay::TypeText("c");
    platform::HeadlessDisplay::PressKey(platform::VK_ESCAPE);
    // Escape is found although another key was typed before it, and closing leaves neither of them
    // in the queue.
    EXPECT_EQ(CheckEscapePressed(), 1);
    CloseWaitDialog();
    EXPECT_FALSE(platform::PeekMessage(&msg, nullptr, platform::WM_KEYFIRST, platform::WM_KEYLAST, platform::PM_NOREMOVE));
}

TEST_F(WaitDialogTest, SuppressedJobsShowNothingButAreMeasured)
{
    WaitDialog().suppressed = true;
    // A count of 0 would normally show the window. The flag prevents it and also keeps the sound
    // silent, although 20 seconds is past the limit, but the duration is still recorded.
    OpenWaitDialog(6, 0);
    EXPECT_EQ(WaitDialog().window, nullptr);
    clock.now += 20000;
    CloseWaitDialog();
    EXPECT_EQ(WaitDialog().lastDuration, 20000u);
    EXPECT_EQ(Messages().lastSoundKind, -1);
}

TEST_F(WaitDialogTest, TheAnnouncementEndsAtItsMarkerUnlessFull)
{
    OpenAnnouncement(false);
    platform::HWND window = AnnouncementWindow();
    ASSERT_NE(window, nullptr);
    SetAnnouncementText("Lancement");
    char text[64] = "";
    platform::GetDlgItemText(window, 3, text, sizeof text);
    EXPECT_STREQ(text, "Lancement");
    platform::Rect frame{}, marker{};
    platform::GetWindowRect(window, &frame);
    platform::GetWindowRect(platform::GetDlgItem(window, 5), &marker);
    // Without the full form, the window is cut at the bottom of item 5, which serves only as a
    // marker.
    EXPECT_EQ(frame.bottom, marker.bottom);
    CloseAnnouncement();
    EXPECT_EQ(AnnouncementWindow(), nullptr);
    OpenAnnouncement(true);
    platform::GetWindowRect(AnnouncementWindow(), &frame);
    // The marker's rectangle is the one measured in the first window; the full form reaches below
    // it.
    EXPECT_GT(frame.bottom, marker.bottom);
    CloseAnnouncement();
}

} // namespace
