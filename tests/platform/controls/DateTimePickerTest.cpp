/*
 * Creates date-time picker windows and checks, through messages and window text, what value they
 * hold and how they show it. MakeTime builds the value and MakePicker puts it into a new control
 * under its own parent, so no state passes from one test to another. The tests then send format,
 * value or key messages and read the shown text back, and the last one compares pixels of a
 * painted picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "core/time/SystemTime.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr int PickerId = 77;

SYSTEMTIME MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(year);
    t.wMonth = static_cast<std::uint16_t>(month);
    t.wDay = static_cast<std::uint16_t>(day);
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    return t;
}

// Gives back a picker that already holds the given time. The set message's result isn't looked at
// here, so callers must pass a valid date.
HWND MakePicker(DWORD style, const SYSTEMTIME& time)
{
    HWND parent = MakeParent();
    HWND picker = MakeControl(DateTimePickerClassName, "", WS_CHILD | WS_VISIBLE | style, PickerId, {10, 10, 150, 32},
                              parent);
    SendMessage(picker, DTM_SETSYSTEMTIME, static_cast<WPARAM>(GDT_VALID), reinterpret_cast<LPARAM>(&time));
    return picker;
}

TEST(DateTimePicker, ShowsTheShortDateOrTheTime)
{
    // The expected texts of the date pickers in these tests are written as day/month/year, so this
    // check makes a different short date format show up first.
    EXPECT_EQ(GetShortDateFormat(), "dd/MM/yyyy");
    const SYSTEMTIME t = MakeTime(2024, 3, 5, 9, 7, 4);
    EXPECT_EQ(TextOf(MakePicker(0, t)), "05/03/2024");
    EXPECT_EQ(TextOf(MakePicker(DTS_TIMEFORMAT, t)), "09:07:04");
}

TEST(DateTimePicker, CustomFormats)
{
    struct Case
    {
        const char* format;
        const char* shown;
    };
    // At 21:07:04, hh with tt gives the 12-hour "09:07 PM", and the quoted h in H'h'mm is literal
    // text, giving "21h07". An empty format goes back to the style's own form, here the full time.
    const Case cases[] = {
        {"HH:mm", "21:07"}, {"hh:mm tt", "09:07 PM"}, {"H'h'mm", "21h07"}, {"d/M/yy", "5/3/24"}, {"", "21:07:04"},
    };
    const SYSTEMTIME t = MakeTime(2024, 3, 5, 21, 7, 4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        HWND picker = MakePicker(DTS_TIMEFORMAT, t);
        SendMessage(picker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(c.format));
        EXPECT_EQ(TextOf(picker), c.shown);
    }
}

TEST(DateTimePicker, NoValueState)
{
    HWND picker = MakePicker(DTS_SHOWNONE, MakeTime(2024, 3, 5, 0, 0, 0));
    SYSTEMTIME read;
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&read)), GDT_VALID);
    EXPECT_EQ(read.wDay, 5);
    // GDT_NONE needs no time structure, hence the zero lParam. The picker accepts it because it
    // was made with DTS_SHOWNONE.
    EXPECT_EQ(SendMessage(picker, DTM_SETSYSTEMTIME, static_cast<WPARAM>(GDT_NONE), 0), 1);
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&read)), GDT_NONE);
    EXPECT_EQ(TextOf(picker), "");
    // A value that is no date is refused and changes nothing.
    const SYSTEMTIME bad = MakeTime(2024, 2, 30, 0, 0, 0);
    EXPECT_EQ(SendMessage(picker, DTM_SETSYSTEMTIME, static_cast<WPARAM>(GDT_VALID), reinterpret_cast<LPARAM>(&bad)), 0);
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&read)), GDT_NONE);
    // The window text follows the value only.
    SetWindowText(picker, "01/01/2000");
    EXPECT_EQ(TextOf(picker), "");
}

TEST(DateTimePicker, ArrowsChangeTheChosenField)
{
    // The day field is chosen at first. Up on the 31st wraps to 1 within the month and leaves the
    // month alone: 31/01 becomes 01/01, not 01/02.
    HWND picker = MakePicker(0, MakeTime(2024, 1, 31, 0, 0, 0));
    SendMessage(picker, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(TextOf(picker), "01/01/2024");
    SendMessage(picker, WM_KEYDOWN, VK_RIGHT, 0);
    // Down on month 1 wraps to 12 without taking a year off, so the year is still 2024.
    SendMessage(picker, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(TextOf(picker), "01/12/2024");
    SendMessage(picker, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(picker, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(TextOf(picker), "01/12/2025");
    // Right from the last field goes round to the first.
    SendMessage(picker, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(picker, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(TextOf(picker), "02/12/2025");
}

TEST(DateTimePicker, PaintsItsTextAndArrows)
{
    HWND picker = MakePicker(DTS_TIMEFORMAT, MakeTime(2024, 3, 5, 9, 7, 4));
    auto picture = SavePicture(GetParent(picker), "datetimepicker.png");
    ASSERT_NE(picture, nullptr);
    // The arrows' face on the right, the window's background on the left.
    const std::uint32_t arrowFace = PixelAt(*picture, GetParent(picker), picker, {130, 3});
    const std::uint32_t field = PixelAt(*picture, GetParent(picker), picker, {3, 3});
    EXPECT_NE(arrowFace, field);
}

} // namespace
