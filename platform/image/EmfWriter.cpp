/*
 * Builds an enhanced metafile in memory from a 108-byte header, one stretch record with a 24-bit
 * bitmap and a 20-byte end record, and can store it on disk. EncodeEmf works out the sizes first,
 * because the header and the stretch record state byte counts ahead of the data they count. Fields
 * are then appended strictly in order, so adding or dropping one shifts everything behind it and
 * breaks the fixed offsets that readers use. WriteBottomUpBgr24 supplies the pixel rows, and
 * SaveEmf hands the finished bytes to WriteImageBytes.
 */
#include "platform/image/EmfWriter.h"

#include "platform/image/Bitmap.h"
#include "platform/image/CodecSet.h"

namespace platform {

namespace {

using codecs::WriteLe16;
using codecs::WriteLe32;

constexpr std::uint32_t EmrHeader = 1;
constexpr std::uint32_t EmrEof = 14;
constexpr std::uint32_t EmrStretchDiBits = 81;
constexpr std::uint32_t EmfSignature = 0x464D4520;
constexpr std::uint32_t HeaderSize = 108; // with both header extensions
constexpr std::uint32_t StretchFixedSize = 80;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t EofSize = 20;
// The reference device the picture claims: its size in millimetres, and in
// pixels at the picture's resolution, so that one pixel is 25.4 / dpi mm.
constexpr int ReferenceWidthMm = 320;
constexpr int ReferenceHeightMm = 240;

void WriteRect(std::vector<std::uint8_t>& out, int left, int top, int right, int bottom)
{
    WriteLe32(out, static_cast<std::uint32_t>(left));
    WriteLe32(out, static_cast<std::uint32_t>(top));
    WriteLe32(out, static_cast<std::uint32_t>(right));
    WriteLe32(out, static_cast<std::uint32_t>(bottom));
}

void WriteHeader(std::vector<std::uint8_t>& out, const Bitmap& image, int dpi, std::uint32_t totalBytes)
{
    const int w = image.Width(), h = image.Height();
    WriteLe32(out, EmrHeader);
    WriteLe32(out, HeaderSize);
    WriteRect(out, 0, 0, w - 1, h - 1);                          // bounds, device pixels, inclusive
    // Rounded to the nearest hundredth of a millimetre, less 1 because the edges are inclusive:
    // 960 pixels at 96 dpi give 25400 - 1 = 25399.
    WriteRect(out, 0, 0, (w * 2540 + dpi / 2) / dpi - 1, (h * 2540 + dpi / 2) / dpi - 1); // frame, 0.01 mm
    WriteLe32(out, EmfSignature);
    WriteLe32(out, 0x10000);                                     // version
    WriteLe32(out, totalBytes);
    WriteLe32(out, 3);                                           // records
    WriteLe16(out, 1);                                           // handles (entry 0 is reserved)
    WriteLe16(out, 0);
    WriteLe32(out, 0);                                           // no description
    WriteLe32(out, 0);
    WriteLe32(out, 0);                                           // no palette
    // An inch is 25.4 mm, so both sides are scaled by ten to stay in integers, and 127 rounds to
    // nearest: at 96 dpi, (307200 + 127) / 254 = 1209 pixels across.
    WriteLe32(out, static_cast<std::uint32_t>((ReferenceWidthMm * dpi * 10 + 127) / 254));
    WriteLe32(out, static_cast<std::uint32_t>((ReferenceHeightMm * dpi * 10 + 127) / 254));
    WriteLe32(out, ReferenceWidthMm);
    WriteLe32(out, ReferenceHeightMm);
    WriteLe32(out, 0);                                           // no pixel format
    WriteLe32(out, 0);
    WriteLe32(out, 0);                                           // not OpenGL
    // The same device size again, in micrometres.
    WriteLe32(out, ReferenceWidthMm * 1000);
    WriteLe32(out, ReferenceHeightMm * 1000);
}

} // namespace

void codecs::WriteBottomUpBgr24(const Bitmap& image, std::vector<std::uint8_t>& out)
{
    const int w = image.Width(), h = image.Height();
    // Rounds the row up to whole 32-bit units: 5 pixels take 15 bytes and get a stride of 16.
    const std::size_t stride = ((static_cast<std::size_t>(w) * 24 + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = image.Row(y)[x];
            // Adding 255 - alpha lays a colour on white only if its channels are already
            // multiplied by alpha: a channel of 64 at alpha 128 becomes 64 + 127 = 191. A channel
            // above its alpha would wrap in the byte casts below.
            const std::uint32_t white = 255 - (p >> 24);
            out.push_back(static_cast<std::uint8_t>((p & 0xFF) + white));
            out.push_back(static_cast<std::uint8_t>(((p >> 8) & 0xFF) + white));
            out.push_back(static_cast<std::uint8_t>(((p >> 16) & 0xFF) + white));
        }
        // The padding counts from the start of this row, since out may already hold other records.
        out.resize(start + stride, 0);
    }
}

ImageError EncodeEmf(const Bitmap& image, int dpi, std::vector<std::uint8_t>& out)
{
    out.clear();
    // Rules out division by zero in the header and keeps the dpi products small: 10000 * 10000
    // still fits an int. DecodeEmf accepts the same upper limit.
    if (dpi <= 0 || dpi > 10000)
        return ImageError::BadArgument;
    const int w = image.Width(), h = image.Height();
    // For 100 by 50 pixels the stride is 300, the bits 15000, the stretch record 80 + 40 + 15000 =
    // 15120 and the whole file 15248 bytes.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * 24 + 31) / 32) * 4;
    const std::uint32_t bitsSize = stride * static_cast<std::uint32_t>(h);
    const std::uint32_t stretchSize = StretchFixedSize + InfoHeaderSize + bitsSize;
    const std::uint32_t total = HeaderSize + stretchSize + EofSize;
    out.reserve(total);
    WriteHeader(out, image, dpi, total);

    WriteLe32(out, EmrStretchDiBits);
    WriteLe32(out, stretchSize);
    WriteRect(out, 0, 0, w - 1, h - 1);
    WriteLe32(out, 0);                                           // destination x, y
    WriteLe32(out, 0);
    WriteLe32(out, 0);                                           // source x, y
    WriteLe32(out, 0);
    WriteLe32(out, static_cast<std::uint32_t>(w));               // source size
    WriteLe32(out, static_cast<std::uint32_t>(h));
    WriteLe32(out, StretchFixedSize);                            // bitmap info offset and size
    WriteLe32(out, InfoHeaderSize);
    WriteLe32(out, StretchFixedSize + InfoHeaderSize);           // bits offset and size
    WriteLe32(out, bitsSize);
    WriteLe32(out, 0);                                           // DIB_RGB_COLORS
    WriteLe32(out, 0x00CC0020);                                  // SRCCOPY
    // Equal to the source size, which ReadStretch insists on; a scaled picture could not be read
    // back.
    WriteLe32(out, static_cast<std::uint32_t>(w));               // destination size
    WriteLe32(out, static_cast<std::uint32_t>(h));

    WriteLe32(out, InfoHeaderSize);
    WriteLe32(out, static_cast<std::uint32_t>(w));
    WriteLe32(out, static_cast<std::uint32_t>(h));               // bottom-up
    WriteLe16(out, 1);
    WriteLe16(out, 24);
    WriteLe32(out, 0);                                           // BI_RGB
    WriteLe32(out, bitsSize);
    // 96 dpi becomes 3780. Rounding is off by at most half a pixel per metre, about 0.013 dpi, so
    // the reader gets back the same whole dpi.
    WriteLe32(out, static_cast<std::uint32_t>((dpi * 10000 + 127) / 254)); // pixels per metre
    WriteLe32(out, static_cast<std::uint32_t>((dpi * 10000 + 127) / 254));
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    codecs::WriteBottomUpBgr24(image, out);

    WriteLe32(out, EmrEof);
    WriteLe32(out, EofSize);
    WriteLe32(out, 0);                                           // no palette entries
    WriteLe32(out, 16);                                          // their offset
    WriteLe32(out, EofSize);                                     // size of this last record
    // The total was written into the header before the data existed, so a different final length
    // means the header is wrong and the result must not be used.
    return out.size() == total ? ImageError::None : ImageError::WriteFailed;
}

// An encoding error returns before path is touched, so an existing file there stays as it was.
ImageError SaveEmf(const Bitmap& image, int dpi, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const ImageError error = EncodeEmf(image, dpi, bytes);
    if (error != ImageError::None)
        return error;
    return WriteImageBytes(path, bytes);
}

} // namespace platform
