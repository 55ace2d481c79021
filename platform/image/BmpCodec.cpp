// Device-independent bitmaps (BMP files, and the entries of icon files).
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"

#include <cstdlib>

namespace platform::codecs {

namespace {

constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiBitfields = 3;

// Counts the zero bits below the mask's lowest set bit: 0x03E0 gives 5. A zero mask gives 0
// instead of looping forever.
int ShiftOf(std::uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Extracts one colour channel and stretches it to 0..255. With mask 0x7C00 the shift is 10 and the
// maximum 31, so a field of 16 becomes 16 * 255 / 31 = 131. A zero mask returns early, as it would
// otherwise divide by zero.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask)
{
    if (!mask)
        return 0;
    const int shift = ShiftOf(mask);
    const std::uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

// The header fields reduced to one form for the different header sizes. ParseHeader fills it, and
// ReadDib completes the masks where they lie outside the header or are implied by the bit count.
struct DibHeader {
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;      // of the colour image, positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

// Reads and checks the header without touching the colour table or pixels. On success both sides
// are in 1..MaxSide and the bit count is 1, 4, 8, 16, 24 or 32, which the size arithmetic in
// PixelOffset and ReadDib relies on.
ImageError ParseHeader(std::span<const std::uint8_t> b, bool icon, DibHeader& h)
{
    h.headerSize = ReadLe32(b, 0);
    // The 12-byte header has 16-bit sides and no compression or colour count, so those keep their
    // zero defaults.
    if (h.headerSize == 12) {
        h.width = static_cast<int>(ReadLe16(b, 4));
        h.height = static_cast<int>(ReadLe16(b, 6));
        h.bitCount = static_cast<int>(ReadLe16(b, 10));
    } else if (h.headerSize >= 40 && h.headerSize <= 124 && b.size() >= h.headerSize) {
        h.width = static_cast<std::int32_t>(ReadLe32(b, 4));
        h.height = static_cast<std::int32_t>(ReadLe32(b, 8));
        h.bitCount = static_cast<int>(ReadLe16(b, 14));
        h.compression = ReadLe32(b, 16);
        h.colorsUsed = ReadLe32(b, 32);
        // Headers of at least 56 bytes contain all four masks themselves, from byte 40.
        if (h.headerSize >= 56) {
            for (int i = 0; i < 4; ++i)
                h.masks[i] = ReadLe32(b, 40 + 4 * i);
        }
    } else {
        return ImageError::BadFormat;
    }
    if (h.height < 0) {
        // INT32_MIN has no positive counterpart in an int, so it must be refused before the
        // negation below.
        if (icon || h.height == INT32_MIN)
            return ImageError::BadFormat;
        h.topDown = true;
        h.height = -h.height;
    }
    // A 32 by 32 icon states a height of 64. Halving comes before the range check, so a stated
    // height of 1 becomes 0 and is refused.
    if (icon)
        h.height /= 2; // the height counts the mask below the colours
    if (h.width <= 0 || h.height <= 0)
        return ImageError::BadFormat;
    if (h.width > Bitmap::MaxSide || h.height > Bitmap::MaxSide)
        return ImageError::TooLarge;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 24:
        if (h.compression != BiRgb)
            return ImageError::Unsupported;
        break;
    case 16: case 32:
        if (h.compression != BiRgb && h.compression != BiBitfields)
            return ImageError::Unsupported;
        break;
    default:
        return ImageError::Unsupported;
    }
    // A colour table holds at most one entry per index of the pixels' bits.
    if (h.bitCount <= 8 && h.colorsUsed > (1u << h.bitCount))
        return ImageError::BadFormat;
    return ImageError::None;
}

// Bytes from the DIB's start to its pixels, in 64 bits: the fields are the file's.
std::uint64_t PixelOffset(const DibHeader& h)
{
    // A colour count of 0 means a full table: 8 bits with a 40-byte header give 256 entries of 4
    // bytes, so the pixels start at 40 + 1024 = 1064.
    const std::uint64_t entries = h.bitCount <= 8 ? (h.colorsUsed ? h.colorsUsed : (1u << h.bitCount)) : 0;
    return std::uint64_t(h.headerSize) + (h.compression == BiBitfields && h.headerSize == 40 ? 12 : 0) +
           entries * (h.headerSize == 12 ? 3 : 4);
}

} // namespace

// Decodes a DIB whose pixels directly follow its header, masks and colour table. Colours are first
// collected unpremultiplied, because whether the alpha counts is known only after the last pixel.
// out is set on success alone.
ImageError ReadDib(std::span<const std::uint8_t> b, bool icon, std::shared_ptr<Bitmap>& out)
{
    DibHeader h;
    if (const ImageError e = ParseHeader(b, icon, h); e != ImageError::None)
        return e;
    std::size_t at = h.headerSize;
    // With a 40-byte header the three colour masks follow it, so the position moves past them.
    // There is no alpha mask in this form.
    if (h.compression == BiBitfields && h.headerSize == 40) {
        for (int i = 0; i < 3; ++i)
            h.masks[i] = ReadLe32(b, at + 4 * i);
        at += 12;
    }
    if (h.compression == BiRgb && h.bitCount == 16) {
        // Five bits each for red, green and blue; the top bit is ignored.
        h.masks[0] = 0x7C00; h.masks[1] = 0x03E0; h.masks[2] = 0x001F; h.masks[3] = 0;
    }
    if (h.compression == BiRgb && h.bitCount == 32) {
        // The top byte is taken as alpha for now; if it is zero throughout, the image is treated
        // as opaque below.
        h.masks[0] = 0xFF0000; h.masks[1] = 0xFF00; h.masks[2] = 0xFF; h.masks[3] = 0xFF000000;
    }
    std::vector<std::uint32_t> palette;
    if (h.bitCount <= 8) {
        const std::uint32_t count = h.colorsUsed ? h.colorsUsed : (1u << h.bitCount);
        const std::size_t entry = h.headerSize == 12 ? 3 : 4;
        // Checked before the loop, since the table is indexed directly. PixelOffset must stay in
        // step with this layout, as ReadBmp uses it to find where the pixels would start.
        if (std::uint64_t(at) + std::uint64_t(count) * entry > b.size())
            return ImageError::BadFormat;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t e = at + i * entry;
            // Entries are stored blue, green, red; the fourth byte of the longer form is skipped.
            palette.push_back(0xFF000000u | (std::uint32_t(b[e + 2]) << 16) | (std::uint32_t(b[e + 1]) << 8) | b[e]);
        }
        at += count * entry;
    }
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits take 15 bytes and a stride of 16.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32) * 4;
    if (std::uint64_t(at) + stride * std::uint64_t(h.height) > b.size())
        return ImageError::BadFormat;
    // Sides that pass the header check can still exceed the pixel limit. This comes before the
    // working array is allocated, so that array is bounded too.
    auto bitmap = Bitmap::Create(h.width, h.height);
    if (!bitmap)
        return ImageError::TooLarge;
    bool anyAlpha = false;
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(h.width) * h.height);
    for (int row = 0; row < h.height; ++row) {
        const std::uint8_t* src = b.data() + at + stride * row;
        // Unless the image is top-down, the first stored row is the bottom one.
        const int y = h.topDown ? row : h.height - 1 - row;
        for (int x = 0; x < h.width; ++x) {
            std::uint32_t argb = 0;
            if (h.bitCount <= 8) {
                const int perByte = 8 / h.bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads byte 1 with
                // shift 4, and x = 3 reads the same byte with shift 0.
                const int shift = 8 - h.bitCount * (x % perByte + 1);
                const std::uint32_t index = (src[x / perByte] >> shift) & ((1u << h.bitCount) - 1);
                // A table may be shorter than the index range, so an index past its end gives
                // opaque black.
                argb = index < palette.size() ? palette[index] : 0xFF000000u;
            } else if (h.bitCount == 24) {
                const std::uint8_t* p = src + 3 * x;
                argb = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            } else {
                const std::uint32_t v = h.bitCount == 16 ? ReadLe16(b, at + stride * row + 2 * x)
                                                         : ReadLe32(b, at + stride * row + 4 * x);
                const std::uint32_t a = h.masks[3] ? Channel(v, h.masks[3]) : 0;
                anyAlpha = anyAlpha || a != 0;
                argb = (a << 24) | (Channel(v, h.masks[0]) << 16) | (Channel(v, h.masks[1]) << 8) |
                       Channel(v, h.masks[2]);
            }
            straight[static_cast<std::size_t>(y) * h.width + x] = argb;
        }
    }
    // Alpha bytes all zero mean an image without alpha (most writers leave them so).
    const bool useAlpha = anyAlpha && h.bitCount >= 16;
    std::vector<bool> masked;
    // The mask is consulted just for icons without usable alpha; otherwise the alpha channel
    // decides transparency.
    if (icon && !useAlpha) {
        // The mask has one bit per pixel and its own padding: 33 pixels need 8 bytes a row.
        const std::size_t maskStride = ((static_cast<std::size_t>(h.width) + 31) / 32) * 4;
        const std::size_t maskAt = at + stride * h.height;
        // A mask that does not fit in the data is not an error; masked stays empty and the icon is
        // opaque.
        if (std::uint64_t(maskAt) + std::uint64_t(maskStride) * std::uint64_t(h.height) <= b.size()) {
            masked.assign(straight.size(), false);
            for (int row = 0; row < h.height; ++row) {
                // Icons with a negative height were refused, so the mask is bottom-up like the
                // colours.
                const int y = h.height - 1 - row;
                for (int x = 0; x < h.width; ++x)
                    masked[static_cast<std::size_t>(y) * h.width + x] =
                        (b[maskAt + maskStride * row + x / 8] >> (7 - x % 8)) & 1;
            }
        }
    }
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * h.width + x;
            std::uint32_t argb = straight[i];
            if (!useAlpha)
                argb |= 0xFF000000u;
            // A set mask bit makes the pixel fully transparent and drops its colour.
            if (!masked.empty() && masked[i])
                argb = 0;
            bitmap->Row(y)[x] = Bitmap::Premultiply(argb);
        }
    }
    out = std::move(bitmap);
    return ImageError::None;
}

