/*
 * Checks the button painters, look fonts, rectangle arithmetic and palette shapes, mostly by
 * drawing into a small bitmap and counting or probing pixels of an exact colour. Painters get a
 * hand-filled DRAWITEMSTRUCT that points at a control of a real dialog, while shapes draw straight
 * on the device context. The colour tables, hovered button, text smoothing and connector settings
 * outlive a single test, so fixtures and tests set them to a known state and put back what they
 * change. Drawing must be flushed before pixels are read.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/RectLayout.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/panels/HomePanel.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace quorin;

namespace
{

constexpr platform::ColorRef LookTestBackground = 0x202020;

class LookPaintersTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        // The standard look, whichever look an earlier case made.
        CreateLookResources(false);
        // Cleared before loading, so that no colour left by an earlier case can show through.
        LookColors() = LookColorTable();
        LoadLookColors(false);
        HoveredButton() = nullptr;
        // Remembered for TearDown, because the setting is global and other tests may depend on it.
        smoothing = platform::RasterTextSmoothing();
        platform::SetRasterTextSmoothing(false); // solid glyphs: their pixels take the text colour itself
        panel = CreateModelessDialog(HomePanelTemplate, HomePanelProc);
        ASSERT_NE(panel, nullptr);
        bitmap = platform::Bitmap::Create(200, 40);
        dc = platform::DeviceContext::CreateForBitmap(bitmap);
    }
    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but still runs TearDown, so the panel
        // may be null here.
        if (panel != nullptr)
            platform::DestroyWindow(panel);
        platform::SetRasterTextSmoothing(smoothing);
        LookColors() = LookColorTable();
        DeleteLookFonts();
        HeadlessShellFixture::TearDown();
    }
    // The button's label painted over a dark background.
    void Paint(const std::function<void(const platform::DRAWITEMSTRUCT&)>& painter, int id, const char* text,
               unsigned state = 0)
    {
        // The label reaches the painter only as the text of this control, found through hwndItem.
        SetDlgItemString(panel, id, text);
        // Wiped on each call, so Count sees the pixels of one painting only.
        dc->FillRect(platform::Rect{0, 0, 200, 40}, LookTestBackground);
        platform::DRAWITEMSTRUCT item;
        item.CtlID = static_cast<platform::UINT>(id);
        item.hwndItem = platform::GetDlgItem(panel, id);
        item.hDC = dc.get();
        item.rcItem = platform::Rect{0, 0, 200, 40};
        item.itemState = state;
        painter(item);
        // Count does not flush, so the painting has to be complete in the bitmap when Paint
        // returns.
        dc->Flush();
    }
    // Counts exact matches over the full width in rows top to bottom - 1. A blended glyph edge
    // would not match, hence the smoothing turned off in SetUp.
    int Count(platform::ColorRef color, int top = 0, int bottom = 40) const
    {
        int n = 0;
        for (int y = top; y < bottom; y++)
            for (int x = 0; x < 200; x++)
                n += dc->GetPixel(x, y) == color ? 1 : 0;
        return n;
    }

    platform::HWND panel = nullptr;
    std::shared_ptr<platform::Bitmap> bitmap;
    std::unique_ptr<platform::DeviceContext> dc;
    bool smoothing = true;
};

TEST_F(LookPaintersTest, EachPainterDrawsItsLabelInTheColourOfTheButtonsState)
{
    const LookColorTable& colors = LookColors();
    struct Case
    {
        const char* name;
        std::function<void(const platform::DRAWITEMSTRUCT&)> painter;
        const char* label;
        unsigned state;
        platform::ColorRef expected; // LookTestBackground: nothing drawn
    };
    // The label carries state as well as text. "Analyser#1" and "Analyser" go through the same
    // painter with the same itemState and still get different colours, and a label of x in either
    // case, even with "#2" behind it, draws nothing.
    const Case cases[] = {
        {"active stage", [](const auto& i) { DrawStageButton(i, 1); }, "Analyser#1", 0, colors.activeText},
        {"idle stage", [](const auto& i) { DrawStageButton(i, 1); }, "Analyser", 0, colors.pictureIdleText},
        {"hidden", DrawTextButton, "x", 0, LookTestBackground},
        {"hidden with a mark", DrawTextButton, "X#2", 0, LookTestBackground},
        {"text", DrawTextButton, "Ouvrir", 0, colors.activeText},
        {"disabled", DrawTextButton, "Ouvrir", platform::ODS_DISABLED, 0x808080},
        {"light", DrawTextButtonLight, "Site#", 0, 0xFFFFFF},
        {"centred", DrawCentredButton, "Fermer", 0, 0xFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Paint(c.painter, 2001, c.label, c.state);
        // All 8000 pixels must still be background, so even one stray pixel fails.
        if (c.expected == LookTestBackground)
            EXPECT_EQ(200 * 40, Count(LookTestBackground));
        else
            EXPECT_GT(Count(c.expected), 10);
    }
    // The disabled grey is kept under the mouse.
    HoveredButton() = platform::GetDlgItem(panel, 2001);
    Paint(DrawTextButton, 2001, "Ouvrir", platform::ODS_DISABLED);
    EXPECT_GT(Count(0x808080), 10);
    EXPECT_EQ(0, Count(colors.rolloverText));
    Paint(DrawTextButton, 2001, "Ouvrir");
    EXPECT_GT(Count(colors.rolloverText), 10);
}

TEST_F(LookPaintersTest, ACarriageReturnPutsTheLabelOnTwoLines)
{
    const platform::ColorRef text = LookColors().activeText;
    Paint(DrawTextButton, 2001, "Haut");
    // The bitmap is 40 rows high, so a centred line lies around row 20 and leaves the top 8 rows
    // bare.
    EXPECT_GT(Count(text, 14, 26), 10); // one line, centred
    EXPECT_EQ(0, Count(text, 0, 8));
    Paint(DrawTextButton, 2001, "Haut\r\nBas");
    // With two lines, each half of the bitmap, split at row 20, must hold text of its own.
    EXPECT_GT(Count(text, 0, 20), 10);
    EXPECT_GT(Count(text, 20, 40), 10);
}

TEST_F(LookPaintersTest, TheTextButtonsPutTheSmoothingBack)
{
    // Turned on first because SetUp turned it off: a painter that left it off would otherwise go
    // unnoticed.
    platform::SetRasterTextSmoothing(true);
    Paint(DrawTextButton, 2001, "Ouvrir");
    EXPECT_TRUE(platform::RasterTextSmoothing());
}

TEST(LookFontsTest, TheFontsOfEachLook)
{
    struct Case
    {
        int n;
        bool customised;
        const char* face;
        int points;
        int style;
    };
    // The same number can mean a different font in each look: 4 is Verdana in the standard look
    // and Arial in the customised one, at 9 points in both.
    const Case cases[] = {
        {1, false, "Arial", 12, 0},
        {3, false, "Arial", 20, FontBold},
        {4, false, "Verdana", 9, FontUnderline},
        {6, false, "Verdana", 13, FontBold | FontUnderline},
        {12, false, "Verdana", 13, 0},
        {4, true, "Arial", 9, FontUnderline},
        {7, true, "Arial", 11, FontUnderline},
        {12, true, "Arial", 14, FontBold},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        // LookFont takes only a number and serves the look created last, so the fonts are made
        // anew for each case. LookFontDescription is told the look directly.
        CreateLookResources(c.customised);
        const LookFontSpec spec = LookFontDescription(c.n, c.customised);
        EXPECT_EQ(std::string(c.face), spec.face);
        EXPECT_EQ(c.points, spec.points);
        EXPECT_EQ(c.style, spec.style);
        ASSERT_NE(nullptr, LookFont(c.n));
        const platform::LogFont& font = LookFont(c.n)->Description();
        EXPECT_EQ(c.face, font.faceName);
        EXPECT_EQ(FontHeightFromPoints(c.points), font.height);
        EXPECT_EQ((c.style & FontBold) != 0 ? 700 : 400, font.weight);
        EXPECT_EQ((c.style & FontUnderline) != 0, font.underline);
        EXPECT_EQ(1, font.charSet);
    }
    // Valid numbers run from 1 to 12, and the neighbours on both sides answer null instead of
    // reading past the set.
    EXPECT_EQ(nullptr, LookFont(0));
    EXPECT_EQ(nullptr, LookFont(13));
    DeleteLookFonts();
    // After the deletion even a valid number gives null, so callers must not use LookFont before
    // the resources are created again.
    EXPECT_EQ(nullptr, LookFont(1));
    // There is no fixture here to reset the colours after CreateLookResources.
    LookColors() = LookColorTable();
}

TEST(DrawingHelpersTest, FontHeightsAndStyles)
{
    const int dpi = ScreenPixelsPerInch();
    // Heights are negative pixel counts: at 96 pixels per inch 12 points give -(12 * 96 / 72) =
    // -16.
    EXPECT_EQ(-static_cast<int>(std::lround(12 * dpi / 72.0)), FontHeightFromPoints(12));
    // Both directions must round for the trip to come back. At 96 pixels per inch 7 points are
    // 9.33, so 9 pixels, and 9 pixels are 6.75 points, which truncation would turn into 6.
    for (int points = 6; points <= 30; points++)
        EXPECT_EQ(points, PointsFromFontHeight(FontHeightFromPoints(points))) << points;
    const platform::FontHandle font = CreateStyledFont("Courier New", -13, FontItalic | FontBold | FontUnderline | FontStrikeOut, 0);
    const platform::LogFont& d = font->Description();
    EXPECT_EQ("Courier New", d.faceName);
    EXPECT_EQ(-13, d.height);
    EXPECT_TRUE(d.italic && d.underline && d.strikeOut);
    EXPECT_EQ(700, d.weight);
    EXPECT_EQ(400, CreateStyledFont("Arial", -10, FontItalic, 1)->Description().weight);
}

TEST(DrawingHelpersTest, RectangleArithmetic)
{
    platform::Rect r{0, 0, 20, 10};
    // Only the chosen axis moves and the size is kept: left becomes 100 + (100 - 20) / 2 = 140
    // while top stays 0. The second call then gives top 100 + (50 - 10) / 2 = 120.
    CenterRectIn(r, platform::Rect{100, 100, 200, 150}, CenterHorizontally);
    EXPECT_EQ(r, (platform::Rect{140, 0, 160, 10}));
    CenterRectIn(r, platform::Rect{100, 100, 200, 150}, CenterVertically);
    EXPECT_EQ(r, (platform::Rect{140, 120, 160, 130}));

    struct Case
    {
        platform::Rect rect, bounds, kept, pulled;
    };
    // The two functions differ. KeepRectInside moves a rectangle back from either side, but leaves
    // one wider than the bounds alone, even where it also sticks out below. PullRectInside
    // corrects the right and bottom edges only: row two stays at -5, and row three moves left by
    // 100 and up by 5.
    const Case cases[] = {
        {{90, 5, 110, 15}, {0, 0, 100, 100}, {80, 5, 100, 15}, {80, 5, 100, 15}},
        {{-5, -5, 5, 5}, {0, 0, 100, 100}, {0, 0, 10, 10}, {-5, -5, 5, 5}},
        {{-10, 95, 200, 105}, {0, 0, 100, 100}, {-10, 95, 200, 105}, {-110, 90, 100, 100}}, // wider: kept as it is
    };
    for (const Case& c : cases)
    {
        platform::Rect kept = c.rect;
        KeepRectInside(kept, c.bounds);
        EXPECT_EQ(c.kept, kept);
        platform::Rect pulled = c.rect;
        PullRectInside(pulled, c.bounds);
        EXPECT_EQ(c.pulled, pulled);
    }
    // The last three results fit 2 + 20 * value / 10 for the values 0, 5 and 10, which is 2, 12
    // and 22. The value 32767 is not scaled but answered with 0.
    EXPECT_EQ(0, ScaleToPixels(10, 32767, 0, 10));
    EXPECT_EQ(2, ScaleToPixels(10, 0, 0, 10));
    EXPECT_EQ(12, ScaleToPixels(10, 5, 0, 10));
    EXPECT_EQ(22, ScaleToPixels(10, 10, 0, 10));

    ColumnPositions().fill(3);
    SaveColumnPositions();
    // Overwriting after the save shows that the saved positions are a separate copy, since 3 comes
    // back and not 9.
    ColumnPositions().fill(9);
    RestoreColumnPositions();
    EXPECT_EQ(3, ColumnPositions()[9]);
}

class PaletteShapesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes before InitColorTable, which fills the cleared table; the other way
        // round would wipe what it set. TearDown repeats the pair because tests change hatchMode
        // and currentTextColor.
        ColorTable() = ColorTableState();
        InitColorTable();
        bitmap = platform::Bitmap::Create(60, 60);
        dc = platform::DeviceContext::CreateForBitmap(bitmap);
        dc->FillRect(platform::Rect{0, 0, 60, 60}, 0xFFFFFF);
    }
    void TearDown() override
    {
        ColorTable() = ColorTableState();
        InitColorTable();
    }
    platform::ColorRef At(int x, int y)
    {
        // Flushes on each read, so tests can draw and probe in turn without thinking of it.
        dc->Flush();
        return dc->GetPixel(x, y);
    }
    int CountIn(const platform::Rect& r, platform::ColorRef color)
    {
        dc->Flush();
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += dc->GetPixel(x, y) == color ? 1 : 0;
        return n;
    }
    std::shared_ptr<platform::Bitmap> bitmap;
    std::unique_ptr<platform::DeviceContext> dc;
};

TEST_F(PaletteShapesTest, ShapesTakeThePaletteFillAndKeepTheirOutline)
{
    DrawDiamond(*dc, platform::Rect{10, 10, 50, 50}, 5);
    EXPECT_EQ(GetPaletteColor(5), At(30, 30));
    // The diamond reaches 20 pixels from its centre (30, 30) along each axis. This point is 18
    // away on both, well beyond the slanted edge.
    EXPECT_EQ(0xFFFFFFu, At(12, 12)); // outside the diamond
    DrawTriangle(*dc, platform::Rect{0, 0, 8, 8}, 5);
    EXPECT_EQ(0xFFFFFFu, At(1, 1)); // the triangle's top is its middle
}

TEST_F(PaletteShapesTest, HatchModeHatchesOnTheIndexsGrey)
{
    ColorTable().hatchMode = true;
    (void)dc->SetBkMode(platform::TRANSPARENT);
    DrawCutCornerBox(*dc, platform::Rect{5, 5, 55, 55}, 7);
    // Kept 10 pixels clear of the box's edges, so that the black counted below is hatching and not
    // outline.
    const platform::Rect inside{15, 15, 45, 45};
    EXPECT_GT(CountIn(inside, 0xA0A0A0), 100);
    EXPECT_GT(CountIn(inside, 0x000000), 20);
    EXPECT_EQ(0xFFFFFFu, At(6, 6)); // the cut corner
    // SetBkMode returns the mode it replaces, so setting it once more reads what DrawCutCornerBox
    // left behind.
    EXPECT_EQ(platform::TRANSPARENT, dc->SetBkMode(platform::TRANSPARENT)); // the mode was put back
}

TEST_F(PaletteShapesTest, TheConnectorJoinsBoxesApartOnly)
{
    // The fixture does not cover the connector settings, so this test resets them at both ends.
    Connectors() = ConnectorSettings{};
    const platform::Rect from{0, 0, 10, 10};
    DrawConnector(*dc, from, platform::Rect{5, 5, 20, 20}); // they meet
    EXPECT_EQ(60 * 60, CountIn(platform::Rect{0, 0, 60, 60}, 0xFFFFFF));
    Connectors().hidden = true;
    DrawConnector(*dc, from, platform::Rect{40, 40, 55, 50});
    EXPECT_EQ(60 * 60, CountIn(platform::Rect{0, 0, 60, 60}, 0xFFFFFF));
    Connectors().hidden = false;
    DrawConnector(*dc, from, platform::Rect{40, 40, 55, 50});
    EXPECT_EQ(0u, At(47, 49)); // the bottom edge, one pixel above the bottom
    EXPECT_GT(CountIn(platform::Rect{10, 10, 40, 40}, 0), 10); // the line towards its left corner
    Connectors().margin = 40;
    // The connector just drawn must be wiped, or the count of white pixels could not reach 3600.
    dc->FillRect(platform::Rect{0, 0, 60, 60}, 0xFFFFFF);
    // The boxes lie 30 pixels apart on both axes, from 10 to 40. That is less than the margin of
    // 40, so they count as touching and nothing is drawn.
    DrawConnector(*dc, from, platform::Rect{40, 40, 55, 50}); // within the margin
    EXPECT_EQ(60 * 60, CountIn(platform::Rect{0, 0, 60, 60}, 0xFFFFFF));
    Connectors() = ConnectorSettings{};
}

TEST_F(PaletteShapesTest, ControlColoursAnswerWithTheButtonFace)
{
    // One call does two things: it sets the text colour on the device context and returns the
    // brush for the control's background.
    const platform::BrushHandle brush = SetControlColors(*dc, 0x0000FF);
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(platform::GetSysColor(platform::COLOR_BTNFACE), brush->Description().color);
    EXPECT_EQ(0x0000FFu, dc->GetTextColor());
    (void)dc->SetBkColor(0x123456);
    // Unlike SetControlColors, this brush follows the background colour already set on the device
    // context.
    EXPECT_EQ(0x123456u, SetControlTextColor(*dc, 0x00FF00)->Description().color);
    ColorTable().currentTextColor = 0x0000FF;
    (void)dc->SetTextColor(0x00FF00);
    TextOutInCurrentColor(*dc, 0, 0, "x");
    // The text is drawn in currentTextColor, but the device context must have its own colour back
    // afterwards.
    EXPECT_EQ(0x00FF00u, dc->GetTextColor());
}

} // namespace
