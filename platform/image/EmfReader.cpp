/*
 * Turns an enhanced metafile that holds just one bitmap back into that bitmap and its resolution.
 * DecodeEmf empties the output and runs Decode under GuardedRead; Decode checks the header, walks
 * the records by their stated sizes and hands the bitmap record to ReadStretch, which checks its
 * geometry and passes the embedded bitmap to ReadDib. Results gather in locals and reach the
 * caller only after the whole walk has succeeded, so a failure leaves out empty and dpi unchanged.
 */
#include "platform/image/EmfReader.h"

#include "platform/image/Bitmap.h"
#include "platform/image/CodecSet.h"

#include <cmath>

namespace platform {

// A named namespace: the library compiles in unity batches beside the writer.
namespace emfreading {

using codecs::ReadLe32;

constexpr std::uint32_t EmrHeader = 1;
constexpr std::uint32_t EmrEof = 14;
constexpr std::uint32_t EmrStretchDiBits = 81;
constexpr std::uint32_t EmfSignature = 0x464D4520;
constexpr std::size_t MinHeaderSize = 88;
constexpr std::size_t StretchFixedSize = 80;
constexpr std::uint32_t SrcCopy = 0x00CC0020;

std::int32_t ReadSigned(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::int32_t>(ReadLe32(b, at));
}

// The one bitmap record: the whole picture at its own size, copied as it stands.
ImageError ReadStretch(std::span<const std::uint8_t> record, std::shared_ptr<Bitmap>& out, int& dpi)
{
    if (record.size() < StretchFixedSize)
        return ImageError::BadFormat;
    const std::uint32_t infoOffset = ReadLe32(record, 48), infoSize = ReadLe32(record, 52);
    const std::uint32_t bitsOffset = ReadLe32(record, 56), bitsSize = ReadLe32(record, 60);
    // The bits must follow the bitmap info directly, as in 80 + 40 = 120. The sum is made in 64
    // bits so that large offsets cannot wrap, and bitsOffset is tested before it is subtracted
    // from the record size.
    if (infoOffset < StretchFixedSize || infoSize < 40 || bitsOffset != std::uint64_t(infoOffset) + infoSize ||
        bitsOffset > record.size() || bitsSize > record.size() - bitsOffset)
        return ImageError::BadFormat;
    const std::int32_t x = ReadSigned(record, 24), y = ReadSigned(record, 28);
    const std::int32_t srcX = ReadSigned(record, 32), srcY = ReadSigned(record, 36);
    const std::int32_t srcW = ReadSigned(record, 40), srcH = ReadSigned(record, 44);
    const std::int32_t dstW = ReadSigned(record, 72), dstH = ReadSigned(record, 76);
    if (x != 0 || y != 0 || srcX != 0 || srcY != 0 || srcW != dstW || srcH != dstH ||
        ReadLe32(record, 64) != 0 || ReadLe32(record, 68) != SrcCopy)
        return ImageError::Unsupported;
    const auto dib = record.subspan(infoOffset, infoSize + bitsSize);
    std::shared_ptr<Bitmap> bitmap;
    if (const ImageError e = codecs::ReadDib(dib, false, bitmap); e != ImageError::None)
        return e;
    if (bitmap->Width() != srcW || bitmap->Height() != srcH)
        return ImageError::Unsupported;
    // Pixels per metre back to dots per inch; 96 when the file gives none.
    const std::uint32_t perMetre = ReadLe32(dib, 24);
    // 3780 pixels per metre give 96.012, so 96. A negative value reads as a huge unsigned one and
    // falls back to 96 too.
    const long inch = std::lround(perMetre * 0.0254);
    dpi = inch > 0 && inch <= 10000 ? static_cast<int>(inch) : 96;
    out = std::move(bitmap);
    return ImageError::None;
}

ImageError Decode(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out, int& dpi)
{
    if (bytes.size() < MinHeaderSize || ReadLe32(bytes, 0) != EmrHeader || ReadLe32(bytes, 40) != EmfSignature)
        return ImageError::BadFormat;
    // The stated length must match exactly, so both a cut file and one with extra bytes at the end
    // are refused.
    if (ReadLe32(bytes, 48) != bytes.size())
        return ImageError::BadFormat;
    std::shared_ptr<Bitmap> picture;
    int pictureDpi = 96;
    bool ended = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint32_t type = ReadLe32(bytes, at), size = ReadLe32(bytes, at + 4);
        // A size of 0 would keep the loop in place for ever. With fewer than 8 bytes left ReadLe32
        // yields 0 for the size, which is refused here as well, as is a record after the end
        // record.
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at || ended)
            return ImageError::BadFormat;
        const auto record = bytes.subspan(at, size);
        if (at == 0) {
            if (size < MinHeaderSize)
                return ImageError::BadFormat;
        } else if (type == EmrStretchDiBits && !picture) {
            if (const ImageError e = ReadStretch(record, picture, pictureDpi); e != ImageError::None)
                return e;
        } else if (type == EmrEof) {
            ended = true;
        } else {
            // A second bitmap record ends here too, because the branch above takes one only while
            // picture is empty.
            return ImageError::Unsupported;
        }
        at += size;
    }
    if (!ended || !picture)
        return ended ? ImageError::Unsupported : ImageError::BadFormat;
    out = std::move(picture);
    dpi = pictureDpi;
    return ImageError::None;
}

} // namespace emfreading

ImageError DecodeEmf(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out, int& dpi)
{
    out.reset();
    return codecs::GuardedRead([&] { return emfreading::Decode(bytes, out, dpi); });
}

} // namespace platform
