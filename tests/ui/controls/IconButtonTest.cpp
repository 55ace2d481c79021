/*
 * Checks how IconButton looks and behaves by drawing it in a test window and reading pixels back.
 * Bind makes an owner-drawn button and attaches the object; state is then changed by setters or by
 * mouse input, messages are pumped, and Capture gives the picture to inspect. Later tests check
 * that draw requests sent to the parent are turned back to the button, also when the parent is
 * bound to another object in between or is a dialog.
 */
#include "ui/controls/IconButton.h"

#include "PickerTestSupport.h"

#include "platform/controls/Button.h"
#include "platform/controls/edit/Edit.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

namespace
{

using namespace platform;
using pickertest::PickerTest;

// Colours here are COLORREF values, with red in the lowest byte, so this is pure red and not blue.
constexpr int Red = 0x0000FF;

class IconButtonTest : public PickerTest
{
protected:
    // A 36 x 36 owner-drawn button at (10, 10) bound to the object.
    void Bind(IconButton& button, int id = 100)
    {
        ASSERT_NE(MakeOwnerDrawButton(id, Rect{10, 10, 46, 46}), nullptr);
        ASSERT_TRUE(button.Attach(id, parent));
        Pump();
    }
};

TEST_F(IconButtonTest, PictureRectangleShrinksLargePicturesAndCentresThem)
{
    // The picture area is the 36 x 36 button less 2 pixels on each side. A 72 x 36 picture is
    // scaled by 32/72 to 32 x 16; its left is 2 and its top 2 + (32 - 16) / 2 = 10. Smaller
    // pictures are never enlarged: 16 x 16 keeps its size and starts at 2 + (32 - 16) / 2 = 10.
    struct Case
    {
        int width, height;
        bool selected;
        Rect expected;
    } cases[] = {
        {48, 48, false, {2, 2, 34, 34}},   // 32 x 32 area: scale 32/48
        {16, 16, false, {10, 10, 26, 26}}, // at its size, centred
        {16, 16, true, {11, 11, 27, 27}},  // pressed: one pixel down and right
        {72, 36, false, {2, 10, 34, 26}},  // the wider side decides: 32 x 16
        {40, 20, false, {2, 10, 34, 26}},  // too wide only
        {32, 32, false, {2, 2, 34, 34}},   // fits exactly
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(IconButton::PictureRect(Rect{0, 0, 36, 36}, c.width, c.height, c.selected), c.expected);
    }
}

TEST_F(IconButtonTest, DefaultsAndOwnership)
{
    IconButton button;
    EXPECT_EQ(button.GetImage(), nullptr);
    EXPECT_FALSE(button.IsHot());
    EXPECT_FALSE(button.IsDown());
    EXPECT_EQ(button.GetButtonColor(), -1);
    // Binding to an id the parent does not have reports failure by its result.
    EXPECT_FALSE(button.Attach(999, parent)); // no such control
    EXPECT_FALSE(button.SubclassWithIcon(999, 1, parent));
}

TEST_F(IconButtonTest, BackgroundFollowsDownStateAndColour)
{
    IconButton button;
    Bind(button);
    struct Case
    {
        bool down;
        int colour;
        // A colour of -1 means none is set, and the down state then chooses between two greys. A
        // set colour wins over both, as the last two cases show.
        int expected;
    } cases[] = {{false, -1, 0xDDDDDD}, {true, -1, 0xEEEEEE}, {false, 0x123456, 0x123456}, {true, 0x00FF00, 0x00FF00}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        button.SetDown(c.down);
        button.SetButtonColor(c.colour);
        auto image = Capture();
        ASSERT_TRUE(image);
        // (28, 28) is the middle of the button, well clear of the frame, and no picture is set
        // that could cover it.
        EXPECT_EQ(ColourAt(*image, 28, 28), c.expected);
    }
}

TEST_F(IconButtonTest, FrameIsRaisedOrSunken)
{
    IconButton button;
    Bind(button);
    auto raised = Capture();
    // The button spans 10 to 46 with the far side excluded, so (45, 45) is its last pixel. Raised
    // means light at the top left and dark at the bottom right; sunken swaps the two.
    EXPECT_EQ(ColourAt(*raised, 10, 10), 0xFFFFFF);
    EXPECT_EQ(ColourAt(*raised, 45, 45), 0x808080);
    button.SetDown(true);
    auto sunken = Capture();
    EXPECT_EQ(ColourAt(*sunken, 10, 10), 0x808080);
    EXPECT_EQ(ColourAt(*sunken, 45, 45), 0xFFFFFF);
}

TEST_F(IconButtonTest, LargePictureIsDrawnShrunkAndSmallOneAtItsSize)
{
    IconButton button;
    Bind(button);
    struct Case
    {
        int side;
        // Offsets within the button plus 10: the 48 picture shrinks to 2..34 and appears at
        // 12..44, while the 16 picture lies at 10..26 and appears at 20..36.
        Rect expected; // in the parent: the button is at (10, 10)
    } cases[] = {{48, {12, 12, 44, 44}}, {16, {20, 20, 36, 36}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side);
        auto picture = SolidPicture(c.side, c.side, Red);
        button.SetImage(picture);
        auto image = Capture();
        EXPECT_EQ(BoundsOf(*image, Red), c.expected);
        // The very same object comes back, so shrinking takes place when drawing and not by
        // replacing the picture.
        EXPECT_EQ(button.GetImage(), picture);
    }
}

TEST_F(IconButtonTest, DisabledButtonShowsGreyLightPictureAndFlatBorder)
{
    IconButton button;
    Bind(button);
    button.SetImage(SolidPicture(16, 16, Red));
    // Disabling goes through the window and not through the object, so the button has to take its
    // state from the window when it draws.
    EnableWindow(button.GetHandle(), false);
    Pump();
    auto image = Capture();
    const int border = static_cast<int>(GetSysColor(COLOR_INACTIVEBORDER));
    // The four corners and one point in the middle of the top edge share one colour, which rules
    // out a raised or sunken frame.
    for (Point p : {Point{10, 10}, Point{45, 10}, Point{10, 45}, Point{45, 45}, Point{28, 10}})
    {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(ColourAt(*image, p.x, p.y), border);
    }
    // An empty rectangle means that no pure red pixel is left.
    EXPECT_EQ(BoundsOf(*image, Red), Rect{});
    // This point lies inside the frame but outside the picture, which starts at 20, so it shows
    // the plain background.
    EXPECT_EQ(ColourAt(*image, 13, 13), 0xDDDDDD);
    const int grey = ColourAt(*image, 28, 28);
    const int r = grey & 0xFF, g = (grey >> 8) & 0xFF, b = (grey >> 16) & 0xFF;
    // Equal red, green and blue parts make a grey, whatever its brightness.
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_GT(r, 0x40); // lighter than the red's own grey
    // The picture itself is left as it was.
    EXPECT_EQ(static_cast<int>(ColorRefFromArgb(button.GetImage()->GetPixel(0, 0))), Red);
}

TEST_F(IconButtonTest, MouseOverLightsTheButtonUntilItLeaves)
{
    IconButton button;
    Bind(button);
    // Before the mouse arrives the pixel one step inside the frame is plain background; it is the
    // place where the hot state becomes visible.
    EXPECT_EQ(ColourAt(*Capture(), 11, 11), 0xDDDDDD);
    HeadlessDisplay::MoveMouse(Point{28, 28});
    // The hot state is set while messages are handled, so the test pumps until it changes. The
    // second Pump lets the repaint happen before the capture.
    ASSERT_TRUE(PumpUntil([&] { return button.IsHot(); }));
    Pump();
    // The second frame one pixel inside.
    EXPECT_EQ(ColourAt(*Capture(), 11, 11), 0xFFFFFF);
    EXPECT_EQ(ColourAt(*Capture(), 44, 44), 0x808080);
    // This point is outside the button, so the hot state has to end without any further message
    // sent by the test.
    HeadlessDisplay::MoveMouse(Point{300, 200});
    ASSERT_TRUE(PumpUntil([&] { return !button.IsHot(); }));
    Pump();
    EXPECT_EQ(ColourAt(*Capture(), 11, 11), 0xDDDDDD);
}

TEST_F(IconButtonTest, PressedButtonSinksAndMovesThePicture)
{
    IconButton button;
    Bind(button);
    button.SetImage(SolidPicture(16, 16, Red));
    Pump();
    // The pointer is moved over the button before the press, in the order real input would arrive.
    InjectMouse(WM_MOUSEMOVE, Point{28, 28});
    InjectMouse(WM_LBUTTONDOWN, Point{28, 28});
    Pump();
    auto image = Capture();
    // At rest the 16 x 16 picture covers 20..36; pressed, it moves one pixel down and right.
    // Release must bring it back.
    EXPECT_EQ(BoundsOf(*image, Red), (Rect{21, 21, 37, 37}));
    EXPECT_EQ(ColourAt(*image, 10, 10), 0x808080);
    InjectMouse(WM_LBUTTONUP, Point{28, 28});
    Pump();
    EXPECT_EQ(BoundsOf(*Capture(), Red), (Rect{20, 20, 36, 36}));
}

TEST_F(IconButtonTest, DrawingGoesToTheButtonNotToTheParent)
{
    IconButton button;
    Bind(button);
    // Reset after binding, so draws from before the button was attached do not count.
    ParentDrawItems() = 0;
    button.Redraw();
    Pump();
    (void)Capture();
    EXPECT_EQ(ParentDrawItems(), 0);
    // A plain owner-drawn button of the same parent still reaches the parent.
    ASSERT_NE(MakeOwnerDrawButton(101, Rect{60, 10, 100, 50}), nullptr);
    (void)Capture();
    // Proves that the counter works; the 0 above would otherwise mean nothing.
    EXPECT_GT(ParentDrawItems(), 0);
}

TEST_F(IconButtonTest, BackgroundIsNeverErased)
{
    IconButton button;
    Bind(button);
    // Answering 1 tells Windows the background is dealt with. The button paints its whole area
    // itself, and erasing first would flicker.
    EXPECT_EQ(SendMessage(button.GetHandle(), WM_ERASEBKGND, 0, 0), 1);
}

// A parent bound to an object after a first picture button hooked it.
class LateParent : public platform::WindowBase
{
};

TEST_F(IconButtonTest, ParentBoundBetweenTwoButtonsStillAnswers)
{
    IconButton first;
    Bind(first, 100);
    LateParent late;
    // The order is the point of this test: the first button hooks the parent, then this object
    // binds to it, then the second button comes. Each layer has to pass on what it does not
    // handle.
    ASSERT_TRUE(late.Attach(parent));
    IconButton second;
    ASSERT_NE(MakeOwnerDrawButton(101, Rect{60, 10, 96, 46}), nullptr);
    ASSERT_TRUE(second.Attach(101, parent));
    // Messages still reach the parent's own procedure, and both buttons draw themselves.
    EXPECT_EQ(SendMessage(parent, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(GetWindowTextLength(parent)));
    ParentDrawItems() = 0;
    first.SetButtonColor(0x00FF00);
    second.SetButtonColor(0xFF0000);
    Pump();
    const auto image = Capture();
    ASSERT_TRUE(image);
    EXPECT_EQ(ColourAt(*image, 28, 28), 0x00FF00);
    // The second button spans 60 to 96, so x = 78 is its middle.
    EXPECT_EQ(ColourAt(*image, 78, 28), 0xFF0000);
    EXPECT_EQ(ParentDrawItems(), 0);
    // Let go while both buttons are still attached, so the parent's chain is also undone out of
    // order.
    late.Detach();
}

// Returning 1 for WM_INITDIALOG lets the dialog manager set the first focus; 0 leaves all other
// messages to its default handling.
INT_PTR PictureDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

// The dialog manager moves the default look between the push buttons; the
// picture button stays owner-drawn all along and still draws its picture.
TEST_F(IconButtonTest, InADialogWithADefaultButtonItStaysOwnerDrawn)
{
    constexpr int PictureId = 200, NameId = 201;
    const DialogItemTemplate items[] = {
        {EditClassName, "", NameId, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 7, 7, 80, 12},
        {ButtonClassName, "", PictureId, WS_VISIBLE | BS_OWNERDRAW | WS_TABSTOP, 0, 7, 25, 24, 24},
        {ButtonClassName, "OK", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 60, 50, 14},
    };
    DialogTemplate tpl;
    tpl.style = WS_POPUP | WS_VISIBLE;
    tpl.cx = 120;
    tpl.cy = 80;
    tpl.items = items;
    tpl.itemCount = static_cast<int>(std::size(items));
    HWND dialog = CreateDialogIndirectParam(nullptr, &tpl, parent, PictureDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    IconButton button;
    ASSERT_TRUE(button.Attach(PictureId, dialog));
    button.SetImage(SolidPicture(16, 16, Red));
    // The steps move the focus and the default id onto the picture button and away again, as these
    // are the moments when the dialog manager restyles buttons.
    const std::function<void()> steps[] = {
        [&] { GotoDlgCtrl(dialog, button.GetHandle()); },
        [&] { GotoDlgCtrl(dialog, GetDlgItem(dialog, NameId)); },
        [&] { (void)SendMessage(dialog, DM_SETDEFID, PictureId, 0); },
        [&] { GotoDlgCtrl(dialog, GetDlgItem(dialog, IDOK)); },
        [&] { (void)SendMessage(dialog, DM_SETDEFID, IDOK, 0); },
    };
    int step = 0;
    for (const auto& act : steps)
    {
        SCOPED_TRACE(++step);
        act();
        // The button type is one value in the low style bits and not a set of flags. Turning the
        // button into a default or plain push button would overwrite BS_OWNERDRAW, so the type is
        // checked after each step.
        EXPECT_EQ(GetWindowLongPtr(button.GetHandle(), GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_OWNERDRAW));
    }
    Pump();
    const auto image = RenderWindowImage(dialog);
    ASSERT_TRUE(image);
    // The template is in dialog units, so the pixel position depends on the font. The test
    // therefore asks just whether red appears at all.
    EXPECT_NE(BoundsOf(*image, Red), Rect{});
    // The object lets go of the window before the dialog destroys it.
    button.Detach();
    DestroyWindow(dialog);
}

} // namespace
