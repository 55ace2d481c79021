/*
 * Renders the fonts and colours dialogs to a bitmap and checks the pixels their controls paint.
 * Each test first changes the current settings, then lets Render create the dialog and draw it,
 * and finally turns control positions into picture positions to sample colours. The dialog handle
 * is shared: the coordinate helpers measure the dialog rendered last, so they have to be called
 * after Render and before the next one.
 */
#include "tests/analysis/shell/ShellTestSupport.h"

#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"

#include <memory>

using namespace quorin;

namespace
{

class FontColourPaintTest : public HeadlessShellFixture
{
protected:
    void TearDown() override
    {
        // The dialog goes first, so that it no longer exists when the settings it paints from are
        // put back.
        if (dialog != nullptr)
            (void)platform::DestroyWindow(dialog);
        CurrentSettings() = saved;
        HeadlessShellFixture::TearDown();
    }
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // The tests write fonts and colours straight into the global settings, so a copy is kept
        // to undo that.
        saved = CurrentSettings();
    }
    // The control's rectangle in the rendered picture (frame included).
    platform::Rect InImage(int id) const
    {
        platform::Rect control, window;
        (void)platform::GetWindowRect(platform::GetDlgItem(dialog, id), &control);
        (void)platform::GetWindowRect(dialog, &window);
        // Both rectangles are in screen coordinates, and the picture starts at the window's
        // corner. Taking that corner away makes a control at 130 in a window at 100 start at
        // column 30.
        control.Offset(-window.left, -window.top);
        return control;
    }
    platform::Point ClientToImage(platform::Point p) const
    {
        platform::Rect window;
        (void)platform::GetWindowRect(dialog, &window);
        (void)platform::ClientToScreen(dialog, &p);
        return {p.x - window.left, p.y - window.top};
    }
    // The mask drops the alpha byte, so pixels compare as plain colours.
    static std::uint32_t Rgb(const platform::Bitmap& b, int x, int y) { return b.GetPixel(x, y) & 0xFFFFFF; }
    static bool Dark(std::uint32_t pixel)
    {
        // All three channels must be below half, which leaves out strong pure colours as well as
        // light greys.
        return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
    }
    // The horizontal extent of the dark pixels inside the frame, its border left out.
    static int DarkWidth(const platform::Bitmap& b, const platform::Rect& r)
    {
        // The bounds start crossed so that the first dark pixel sets both. Without one the result
        // is negative: a frame from 10 to 50 gives 9 - 50 + 1 = -40, smaller than the width of a
        // real text.
        int left = r.right, right = r.left - 1;
        for (int y = r.top + 2; y < r.bottom - 2; y++)
            for (int x = r.left + 2; x < r.right - 2; x++)
                if (Dark(Rgb(b, x, y)))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    }
    std::shared_ptr<platform::Bitmap> Render(const char* templateName, platform::DLGPROC proc)
    {
        // A second call replaces the first dialog, so the dialog is built anew from the changed
        // settings.
        if (dialog != nullptr)
            (void)platform::DestroyWindow(dialog);
        dialog = CreateModelessDialog(templateName, proc);
        EXPECT_NE(dialog, nullptr);
        return dialog != nullptr ? platform::RenderWindowImage(dialog) : nullptr;
    }

    platform::HWND dialog = nullptr;
    Settings saved;
};

// A colour as the picture holds it (0x00RRGGBB) from a ColorRef (0x00BBGGRR).
std::uint32_t PixelOf(platform::ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

} // namespace