ImageError ReadBmp(std::span<const std::uint8_t> b, std::shared_ptr<Bitmap>& out)
{
    // 26 bytes are the 14-byte file header plus the smallest DIB header of 12.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return ImageError::BadFormat;
    const std::uint32_t offset = ReadLe32(b, 10);
    auto dib = b.subspan(14);
    std::shared_ptr<Bitmap> image;
    // Read the header from the DIB, then the pixels from where the file says they are.
    DibHeader h;
    if (const ImageError e = ParseHeader(dib, false, h); e != ImageError::None)
        return e;
    // Where the pixels start if nothing lies between them and the header data, counted from the
    // start of the file.
    const std::uint64_t natural = 14 + PixelOffset(h);
    if (natural > b.size())
        return ImageError::BadFormat;
    if (offset != 0 && offset != natural) {
        // A smaller offset would place the pixels inside the header or colour table.
        if (offset < natural || offset > b.size())
            return ImageError::BadFormat;
        // Gap between the colour table and the pixels: rebuild a contiguous DIB.
        std::vector<std::uint8_t> copy(b.begin() + 14, b.begin() + static_cast<std::ptrdiff_t>(natural));
        // ReadDib expects no gap, so the bytes between are left out: with natural 54 and offset
        // 70, bytes 14 to 53 are joined to those from 70 on.
        copy.insert(copy.end(), b.begin() + offset, b.end());
        return ReadDib(copy, false, out);
    }
    return ReadDib(dib, false, out);
}

