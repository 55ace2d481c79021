/*
 * Tests the popup in which a colour is chosen: where its items lie, what clicks, Escape and the
 * colour dialog give back, and how it is drawn. PickColour returns only when the popup closes, so
 * a test that opens it first queues steps on the display, which run during the call and find the
 * popup through GetCapture. Item indexes run through the palette, then the block of custom colours
 * if shown, then the transparent row and the row for more colours. A colour of -1 means
 * transparent.
 */
#include "ui/controls/SelectColorMenu.h"

#include "PickerTestSupport.h"

#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <string>

namespace
{

using namespace platform;
using pickertest::PickerTest;

int TextRow()
{
    // The high word of the dialog base units is the character height of the system font, which is
    // the height expected of a text row. The unsigned cast keeps a sign bit out of the shift.
    return static_cast<int>((static_cast<unsigned long>(GetDialogBaseUnits()) >> 16) & 0xFFFF);
}

// Sixteen entries, the number the Windows colour dialog expects behind lpCustColors. A set that is
// all white counts as having no custom colours, so the menu leaves their block out.
std::array<ColorRef, 16> White()
{
    std::array<ColorRef, 16> c;
    c.fill(0xFFFFFF);
    return c;
}

class SelectColorMenuTest : public PickerTest
{
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        SetColourMenuTexts("Transparente", "Autres couleurs...");
    }
    void TearDown() override
    {
        // The texts and the dialog answer are set through free functions, not on a menu, so they
        // would carry over into later tests. The answer also refers to locals of a test that has
        // ended by now.
        SetColourMenuTexts("", "...");
        SetColorDialogAnswer(nullptr);
        PickerTest::TearDown();
    }
    // Queues a click at a point of the popup's client area (the popup holds the capture).
    void QueueClickInPopup(Point client)
    {
        // The point is captured by value because the step runs after this function has returned.
        // GetCapture is called inside the step, since the popup does not exist yet when the click
        // is queued.
        display->QueueStep([client] {
            Point p = client;
            ClientToScreen(GetCapture(), &p);
            HeadlessDisplay::Click(p);
        });
    }
};

TEST_F(SelectColorMenuTest, DefaultPaletteIsFiveRowsOfEightThenTheTextRows)
{
    auto custom = White();
    SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), custom.data());
    EXPECT_FALSE(menu.HasCustom());
    const int h = TextRow();
    ASSERT_GT(h, 0);
    // Cells are 18 pixels square, eight to a row: index 39 is row 4, column 7, so its left is 7 *
    // 18 = 126 and its top 4 * 18 = 72. The two text rows take indexes 40 and 41 across the full
    // 144 pixels. Indexes outside the items give an empty rectangle.
    struct Case
    {
        int index;
        Rect expected;
    } cases[] = {
        {0, {0, 0, 18, 18}},       {7, {126, 0, 144, 18}},        {8, {0, 18, 18, 36}},
        {39, {126, 72, 144, 90}},  {40, {0, 90, 144, 90 + h}},    {41, {0, 90 + h, 144, 90 + 2 * h}},
        {42, {}},                  {-1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(menu.GetItemRect(c.index), c.expected);
    }
}

