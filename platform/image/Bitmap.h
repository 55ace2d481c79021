#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A 32-bit ARGB bitmap. Pixels are stored premultiplied (what the drawing
// surfaces want), one row after another with no padding; GetPixel and
// SetPixel speak straight 0xAARRGGBB.

namespace platform {

class Bitmap {
public:
    // Largest side and pixel count accepted, so a damaged size cannot exhaust memory.
    static constexpr int MaxSide = 32767;
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 28;

    // A bitmap of transparent black pixels; null when a side is not positive or too large.
    static std::shared_ptr<Bitmap> Create(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    int Stride() const { return width * 4; }

    // Straight (not premultiplied) 0xAARRGGBB; 0 outside the bitmap.
    std::uint32_t GetPixel(int x, int y) const;
    // Ignored outside the bitmap.
    void SetPixel(int x, int y, std::uint32_t argb);
    void Fill(std::uint32_t argb);

    // Premultiplied pixels, row by row.
    std::uint32_t* Data() { return pixels.data(); }
    const std::uint32_t* Data() const { return pixels.data(); }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }

    std::shared_ptr<Bitmap> Clone() const;
    // 0 none, 1 90 degrees clockwise, 2 180, 3 270, as the program's rotate codes.
    std::shared_ptr<Bitmap> Rotated(int code) const;
    // True when every pixel has alpha 255.
    bool IsOpaque() const;

    static std::uint32_t Premultiply(std::uint32_t argb);
    static std::uint32_t Unpremultiply(std::uint32_t premultiplied);

    Bitmap(int width, int height); // use Create
private:
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

using BitmapHandle = std::shared_ptr<Bitmap>;

} // namespace platform
