/*
 * Keeps image lists in a table behind opaque handle values and draws their images into device
 * contexts. Nearly every call first turns the handle into shared list data with ImageListFind,
 * fails if there is none, and then works on that data with the table lock already released. Images
 * come in through AddStrip or ImageList_ReplaceIcon, which settle transparency for the list's
 * flags on the way in, so a plain draw can hand the stored bitmap to the context unchanged.
 * Blended, partial, mask and disabled drawing build a temporary bitmap from the stored one.
 */
#include "platform/controls/lists/ImageList.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

namespace platform {

namespace {

// Each bitmap in `images` is cx by cy. The drawing code indexes pixels on that assumption, so
// whatever changes the size must also empty the vector.
struct ImageListData
{
    int cx = 16;
    int cy = 16;
    UINT flags = 0;
    ColorRef background = CLR_NONE;
    std::vector<std::shared_ptr<Bitmap>> images;
};

// The live lists by handle value. Values only grow, so a destroyed handle
// never names a later list. The lock guards the table; a list itself belongs
// to the thread of the windows that draw it.
std::mutex& TableLock()
{
    // A function-local static is built on first use, so a list may be created while other globals
    // are still being constructed.
    static std::mutex lock;
    return lock;
}
std::map<std::uintptr_t, std::shared_ptr<ImageListData>>& Table()
{
    static std::map<std::uintptr_t, std::shared_ptr<ImageListData>> table;
    return table;
}
std::uintptr_t& NextHandle()
{
    // Starts at 1 because 0 would be the null handle, which ImageList_Create returns for failure.
    static std::uintptr_t next = 1;
    return next;
}

// Returns shared ownership, so a list destroyed while a caller is still working on it stays alive
// until that caller lets go.
std::shared_ptr<ImageListData> ImageListFind(HIMAGELIST list)
{
    std::lock_guard<std::mutex> guard(TableLock());
    auto it = Table().find(reinterpret_cast<std::uintptr_t>(list));
    return it == Table().end() ? nullptr : it->second;
}

bool Masked(const ImageListData& d) { return (d.flags & ILC_MASK) != 0; }
// 0xFE drops the ILC_MASK bit and leaves the colour field, which is compared as a whole:
// ILC_COLOR24 shares no match with ILC_COLOR32.
bool KeepsAlpha(const ImageListData& d) { return Masked(d) || (d.flags & 0xFE) == ILC_COLOR32; }

constexpr std::uint32_t Transparent = 0;

// The weights add up to 100, so the result stays within 0 to 255 and white gives exactly 255.
int Luminance(std::uint32_t argb)
{
    return (RedOfArgb(argb) * 30 + GreenOfArgb(argb) * 59 + BlueOfArgb(argb) * 11) / 100;
}

// One pixel of a source as the list keeps it.
std::uint32_t Kept(const ImageListData& d, std::uint32_t pixel, const std::uint32_t* maskPixel, const ColorRef* key)
{
    // The order of the tests matters: a list that keeps no alpha is forced opaque before mask or
    // key is looked at, and an unmasked 32-bit list keeps the pixel's own alpha.
    if (!KeepsAlpha(d))
        return pixel | 0xFF000000u;
    if (!Masked(d))
        return pixel;
    // A mask pixel counts as white from luminance 128 up, and only if it is not itself fully
    // transparent.
    if (maskPixel && AlphaOfArgb(*maskPixel) > 0 && Luminance(*maskPixel) >= 128)
        return Transparent;
    // Alpha is cut off on both sides, so the key colour matches however opaque the source pixel
    // is.
    if (key && (pixel & 0xFFFFFF) == (ArgbFromColorRef(*key) & 0xFFFFFF))
        return Transparent;
    return pixel;
}

// Cuts a strip into images of the list's size.
int AddStrip(HIMAGELIST list, const Bitmap* image, const Bitmap* mask, const ColorRef* key)
{
    auto d = ImageListFind(list);
    if (!d || !image || image->Width() < d->cx)
        return -1;
    // Only whole images are cut: a strip 50 wide in a list of width 16 gives 3 images, and the
    // last 2 columns are dropped.
    int count = image->Width() / d->cx;
    int first = static_cast<int>(d->images.size());
    for (int k = 0; k < count; ++k)
    {
        auto cut = Bitmap::Create(d->cx, d->cy);
        if (!cut)
            return -1;
        // A strip lower than the list's height fills just the upper rows of the cut.
        for (int y = 0; y < std::min(d->cy, image->Height()); ++y)
            for (int x = 0; x < d->cx; ++x)
            {
                int sx = k * d->cx + x;
                std::uint32_t m = 0;
                // The mask may be smaller than the strip; pixels outside it are treated as having
                // no mask at all.
                bool hasMask = mask && sx < mask->Width() && y < mask->Height();
                if (hasMask)
                    m = mask->GetPixel(sx, y);
                cut->SetPixel(x, y, Kept(*d, image->GetPixel(sx, y), hasMask ? &m : nullptr, key));
            }
        d->images.push_back(cut);
    }
    return first;
}

std::shared_ptr<Bitmap> Scaled(const Bitmap& source, int cx, int cy)
{
    auto out = Bitmap::Create(cx, cy);
    if (!out)
        return nullptr;
    // Nearest-pixel scaling: from 32 to 16 wide, target column 5 reads source column 10. The
    // products are taken before the division, so small ratios do not collapse to 0.
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            out->SetPixel(x, y, source.GetPixel(x * source.Width() / cx, y * source.Height() / cy));
    return out;
}

std::uint32_t Mix(std::uint32_t pixel, ColorRef with, int amount)
{
    // Linear mix in 255ths: from 0 towards 255 with amount 128 gives 128. The pixel's alpha is
    // kept, so blending does not change the image's shape.
    auto mix = [&](int a, int b) { return (a * (255 - amount) + b * amount) / 255; };
    return MakeArgb(AlphaOfArgb(pixel), mix(RedOfArgb(pixel), RedOf(with)), mix(GreenOfArgb(pixel), GreenOf(with)),
                    mix(BlueOfArgb(pixel), BlueOf(with)));
}

std::shared_ptr<Bitmap> MaskImage(const Bitmap& image, int w, int h)
{
    auto out = Bitmap::Create(w, h);
    if (!out)
        return nullptr;
    // Alpha from 128 up counts as shape and becomes black, the rest white. w and h must lie within
    // the image; ImageList_DrawEx clamps them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out->SetPixel(x, y, AlphaOfArgb(image.GetPixel(x, y)) >= 128 ? 0xFF000000u : 0xFFFFFFFFu);
    return out;
}

// The part w x h of the image, blended `amount` / 255 towards a colour (CLR_NONE: made that much fainter).
std::shared_ptr<Bitmap> Blended(const Bitmap& image, int w, int h, ColorRef with, int amount)
{
    auto out = Bitmap::Create(w, h);
    if (!out)
        return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::uint32_t p = image.GetPixel(x, y);
            // Without a colour the alpha alone is scaled: 255 with amount 128 becomes 127. Amount
            // 0 falls through both branches and makes a plain crop.
            if (amount > 0 && with == CLR_NONE)
                p = (p & 0xFFFFFF) | (static_cast<std::uint32_t>(AlphaOfArgb(p) * (255 - amount) / 255) << 24);
            else if (amount > 0)
                p = Mix(p, with, amount);
            out->SetPixel(x, y, p);
        }
    return out;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx < 1 || cy < 1 || cx > MaxImageSide || cy > MaxImageSide)
        return nullptr;
    auto d = std::make_shared<ImageListData>();
    d->cx = cx;
    d->cy = cy;
    d->flags = flags;
    std::lock_guard<std::mutex> guard(TableLock());
    // The number is taken and the entry made under one lock, so two threads cannot get the same
    // handle.
    std::uintptr_t handle = NextHandle()++;
    Table().emplace(handle, d);
    return reinterpret_cast<HIMAGELIST>(handle);
}

