/*
 * Checks image lists at pixel level: cutting strips into images, transparency by key colour or
 * mask, icon scaling, drawing styles and the refusal of bad arguments. Strip makes source bitmaps
 * whose squares and ground have known places, and Canvas is a small target that is read back after
 * drawing. Each test creates its own list and destroys it at the end, so no list is shared between
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/lists/ImageList.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

using namespace platform;

namespace {

// Pixels are 0xAARRGGBB, while key and background colours are passed as ColorRef with red in the
// low byte. The grey and green used for those read the same in either order.
constexpr std::uint32_t Grey = 0xFFC0C0C0;
constexpr std::uint32_t Red = 0xFFFF0000;
constexpr std::uint32_t Green = 0xFF00FF00;
constexpr std::uint32_t Blue = 0xFF0000FF;

// A strip of 8 x 8 images on a grey ground, each with a 4 x 4 square of its colour at (2, 2).
std::shared_ptr<Bitmap> Strip(std::initializer_list<std::uint32_t> colours)
{
    // Image k starts at x = 8k, so its square covers 8k + 2 to 8k + 5 across and 2 to 5 down.
    // Pixel (3, 3) of an image is therefore coloured and (0, 0) is ground.
    auto strip = Bitmap::Create(8 * static_cast<int>(colours.size()), 8);
    strip->Fill(Grey);
    int k = 0;
    for (std::uint32_t c : colours)
    {
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                strip->SetPixel(k * 8 + x, y, c);
        ++k;
    }
    return strip;
}

// A 20 x 20 drawing target, white unless told otherwise, so that a pixel which keeps the fill
// colour shows that nothing was drawn there.
struct Canvas
{
    std::shared_ptr<Bitmap> bitmap;
    std::unique_ptr<DeviceContext> dc;
    explicit Canvas(std::uint32_t fill = 0xFFFFFFFF)
        : bitmap(Bitmap::Create(20, 20)), dc(nullptr)
    {
        // The bitmap is filled before the device context is made on it, so the tests start from a
        // plain ground.
        bitmap->Fill(fill);
        dc = DeviceContext::CreateForBitmap(bitmap);
    }
    std::uint32_t At(int x, int y)
    {
        // Flushes first, so that drawing still pending in the device context has reached the
        // bitmap when the pixel is read.
        dc->Flush();
        return bitmap->GetPixel(x, y);
    }
};

TEST(ImageList, CutsAStripAndKeysOutItsBackground)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 4, 4);
    ASSERT_NE(list, nullptr);
    auto strip = Strip({Red, Green, Blue});
    // The strip is 24 pixels wide and gives three images. The reply is the index of the first one
    // added, hence 0 and then 3 for the second call.
    EXPECT_EQ(ImageList_AddMasked(list, strip.get(), 0xC0C0C0), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip.get(), 0xC0C0C0), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 8);
    auto green = ImageList_GetImage(list, 1);
    ASSERT_TRUE(green);
    EXPECT_EQ(green->GetPixel(3, 3), Green);
    EXPECT_EQ(green->GetPixel(0, 0) >> 24, 0u);  // the grey ground is transparent
    EXPECT_TRUE(ImageList_Remove(list, 0));
    // Removal closes the gap: green was image 1 and is now image 0, so indexes held by a caller
    // are out of date after it.
    EXPECT_EQ(ImageList_GetImage(list, 0)->GetPixel(3, 3), Green);
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageList, MaskBitmapsAndListsWithoutMask)
{
    auto strip = Strip({Red});
    auto mask = Bitmap::Create(8, 8);
    // In a mask white means transparent and black opaque. The grey corner therefore survives,
    // while the red square at (3, 3), under white, gets alpha 0.
    mask->Fill(0xFFFFFFFF);
    mask->SetPixel(0, 0, 0xFF000000);  // only the corner is opaque
    HIMAGELIST masked = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1);
    ASSERT_EQ(ImageList_Add(masked, strip.get(), mask.get()), 0);
    auto image = ImageList_GetImage(masked, 0);
    EXPECT_EQ(image->GetPixel(0, 0), Grey);
    EXPECT_EQ(image->GetPixel(3, 3) >> 24, 0u);
    // Without ILC_MASK the key is ignored: the image is drawn whole.
    HIMAGELIST plain = ImageList_Create(8, 8, ILC_COLOR24, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(plain, strip.get(), 0xC0C0C0), 0);
    EXPECT_EQ(ImageList_GetImage(plain, 0)->GetPixel(0, 0), Grey);
    EXPECT_TRUE(ImageList_Destroy(masked));
    EXPECT_TRUE(ImageList_Destroy(plain));
}

TEST(ImageList, IconsAreScaledAndReplaced)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
    auto icon = Bitmap::Create(16, 16);
    // Half-transparent red, so that the test can see the alpha value 0x80 come through the scaling
    // from 16 x 16 to 8 x 8. The far corner (7, 7) shows that the whole image was filled.
    icon->Fill(0x80FF0000);
    EXPECT_EQ(ImageList_AddIcon(list, icon.get()), 0);
    auto image = ImageList_GetImage(list, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 8);
    EXPECT_EQ(image->GetPixel(7, 7) >> 24, 0x80u);
    auto blue = Bitmap::Create(8, 8);
    blue->Fill(Blue);
    // Replacing answers with the index it was given, and the count stays at 1 because nothing is
    // appended.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, blue.get()), 0);
    EXPECT_EQ(ImageList_GetImage(list, 0)->GetPixel(1, 1), Blue);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageList, BadHandlesIndexesAndSizesFail)
{
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
    // One more than the largest side, so this is the smallest height that must fail.
    EXPECT_EQ(ImageList_Create(16, MaxImageSide + 1, ILC_MASK, 1, 1), nullptr);
    HIMAGELIST list = ImageList_Create(8, 8, ILC_MASK, 1, 1);
    // Four pixels are less than one image width of 8, so there is no whole image to cut.
    auto narrow = Bitmap::Create(4, 8);
    EXPECT_EQ(ImageList_Add(list, narrow.get(), nullptr), -1);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, narrow.get()), -1);
    EXPECT_FALSE(ImageList_Remove(list, 0));
    Canvas canvas;
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc.get(), 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed handle is refused everywhere.
    auto strip = Strip({Red});
    // The handle still has its old value, but its list is gone. Each call must recognise this and
    // fail in its own way: false, -1 or a count of 0.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Add(list, strip.get(), nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int cx = 0, cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc.get(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(nullptr, 0, canvas.dc.get(), 0, 0, ILD_NORMAL));
}

TEST(ImageList, DrawingStyles)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
    auto strip = Strip({Red});
    ASSERT_EQ(ImageList_AddMasked(list, strip.get(), 0xC0C0C0), 0);
    ColorRef highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The selected style mixes image and highlight at 127 to 128 parts of 255. Red has no green or
    // blue, so those channels hold the highlight's share alone: a highlight green of 120 gives 120
    // * 128 / 255 = 60. The division cuts off the fraction, and the comparison is exact.
    std::uint32_t half = MakeArgb(255, (255 * 127 + RedOf(highlight) * 128) / 255, GreenOf(highlight) * 128 / 255,
                                  BlueOf(highlight) * 128 / 255);
    struct Case
    {
        const char* name;
        UINT style;
        ColorRef background;  // the list's
        std::uint32_t inside; // at the square
        std::uint32_t ground; // at the transparent corner
    };
    const Case cases[] = {
        {"normal, no background", ILD_NORMAL, CLR_NONE, Red, 0xFFFFFFFF},
        {"normal, a background", ILD_NORMAL, 0x00FF00, Red, Green},
        {"transparent despite a background", ILD_TRANSPARENT, 0x00FF00, Red, 0xFFFFFFFF},
        {"selected", ILD_SELECTED | ILD_TRANSPARENT, CLR_NONE, half, 0xFFFFFFFF},
        {"mask", ILD_MASK, CLR_NONE, 0xFF000000, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ImageList_SetBkColor(list, c.background);
        // A fresh canvas for each style, so that no earlier drawing shows through the transparent
        // ground.
        Canvas canvas;
        ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc.get(), 4, 4, c.style));
        // The image is drawn at (4, 4) and covers 4 to 11, so canvas pixel (7, 7) is image pixel
        // (3, 3) in the square, and (4, 4) is its transparent corner. Pixel (13, 13) lies outside.
        EXPECT_EQ(canvas.At(4 + 3, 4 + 3), c.inside);
        EXPECT_EQ(canvas.At(4, 4), c.ground);
        EXPECT_EQ(canvas.At(13, 13), 0xFFFFFFFFu);  // nothing beyond the image
    }
    // A part only.
    Canvas canvas;
    ImageList_SetBkColor(list, 0x00FF00);
    // The 3 x 3 part covers pixels 0 to 2. Pixel (2, 2) is the first of the red square; (3, 3)
    // would be red in a full drawing but must stay white here.
    ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.dc.get(), 0, 0, 3, 3, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL));
    EXPECT_EQ(canvas.At(2, 2), Red);
    EXPECT_EQ(canvas.At(3, 3), 0xFFFFFFFFu);
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageList, DisabledImagesAreEmbossed)
{
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
    auto strip = Strip({Blue});
    ASSERT_EQ(ImageList_AddMasked(list, strip.get(), 0xC0C0C0), 0);
    // A fill unlike the white default, so that an untouched pixel can be told from a light
    // highlight.
    Canvas canvas(0xFF123456);
    ASSERT_TRUE(ImageList_DrawDisabled(list, 0, canvas.dc.get(), 0, 0));
    // The shadow covers 2 to 5 and the highlight, shifted by one, 3 to 6. Both reach (3, 3), where
    // the shadow must lie on top; (6, 6) is reached by the highlight alone.
    EXPECT_EQ(canvas.At(3, 3), ArgbFromColorRef(GetSysColor(COLOR_3DSHADOW)));
    EXPECT_EQ(canvas.At(6, 6), ArgbFromColorRef(GetSysColor(COLOR_3DHILIGHT)));  // the highlight, one pixel on
    EXPECT_EQ(canvas.At(0, 0), 0xFF123456u);
    EXPECT_TRUE(ImageList_Destroy(list));
}

} // namespace
