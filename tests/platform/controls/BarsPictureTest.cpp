/*
 * Builds one window with a header, an edit field with its up-down, two trackbars and a status bar,
 * saves its picture, and compares chosen pixels with the system colours. The fixture creates and
 * fills the controls, then pumps messages so that they have settled before a test looks at them.
 * Pixels are read by rendering the whole parent and converting a control's point to a point of
 * that picture. The second test also injects mouse input, pumps again, and compares the look
 * before, during and after the press.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ControlTestSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/Header.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/UpDown.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// The header, up-down, trackbar and status bar as a user sees them, saved
// for a look and spot-checked where a drawing mistake would show.
class BarsPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = MakeParent();
        header = MakeControl(HeaderClassName, "", HDS_BUTTONS, 1, {10, 10, 400, 32}, parent);
        const char* names[] = {"Question", "Effectif", "%"};
        const int formats[] = {HDF_LEFT | HDF_SORTUP, HDF_RIGHT, HDF_CENTER | HDF_SORTDOWN};
        for (int i = 0; i < 3; ++i)
        {
            HDITEM item;
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            // pszText is a pointer to writable characters, so the literal is copied into a string,
            // which lives until the message has been handled.
            std::string text = names[i];
            item.pszText = text.data();
            // With widths of 120 the second title spans 120 to 240; the points and areas probed in
            // the tests depend on this.
            item.cxy = 120;
            item.fmt = HDF_STRING | formats[i];
            SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        // The edit field must be created right before the up-down: UDS_AUTOBUDDY takes the
        // preceding window as the buddy, and UDS_SETBUDDYINT then writes the position into it.
        buddy = MakeControl(EditClassName, "", WS_BORDER, 2, {10, 50, 90, 72}, parent);
        spin = MakeControl(UpDownClassName, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 3, {0, 0, 16, 1},
                           parent);
        SendMessage(spin, UDM_SETRANGE32, 0, 5000);
        SendMessage(spin, UDM_SETPOS32, 0, 1250);
        track = MakeControl(TrackbarClassName, "", TBS_AUTOTICKS, 4, {120, 45, 360, 80}, parent);
        SendMessage(track, TBM_SETTICFREQ, 10, 0);
        SendMessage(track, TBM_SETPOS, 1, 30);
        vertical = MakeControl(TrackbarClassName, "", TBS_VERT | TBS_BOTH | TBS_AUTOTICKS, 5, {380, 45, 420, 200}, parent);
        SendMessage(vertical, TBM_SETTICFREQ, 20, 0);
        SendMessage(vertical, TBM_SETPOS, 1, 75);
        // The escape ends at EA because t is not a hexadecimal digit.
        status = MakeControl(StatusBarClassName, "Pr\xEAt", SBARS_SIZEGRIP, 6, {0, 0, 10, 10}, parent);
        // These are right edges, not widths; -1 lets the last part run to the end of the bar.
        int edges[] = {200, 360, -1};
        SendMessage(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
        // One leading tab centres the text of a part, and two align it to the right.
        SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("\t1 250 observations"));
        SendMessage(status, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("\t\tMAJ"));
        Pump();
    }

    // The colour (0xRRGGBB) the user sees at a point of a control.
    unsigned At(HWND h, int x, int y)
    {
        auto image = RenderWindowImage(parent);
        EXPECT_TRUE(image);
        if (!image)
            return 0;
        // The point goes from the control's client area to the screen, then to the picture, whose
        // origin is the corner of the parent's whole window and not of its client area.
        Point p{x, y};
        MapWindowPoints(h, nullptr, &p, 1);
        Rect frame;
        GetWindowRect(parent, &frame);
        return image->GetPixel(p.x - frame.left, p.y - frame.top) & 0xFFFFFF;
    }

    // A ColorRef has red in its low byte, while the pixels read here have it on top, so the outer
    // bytes change places: 0x0000FF becomes 0xFF0000.
    static unsigned Rgb(ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

    // Looks for one pixel of the exact colour, with right and bottom excluded. Each pixel renders
    // the window again, so a 45 x 10 area without a match costs 450 renderings; keep the areas
    // small.
    bool AnyInRect(HWND h, Rect r, unsigned colour)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At(h, x, y) == colour)
                    return true;
        return false;
    }

    HWND parent = nullptr, header = nullptr, buddy = nullptr, spin = nullptr, track = nullptr, vertical = nullptr,
         status = nullptr;
};

TEST_F(BarsPicture, RendersAndShowsArrowsThumbsAndTheGrip)
{
    // The folder is made first, since the picture is saved into it.
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    std::string path = std::string(SUITE_OUTPUT_DIR) + "/common_bars.png";
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(parent, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    unsigned face = Rgb(GetSysColor(COLOR_3DFACE));
    unsigned shadow = Rgb(GetSysColor(COLOR_3DSHADOW));
    // The sort arrow of the first title, right of its text.
    EXPECT_TRUE(AnyInRect(header, Rect{60, 6, 118, 16}, shadow));
    // The second title has none between its text and its edge.
    EXPECT_FALSE(AnyInRect(header, Rect{125, 6, 170, 16}, shadow));
    // The position 1250 reaches the buddy with its thousands separated by a space.
    EXPECT_EQ(TextOf(buddy), "1 250");
    // The trackbar's thumb at 30 stands on the channel; the channel's far end is window-white.
    Rect thumb, channel;
    // The control is asked for both rectangles, so the check holds wherever the thumb and the
    // channel are laid out.
    SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessage(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_EQ(At(track, (thumb.left + thumb.right) / 2, (channel.top + channel.bottom) / 2), face);
    EXPECT_EQ(At(track, channel.right - 6, (channel.top + channel.bottom) / 2), Rgb(GetSysColor(COLOR_WINDOW)));
    // The grip's ridges in the bar's corner.
    Rect client;
    GetClientRect(status, &client);
    EXPECT_TRUE(AnyInRect(status, Rect{client.right - 14, client.bottom - 14, client.right, client.bottom}, shadow));
}

TEST_F(BarsPicture, PressedTitleAndArrowLookSunken)
{
    unsigned highlight = Rgb(GetSysColor(COLOR_3DHILIGHT));
    // A raised title has a white inner top edge; pressed, it loses it.
    EXPECT_EQ(At(header, 130, 1), highlight);
    // 180, 10 lies in the second title, the same one whose top edge is probed at 130, 1. Input is
    // injected in screen coordinates, hence the conversion.
    Point p{180, 10};
    ClientToScreen(header, &p);
    InjectMouse(WM_LBUTTONDOWN, p);
    // The control must handle the press before its look is read.
    Pump();
    EXPECT_NE(At(header, 130, 1), highlight);
    InjectMouse(WM_LBUTTONUP, p);
    Pump();
    EXPECT_EQ(At(header, 130, 1), highlight);

    Rect r;
    GetClientRect(spin, &r);
    unsigned before = At(spin, 0, 0);
    // Two pixels below the top is in the upper of the two arrows, the one that raises the value.
    Point up{r.right / 2, 2};
    ClientToScreen(spin, &up);
    InjectMouse(WM_LBUTTONDOWN, up);
    Pump();
    EXPECT_NE(At(spin, 0, 0), before);
    InjectMouse(WM_LBUTTONUP, up);
    Pump();
    // One press and release moves the position by one step, 1250 to 1251, and the buddy's text
    // follows.
    EXPECT_EQ(TextOf(buddy), "1 251");
}

} // namespace