bool ImageList_Destroy(HIMAGELIST list)
{
    std::lock_guard<std::mutex> guard(TableLock());
    return Table().erase(reinterpret_cast<std::uintptr_t>(list)) != 0;
}

int ImageList_Add(HIMAGELIST list, const Bitmap* image, const Bitmap* mask)
{
    return AddStrip(list, image, mask, nullptr);
}

int ImageList_AddMasked(HIMAGELIST list, const Bitmap* image, ColorRef mask)
{
    return AddStrip(list, image, nullptr, &mask);
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, const Bitmap* icon)
{
    auto d = ImageListFind(list);
    if (!d || !icon || index < -1 || index >= static_cast<int>(d->images.size()))
        return -1;
    // The list stores a bitmap of its own, so the opaque pass below does not write into the
    // caller's icon.
    auto image = icon->Width() == d->cx && icon->Height() == d->cy ? icon->Clone() : Scaled(*icon, d->cx, d->cy);
    if (!image)
        return -1;
    if (!KeepsAlpha(*d))
        for (int y = 0; y < d->cy; ++y)
            for (int x = 0; x < d->cx; ++x)
                image->SetPixel(x, y, image->GetPixel(x, y) | 0xFF000000u);
    if (index == -1)
    {
        d->images.push_back(image);
        return static_cast<int>(d->images.size()) - 1;
    }
    d->images[static_cast<size_t>(index)] = image;
    return index;
}

