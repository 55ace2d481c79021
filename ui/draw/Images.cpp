/*
 * Loads, recolours, reduces and saves pictures. The loaders turn files and embedded resources into
 * shared bitmaps or metafiles and return null on failure; a metafile the EMF decoder does not
 * accept is replayed record by record onto a new one. Recolouring sends each pixel through HSV and
 * back. Palette reduction groups colours into the cells of a coarse RGB cube, and GIF saving falls
 * back on it. The savers share one check of the MIME type and report an ImageError.
 */
#include "ui/draw/Images.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"
#include "platform/image/EmfReader.h"
#include "platform/image/IndexedBitmap.h"
#include "platform/image/MetafilePlayer.h"
#include "platform/win/Resources.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace
{
// Set and cleared by GdiPlusStart and GdiPlusStop; DeleteImage does nothing while it is false.
bool running = false;

// Plays metafile records onto a device context.
class DeviceCanvas : public platform::MetafileCanvas
{
public:
    // Selects a solid black pen and a white brush, so that records which draw before choosing
    // their own have defined objects. The context is held by reference and must outlive the
    // canvas.
    explicit DeviceCanvas(platform::DeviceContext& dc) : dc(dc)
    {
        SetPen(0, 0, 0);
        SetBrush(0, 0xFFFFFF);
    }
    void SetPen(int style, int width, std::uint32_t colour) override
    {
        // Style 5 is GDI's null pen, which has a stock object; the other styles are created as
        // given.
        pen = style == 5 ? platform::GetStockPen(platform::NULL_PEN) : platform::CreatePen(style, width, colour);
        dc.SelectPen(pen);
    }
    void SetBrush(int style, std::uint32_t colour) override
    {
        // Style 1 is the null brush, leaving shapes unfilled. Any other style is painted as a
        // solid brush of the colour.
        brush = style == 1 ? platform::GetStockBrush(platform::NULL_BRUSH) : platform::CreateSolidBrush(colour);
        dc.SelectBrush(brush);
    }
    void SetFillMode(int mode) override { dc.SetPolyFillMode(mode); }
    void Polyline(std::span<const platform::MetafilePoint> points) override { dc.Polyline(Convert(points)); }
    void Polygon(std::span<const platform::MetafilePoint> points) override { dc.Polygon(Convert(points)); }
    void Rectangle(int left, int top, int right, int bottom) override { dc.Rectangle(left, top, right, bottom); }
    void Ellipse(int left, int top, int right, int bottom) override { dc.Ellipse(left, top, right, bottom); }
    void RoundRect(int left, int top, int right, int bottom, int width, int height) override
    {
        dc.RoundRect(left, top, right, bottom, width, height);
    }
    void DrawBitmap(const platform::Bitmap& bitmap, int left, int top, int right, int bottom) override
    {
        dc.DrawBitmap(bitmap, platform::Rect{left, top, right, bottom});
    }

private:
    static std::vector<platform::Point> Convert(std::span<const platform::MetafilePoint> points)
    {
        std::vector<platform::Point> out;
        out.reserve(points.size());
        for (const auto& p : points)
            out.push_back(platform::Point{p.x, p.y});
        return out;
    }

    platform::DeviceContext& dc;
    platform::PenHandle pen;
    platform::BrushHandle brush;
};

// Any other metafile, played record by record into a new picture.
std::shared_ptr<platform::Metafile> PlayMetafileBytes(const std::vector<std::uint8_t>& bytes)
{
    platform::MetafileHeader header;
    // This first pass has no canvas: it checks the bytes and fills in the header, whose size and
    // resolution are needed to create the picture.
    if (platform::PlayMetafile(bytes, header, nullptr) != platform::ImageError::None)
        return nullptr;
    auto picture = platform::Metafile::Create(header.width, header.height, header.dpi);
    if (!picture)
        return nullptr;
    {
        // The inner block destroys the canvas and then the context before the picture is returned,
        // so nothing is still attached to it for drawing.
        auto dc = platform::DeviceContext::CreateForMetafile(picture);
        if (!dc)
            return nullptr;
        DeviceCanvas canvas(*dc);
        // A failure halfway through drops the partly drawn picture with its last reference.
        if (platform::PlayMetafile(bytes, header, &canvas) != platform::ImageError::None)
            return nullptr;
    }
    return picture;
}

// Returns null both when the resource is missing and when its bytes cannot be decoded, so callers
// cannot tell the two apart.
std::shared_ptr<platform::Bitmap> LoadResourceImage(unsigned id, const char* type)
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::LoadResourceData(platform::MAKEINTRESOURCE(id), type, &data, &size) || !data)
        return nullptr;
    std::shared_ptr<platform::Bitmap> image;
    if (platform::LoadImageMemory(std::span<const std::uint8_t>(data, size), image) != platform::ImageError::None)
        return nullptr;
    return image;
}