TEST_F(SelectColorMenuTest, SectionsMoveWithThePaletteCustomColoursAndRows)
{
    const int h = TextRow();
    // One colour more than five full rows. Only positions are checked, so the zero values do not
    // matter.
    std::array<int, 41> colours{};
    auto white = White();
    auto custom = White();
    // One entry that is not white is enough to bring in the whole block of sixteen.
    custom[3] = 0x123456;
    // With 40 palette colours the custom block takes indexes 40 to 55, at y 90 to 126. Index 55 is
    // 15 into the block, so row 1, column 7: left 126, top 90 + 18 = 108. A text row that is
    // switched off takes neither an index nor any height, so the row for more colours moves up to
    // index 40 when there is no transparent row.
    struct Case
    {
        const char* name;
        bool transparent, more;
        int count;
        // Null and an all-white set both leave the block out.
        ColorRef* custom;
        int index;
        Rect expected;
    } cases[] = {
        // A last row holding only the 41st colour still counts: the next section starts 6 rows down.
        {"41 colours, transparent row", true, true, 41, white.data(), 41, {0, 108, 144, 108 + h}},
        {"41st colour", true, true, 41, white.data(), 40, {0, 90, 18, 108}},
        {"custom block first cell", true, true, 40, custom.data(), 40, {0, 90, 18, 108}},
        {"custom block last cell", true, true, 40, custom.data(), 55, {126, 108, 144, 126}},
        {"rows after the custom block", true, true, 40, custom.data(), 56, {0, 126, 144, 126 + h}},
        {"no transparent row: more first", false, true, 40, white.data(), 40, {0, 90, 144, 90 + h}},
        {"no transparent row: nothing after more", false, true, 40, white.data(), 41, {}},
        {"transparent only", true, false, 40, white.data(), 41, {}},
        {"no rows at all", false, false, 40, white.data(), 40, {}},
        {"no custom colours given", true, true, 40, nullptr, 40, {0, 90, 144, 90 + h}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectColorMenu menu(c.transparent, c.more, c.count, colours.data(), c.custom);
        EXPECT_EQ(menu.GetItemRect(c.index), c.expected);
    }
}

TEST_F(SelectColorMenuTest, ClickingChoosesTheCellOrTheTransparentRow)
{
    auto custom = White();
    // Brings in the custom block, which pushes the transparent row down from y 90 to y 126.
    custom[0] = 0x00AA00;
    const int h = TextRow();
    // The clicks aim at cell centres: (27, 27) is column 1, row 1, so palette index 9, and (9, 99)
    // is in the first custom row, y 90 to 108. The only text row ends at 126 + h, so the last
    // click falls below everything.
    struct Case
    {
        const char* name;
        Point click;
        bool picked;
        int colour;
    } cases[] = {
        {"first palette cell", {9, 9}, true, 0x000000},
        {"second palette row", {27, 27}, true, 0x0066FF},
        {"last palette cell", {135, 81}, true, 0xFFFFFF},
        {"first custom cell", {9, 99}, true, 0x00AA00},
        {"transparent row", {70, 126 + h / 2}, true, -1},
        {"below every item", {70, 126 + 3 * h}, false, 0x777777},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SelectColorMenu menu(true, false, DefaultPaletteCount, DefaultPalette(), custom.data());
        QueueClickInPopup(c.click);
        // Differs from each colour the table expects to be picked, so an unwanted write shows.
        int colour = 0x777777;
        EXPECT_EQ(menu.PickColour(parent, 50, 60, colour), c.picked);
        EXPECT_EQ(colour, c.colour);
        // A capture left behind would keep drawing mouse input away from the other windows.
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(SelectColorMenuTest, PressingOutsideThePopupClosesItWithNoChoice)
{
    SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), nullptr);
    // The point is well clear of a popup that opens at (50, 60) and is 150 pixels wide. The
    // release is a step of its own, so the press can be handled first.
    display->QueueStep([] {
        InjectMouse(WM_MOUSEMOVE, Point{600, 500});
        InjectMouse(WM_LBUTTONDOWN, Point{600, 500});
    });
    display->QueueStep([] { InjectMouse(WM_LBUTTONUP, Point{600, 500}); });
    int colour = 0x445566;
    EXPECT_FALSE(menu.PickColour(parent, 50, 60, colour));
    EXPECT_EQ(colour, 0x445566);
    EXPECT_EQ(menu.GetHovered(), -1);
}

TEST_F(SelectColorMenuTest, EscapeClosesWithNoChoice)
{
    SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), nullptr);
    display->QueueKey(VK_ESCAPE);
    int colour = 5;
    EXPECT_FALSE(menu.PickColour(parent, 50, 60, colour));
    EXPECT_EQ(colour, 5);
}

TEST_F(SelectColorMenuTest, PopupSitsAtThePointAndFitsItsItems)
{
    SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), nullptr);
    Rect window, client;
    // Measured while the popup is open, because its window is gone once PickColour returns. The
    // Escape at the end is what lets that call return.
    display->QueueStep([&] {
        HWND popup = GetCapture();
        GetWindowRect(popup, &window);
        GetClientRect(popup, &client);
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    });
    int colour = 0;
    EXPECT_FALSE(menu.PickColour(parent, 50, 60, colour));
    const int h = TextRow();
    // Eight cells of 18 make 144 and five rows make 90; the 6 added each way is a frame of 3
    // pixels on both sides.
    EXPECT_EQ(window, (Rect{50, 60, 50 + 144 + 6, 60 + 90 + 2 * h + 6}));
    EXPECT_EQ(client.Width(), 144);
    EXPECT_EQ(client.Height(), 90 + 2 * h);
}

