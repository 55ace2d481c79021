/*
 * Tests the static control's click notices, image, owner drawing and text colours. Each test
 * builds a parent with a few controls, then reads what the parent recorded or renders the parent
 * to an image and looks at pixels. A pixel check turns a client point of the control into a point
 * of the parent's image, whose origin is the top left corner of the parent window.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "platform/controls/Static.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

TEST(Static, NotifiesClicksOnlyWithTheNotifyStyle)
{
    HWND parent = MakeParent();
    HWND quiet = MakeControl(StaticClassName, "Quiet", SS_LEFT, 80, {10, 10, 100, 30}, parent);
    HWND loud = MakeControl(StaticClassName, "Loud", SS_LEFT | SS_NOTIFY, 81, {10, 40, 100, 60}, parent);
    HeadlessDisplay::ClickWindow(quiet, Point{5, 5});
    HeadlessDisplay::ClickWindow(loud, Point{5, 5});
    Pump();
    EXPECT_TRUE(CodesOf(80).empty());
    EXPECT_EQ(CodesOf(81), std::vector<unsigned>{STN_CLICKED});
    EXPECT_EQ(SendMessage(loud, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
    SetWindowText(loud, "Changed");
    EXPECT_EQ(TextOf(loud), "Changed");
}

TEST(Static, ShowsTheImageItIsGivenAndOwnerDrawsThroughTheParent)
{
    HWND parent = MakeParent();
    HWND picture = MakeControl(StaticClassName, "", SS_BITMAP, 82, {10, 10, 40, 40}, parent);
    auto bitmap = Bitmap::Create(8, 8);
    ASSERT_TRUE(bitmap);
    Bitmap& red = *bitmap;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            red.SetPixel(x, y, 0xFFFF0000u);
    // Setting an image returns the one held before, and there is none yet.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(&red)), 0);
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(&red));
    // An accepted image would return the bitmap already held, so 0 shows that type 7 was turned
    // away.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, 7, reinterpret_cast<LPARAM>(&red)), 0);  // not an image type
    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    Point p{2, 2};
    MapWindowPoints(picture, nullptr, &p, 1);
    Rect frame;
    GetWindowRect(parent, &frame);
    EXPECT_EQ(image->GetPixel(p.x - frame.left, p.y - frame.top) & 0xFFFFFF, 0xFF0000u);
    // The control holds a pointer to the local bitmap, so the image is taken back before the
    // bitmap is destroyed at the end of the test.
    SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, 0);

    HWND owner = MakeControl(StaticClassName, "", SS_OWNERDRAW, 83, {50, 10, 90, 40}, parent);
    // Cleared so that earlier paints do not count. UpdateWindow then paints at once, without the
    // message loop, and exactly one item is expected.
    DrawnItems().clear();
    InvalidateRect(owner, nullptr, true);
    UpdateWindow(owner);
    ASSERT_EQ(DrawnItems().size(), 1u);
    EXPECT_EQ(DrawnItems()[0].type, ODT_STATIC);
    EXPECT_EQ(DrawnItems()[0].id, 83u);
}

TEST(Static, TakesTheColoursItsParentGives)
{
    HWND parent = MakeParent();
    HWND coloured = MakeControl(StaticClassName, "MMMMMMMM", SS_LEFT, ColouredStaticId, {10, 10, 150, 30}, parent);
    HWND plain = MakeControl(StaticClassName, "MMMMMMMM", SS_LEFT, 85, {10, 40, 150, 60}, parent);
    // Has the same id as the first control, so the difference in ink comes from the disabled
    // state.
    HWND disabled = MakeControl(StaticClassName, "MMMMMMMM", SS_LEFT | WS_DISABLED, ColouredStaticId, {10, 70, 150, 90}, parent);
    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    auto blueInk = [&](HWND h) { return HasBlueInk(*image, parent, h); };
    // The control is 140 by 20, so this point is near its lower right corner, where background
    // rather than text is expected. The mask drops the alpha byte.
    EXPECT_EQ(PixelAt(*image, parent, coloured, Point{138, 18}) & 0xFFFFFF, 0xFFFF00u) << "the parent's background";
    EXPECT_TRUE(blueInk(coloured));
    EXPECT_NE(PixelAt(*image, parent, plain, Point{138, 18}) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_FALSE(blueInk(plain)) << "a static its parent leaves alone keeps the system colours";
    EXPECT_FALSE(blueInk(disabled)) << "a disabled text stays grey";
}

} // namespace
