/*
 * Drives one progress bar by messages through a table whose rows run in order on the same control,
 * so each row starts from the position the row before it left.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/ProgressBar.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

TEST(ProgressBar, PositionStaysInTheRangeAndStepsWrap)
{
    HWND parent = MakeParent();
    HWND bar = MakeControl(ProgressBarClassName, "", 0, 70, {10, 10, 210, 30}, parent);
    PBRANGE range;
    SendMessage(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int expected;
    };
    // The -3 travels as an unsigned WPARAM and must be read back as signed, or it would clamp to
    // 100 instead of 0. The range 20 to 50 pulls position 10 up to 20. A step of 25 then gives 45,
    // and the next one reaches 70, which is 20 past the end and wraps to 20 + 20 = 40.
    const Case cases[] = {
        {"set", PBM_SETPOS, 40, 0, 40},
        {"delta", PBM_DELTAPOS, 25, 0, 65},
        {"past the end", PBM_SETPOS, 500, 0, 100},
        {"below the start", PBM_SETPOS, static_cast<WPARAM>(-3), 0, 0},
        {"step", PBM_STEPIT, 0, 0, 10},
        {"narrower range", PBM_SETRANGE32, 20, 50, 20},
        {"step size", PBM_SETSTEP, 25, 0, 20},
        {"step", PBM_STEPIT, 0, 0, 45},
        {"step wraps", PBM_STEPIT, 0, 0, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SendMessage(bar, c.message, c.wParam, c.lParam);
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.expected);
    }
    EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 30, 0), 40);  // the old position
}

} // namespace
