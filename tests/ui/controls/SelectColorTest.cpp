/*
 * Tests the colour picker button: the colour it stores, how it draws that colour with and without
 * a picture, and how its popup changes it. Bind creates an owner-drawn button in the fixture's
 * parent and attaches a picker to it; drawing is then judged by the pixels of a capture of the
 * parent. Pick and PickAt return only when the popup closes, so the click is queued before the
 * call. NoColour and Transparent are distinct: only the second counts as a colour.
 */
#include "ui/controls/SelectColor.h"

#include "PickerTestSupport.h"

#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/controls/SelectColorMenu.h"

#include <set>

namespace
{

using namespace platform;
using pickertest::PickerTest;

class SelectColorTest : public PickerTest
{
protected:
    // A 36 x 24 picker at (10, 10).
    void Bind(SelectColor& picker, bool transparent, bool more, int id = 120)
    {
        // The button must exist first, as Attach gets only the parent and the id to find it by. A
        // failed ASSERT leaves Bind but not the test that called it.
        ASSERT_NE(MakeOwnerDrawButton(id, Rect{10, 10, 46, 34}), nullptr);
        ASSERT_TRUE(picker.Attach(parent, id, transparent, more));
        Pump();
    }
    void TearDown() override
    {
        // One test sets its own texts, and they would otherwise carry over into later tests.
        SetColourMenuTexts("", "...");
        PickerTest::TearDown();
    }
};

TEST_F(SelectColorTest, NoColourRightAfterConstruction)
{
    SelectColor picker;
    // An arbitrary value that shows GetColor leaves its argument alone when there is no colour.
    int colour = 12345;
    EXPECT_FALSE(picker.GetColor(colour));
    EXPECT_EQ(colour, 12345);
    EXPECT_EQ(picker.GetRawColor(), SelectColor::NoColour);
    picker.SetColor(SelectColor::Transparent);
    ASSERT_TRUE(picker.GetColor(colour));
    EXPECT_EQ(colour, -1);
}

TEST_F(SelectColorTest, BandUnderThePictureShowsTheColour)
{
    SelectColor picker;
    Bind(picker, true, true);
    // The picture area is (12, 12)-(44, 32). Twelve picture rows centred in its twenty start at 12
    // + (20 - 12) / 2 = 16.
    picker.SetImage(SolidPicture(16, 12, 0xFF0000)); // rows 16 to 27, just above the band
    // The band: the bottom 4 rows of the picture area (the button less 2), in the parent.
    const Rect band{12, 28, 44, 32};
    struct Case
    {
        int colour;
        std::set<int> expected; // the colours seen in the band
    } cases[] = {
        {0x00FF00, {0x00FF00}},
        {0x123456, {0x123456}},
        {SelectColor::Transparent, {0xC0C0C0, 0x3F3F3F}}, // light grey with a dotted rectangle
        {SelectColor::NoColour, {0xDDDDDD}},              // nothing drawn over the background
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.colour);
        picker.SetColor(c.colour);
        auto image = Capture();
        // Collects each colour in the band, so one stray pixel fails the comparison.
        std::set<int> seen;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                seen.insert(ColourAt(*image, x, y));
        EXPECT_EQ(seen, c.expected);
        // Both rows belong to the solid picture, so they differ only if the band reaches too high.
        EXPECT_EQ(ColourAt(*image, 28, 27), ColourAt(*image, 28, 26)) << "the row above the band is not touched";
    }
}