// Writes 24 bits when the image is opaque and 32 bits otherwise, so alpha is stored just when it
// carries something. Replaces the former contents of out.
ImageError WriteBmp(const Bitmap& image, std::vector<std::uint8_t>& out)
{
    out.clear();
    const bool opaque = image.IsOpaque();
    const int bits = opaque ? 24 : 32;
    const std::size_t stride = ((static_cast<std::size_t>(image.Width()) * bits + 31) / 32) * 4;
    const std::size_t pixelBytes = stride * image.Height();
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    WriteLe32(out, static_cast<std::uint32_t>(54 + pixelBytes));
    WriteLe32(out, 0);
    // The pixels start right after the 14-byte file header and the 40-byte DIB header; neither
    // depth has a colour table.
    WriteLe32(out, 54);
    WriteLe32(out, 40);
    WriteLe32(out, static_cast<std::uint32_t>(image.Width()));
    WriteLe32(out, static_cast<std::uint32_t>(image.Height()));
    WriteLe16(out, 1);
    WriteLe16(out, static_cast<std::uint32_t>(bits));
    WriteLe32(out, BiRgb);
    WriteLe32(out, static_cast<std::uint32_t>(pixelBytes));
    WriteLe32(out, 3780); // 96 dpi in pixels per metre
    WriteLe32(out, 3780);
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    // The height written is positive, which means bottom-up, so the last row goes first.
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.Width(); ++x) {
            // The file holds straight colours, so the premultiplication is undone.
            const std::uint32_t p = Bitmap::Unpremultiply(image.Row(y)[x]);
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            if (bits == 32)
                out.push_back(static_cast<std::uint8_t>(p >> 24));
        }
        // Pads the row with zeros to the stride; at 32 bits nothing is added.
        out.resize(start + stride, 0);
    }
    return ImageError::None;
}