TEST_F(FontColourPaintTest, EachSampleIsWhiteFramedBlackWithTheTextInItsMiddle)
{
    for (int slot = 1; slot <= FontSlotCount; slot++)
    {
        // A fixed face and size for every slot make the sample widths comparable with those of the
        // second rendering.
        FontOfSlot(slot).face = "DejaVu Sans";
        FontOfSlot(slot).size = 8;
    }
    auto image = Render("IDD_310_CARACTERES", FontsDialogProc);
    ASSERT_NE(image, nullptr);
    std::vector<int> widths;
    for (int slot = 1; slot <= FontSlotCount; slot++)
    {
        SCOPED_TRACE(slot);
        // The sample frames have consecutive ids: slot 1 is control 33.
        const platform::Rect r = InImage(32 + slot);
        ASSERT_GT(r.Width(), 10);
        EXPECT_TRUE(Dark(Rgb(*image, r.left, r.top + r.Height() / 2))) << "the left border";
        EXPECT_TRUE(Dark(Rgb(*image, r.left + r.Width() / 2, r.bottom - 1))) << "the bottom border";
        EXPECT_EQ(0xFFFFFFu, Rgb(*image, r.left + 2, r.top + 2)) << "white inside";
        // One dark pixel in the central half, both across and down, is enough to show that the
        // text is neither missing nor pushed to an edge.
        bool darkInMiddle = false;
        for (int x = r.left + r.Width() / 4; x < r.right - r.Width() / 4; x++)
            for (int y = r.top + r.Height() / 4; y < r.bottom - r.Height() / 4; y++)
                darkInMiddle = darkInMiddle || Dark(Rgb(*image, x, y));
        EXPECT_TRUE(darkInMiddle);
        widths.push_back(DarkWidth(*image, r));
    }
    // A larger size for slot 1 widens its sample.
    FontOfSlot(1).size = 14;
    image = Render("IDD_310_CARACTERES", FontsDialogProc);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DarkWidth(*image, InImage(33)), widths[0]);
}

TEST_F(FontColourPaintTest, TheSquaresShowTheInterfaceAndCategoryColours)
{
    // Negative numbers address the interface squares, from -1 on, and numbers from 0 address the
    // category squares. Red changes with the index, so squares in the wrong order would show.
    for (int i = 1; i <= InterfaceColourCount; i++)
        SetColourOfSquare(-i, platform::MakeColorRef(static_cast<std::uint8_t>(10 * i), 20, 200));
    // Blue falls by one for each square, which keeps the colours distinct even between neighbours
    // with close reds.
    for (int e = 0; e < PaintedColourRows * ColoursPerRow; e++)
        SetColourOfSquare(e, platform::MakeColorRef(static_cast<std::uint8_t>(e * 4), 100, static_cast<std::uint8_t>(255 - e)));
    auto image = Render("IDD_310_COULEURS", ColoursDialogProc);
    ASSERT_NE(image, nullptr);
    // The frames in client coordinates, as the dialog reads them.
    auto client = [&](int id) {
        // The window rectangle is in screen coordinates. Moving its corner to client coordinates
        // while keeping width and height gives the frame as seen from inside the dialog.
        platform::Rect r;
        (void)platform::GetWindowRect(platform::GetDlgItem(dialog, id), &r);
        platform::Point corner{r.left, r.top};
        (void)platform::ScreenToClient(dialog, &corner);
        return platform::Rect{corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
    };
    const platform::Rect row = client(18);
    const platform::Rect grid = client(17);
    // A square is as high as the interface row, and the same side is used for the grid below.
    const int side = row.Height();
    ASSERT_GT(side, 2);
    for (int i = 1; i <= InterfaceColourCount; i++)
    {
        SCOPED_TRACE(i);
        // The centre of a square is sampled to keep clear of its edges: the first is half a side
        // from the left of the row, the second one and a half.
        const platform::Point p = ClientToImage({row.left + (i - 1) * side + side / 2, row.top + side / 2});
        // For the first square, red 10, green 20 and blue 200 are 0x00C8140A as a ColorRef and
        // 0x000A14C8 in the picture.
        EXPECT_EQ(PixelOf(ColourOfSquare(-i)), Rgb(*image, p.x, p.y));
    }
    for (int r = 0; r < PaintedColourRows; r++)
        for (int c = 0; c < ColoursPerRow; c++)
        {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            // Squares are numbered row by row, so column c of row r has the number ColoursPerRow *
            // r + c.
            const platform::Point p = ClientToImage({grid.left + c * side + side / 2, grid.top + r * side + side / 2});
            EXPECT_EQ(PixelOf(ColourOfSquare(ColoursPerRow * r + c)), Rgb(*image, p.x, p.y));
        }
}
