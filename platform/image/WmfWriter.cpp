/*
 * Builds a complete metafile in memory around one 24-bit bitmap. All sizes are worked out before
 * the first byte is written, because the header states the length of the file and of its largest
 * record. The records then follow in playing order, and the final length is compared with the
 * computed one. Record sizes count 16-bit words, not bytes.
 */
#include "platform/image/WmfWriter.h"

#include "platform/image/Bitmap.h"
#include "platform/image/CodecSet.h"

namespace platform {

namespace {

using codecs::WriteLe16;
using codecs::WriteLe32;

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t SetWindowOrg = 0x020B;
constexpr std::uint16_t SetWindowExt = 0x020C;
constexpr std::uint16_t StretchDib = 0x0F43;
constexpr std::uint32_t HeaderWords = 9;
constexpr std::uint32_t PointRecordWords = 5;
constexpr std::uint32_t StretchFixedWords = 14; // size, function, operation, usage and eight coordinates
constexpr std::uint32_t EofWords = 3;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr int LargestCoordinate = 32767;

// Keeps the low 16 bits, so the callers must have checked the range.
void WriteWord(std::vector<std::uint8_t>& out, int value) { WriteLe16(out, static_cast<std::uint16_t>(value)); }

// Writes 22 bytes: twenty that the checksum covers and the two of the checksum itself.
void WritePlaceableHeader(std::vector<std::uint8_t>& out, int width, int height, int unitsPerInch)
{
    const std::size_t start = out.size();
    WriteLe32(out, PlaceableKey);
    WriteWord(out, 0); // no handle
    WriteWord(out, 0); // bounding box: left, top, right, bottom
    WriteWord(out, 0);
    WriteWord(out, width);
    WriteWord(out, height);
    WriteWord(out, unitsPerInch);
    WriteLe32(out, 0);
    // The checksum is the exclusive or of the ten words before it.
    std::uint16_t sum = 0;
    // Starts at this header's own first byte and pairs the bytes low first, as they are stored.
    for (std::size_t i = start; i < out.size(); i += 2)
        sum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    WriteLe16(out, sum);
}

// Metafile records hold their parameters in reverse order, so y goes before x.
void WritePointRecord(std::vector<std::uint8_t>& out, std::uint16_t function, int x, int y)
{
    WriteLe32(out, PointRecordWords);
    WriteLe16(out, function);
    WriteWord(out, y);
    WriteWord(out, x);
}

} // namespace

// Width and height are the logical window, independent of the bitmap's own pixel size; the bitmap
// is stretched to fill it. A refused argument leaves out empty.
ImageError EncodeWmf(const Bitmap& image, int width, int height, int unitsPerInch, std::vector<std::uint8_t>& out)
{
    out.clear();
    const int w = image.Width(), h = image.Height();
    if (width <= 0 || height <= 0 || width > LargestCoordinate || height > LargestCoordinate || unitsPerInch <= 0 ||
        unitsPerInch > 0xFFFF || w <= 0 || h <= 0 || w > LargestCoordinate || h > LargestCoordinate)
        return ImageError::BadArgument;
    // Rows are padded to four bytes: 5 pixels take 15 bytes and are stored in 16.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(w) * 24 + 31) / 32) * 4;
    const std::uint64_t bitsSize = static_cast<std::uint64_t>(stride) * static_cast<std::uint32_t>(h);
    // The halving is exact because the stride is a multiple of four. A 2 × 2 bitmap has 16 bytes
    // of pixels, so this record is 14 + 28 = 42 words and the file 9 + 10 + 42 + 3 = 64.
    const std::uint64_t stretchWords = StretchFixedWords + (InfoHeaderSize + bitsSize) / 2;
    const std::uint64_t fileWords = HeaderWords + 2 * PointRecordWords + stretchWords + EofWords;
    if (fileWords > 0x7FFFFFFF)
        return ImageError::TooLarge;
    out.reserve(22 + fileWords * 2);
    WritePlaceableHeader(out, width, height, unitsPerInch);

    WriteWord(out, 1); // in memory
    WriteWord(out, HeaderWords);
    WriteWord(out, 0x0300);
    // Leaves out the placeable header, which stands before the metafile proper.
    WriteLe32(out, static_cast<std::uint32_t>(fileWords));
    WriteWord(out, 0); // no objects
    // The bitmap record is the largest, as its fixed part alone exceeds the others.
    WriteLe32(out, static_cast<std::uint32_t>(stretchWords));
    WriteWord(out, 0);

    WritePointRecord(out, SetWindowOrg, 0, 0);
    WritePointRecord(out, SetWindowExt, width, height);

    WriteLe32(out, static_cast<std::uint32_t>(stretchWords));
    WriteLe16(out, StretchDib);
    WriteLe32(out, 0x00CC0020); // SRCCOPY
    WriteWord(out, 0);          // DIB_RGB_COLORS
    WriteWord(out, h);          // source height, width, y, x
    WriteWord(out, w);
    WriteWord(out, 0);
    WriteWord(out, 0);
    WriteWord(out, height); // destination height, width, y, x
    WriteWord(out, width);
    WriteWord(out, 0);
    WriteWord(out, 0);
    WriteLe32(out, InfoHeaderSize);
    WriteLe32(out, static_cast<std::uint32_t>(w));
    WriteLe32(out, static_cast<std::uint32_t>(h)); // bottom-up
    WriteLe16(out, 1);
    WriteLe16(out, 24);
    WriteLe32(out, 0); // BI_RGB
    WriteLe32(out, static_cast<std::uint32_t>(bitsSize));
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    WriteLe32(out, 0);
    codecs::WriteBottomUpBgr24(image, out);

    WriteLe32(out, EofWords);
    WriteLe16(out, 0);
    // Catches pixel rows that do not add up to bitsSize, which would make the sizes already
    // written wrong.
    return out.size() == 22 + fileWords * 2 ? ImageError::None : ImageError::WriteFailed;
}

} // namespace platform
