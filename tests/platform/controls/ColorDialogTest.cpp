/*
 * Checks the conversion between RGB and HLS colours, the grid of colour cells, and the colour
 * dialog as a user would work it. ChooseColor returns only when its dialog has closed, so a test
 * first queues its clicks, typing and readings, ends them with a step that closes the dialog, and
 * then makes the call. What the dialog shows has to be copied out by a queued step, because its
 * controls are gone afterwards. The fixture supplies the owner window and the custom colours, and
 * checks that no queued step was left over.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "ControlTestSupport.h"
#include "DialogTestSupport.h"
#include "platform/controls/dialogs/ColorDialog.h"
#include "platform/controls/dialogs/ColorPickers.h"
#include "platform/controls/dialogs/HlsColor.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Asks the grid itself for the cell's rectangle, so the tests do not depend on cell sizes or
// spacing. The dialog has to be open, since the grid is looked up by its id.
Point CellCentre(int gridId, int cell)
{
    Rect r;
    SendMessage(Item(gridId), CGM_GETCELLRECT, static_cast<WPARAM>(cell), reinterpret_cast<LPARAM>(&r));
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void QueueClickCell(int gridId, int cell)
{
    // The ids are captured by value because the step runs after this function has returned. The
    // cell's position is worked out only then, once there is a dialog to ask.
    Screen().QueueStep([gridId, cell] { HeadlessDisplay::ClickWindow(Item(gridId), CellCentre(gridId, cell)); });
}

// With no success flag passed, a field that holds no number also reads as 0.
int FieldValue(int id) { return GetDlgItemInt(Dialog(), id, nullptr, false); }

// Each entry differs from the others, so a colour stored in the wrong cell is noticed. Entry 5,
// for example, is (50, 205, 100).
std::array<ColorRef, 16> SomeCustomColors()
{
    std::array<ColorRef, 16> colors{};
    for (int i = 0; i < 16; ++i)
        colors[static_cast<size_t>(i)] = MakeColorRef(i * 10, 255 - i * 10, 100);
    return colors;
}

TEST(HlsColor, ConvertsTheCornersBothWays)
{
    struct Case
    {
        ColorRef rgb;
        HlsColor hls;
    };
    // Hue, luminosity and saturation run on a scale of 240, with red at 0, green at 80 and blue at
    // 160. The members are in the order hue, saturation, luminosity. Greys have no hue of their
    // own and are given 160. For (128, 0, 128) the hue is 200, midway between blue and the return
    // to red at 240, and the luminosity is 60, a quarter of the scale.
    const Case cases[] = {
        {MakeColorRef(255, 0, 0), {0, 240, 120}},   {MakeColorRef(0, 255, 0), {80, 240, 120}},
        {MakeColorRef(0, 0, 255), {160, 240, 120}}, {MakeColorRef(255, 255, 0), {40, 240, 120}},
        {MakeColorRef(0, 0, 0), {160, 0, 0}},       {MakeColorRef(255, 255, 255), {160, 0, 240}},
        {MakeColorRef(128, 0, 128), {200, 240, 60}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(HlsFromColorRef(c.rgb), c.hls);
        EXPECT_EQ(ColorRefFromHls(c.hls), c.rgb);
    }
}

TEST(HlsColor, RoundTripStaysClose)
{
    // Steps of 17 reach 255 exactly, giving 16 values per channel and 4096 colours. The tolerance
    // is needed because 256 levels pass through a coarser whole-number scale.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17)
            {
                ColorRef back = ColorRefFromHls(HlsFromColorRef(MakeColorRef(r, g, b)));
                EXPECT_NEAR(RedOf(back), r, 3);
                EXPECT_NEAR(GreenOf(back), g, 3);
                EXPECT_NEAR(BlueOf(back), b, 3);
            }
    // Out-of-range values are brought into range, not wrapped.
    EXPECT_EQ(ColorRefFromHls({-5, 999, 999}), MakeColorRef(255, 255, 255));
}

TEST(ColorGrid, RefusesCellsOutsideItsLayout)
{
    HWND parent = MakeParent();
    ASSERT_TRUE(RegisterColorPickerClasses());
    HWND grid = MakeControl(ColorGridClassName, "", WS_VISIBLE, 1, Rect{0, 0, 80, 20}, parent);
    // Eight by two makes 16 cells, numbered 0 to 15, so 16 is the first index to be refused.
    ASSERT_EQ(SendMessage(grid, CGM_SETLAYOUT, 8, 2), 1);
    // Starts with recognisable values, so that the check after the loop shows a refused request
    // left the rectangle alone.
    Rect r{1, 2, 3, 4};
    // A "negative" cell arrives as a huge unsigned index.
    for (WPARAM cell : {static_cast<WPARAM>(16), static_cast<WPARAM>(-1), static_cast<WPARAM>(0x80000000u)})
    {
        SCOPED_TRACE(cell);
        EXPECT_EQ(SendMessage(grid, CGM_SETCOLOR, cell, MakeColorRef(1, 2, 3)), 0);
        EXPECT_EQ(SendMessage(grid, CGM_GETCOLOR, cell, 0), 0);
        EXPECT_EQ(SendMessage(grid, CGM_GETCELLRECT, cell, reinterpret_cast<LPARAM>(&r)), 0);
    }
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(SendMessage(grid, CGM_SETCOLOR, 15, MakeColorRef(1, 2, 3)), 1);
    EXPECT_EQ(static_cast<ColorRef>(SendMessage(grid, CGM_GETCOLOR, 15, 0)), MakeColorRef(1, 2, 3));
    DestroyWindow(parent);
}

class ColorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = MakeParent();
        custom = SomeCustomColors();
        choose.hwndOwner = owner;
        // The dialog gets a pointer to the fixture's own array, so comparing custom after the call
        // shows what was written back.
        choose.lpCustColors = custom.data();
    }
    // A step still waiting here means that the dialog closed sooner than the test planned, or
    // never opened.
    void TearDown() override { EXPECT_EQ(Screen().PendingSteps(), 0u); }

    HWND owner = nullptr;
    std::array<ColorRef, 16> custom{};
    CHOOSECOLOR choose;
};

TEST_F(ColorDialogTest, ShowsAndReturnsTheInitialColour)
{
    const ColorRef teal = MakeColorRef(0, 128, 128);
    choose.rgbResult = teal;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Starts below any valid cell, so the later check also fails if the step never ran.
    int basicSelected = -2;
    std::array<int, 3> rgbShown{};
    // Capturing locals by reference works because the step runs inside ChooseColor, while this
    // function is still active.
    Screen().QueueStep([&] {
        basicSelected = static_cast<int>(SendMessage(Item(ColorIdBasic), CGM_GETSEL, 0, 0));
        rgbShown = {FieldValue(ColorIdRed), FieldValue(ColorIdGreen), FieldValue(ColorIdBlue)};
    });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, teal);
    ASSERT_GE(basicSelected, 0);
    EXPECT_EQ(BasicColors()[basicSelected], teal);
    EXPECT_EQ(rgbShown, (std::array<int, 3>{0, 128, 128}));
    EXPECT_EQ(custom, SomeCustomColors());
}

TEST_F(ColorDialogTest, WithoutRgbInitStartsOnBlack)
{
    // Without CC_RGBINIT this colour must be ignored, so the result is black and not (1, 2, 3).
    choose.rgbResult = MakeColorRef(1, 2, 3);
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, 0u);
}

TEST_F(ColorDialogTest, ClickedBasicColourIsReturned)
{
    QueueClickCell(ColorIdBasic, 8);
    QueueClick(IDOK);
    ASSERT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, BasicColors()[8]);
}

TEST_F(ColorDialogTest, ArrowsMoveThroughTheBasicColours)
{
    // Right goes from cell 0 to 1, and down adds a row of eight, which gives 9.
    QueueClickCell(ColorIdBasic, 0);
    Screen().QueueKey(VK_RIGHT);
    Screen().QueueKey(VK_DOWN);
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, BasicColors()[9]);
}

TEST_F(ColorDialogTest, AddedCustomColourIsKeptOnOk)
{
    choose.Flags = CC_FULLOPEN;
    // The mixer starts on black, so with blue untouched the first Add stores (200, 255, 0) in cell
    // 0. Choosing cell 5 then loads (50, 205, 100), and the new blue makes it (50, 205, 7), which
    // the second Add puts back into cell 5.
    QueueTypeInto(ColorIdRed, "200");
    QueueTypeInto(ColorIdGreen, "300"); // above the maximum: taken as 255
    int greenShown = 0;
    Screen().QueueStep([&] { greenShown = FieldValue(ColorIdGreen); });
    QueueClick(ColorIdAdd);
    // A chosen custom cell gives its colour and is the next one replaced.
    QueueClickCell(ColorIdCustom, 5);
    QueueTypeInto(ColorIdBlue, "7");
    QueueClick(ColorIdAdd);
    QueueClick(IDOK);
    ASSERT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(greenShown, 255);
    auto expected = SomeCustomColors();
    expected[0] = MakeColorRef(200, 255, 0);
    expected[5] = MakeColorRef(RedOf(expected[5]), GreenOf(expected[5]), 7);
    EXPECT_EQ(custom, expected);
    EXPECT_EQ(choose.rgbResult, expected[5]);
}

TEST_F(ColorDialogTest, CancelChangesNothing)
{
    choose.rgbResult = MakeColorRef(9, 9, 9);
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    QueueClickCell(ColorIdBasic, 3);
    // Adds a colour before cancelling, to show that the caller's array is changed only when the
    // dialog is accepted.
    QueueClick(ColorIdAdd);
    Screen().QueueKey(VK_ESCAPE);
    EXPECT_FALSE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, MakeColorRef(9, 9, 9));
    EXPECT_EQ(custom, SomeCustomColors());
}

TEST_F(ColorDialogTest, MixerFieldAndBarSetTheColour)
{
    choose.Flags = CC_FULLOPEN;
    std::array<int, 3> hls{};
    Screen().QueueStep([] {
        // Luminosity first (black has none to mix), then pure green at full saturation.
        const int y = static_cast<int>(SendMessage(Item(ColorIdLuminosity), CLM_POINTOF, 120, 0));
        HeadlessDisplay::ClickWindow(Item(ColorIdLuminosity), Point{4, y});
    });
    Screen().QueueStep([] {
        // The answer packs a point into one number, x in the low word and y in the high word, for
        // hue 80 and saturation 240.
        const auto p = static_cast<std::uintptr_t>(SendMessage(Item(ColorIdField), CFM_POINTOF, MAKEWPARAM(80, 240), 0));
        HeadlessDisplay::ClickWindow(Item(ColorIdField), Point{LOWORD(p), HIWORD(p)});
    });
    Screen().QueueStep([&] { hls = {FieldValue(ColorIdHue), FieldValue(ColorIdSaturation), FieldValue(ColorIdLum)}; });
    Screen().QueueKey(VK_RETURN);
    ASSERT_TRUE(ChooseColor(&choose));
    // The field has fewer pixels than hues: a click lands within one step.
    EXPECT_NEAR(hls[0], 80, 1);
    EXPECT_EQ(hls[1], 240);
    EXPECT_NEAR(hls[2], 120, 1);
    // Compares with the values the fields showed and not with pure green, as the click may be one
    // step off. One hue step adds about 6 to red or blue, since 40 steps cover 0 to 255, so the
    // limits below leave room for it.
    EXPECT_EQ(choose.rgbResult, ColorRefFromHls({hls[0], hls[1], hls[2]}));
    EXPECT_GT(GreenOf(choose.rgbResult), 240);
    EXPECT_LT(RedOf(choose.rgbResult) + BlueOf(choose.rgbResult), 20);
}

TEST_F(ColorDialogTest, DefineButtonOpensTheMixer)
{
    struct Case
    {
        DWORD flags;
        bool mixerAtStart;
        bool defineEnabled;
        bool mixerAfterClick;
    };
    // CC_PREVENTFULLOPEN wins when both flags are given. Only the first row has the mixer appear
    // on the click, so only there must the dialog grow wider.
    const Case cases[] = {
        {0, false, true, true},
        {CC_FULLOPEN, true, false, true},
        {CC_PREVENTFULLOPEN, false, false, false},
        {CC_FULLOPEN | CC_PREVENTFULLOPEN, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        choose.Flags = c.flags;
        bool atStart = false, enabled = false, after = false;
        int narrow = 0, wide = 0;
        Screen().QueueStep([&] {
            atStart = IsWindowVisible(Item(ColorIdField));
            enabled = IsWindowEnabled(Item(ColorIdDefine));
            Rect r;
            GetWindowRect(Dialog(), &r);
            narrow = r.Width();
        });
        // Queued in every case, even where the button is disabled, to show that the click then
        // changes nothing.
        QueueClick(ColorIdDefine);
        Screen().QueueStep([&] {
            after = IsWindowVisible(Item(ColorIdField));
            Rect r;
            GetWindowRect(Dialog(), &r);
            wide = r.Width();
        });
        Screen().QueueKey(VK_ESCAPE);
        EXPECT_FALSE(ChooseColor(&choose));
        EXPECT_EQ(atStart, c.mixerAtStart);
        EXPECT_EQ(enabled, c.defineEnabled);
        EXPECT_EQ(after, c.mixerAfterClick);
        EXPECT_EQ(wide > narrow, !c.mixerAtStart && c.mixerAfterClick);
    }
}

TEST_F(ColorDialogTest, WorksWithoutCustomColours)
{
    choose.lpCustColors = nullptr;
    choose.Flags = CC_FULLOPEN;
    // With no array to store into, Add must still leave the dialog working and able to return OK.
    QueueClick(ColorIdAdd);
    QueueClick(IDOK);
    EXPECT_TRUE(ChooseColor(&choose));
    EXPECT_FALSE(ChooseColor(nullptr));
}

TEST_F(ColorDialogTest, AnswerReplacesTheDialog)
{
    choose.rgbResult = 5;
    // The function given here answers in place of the dialog, so no steps are queued. Returning
    // true lets its changes reach the caller.
    SetColorDialogAnswer([](CHOOSECOLOR& c) {
        c.rgbResult = MakeColorRef(1, 2, 3);
        c.lpCustColors[2] = MakeColorRef(4, 5, 6);
        return true;
    });
    EXPECT_TRUE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, MakeColorRef(1, 2, 3));
    EXPECT_EQ(custom[2], MakeColorRef(4, 5, 6));

    // Undoes the first answer's change to cell 2, so that the comparison below sees only what the
    // second answer does.
    custom = SomeCustomColors();
    // Returning false counts as a cancel: neither 77 may reach the caller, and rgbResult still
    // holds the first answer's colour.
    SetColorDialogAnswer([](CHOOSECOLOR& c) {
        c.rgbResult = 77;
        c.lpCustColors[0] = 77;
        return false;
    });
    EXPECT_FALSE(ChooseColor(&choose));
    EXPECT_EQ(choose.rgbResult, MakeColorRef(1, 2, 3));
    EXPECT_EQ(custom, SomeCustomColors());
    // Takes the answer away again, so that later tests get the real dialog.
    SetColorDialogAnswer(nullptr);
}

TEST_F(ColorDialogTest, RendersForALook)
{
    choose.rgbResult = MakeColorRef(255, 128, 64);
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    ExpectDialogPicture("color_dialog.png", [&] { return ChooseColor(&choose); });
}


} // namespace