// Picks one image of an icon file by size and depth, then decodes it as PNG or DIB. A 32-bit image
// wins over others even at a worse size: asked for 32 by 32, a 48 by 48 one at 32 bits is
// preferred to an exact one at 8 bits.
ImageError ReadIcon(std::span<const std::uint8_t> b, int width, int height, bool only32Bit,
                    std::shared_ptr<Bitmap>& out)
{
    if (b.size() < 6 || ReadLe16(b, 0) != 0 || ReadLe16(b, 2) != 1)
        return ImageError::BadFormat;
    const std::uint32_t count = ReadLe16(b, 4);
    // 6 bytes of file header and 16 per directory entry must be present before the entries are
    // read.
    if (count == 0 || 6 + 16 * static_cast<std::size_t>(count) > b.size())
        return ImageError::BadFormat;
    int best32 = -1, bestAny = -1;
    long distance32 = 0, distanceAny = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        // A side is stored in one byte, where 0 stands for 256.
        const int w = b[e] ? b[e] : 256;
        const int h = b[e + 1] ? b[e + 1] : 256;
        const std::uint32_t size = ReadLe32(b, e + 8);
        const std::uint32_t offset = ReadLe32(b, e + 12);
        // Testing the offset first keeps the subtraction from wrapping. Entries that fail are
        // skipped, so one damaged entry does not spoil the rest.
        if (offset >= b.size() || size > b.size() - offset || size < 8)
            continue;
        int bits = static_cast<int>(ReadLe16(b, e + 6));
        const auto data = b.subspan(offset, size);
        const bool png = data[0] == 0x89 && data[1] == 'P';
        if (png)
            bits = 32;
        else if (bits == 0)
            bits = static_cast<int>(ReadLe16(data, 14));
        // The distance is the sum of both side differences. The comparisons are strict, so the
        // earlier of two equally close entries is kept.
        const long d = std::labs(long(w) - width) + std::labs(long(h) - height);
        if (bits == 32 && (best32 < 0 || d < distance32)) {
            best32 = static_cast<int>(i);
            distance32 = d;
        }
        if (bestAny < 0 || d < distanceAny) {
            bestAny = static_cast<int>(i);
            distanceAny = d;
        }
    }
    const int chosen = best32 >= 0 ? best32 : (only32Bit ? -1 : bestAny);
    // NotFound32Bit tells the caller that usable images exist but none has 32 bits; BadFormat
    // means no entry was usable.
    if (chosen < 0)
        return bestAny >= 0 ? ImageError::NotFound32Bit : ImageError::BadFormat;
    const std::size_t e = 6 + 16 * static_cast<std::size_t>(chosen);
    // The range was checked in the loop, since a chosen entry is one that was not skipped.
    const auto data = b.subspan(ReadLe32(b, e + 12), ReadLe32(b, e + 8));
    if (data[0] == 0x89 && data[1] == 'P')
        return ReadPng(data, out);
    return ReadDib(data, true, out);
}

} // namespace platform::codecs
