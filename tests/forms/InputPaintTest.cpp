/*
 * Checks the painted result of form controls by reading single pixels back from a bitmap. Each
 * test fills the surface white, gives the control a rectangle, lets Layout complete it, paints,
 * and then samples points whose colour is known. Layout must come before Paint and before
 * positions are read from the control.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputEdit.h"

#include "platform/image/Bitmap.h"
#include "survey/Question.h"

#include <memory>

using namespace formstest;

namespace {

// Painting on a real headless bitmap, fonts measured by the drawing engine.
class InputPaintTest : public FormsTest
{
};

// Returns the pixel as 0xRRGGBB, while colours given to the controls are 0x00BBGGRR, so red and
// blue change places between setting and expectation. The mask drops the top byte; the cast is
// there because the bitmap is reached through a non-const DC.
std::uint32_t Rgb(const DC& dc, int x, int y)
{
    return const_cast<DC&>(dc).GetBitmap()->GetPixel(x, y) & 0xFFFFFF;
}

TEST_F(InputPaintTest, BoxFieldFillsAndOutlines)
{
    Question* q = AddQuestion(TypeText, "T");
    InputEdit edit(q, 10, 1, EditFrameBox, 0, false, false, nullptr);
    edit.fillColour = 0x0000FF;
    edit.lineColour = 0;
    DC dc(200, 60);
    dc.FillRectangle({0, 0, 200, 60}, 0xFFFFFF);
    // The bottom is left at 0, as the height comes from Layout.
    edit.rect = {10, 10, 190, 0};
    edit.Layout(dc);
    edit.Paint(dc);
    // Red inside (0x0000FF is red as 0x00BBGGRR), black on the frame, white outside.
    EXPECT_EQ(Rgb(dc, 100, edit.rect.top + 3), 0xFF0000u);
    // The left edge is at 10, so x = 11 requires the frame to cover the second pixel column too.
    EXPECT_EQ(Rgb(dc, 11, edit.rect.top + 5), 0x000000u);
    EXPECT_EQ(Rgb(dc, 5, 5), 0xFFFFFFu);
}

TEST_F(InputPaintTest, RoundBoxWithACrossOnTheBitmap)
{
    Question* q = AddQuestion(TypeClosed, "Q", "oui;non");
    InputChecks checks(q, nullptr, false, false);
    for (int i = 0; i < 2; ++i)
    {
        auto check = std::make_unique<InputCheck>(CheckRound, nullptr, CaptionRight, 14, 0, 0xFFFFFF, MarkCross, 1);
        check->SetText(checks.GetCaption(i), nullptr);
        // Blue as 0x00BBGGRR, hence read back as 0x0000FF.
        check->markColour = 0xFF0000;
        checks.AddCheck(std::move(check));
        checks.PlaceCheck(i, i, 0);
    }
    DC dc(300, 120);
    dc.FillRectangle({0, 0, 300, 120}, 0xFFFFFF);
    checks.rect = {0, 0, 300, 0};
    checks.Layout(dc);
    // Chooses the second box, \"non\"; the first stays unmarked for comparison.
    checks.ToggleCategory(1);
    checks.Paint(dc);
    const InputCheck& chosen = checks.GetCheck(1);
    const platform::Rect box = chosen.GetBoxRect(chosen.cell);
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // The cross meets at the centre in blue; the other box's centre stays white.
    EXPECT_EQ(Rgb(dc, cx, cy), 0x0000FFu);
    const InputCheck& other = checks.GetCheck(0);
    const platform::Rect empty = other.GetBoxRect(other.cell);
    EXPECT_EQ(Rgb(dc, (empty.left + empty.right) / 2, (empty.top + empty.bottom) / 2), 0xFFFFFFu);
}

} // namespace
