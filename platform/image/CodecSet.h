#pragma once

#include "platform/image/ImageCodecs.h"

#include <new>
#include <stdexcept>

// The readers and writers of each format, behind ImageCodecs' dispatch.

namespace platform::codecs {

ImageError ReadPng(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out);
ImageError WritePng(const Bitmap& image, std::vector<std::uint8_t>& out);
ImageError ReadJpeg(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out);
ImageError WriteJpeg(const Bitmap& image, int quality, std::vector<std::uint8_t>& out);
ImageError ReadGif(std::span<const std::uint8_t> bytes, IndexedBitmap& out);
ImageError WriteGif(const IndexedBitmap& image, std::vector<std::uint8_t>& out);
ImageError ReadTiff(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out);
ImageError WriteTiff(const Bitmap& image, std::vector<std::uint8_t>& out);
ImageError ReadBmp(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out);
// A device-independent bitmap without the file header (as stored in icons when
// iconHeight is set: the height then counts the AND mask too).
ImageError ReadDib(std::span<const std::uint8_t> bytes, bool icon, std::shared_ptr<Bitmap>& out);
ImageError WriteBmp(const Bitmap& image, std::vector<std::uint8_t>& out);
ImageError ReadIcon(std::span<const std::uint8_t> bytes, int width, int height, bool only32Bit,
                    std::shared_ptr<Bitmap>& out);

// Runs a reader so that no exception leaves it: a file whose sizes slip past
// the checks ends as an error of that file, never as the program's end.
template <class Read> ImageError GuardedRead(Read&& read) noexcept
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return ImageError::TooLarge;
    } catch (const std::length_error&) {
        return ImageError::TooLarge;
    } catch (...) {
        return ImageError::BadFormat;
    }
}

// Little-endian readers over a span, returning 0 past the end.
inline std::uint32_t ReadLe16(std::span<const std::uint8_t> b, std::size_t at)
{
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)) : 0;
}
inline std::uint32_t ReadLe32(std::span<const std::uint8_t> b, std::size_t at)
{
    return at + 4 <= b.size() ? static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                    (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                    (static_cast<std::uint32_t>(b[at + 3]) << 24)
                              : 0;
}
inline void WriteLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void WriteLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The rows of a device-independent bitmap of 24 bits, bottom-up, each padded
// to 4 bytes; transparent parts are laid on white (a block transfer has no alpha).
void WriteBottomUpBgr24(const Bitmap& image, std::vector<std::uint8_t>& out);

} // namespace platform::codecs