int ClampChannel(double value)
{
    // The cast drops the fraction before the limits apply: 254.9 gives 254, -3.5 gives 0 and 300.2
    // gives 255.
    return std::clamp(static_cast<int>(value), 0, 255);
}

// All three run from 0 to 1. Hue is a fraction of the full turn, with red at 0, green at 1/3 and
// blue at 2/3.
struct Hsv
{
    double h = 0, s = 0, v = 0;
};

Hsv ToHsv(int r, int g, int b)
{
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsv hsv;
    hsv.v = high / 255.0;
    hsv.s = high == 0 ? 0 : double(high - low) / high;
    // Greys and black have no hue and leave with h at 0; going on would divide by a span of 0.
    if (hsv.s == 0)
        return hsv;
    const double span = high - low;
    const double cr = (high - r) / span, cg = (high - g) / span, cb = (high - b) / span;
    // The largest channel picks the third of the colour circle, the other two the place in it. For
    // 200, 100, 50 the saturation is 0.75, cg is 0.667 and cb is 1, so hue is 0.333 and, divided
    // by 6, 0.056.
    double hue = r == high ? cb - cg : g == high ? 2 + cr - cb : 4 + cg - cr;
    hue /= 6;
    if (hue < 0)
        hue += 1;
    hsv.h = hue;
    return hsv;
}

void FromHsv(const Hsv& hsv, int& r, int& g, int& b)
{
    double red = hsv.v, green = hsv.v, blue = hsv.v;
    if (hsv.s > 0)
    {
        // Takes the hue's fractional part, so whole turns do not matter, and splits it into six
        // sectors with f as the position inside. Hue 0.056 gives sector 0 and f 0.333; with
        // saturation 0.75 and value 200/255, p gives back blue 50 and t green 100.
        const double scaled = 6 * (hsv.h - std::floor(hsv.h));
        const int sector = static_cast<int>(std::floor(scaled)) % 6;
        const double f = scaled - std::floor(scaled);
        const double p = hsv.v * (1 - hsv.s), q = hsv.v * (1 - hsv.s * f), t = hsv.v * (1 - hsv.s * (1 - f));
        switch (sector)
        {
        case 0: red = hsv.v; green = t; blue = p; break;
        case 1: red = q; green = hsv.v; blue = p; break;
        case 2: red = p; green = hsv.v; blue = t; break;
        case 3: red = p; green = q; blue = hsv.v; break;
        case 4: red = t; green = p; blue = hsv.v; break;
        default: red = hsv.v; green = p; blue = q; break;
        }
    }
    // The tiny bias keeps the truncation from losing a unit to rounding
    // error, so that an adjustment of nothing gives the pixel back.
    constexpr double bias = 1e-7;
    r = ClampChannel(255 * red + bias);
    g = ClampChannel(255 * green + bias);
    b = ClampChannel(255 * blue + bias);
}

double Shift(double value, double amount)
{
    // Moves the value by a share of the distance left: towards 1 for a positive amount, towards 0
    // for a negative one. From 0.4, an amount of 0.5 gives 0.7 and -0.5 gives 0.2; 0 changes
    // nothing. The clamp below handles amounts beyond -1 and 1.
    const double shifted = amount > 0 ? value + amount * (1 - value) : value + amount * value;
    return std::clamp(shifted, 0.0, 1.0);
}