TEST_F(SelectColorMenuTest, HoveredCellGetsTheHoverFrameThenThePressedOne)
{
    SelectColorMenu menu(false, false, DefaultPaletteCount, DefaultPalette(), nullptr);
    std::shared_ptr<Bitmap> hover, pressed;
    HWND popup = nullptr;
    // Each picture is taken one step after the input it shows, so the popup has had the chance to
    // handle the message and repaint. The popup's handle is kept for the two later steps.
    display->QueueStep([&] {
        popup = GetCapture();
        Point p{27, 9}; // cell 1 (0x003399)
        ClientToScreen(popup, &p);
        InjectMouse(WM_MOUSEMOVE, p);
    });
    display->QueueStep([&] {
        hover = RenderWindowImage(popup);
        SavePicture(popup, "picker_grid.png");
        Point p{27, 9};
        ClientToScreen(popup, &p);
        InjectMouse(WM_LBUTTONDOWN, p);
    });
    display->QueueStep([&] {
        pressed = RenderWindowImage(popup);
        Point p{27, 9};
        ClientToScreen(popup, &p);
        // The popup is still open after the press; the release over the same cell completes the
        // choice.
        InjectMouse(WM_LBUTTONUP, p);
    });
    int colour = 0;
    ASSERT_TRUE(menu.PickColour(parent, 50, 60, colour));
    EXPECT_EQ(colour, 0x003399);
    // Both pictures are dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(hover && pressed);
    // The popup's frame is 3 pixels: client (x, y) is (x + 3, y + 3) in its picture.
    auto at = [](const Bitmap& b, int x, int y) { return ColourAt(b, x + 3, y + 3); };
    EXPECT_EQ(at(*hover, 18, 9), 0xC56A31);  // hover frame edge, left side of cell 1
    EXPECT_EQ(at(*hover, 20, 5), 0xEED2C1);  // its inside, around the swatch
    EXPECT_EQ(at(*hover, 27, 9), 0x003399);  // the swatch on top
    EXPECT_EQ(at(*hover, 18, 0), 0xFFFFFF);  // the corners stay open
    EXPECT_EQ(at(*hover, 0, 9), 0xFFFFFF);   // cell 0 is not framed
    EXPECT_EQ(at(*hover, 3, 3), 0x000000);   // its swatch edge (black pen)
    EXPECT_EQ(at(*pressed, 18, 9), 0x6A240A); // pressed frame edge
    EXPECT_EQ(at(*pressed, 20, 5), 0xE2B598);
}

TEST_F(SelectColorMenuTest, TextRowsAreDrawnCentred)
{
    SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), nullptr);
    std::shared_ptr<Bitmap> image;
    display->QueueStep([&] {
        image = RenderWindowImage(GetCapture());
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    });
    int colour = 0;
    EXPECT_FALSE(menu.PickColour(parent, 50, 60, colour));
    ASSERT_TRUE(image);
    const int h = TextRow();
    // Starts inside out, so the assertion after the loops fails if the row holds nothing but
    // white.
    Rect ink{1000, 1000, -1, -1};
    // Scans the transparent row only, which starts under the 90 pixels of palette. The 3 skips the
    // popup's frame and is taken off again, so ink is in client coordinates.
    for (int y = 3 + 90; y < 3 + 90 + h; ++y)
        for (int x = 3; x < 3 + 144; ++x)
            if (ColourAt(*image, x, y) != 0xFFFFFF)
            {
                ink.left = std::min(ink.left, x - 3);
                ink.right = std::max(ink.right, x - 3 + 1);
            }
    ASSERT_LT(ink.left, ink.right) << "the transparent row shows its text";
    // Centred: the margins on both sides differ by at most a pixel or two.
    EXPECT_LE(std::abs(ink.left - (144 - ink.right)), 2);
}

TEST_F(SelectColorMenuTest, MoreRowAsksTheColourDialog)
{
    const int h = TextRow();
    struct Case
    {
        const char* name;
        bool withCustom;
        bool answer;
        bool picked;
        int colour;
    } cases[] = {
        {"OK", true, true, true, 0x0A0B0C},
        {"cancel", true, false, false, 0x112233},
        {"own palette: no custom colours", false, true, true, 0x0A0B0C},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto custom = White();
        int calls = 0;
        CHOOSECOLOR seen;
        // Runs inside PickColour in place of a user at the dialog. It writes its results even when
        // it returns false, so the cancel case shows that the menu drops both the colour and the
        // custom colour.
        SetColorDialogAnswer([&](CHOOSECOLOR& choose) {
            ++calls;
            // Copied before rgbResult is overwritten, so seen keeps the colour the menu passed in.
            seen = choose;
            if (choose.lpCustColors)
                choose.lpCustColors[2] = 0x00CC00; // the user adds a custom colour
            choose.rgbResult = 0x0A0B0C;
            return c.answer;
        });
        SelectColorMenu menu(true, true, DefaultPaletteCount, DefaultPalette(), c.withCustom ? custom.data() : nullptr);
        // The middle of the second text row. The custom colours are all white here, so no block
        // pushes the rows down.
        QueueClickInPopup(Point{70, 90 + h + h / 2});
        int colour = 0x112233;
        EXPECT_EQ(menu.PickColour(parent, 50, 60, colour), c.picked);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen.rgbResult & 0xFFFFFF, 0x112233u); // starts on the colour given
        EXPECT_EQ(seen.Flags, CC_RGBINIT | CC_FULLOPEN);
        // The dialog's custom colours become the process's only on OK.
        EXPECT_EQ(custom[2], c.withCustom && c.answer ? 0x00CC00u : 0xFFFFFFu);
    }
}

} // namespace
