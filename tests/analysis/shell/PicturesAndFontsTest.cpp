/*
 * Draws resource pictures, state icons and owner-drawn buttons onto a small bitmap in memory and
 * reads single pixels back. The drawing tests share one pattern: clear the bitmap to white, draw,
 * flush the device context, then look at a pixel chosen so that only the expected drawing could
 * have coloured it. Colours to compare with come from the same picture resource, turned into the
 * device's byte order by PictureColourAt. Further tests cover the area a picture takes, the
 * palette read from bitmap bytes, the shared fonts and a window caption with sample information.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/draw/ResourcePictures.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/Images.h"

#include <memory>
#include <string>

using namespace quorin;

namespace
{

// Also the mark for "nothing drawn here": a white pixel of a picture counts as unpainted, so
// probes must avoid white parts.
constexpr platform::ColorRef PictureTestPaper = 0xFFFFFF;

// The picture's pixel as the device stores it (0x00BBGGRR).
platform::ColorRef PictureColourAt(const platform::Bitmap& picture, int x, int y)
{
    // GetPixel gives 0xAARRGGBB. The alpha is dropped and red and blue change places: 0xFF102030
    // becomes 0x302010.
    const std::uint32_t argb = picture.GetPixel(x, y);
    return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

class ResourcePicturesTest : public HeadlessShellFixture
{
protected:
    void SetUp() override
    {
        HeadlessShellFixture::SetUp();
        bitmap = platform::Bitmap::Create(100, 70);
        dc = platform::DeviceContext::CreateForBitmap(bitmap);
        Clear();
    }
    // Covers the whole 100 x 70 bitmap. Call it between cases, or pixels of the previous drawing
    // would be taken for the new one's.
    void Clear() { dc->FillRect(platform::Rect{0, 0, 100, 70}, PictureTestPaper); }
    bool Painted(int x, int y) const { return dc->GetPixel(x, y) != PictureTestPaper; }

    // Declared before dc, so that it is destroyed after the device context that draws on it.
    std::shared_ptr<platform::Bitmap> bitmap;
    std::unique_ptr<platform::DeviceContext> dc;
};

TEST_F(ResourcePicturesTest, TheFlagsClipStretchAndFrameThePicture)
{
    // Stage picture 6001 is 42 x 42 with a clear 2-pixel margin; the rectangle is 50 x 30 at (10, 10).
    const platform::Rect rect{10, 10, 60, 40};
    struct Case
    {
        const char* name;
        int flags;
        int x, y;
        bool painted;
    };
    // At its own size the picture covers 10 to 51 both ways, so (30, 45) is inside it though below
    // the rectangle, which ends at y 39, and (56, 20) is outside. In proportion, 42 grows to 50
    // and the picture ends at y 59: 55 is painted, 62 is not. The two frame cases probe places the
    // picture leaves clear, its margin at x 10 and the corner (59, 39) beyond its right edge, so
    // only the frame can have coloured them.
    const Case cases[] = {
        {"at its size, below the rectangle", 0, 30, 45, true},
        {"at its size, right of it", 0, 56, 20, false},
        {"clipped to the rectangle", PictureClipRect, 30, 45, false},
        {"clipped, inside", PictureClipRect, 30, 20, true},
        {"stretched to the right edge", PictureStretch, 57, 20, true},
        {"stretched, not below", PictureStretch, 30, 45, false},
        {"in proportion: 50 x 50", PictureStretchProportion, 57, 55, true},
        {"in proportion, not beyond", PictureStretchProportion, 57, 62, false},
        {"ellipse: corner cut", PictureClipEllipse, 13, 12, false},
        {"ellipse: centre", PictureClipEllipse, 35, 25, true},
        {"rounded: corner cut", PictureClipRounded | PictureStretch, 10, 10, false},
        {"framed stretched picture", PictureFrame | PictureStretch, 10, 12, true},
        {"frame of the rectangle", PictureFrame | PictureFrameIsRect | PictureClipRect, 59, 39, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        // The result tells whether the picture was found, so a missing resource stops the test
        // here instead of making the "not painted" cases pass.
        ASSERT_TRUE(DrawResourceBitmap(*dc, 6001, rect, c.flags));
        dc->Flush();
        EXPECT_EQ(c.painted, Painted(c.x, c.y));
    }
    // The frame is black; a program without the picture draws nothing.
    Clear();
    ASSERT_TRUE(DrawResourceBitmap(*dc, 6001, rect, PictureFrame | PictureFrameIsRect | PictureClipRect));
    dc->Flush();
    // x 59 is the rectangle's last column and lies beyond the picture's last one, 51, so this is
    // the colour of the frame alone.
    EXPECT_EQ(0x000000u, dc->GetPixel(59, 25));
    Clear();
    EXPECT_FALSE(DrawResourceBitmap(*dc, 59999, rect, PictureStretch));
    dc->Flush();
    EXPECT_FALSE(Painted(35, 25));
}

// The area starts at the rectangle's top left corner in every mode; the flags decide only its
// width and height.
TEST(PictureAreaTest, TheAreaOfEachMode)
{
    const platform::Rect rect{10, 20, 110, 70};
    EXPECT_EQ((platform::Rect{10, 20, 110, 70}), PictureArea(40, 30, rect, PictureStretch));
    // The width rules: 40 grows to 100, so 30 grows to 75 and the bottom is 20 + 75 = 95, past the
    // rectangle's own 70.
    EXPECT_EQ((platform::Rect{10, 20, 110, 95}), PictureArea(40, 30, rect, PictureStretchProportion));
    EXPECT_EQ((platform::Rect{10, 20, 50, 50}), PictureArea(40, 30, rect, 0));
    // Clipping and framing do not change the area, which stays the picture's 40 x 30.
    EXPECT_EQ((platform::Rect{10, 20, 50, 50}), PictureArea(40, 30, rect, PictureClipRect | PictureFrame));
    // With a width of 0 there is no proportion to work out; the result is an empty area at the
    // corner.
    EXPECT_EQ((platform::Rect{10, 20, 10, 20}), PictureArea(0, 0, rect, PictureStretchProportion));
}

TEST(DibPaletteTest, TheBitmapsColoursInAVersion3Palette)
{
    // A core header (12 bytes), 1 bit per pixel: two colours of 3 bytes (blue, green, red).
    std::vector<std::uint8_t> dib = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0, 0x10, 0x20, 0x30, 0xFF, 0x00, 0x80, 0, 0, 0, 0};
    // The first colour's bytes 0x10, 0x20, 0x30 are blue, green and red. An entry keeps blue in
    // the high byte, hence 0x102030 below.
    const LogicalPalette palette = CreateDibPalette(dib);
    EXPECT_EQ(0x300, palette.version);
    ASSERT_EQ(2u, palette.entries.size());
    EXPECT_EQ(0x102030u, palette.entries[0]);
    EXPECT_EQ(0xFF0080u, palette.entries[1]);
    // 24 bits: no palette.
    dib[10] = 24;
    // Byte 10 is the low byte of the bit count in a core header. At 24 bits the pixels hold their
    // colours themselves, so there are no entries to read.
    EXPECT_TRUE(CreateDibPalette(dib).entries.empty());
}

// The icon is drawn from the item's top left corner (20, 30), so its pixel (4, 9) appears on the
// device at (24, 39).
TEST_F(ResourcePicturesTest, TheStateIconShowsTheSwitchOnFullRedrawsOnly)
{
    const std::shared_ptr<platform::Bitmap> on = LoadPngResource(4);
    const std::shared_ptr<platform::Bitmap> off = LoadPngResource(3);
    ASSERT_TRUE(on && off);
    platform::DRAWITEMSTRUCT item;
    item.hDC = dc.get();
    item.rcItem = platform::Rect{20, 30, 80, 50};
    item.itemAction = platform::ODA_DRAWENTIRE;
    // (4, 9) lies on the tick of the "on" icon and is white in the "off" one.
    ASSERT_NE(PictureColourAt(*on, 4, 9), PictureColourAt(*off, 4, 9));
    DrawStateIcon(item, true);
    dc->Flush();
    EXPECT_EQ(PictureColourAt(*on, 4, 9), dc->GetPixel(24, 39));
    // Drawn over the "on" icon without clearing: the white of the "off" icon must be painted too,
    // or the old tick would remain.
    DrawStateIcon(item, false);
    dc->Flush();
    EXPECT_EQ(PictureColourAt(*off, 4, 9), dc->GetPixel(24, 39));
    Clear();
    // A change of selection alone must draw nothing. The "on" icon is asked for because its pixel
    // here is not white, so a drawing would show.
    item.itemAction = platform::ODA_SELECT;
    DrawStateIcon(item, true);
    dc->Flush();
    EXPECT_FALSE(Painted(24, 39));
}

TEST_F(ResourcePicturesTest, TheButtonPaintersShowTheirPictures)
{
    platform::HWND button = platform::CreateWindowEx(0, "Button", "Analyser", platform::WS_POPUP, 0, 0, 100, 40,
                                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    CreateLookResources(false); // the standard look: the customised one draws no pictures
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*paint)(const platform::DRAWITEMSTRUCT&);
        unsigned picture;
        int x, y;   // on the device
        int px, py; // on the picture
    };
    // The pictures are centred in the item's height of 40, which explains the different rows: 42
    // high starts at (40 - 42) / 2 = -1, so device row 20 shows picture row 21; 36 high starts at
    // 2, so row 20 shows row 18. For the small icon, device row 20 shows picture row 5, a start at
    // 15.
    const Case cases[] = {
        {"stage 2: bitmap 6002 in a 42 square", [](const auto& i) { DrawStageButton(i, 2); }, 6002, 20, 20, 20, 21},
        {"large icon: bitmap 3100 in a 36 square", [](const auto& i) { DrawLargeIconButton(i, 1); }, 3100, 18, 20,
         18, 18},
        {"small icon: bitmap 6100", [](const auto& i) { DrawIconButton(i, 3200, 20); }, 6100, 5, 20, 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        platform::DRAWITEMSTRUCT item;
        item.hwndItem = button;
        item.hDC = dc.get();
        item.rcItem = platform::Rect{0, 0, 100, 40};
        c.paint(item);
        dc->Flush();
        const std::shared_ptr<platform::Bitmap> picture = LoadPngResource(c.picture);
        ASSERT_TRUE(picture);
        EXPECT_EQ(PictureColourAt(*picture, c.px, c.py), dc->GetPixel(c.x, c.y));
    }
    platform::DestroyWindow(button);
    DeleteLookFonts();
}

TEST_F(ResourcePicturesTest, TheSharedFontsFollowThePreferences)
{
    // A copy, not a reference, because the settings are changed in place below and put back at the
    // end.
    const Settings saved = CurrentSettings();
    CurrentSettings().textsFont = {"Courier New", 13, FontItalic};
    CurrentSettings().questionnaireFont = {"Verdana", 12, 0};
    // Asking for a font does not create it: the result is null until the two Create calls have
    // run.
    EXPECT_EQ(nullptr, GetSharedFont(SharedFont::Listing));
    CreateInterfaceFonts();
    CreateDocumentFonts();
    // Both Create calls together must fill every slot below Count. Count itself is no font and
    // gives null.
    for (int n = 0; n < static_cast<int>(SharedFont::Count); n++)
        EXPECT_NE(nullptr, GetSharedFont(static_cast<SharedFont>(n))) << n;
    EXPECT_EQ(nullptr, GetSharedFont(SharedFont::Count));
    EXPECT_TRUE(GetSharedFont(SharedFont::Link)->Description().underline);
    // The bold listing font takes the size and italics of textsFont and adds the weight 700.
    const platform::LogFont& listing = GetSharedFont(SharedFont::ListingBold)->Description();
    EXPECT_EQ(FontHeightFromPoints(13), listing.height);
    EXPECT_TRUE(listing.italic);
    EXPECT_EQ(700, listing.weight);
    EXPECT_EQ("Verdana", GetSharedFont(SharedFont::Questionnaire)->Description().faceName);
    // Stays at 10 points although the two fonts set above have 13 and 12, so it does not follow
    // them.
    EXPECT_EQ(FontHeightFromPoints(10), GetSharedFont(SharedFont::Fixed)->Description().height);
    DeleteSharedGdi();
    // After the deletion the lookup gives null again and not a pointer to a deleted font.
    EXPECT_EQ(nullptr, GetSharedFont(SharedFont::Interface));
    CurrentSettings() = saved;
}

TEST_F(ResourcePicturesTest, TheCaptionIsTheTitleAndTheSample)
{
    platform::HWND window = platform::CreateWindowEx(0, "Static", "", platform::WS_POPUP, 0, 0, 100, 40, nullptr,
                                                     nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SampleDescription sample;
    sample.resultKind = 1;
    sample.currentStratum = "Hommes";
    sample.strataCount = 2;
    sample.selectedCount = 120;
    std::string expected = "Tri à plat";
    AppendSampleInfo(expected, sample);
    // The expected text is built by AppendSampleInfo itself, so this makes sure that it appended
    // something; otherwise the comparison below would also pass for a bare title.
    ASSERT_NE("Tri à plat", expected);
    SetTitleWithSampleInfo(window, "Tri à plat", sample);
    char caption[256] = {};
    (void)platform::GetWindowText(window, caption, static_cast<int>(sizeof caption));
    EXPECT_EQ(expected, caption);
    // The count table's caption has no sample part.
    sample.resultKind = 15;
    // Only resultKind has changed; the stratum and the counts are still set, so it is the kind
    // that leaves them out.
    SetTitleWithSampleInfo(window, "Comptage", sample);
    (void)platform::GetWindowText(window, caption, static_cast<int>(sizeof caption));
    EXPECT_STREQ("Comptage", caption);
    platform::DestroyWindow(window);
}

} // namespace
