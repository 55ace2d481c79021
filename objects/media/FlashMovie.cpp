#include "objects/media/FlashMovie.h"

#include "core/io/FileSystem.h"

#include <zlib.h>

#include <fstream>
#include <vector>

namespace
{
// The frame rectangle: 5 bits of field size, then four signed fields.
bool ReadFrameRect(std::span<const std::uint8_t> bits, int& width, int& height)
{
    if (bits.empty())
        return false;
    const int size = bits[0] >> 3;
    const std::size_t needed = (5 + 4 * static_cast<std::size_t>(size) + 7) / 8;
    if (size == 0 || bits.size() < needed)
        return false;
    std::size_t at = 5;
    auto field = [&] {
        std::int64_t value = 0;
        for (int i = 0; i < size; ++i, ++at)
            value = (value << 1) | ((bits[at / 8] >> (7 - at % 8)) & 1);
        if (value & (std::int64_t(1) << (size - 1)))
            value -= std::int64_t(1) << size;
        return value;
    };
    const std::int64_t xMin = field(), xMax = field(), yMin = field(), yMax = field();
    const std::int64_t w = (xMax - xMin) / 20, h = (yMax - yMin) / 20;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
} // namespace

bool ReadFlashMovieSize(std::span<const std::uint8_t> bytes, int& width, int& height)
{
    if (bytes.size() < 9 || bytes[1] != 'W' || bytes[2] != 'S' || (bytes[0] != 'F' && bytes[0] != 'C'))
        return false;
    const auto body = bytes.subspan(8);
    if (bytes[0] == 'F')
        return ReadFrameRect(body, width, height);
    // The rectangle takes at most 17 bytes: inflate only the start.
    std::vector<std::uint8_t> start(32);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(body.data());
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = start.data();
    stream.avail_out = static_cast<uInt>(start.size());
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    const std::size_t produced = start.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
        return false;
    return ReadFrameRect(std::span<const std::uint8_t>(start.data(), produced), width, height);
}

bool ReadFlashMovieSize(const File& file, int& width, int& height)
{
    std::ifstream in(ToNativePath(file), std::ios::binary);
    std::vector<std::uint8_t> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return ReadFlashMovieSize(head, width, height);
}
