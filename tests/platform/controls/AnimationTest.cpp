/*
 * Drives an animation control through its window messages: opening a strip of frames, playing all
 * of it or a range, stopping, and refusing strips it can't use. Each strip has one colour per
 * frame, so a rendered picture can confirm the frame number the control reports. Ticks are sent by
 * hand, except in one case that pumps messages until the real timer has moved the frames. What the
 * control tells its parent is read back by control id.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/Animation.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int AnimationTestId = 91;
// One colour a frame, so a picture tells which frame shows.
constexpr std::uint32_t AnimationTestColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

// Lays the frames side by side in one bitmap. x / side is the frame a column belongs to, so with a
// side of 10 column 25 is in frame 2 and gets blue; beyond four frames the colours repeat.
AnimationStrip AnimationColouredStrip(int side, int frames, UINT frameMs = 50)
{
    auto strip = Bitmap::Create(side * frames, side);
    for (int x = 0; x < side * frames; ++x)
        for (int y = 0; y < side; ++y)
            strip->SetPixel(x, y, AnimationTestColours[x / side % 4]);
    return AnimationStrip{strip, frames, frameMs};
}

HWND MakeAnimation(HWND parent, DWORD style = ACS_CENTER)
{
    return MakeControl(AnimationClassName, "", style, AnimationTestId, {20, 20, 60, 60}, parent);
}

// Callers pass a temporary strip that is gone once their statement ends. SendMessage returns only
// after the control has handled the message, so the address is good during the call, but the
// control must not keep it.
LRESULT AnimationOpen(HWND animation, const AnimationStrip& strip)
{
    return SendMessage(animation, ACM_OPEN, 0, reinterpret_cast<LPARAM>(&strip));
}

int AnimationFrameOf(HWND animation) { return static_cast<int>(SendMessage(animation, ACM_GETFRAME, 0, 0)); }

// Sends the timer message straight to the control, so frames advance by an exact number without
// waiting for the clock.
void AnimationTick(HWND animation, int times = 1)
{
    for (int i = 0; i < times; ++i)
        SendMessage(animation, WM_TIMER, AnimationTimerId, 0);
}

std::uint32_t AnimationCentreColour(HWND parent, HWND animation)
{
    auto image = RenderWindowImage(parent);
    // The control is 40 x 40, so 20, 20 is its middle, which a centred frame 10 wide covers. A
    // failed rendering gives 0, which is none of the frame colours.
    return image ? PixelAt(*image, parent, animation, Point{20, 20}) : 0;
}

TEST(Animation, TimerTicksLoopTheFramesAndStopStops)
{
    HWND parent = MakeParent();
    HWND animation = MakeAnimation(parent);
    ASSERT_TRUE(AnimationOpen(animation, AnimationColouredStrip(10, 4)));
    EXPECT_FALSE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    AnimationTick(animation);
    EXPECT_EQ(AnimationFrameOf(animation), 0) << "a strip opened without autoplay stays still";

    // -1 repeats without end, and 0xFFFF as the last frame means the end of the strip.
    ASSERT_TRUE(SendMessage(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
    EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    EXPECT_EQ(CodesOf(AnimationTestId), std::vector<unsigned>{ACN_START});
    // Playing starts on frame 0, so the first tick shows 1, and after frame 3 the count returns to
    // 0.
    const int expected[] = {1, 2, 3, 0, 1};
    for (int frame : expected)
    {
        AnimationTick(animation);
        EXPECT_EQ(AnimationFrameOf(animation), frame);
    }
    EXPECT_EQ(AnimationCentreColour(parent, animation), AnimationTestColours[1]);

    SendMessage(animation, ACM_STOP, 0, 0);
    EXPECT_FALSE(SendMessage(animation, ACM_ISPLAYING, 0, 0));
    AnimationTick(animation, 3);
    EXPECT_EQ(AnimationFrameOf(animation), 1) << "a stopped animation keeps its frame";
    // One start and one stop are reported; the three ticks sent after the stop add nothing.
    EXPECT_EQ((CodesOf(AnimationTestId)), (std::vector<unsigned>{ACN_START, ACN_STOP}));
}

TEST(Animation, PlaysARangeTheTimesAskedThenStops)
{
    HWND parent = MakeParent();
    HWND animation = MakeAnimation(parent);
    ASSERT_TRUE(AnimationOpen(animation, AnimationColouredStrip(10, 4)));
    // Two rounds over frames 1 and 2 show 1, 2, 1, 2. The play message itself shows the first,
    // three ticks show the others, and the fourth tick ends the run and leaves frame 2 in place.
    ASSERT_TRUE(SendMessage(animation, ACM_PLAY, 2, MAKELPARAM(1, 2)));
    EXPECT_EQ(AnimationFrameOf(animation), 1);
    const int expected[] = {2, 1, 2};
    for (int frame : expected)
    {
        AnimationTick(animation);
        EXPECT_EQ(AnimationFrameOf(animation), frame);
    }
    AnimationTick(animation);
    EXPECT_FALSE(SendMessage(animation, ACM_ISPLAYING, 0, 0)) << "two rounds played";
    EXPECT_EQ(AnimationFrameOf(animation), 2);
    EXPECT_FALSE(SendMessage(animation, ACM_PLAY, 0, MAKELPARAM(0, 0xFFFF))) << "zero times plays nothing";
}

TEST(Animation, TheRealTimerAdvancesTheFrames)
{
    HWND parent = MakeParent();
    // Static, so that the lambda below can reach it without a capture. It outlives the test, so it
    // is cleared once the window is destroyed.
    static HWND animation = nullptr;
    animation = MakeAnimation(parent, ACS_CENTER | ACS_AUTOPLAY);
    ASSERT_TRUE(AnimationOpen(animation, AnimationColouredStrip(10, 4, 10)));
    EXPECT_TRUE(SendMessage(animation, ACM_ISPLAYING, 0, 0)) << "autoplay";
    EXPECT_TRUE(PumpUntil([] { return AnimationFrameOf(animation) == 2; }));
    DestroyWindow(animation);
    animation = nullptr;
}

TEST(Animation, OpeningReadsTheStripOrFailsClosed)
{
    HWND parent = MakeParent();
    HWND animation = MakeAnimation(parent, ACS_CENTER | ACS_TRANSPARENT);
    auto wide = Bitmap::Create(40, 10);
    const AnimationStrip empty{nullptr, 3};
    // 80 frames in a bitmap 40 wide would be half a pixel each. With a count of 0, the same 40 x
    // 10 bitmap gives four frames of 10 x 10.
    const AnimationStrip tooManyFrames{wide, 80};
    const AnimationStrip squareOfFour{wide, 0}; // frameCount 0: as many square frames as fit
    struct Case
    {
        const char* name;
        // ACM_OPEN takes the address of a strip, a resource id, or 0 to close, so the cases hold
        // the raw message value.
        LPARAM strip;
        bool opens;
    };
    const Case cases[] = {
        {"square frames", reinterpret_cast<LPARAM>(&squareOfFour), true},
        {"no bitmap", reinterpret_cast<LPARAM>(&empty), false},
        {"frames narrower than a pixel", reinterpret_cast<LPARAM>(&tooManyFrames), false},
        {"a resource that does not exist", reinterpret_cast<LPARAM>(MAKEINTRESOURCE(65000)), false},
        {"close", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives the next open something to stop. Only the second case meets a running strip, left
        // by the first; later ones find the control closed, and this call does nothing.
        SendMessage(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
        EXPECT_EQ(SendMessage(animation, ACM_OPEN, 0, c.strip) != 0, c.opens);
        EXPECT_FALSE(SendMessage(animation, ACM_ISPLAYING, 0, 0)) << "opening stops what played";
        // A failed open also drops the earlier strip: there is nothing left to play.
        EXPECT_EQ(SendMessage(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)) != 0, c.opens);
    }
    // A closed animation draws nothing: the transparent control shows its parent.
    EXPECT_EQ(AnimationCentreColour(parent, animation) & 0xFFFFFF, GetSysColor(COLOR_3DFACE) & 0xFFFFFF);
}

} // namespace
