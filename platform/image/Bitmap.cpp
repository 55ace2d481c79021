/*
 * Creates, reads, changes and rotates 32-bit bitmaps held premultiplied. Colours are converted on
 * the way in and out, while copying and rotating move the stored values unchanged and so lose no
 * precision.
 */
#include "platform/image/Bitmap.h"

namespace platform {

Bitmap::Bitmap(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, 0u)
{
}

std::shared_ptr<Bitmap> Bitmap::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return nullptr;
    // The side limit alone would let through about four times MaxPixels, and the product is taken
    // in 64 bits so it cannot overflow.
    if (static_cast<std::int64_t>(width) * height > MaxPixels)
        return nullptr;
    return std::make_shared<Bitmap>(width, height);
}

std::uint32_t Bitmap::Premultiply(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    // With alpha 128, a channel of 200 becomes (25600 + 127) / 255 = 100.
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

std::uint32_t Bitmap::Unpremultiply(std::uint32_t p)
{
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return 0;
    auto scale = [a](std::uint32_t c) {
        // Rounding loses detail: 100 at alpha 128 comes back as 199, not 200. The cap handles a
        // channel larger than its alpha, which would spill into the neighbouring channel.
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

std::uint32_t Bitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return Unpremultiply(Row(y)[x]);
}

void Bitmap::SetPixel(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    Row(y)[x] = Premultiply(argb);
}

void Bitmap::Fill(std::uint32_t argb)
{
    const std::uint32_t p = Premultiply(argb);
    for (auto& pixel : pixels)
        pixel = p;
}

std::shared_ptr<Bitmap> Bitmap::Clone() const
{
    auto copy = std::make_shared<Bitmap>(width, height);
    copy->pixels = pixels;
    return copy;
}

std::shared_ptr<Bitmap> Bitmap::Rotated(int code) const
{
    // Keeps the two low bits, so 5 acts as 1 and -1 as 3.
    code &= 3;
    if (code == 0)
        return Clone();
    const bool swap = code != 2;
    auto out = std::make_shared<Bitmap>(swap ? height : width, swap ? width : height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int nx = x, ny = y;
            // In an image 3 wide and 2 high, the top left pixel goes to x = 1, y = 0, the top
            // right of the 2 by 3 result.
            if (code == 1) { nx = height - 1 - y; ny = x; }
            else if (code == 2) { nx = width - 1 - x; ny = height - 1 - y; }
            else { nx = y; ny = width - 1 - x; }
            out->Row(ny)[nx] = Row(y)[x];
        }
    }
    return out;
}

bool Bitmap::IsOpaque() const
{
    for (auto pixel : pixels)
        if ((pixel >> 24) != 255)
            return false;
    return true;
}

} // namespace platform