bool ImageList_Remove(HIMAGELIST list, int index)
{
    auto d = ImageListFind(list);
    if (!d || index < -1 || index >= static_cast<int>(d->images.size()))
        return false;
    if (index == -1)
        d->images.clear();
    else
        d->images.erase(d->images.begin() + index);
    return true;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto d = ImageListFind(list);
    return d ? static_cast<int>(d->images.size()) : 0;
}

bool ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    auto d = ImageListFind(list);
    if (!d || !cx || !cy)
        return false;
    *cx = d->cx;
    *cy = d->cy;
    return true;
}

bool ImageList_SetIconSize(HIMAGELIST list, int cx, int cy)
{
    auto d = ImageListFind(list);
    if (!d || cx < 1 || cy < 1 || cx > MaxImageSide || cy > MaxImageSide)
        return false;
    d->cx = cx;
    d->cy = cy;
    // The stored bitmaps still have the old size and would be read out of step with the new cx and
    // cy.
    d->images.clear();
    return true;
}

ColorRef ImageList_SetBkColor(HIMAGELIST list, ColorRef color)
{
    auto d = ImageListFind(list);
    if (!d)
        return CLR_NONE;
    ColorRef old = d->background;
    d->background = color;
    return old;
}

ColorRef ImageList_GetBkColor(HIMAGELIST list)
{
    auto d = ImageListFind(list);
    return d ? d->background : CLR_NONE;
}

std::shared_ptr<Bitmap> ImageList_GetImage(HIMAGELIST list, int index)
{
    auto d = ImageListFind(list);
    if (!d || index < 0 || index >= static_cast<int>(d->images.size()))
        return nullptr;
    // Hands out a clone so that a caller drawing on it leaves the list's image alone.
    return d->images[static_cast<size_t>(index)]->Clone();
}

bool ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

bool ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, ColorRef background,
                      ColorRef foreground, UINT style)
{
    auto d = ImageListFind(list);
    if (!d || !dc || index < 0 || index >= static_cast<int>(d->images.size()))
        return false;
    const Bitmap& image = *d->images[static_cast<size_t>(index)];
    // The part is cut down to the list's size, so no pixel beyond the stored bitmap is read.
    int w = dx > 0 ? std::min(dx, d->cx) : d->cx;
    int h = dy > 0 ? std::min(dy, d->cy) : d->cy;
    if (style & ILD_MASK)
    {
        if (auto mask = MaskImage(image, w, h))
            dc->DrawBitmap(*mask, x, y);
        return true;
    }
    ColorRef back = background == CLR_DEFAULT ? d->background : background;
    // Fills just the part being drawn, before the image, so the colour shows through its
    // transparent pixels.
    if (!(style & ILD_TRANSPARENT) && back != CLR_NONE)
        dc->FillRect(Rect{x, y, x + w, y + h}, back);
    // ILD_BLEND50 wins when both blend bits are set; 128 and 64 are about a half and a quarter of
    // 255.
    int amount = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
    // Drawn for every item on every paint: a whole unblended image needs no copy.
    if (amount == 0 && w == d->cx && h == d->cy)
    {
        dc->DrawBitmap(image, x, y);
        return true;
    }
    // Also reached with amount 0 when only a part of the image is wanted; the colour then has no
    // effect.
    ColorRef with = foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
    if (auto part = Blended(image, w, h, with, amount))
        dc->DrawBitmap(*part, x, y);
    return true;
}

bool ImageList_DrawDisabled(HIMAGELIST list, int index, HDC dc, int x, int y)
{
    auto d = ImageListFind(list);
    if (!d || !dc || index < 0 || index >= static_cast<int>(d->images.size()))
        return false;
    const Bitmap& image = *d->images[static_cast<size_t>(index)];
    // One pixel larger each way, to hold the highlight that is shifted down and right.
    auto out = Bitmap::Create(d->cx + 1, d->cy + 1);
    if (!out)
        return false;
    // The shape is what is opaque and not near white; the highlight lies one pixel down and right.
    auto inShape = [&](int px, int py) {
        std::uint32_t p = image.GetPixel(px, py);
        return AlphaOfArgb(p) >= 128 && Luminance(p) < 0xE0;
    };
    std::uint32_t light = ArgbFromColorRef(GetSysColor(COLOR_3DHILIGHT));
    std::uint32_t dark = ArgbFromColorRef(GetSysColor(COLOR_3DSHADOW));
    for (int py = 0; py < d->cy; ++py)
        for (int px = 0; px < d->cx; ++px)
            if (inShape(px, py))
                out->SetPixel(px + 1, py + 1, light);
    // The shadow is written after the highlight and covers it where both fall. In the opposite
    // order the highlight would hide most of the shape.
    for (int py = 0; py < d->cy; ++py)
        for (int px = 0; px < d->cx; ++px)
            if (inShape(px, py))
                out->SetPixel(px, py, dark);
    dc->DrawBitmap(*out, x, y);
    return true;
}

} // namespace platform