TEST_F(SelectColorTest, WithoutPictureAnArrowAndASwatch)
{
    SelectColor picker;
    Bind(picker, true, true);
    picker.SetColor(0x00FF00);
    auto image = Capture();
    const int ink = static_cast<int>(GetSysColor(COLOR_BTNTEXT));
    // Item less 1: (11, 11)-(45, 33); arrow rows at y = 11 + (22 - 4) / 2 = 20.
    struct Row
    {
        // The right end is exclusive. Each row loses a pixel at both ends, going from 8 pixels
        // wide to 2, and the pixels next to the ends must not be ink.
        int y, left, right;
    } rows[] = {{20, 36, 44}, {21, 37, 43}, {22, 38, 42}, {23, 39, 41}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.y);
        EXPECT_NE(ColourAt(*image, r.left - 1, r.y), ink);
        for (int x = r.left; x < r.right; ++x)
            EXPECT_EQ(ColourAt(*image, x, r.y), ink) << x;
        EXPECT_NE(ColourAt(*image, r.right, r.y), ink);
    }
    // The swatch: (12, 13)-(35, 31), framed with the arrow's colour.
    EXPECT_EQ(ColourAt(*image, 12, 13), ink);
    // The swatch's last pixel, since its right and bottom edges, 35 and 31, are exclusive.
    EXPECT_EQ(ColourAt(*image, 34, 30), ink);
    EXPECT_EQ(ColourAt(*image, 20, 20), 0x00FF00);
    EXPECT_EQ(ColourAt(*image, 36, 16), 0xDDDDDD);
    picker.SetColor(SelectColor::NoColour);
    // With no colour there is no fill, so the button's background shows where the swatch was.
    EXPECT_EQ(ColourAt(*Capture(), 20, 20), 0xDDDDDD);
}

TEST_F(SelectColorTest, DisabledArrowUsesTheInactiveColour)
{
    SelectColor picker;
    Bind(picker, true, true);
    EnableWindow(picker.GetHandle(), false);
    Pump();
    // The point lies in the arrow's top row, which runs from x 36 to 44.
    EXPECT_EQ(ColourAt(*Capture(), 40, 20), static_cast<int>(GetSysColor(COLOR_INACTIVEBORDER)));
}

TEST_F(SelectColorTest, PickingTheTransparentRowStoresMinusOneAndShowsTheGreyBand)
{
    SetColourMenuTexts("Transparente", "Autres couleurs...");
    SelectColor picker;
    Bind(picker, true, true);
    picker.SetImage(SolidPicture(16, 16, 0xFF0000));
    picker.SetColor(0x00FF00);
    Point opened;
    display->QueueStep([&] {
        HWND popup = GetCapture();
        Rect r;
        GetWindowRect(popup, &r);
        opened = Point{r.left, r.top};
        const int h = static_cast<int>((static_cast<unsigned long>(GetDialogBaseUnits()) >> 16) & 0xFFFF);
        // The middle of the transparent row, right under the five palette rows of 18 pixels.
        Point p{70, 90 + h / 2};
        ClientToScreen(popup, &p);
        HeadlessDisplay::Click(p);
    });
    EXPECT_TRUE(picker.Pick());
    // The button ends at y 34 and the popup starts at y 32, so it covers the button's last two
    // rows.
    EXPECT_EQ(opened, (Point{10, 10 + 22}));
    int colour = 0;
    ASSERT_TRUE(picker.GetColor(colour));
    EXPECT_EQ(colour, -1);
    Pump();
    auto image = Capture();
    EXPECT_EQ(ColourAt(*image, 20, 30), 0xC0C0C0);
    // An empty rectangle means the old green is gone from the whole parent, not just from one
    // sampled point.
    EXPECT_EQ(BoundsOf(*image, 0x00FF00), Rect{});
}

TEST_F(SelectColorTest, OwnPaletteReplacesTheDefaultOne)
{
    SelectColor picker;
    Bind(picker, false, false);
    // Added after Attach and before the popup opens, which is when the palette is needed.
    for (int c : {0x111111, 0x222222, 0x333333})
        picker.GetPalette().Add(c);
    display->QueueStep([] {
        Point p{27, 9}; // the second cell
        ClientToScreen(GetCapture(), &p);
        HeadlessDisplay::Click(p);
    });
    // The rectangle is not the button's own. The queued click still lands, because it is worked
    // out from wherever the popup is.
    EXPECT_TRUE(picker.PickAt(parent, Rect{100, 100, 120, 120}));
    int colour = 0;
    ASSERT_TRUE(picker.GetColor(colour));
    EXPECT_EQ(colour, 0x222222);
}

TEST_F(SelectColorTest, ClosingWithoutChoiceKeepsTheColour)
{
    SelectColor picker;
    Bind(picker, true, true);
    picker.SetColor(0x445566);
    // Far from the popup, which opens just under the button near the screen's origin.
    display->QueueStep([] { HeadlessDisplay::Click(Point{700, 700}); });
    EXPECT_FALSE(picker.Pick());
    int colour = 0;
    ASSERT_TRUE(picker.GetColor(colour));
    EXPECT_EQ(colour, 0x445566);
}

} // namespace