std::uint32_t AdjustPixel(std::uint32_t argb, double saturation, double brightness, double contrast)
{
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if (contrast != 0)
    {
        // Stretches the channels about the middle value 128 before the HSV step. Contrast 0.5
        // makes the gain 1.5, so 200 becomes 236 and 100 becomes 86; contrast -1 turns every
        // channel into 128.
        const double gain = contrast + 1;
        r = ClampChannel((1 - gain) * 128 + gain * r);
        g = ClampChannel((1 - gain) * 128 + gain * g);
        b = ClampChannel((1 - gain) * 128 + gain * b);
    }
    Hsv hsv = ToHsv(r, g, b);
    hsv.s = Shift(hsv.s, saturation);
    hsv.v = Shift(hsv.v, brightness);
    FromHsv(hsv, r, g, b);
    // The alpha byte is carried over unchanged.
    return (argb & 0xFF000000u) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// Cells per channel: six of the eight bits are kept, which gives 64 x 64 x 64 cells.
constexpr int CubeSide = 64;

int CellOf(std::uint32_t argb)
{
    // The two low bits of each channel are dropped, so nearby colours share a cell; alpha plays no
    // part. 0xFF8040 gives 63, 32 and 16, hence cell 63 + 2048 + 65536 = 67647.
    const int r6 = int((argb >> 16) & 0xFF) >> 2, g6 = int((argb >> 8) & 0xFF) >> 2, b6 = int(argb & 0xFF) >> 2;
    return r6 + g6 * CubeSide + b6 * CubeSide * CubeSide;
}

std::uint32_t ColourOfCell(int cell)
{
    const std::uint32_t r6 = cell % CubeSide, g6 = (cell / CubeSide) % CubeSide, b6 = cell / (CubeSide * CubeSide);
    // Inverse of CellOf up to the dropped bits, which come back as zero: the cell of 0xFF8040
    // yields 0xFC8040.
    return (r6 << 18) | (g6 << 10) | (b6 << 2);
}

int NearestEntry(const std::vector<std::uint32_t>& palette, std::uint32_t argb)
{
    const int r6 = int((argb >> 16) & 0xFF) >> 2, g6 = int((argb >> 8) & 0xFF) >> 2, b6 = int(argb & 0xFF) >> 2;
    // The search starts at 1 because entry 0 is reserved by ReduceToPalette. Distances are squared
    // and in six-bit units; on a tie the lower index wins.
    int best = 1, bestDistance = -1;
    for (int i = 1; i < int(palette.size()); ++i)
    {
        const int dr = int((palette[i] >> 18) & 0x3F) - r6, dg = int((palette[i] >> 10) & 0x3F) - g6,
                  db = int((palette[i] >> 2) & 0x3F) - b6;
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

void GdiPlusStart()
{
    (void)platform::InitializeFonts();
    running = true;
}

void GdiPlusStop()
{
    running = false;
}

bool IsGdiPlusRunning()
{
    return running;
}

void DeleteImage(std::shared_ptr<platform::Bitmap>& image)
{
    // After GdiPlusStop the caller's pointer is left as it is, so its reference is not dropped
    // here.
    if (running)
        image.reset();
}

std::shared_ptr<platform::Bitmap> LoadImageFile(const std::string& path)
{
    std::shared_ptr<platform::Bitmap> image;
    if (platform::LoadImageFile(path, image) != platform::ImageError::None)
        return nullptr;
    return image;
}

std::shared_ptr<platform::Metafile> LoadMetafileFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (platform::ReadImageBytes(path, bytes) != platform::ImageError::None)
        return nullptr;
    std::shared_ptr<platform::Bitmap> picture;
    // Starting value for the resolution, passed to the decoder for it to replace.
    int dpi = 96;
    // The pictures of our own writer keep the resolution they were made for.
    if (platform::DecodeEmf(bytes, picture, dpi) == platform::ImageError::None)
        return platform::Metafile::FromBitmap(*picture, dpi);
    return PlayMetafileBytes(bytes);
}

std::shared_ptr<platform::Bitmap> LoadResourceBitmap(unsigned id)
{
    return LoadResourceImage(id, "BITMAP");
}

std::shared_ptr<platform::Bitmap> LoadPngResource(unsigned id)
{
    // Decoded from memory: no temporary file is needed.
    return LoadResourceImage(id, "PNG");
}

std::shared_ptr<platform::Bitmap> LoadIconBitmap(unsigned id, int width, int height)
{
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!platform::LoadResourceData(platform::MAKEINTRESOURCE(id), "ICO", &data, &size) || !data)
        return nullptr;
    std::shared_ptr<platform::Bitmap> image;
    if (platform::LoadIcon(std::span<const std::uint8_t>(data, size), width, height, true, image) !=
        platform::ImageError::None)
        return nullptr;
    return image;
}

std::shared_ptr<platform::Bitmap> CloneImage(const platform::Bitmap& image)
{
    return image.Clone();
}

// Works in place; clone the image first if the original is still needed. Each result depends on
// its own pixel only, so the order of the loops does not affect it.
void AdjustImageColours(platform::Bitmap& bitmap, double saturation, double brightness, double contrast)
{
    for (int x = 0; x < bitmap.Width(); ++x)
        for (int y = 0; y < bitmap.Height(); ++y)
            bitmap.SetPixel(x, y, AdjustPixel(bitmap.GetPixel(x, y), saturation, brightness, contrast));
}

// Works in two passes: the first gives each new colour cell a palette entry, the second writes one
// index per pixel. With allowNearest false, an image that needs more than 255 entries besides the
// reserved one gives null.
std::unique_ptr<platform::IndexedBitmap> ReduceToPalette(const platform::Bitmap& bitmap, bool allowNearest,
                                                         int transparentColor)
{
    const bool hasTransparent = transparentColor != -1;
    const std::uint32_t transparent = static_cast<std::uint32_t>(transparentColor) & 0xFFFFFF;
    std::vector<std::uint8_t> cube(CubeSide * CubeSide * CubeSide, 0);
    auto result = std::make_unique<platform::IndexedBitmap>();
    // Entry 0 is reserved even without a transparent colour; then it is white and no pixel uses
    // it. This lets 0 in the cube mean that a cell has no entry yet.
    result->palette.push_back(hasTransparent ? transparent : 0xFFFFFF);
    // Compares all 24 colour bits, not cells: a colour that differs from the transparent one by a
    // single unit stays opaque and gets an entry of its own.
    auto isTransparent = [&](std::uint32_t argb) { return hasTransparent && (argb & 0xFFFFFF) == transparent; };
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
        {
            const std::uint32_t argb = bitmap.GetPixel(x, y);
            const int cell = CellOf(argb);
            if (isTransparent(argb) || cube[cell] != 0)
                continue;
            // Entries go to cells in reading order, so once the palette is full, colours first met
            // further down are left for the nearest match in the second pass.
            if (result->palette.size() == 256)
            {
                if (!allowNearest)
                    return nullptr;
                continue;
            }
            // The size before the push is the index of the new entry, 1 to 255, so it fits the
            // byte.
            cube[cell] = static_cast<std::uint8_t>(result->palette.size());
            result->palette.push_back(ColourOfCell(cell));
        }
    result->width = bitmap.Width();
    result->height = bitmap.Height();
    result->indices.reserve(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
        {
            const std::uint32_t argb = bitmap.GetPixel(x, y);
            const int cell = CellOf(argb);
            // A non-transparent pixel whose cell is still 0 can occur only after the palette
            // filled up, so NearestEntry has entries to choose from.
            const int index = isTransparent(argb) ? 0 : cube[cell] != 0 ? cube[cell] : NearestEntry(result->palette, argb);
            result->indices.push_back(static_cast<std::uint8_t>(index));
        }
    return result;
}

bool FindEncoder(const std::string& mime, platform::ImageFormat& format)
{
    // The format is written even when the answer is false; use it only after true.
    format = platform::ImageFormatFromMime(mime);
    return format == platform::ImageFormat::Gif || format == platform::ImageFormat::Jpeg ||
           format == platform::ImageFormat::Png;
}

platform::ImageError SaveImageAs(const platform::Bitmap* image, const std::string& path, const std::string& mime,
                                 int quality)
{
    platform::ImageFormat format;
    // The type is checked before the image, so an unsupported type is reported as such even for a
    // null image.
    if (!FindEncoder(mime, format))
        return platform::ImageError::Unsupported;
    if (!image)
        return platform::ImageError::BadArgument;
    switch (format)
    {
    case platform::ImageFormat::Gif: return platform::SaveGif(*image, path);
    case platform::ImageFormat::Jpeg: return platform::SaveJpeg(*image, path, quality);
    // Only PNG is left here, since FindEncoder lets just three formats through. The quality
    // matters for JPEG alone.
    default: return platform::SavePng(*image, path);
    }
}

platform::ImageError SaveGif(const platform::Bitmap* image, const std::string& path)
{
    platform::ImageError result = SaveImageAs(image, path, "image/gif");
    if (result != platform::ImageError::BadArgument)
        return result;
    // More colours than a GIF holds: reduced to the nearest of 255 first.
    std::unique_ptr<platform::IndexedBitmap> reduced = ReduceToPalette(*image, true, -1);
    // The indexed pointer selects the overload below, which writes the palette and indices without
    // another reduction.
    return reduced ? SaveGif(reduced.get(), path) : result;
}

platform::ImageError SaveGif(const platform::IndexedBitmap* image, const std::string& path)
{
    platform::ImageFormat format;
    if (!FindEncoder("image/gif", format))
        return platform::ImageError::Unsupported;
    if (!image)
        return platform::ImageError::BadArgument;
    return platform::SaveGif(*image, path);
}

platform::ImageError SaveJpeg(const platform::Bitmap* image, const std::string& path, int quality)
{
    return SaveImageAs(image, path, "image/jpeg", quality);
}

platform::ImageError SavePng(const platform::Bitmap* image, const std::string& path)
{
    return SaveImageAs(image, path, "image/png");
}
