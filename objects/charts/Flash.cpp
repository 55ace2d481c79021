/*
 * Reads the version and frame size from the start of a Flash movie, and provides a player window
 * object that never gets a window. Both header readers bring a file or a memory block into the
 * same 32-byte layout, eight plain bytes and then 24 bytes of movie body, inflated first when the
 * signature begins with 'C'. The frame rectangle is then picked out of the body bit by bit. Bytes
 * that are absent stay zero, so a short movie still yields numbers.
 */
#include "objects/charts/Flash.h"

#include "core/io/FileSystem.h"
#include "platform/win/Windows.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// Bits of the frame rectangle, most significant first.
struct MovieBitReader
{
    // Borrowed from the caller, whose bytes must outlive the reader.
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 0;

    std::uint32_t Unsigned(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++at)
        {
            const std::size_t byte = at / 8;
            // Bits past the end read as 0, so a short buffer is not overrun.
            const int bit = byte < size ? (bytes[byte] >> (7 - at % 8)) & 1 : 0;
            value = (value << 1) | static_cast<std::uint32_t>(bit);
        }
        return value;
    }

    std::int64_t Signed(int count)
    {
        // Takes the bits as two's complement: the three bits 101 read as 5, and with the top bit
        // set the result is 5 - 8 = -3. A count of 0 gives 0.
        const std::int64_t value = Unsigned(count);
        if (count > 0 && (value & (std::int64_t(1) << (count - 1))))
            return value - (std::int64_t(1) << count);
        return value;
    }
};

// Inflates the start of a compressed movie into the 24-byte window only,
// whatever length its header declares.
void InflateMovieStart(std::FILE* file, std::uint8_t* window, std::size_t windowSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return;
    // The output space is what bounds the work: inflating stops once the window is full, however
    // large the movie is.
    stream.next_out = window;
    stream.avail_out = static_cast<uInt>(windowSize);
    std::uint8_t input[4096];
    while (stream.avail_out > 0)
    {
        const std::size_t read = std::fread(input, 1, sizeof input, file);
        if (read == 0)
            break;
        stream.next_in = input;
        stream.avail_in = static_cast<uInt>(read);
        const int result = inflate(&stream, Z_SYNC_FLUSH);
        // Z_BUF_ERROR only means no progress with the input at hand, so the loop reads on; any
        // other result but Z_OK, the end of the stream included, ends it.
        if (result != Z_OK && result != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&stream);
}

// The same window filled from a compressed movie in memory; answers the
// bytes produced.
std::size_t InflateMovieBytes(std::span<const std::uint8_t> body, std::uint8_t* window, std::size_t windowSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    // The cast only satisfies zlib's field type; inflate does not write to its input.
    stream.next_in = const_cast<Bytef*>(body.data());
    // Capped so that the size fits zlib's unsigned counter.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(body.size(), 1u << 30));
    stream.next_out = window;
    stream.avail_out = static_cast<uInt>(windowSize);
    (void)inflate(&stream, Z_SYNC_FLUSH);
    // Counted from the space left, not from inflate's result, so a stream cut short still reports
    // what it gave.
    const std::size_t produced = windowSize - stream.avail_out;
    inflateEnd(&stream);
    return produced;
}

// The frame rectangle at the start of the window, in pixels; true when the
// available bytes hold the whole of it and its fields are not empty.
bool ReadMovieFrame(const std::uint8_t* frame, std::size_t size, std::size_t available, int& width, int& height)
{
    // The first five bits give the width n of the four signed fields that follow in the order
    // xMin, xMax, yMin, yMax; each read moves the position, so the order must stay. Units are
    // twentieths of a pixel: 11000 is 550 pixels.
    MovieBitReader bits{frame, size};
    const int n = static_cast<int>(bits.Unsigned(5));
    const std::int64_t xMin = bits.Signed(n), xMax = bits.Signed(n);
    const std::int64_t yMin = bits.Signed(n), yMax = bits.Signed(n);
    width = static_cast<int>((xMax - xMin) / 20);
    height = static_cast<int>((yMax - yMin) / 20);
    // With n = 15 the rectangle takes 5 + 60 = 65 bits, hence 9 bytes. The largest n, 31, needs 17
    // bytes and still fits the 24-byte window.
    return n > 0 && available * 8 >= 5 + 4 * static_cast<std::size_t>(n);
}

} // namespace

Flash::~Flash()
{
    Destroy();
}

bool Flash::Create(const platform::Rect&, platform::HWND, int)
{
    // No player exists here: creating fails and leaves no window, so each
    // caller takes its path without animation (the still picture).
    Destroy();
    return false;
}

void Flash::Destroy()
{
    // The handle may outlive its window, for instance when the parent was destroyed first, so it
    // is checked before use.
    if (hwnd && platform::IsWindow(hwnd))
        platform::DestroyWindow(hwnd);
    hwnd = nullptr;
}

void Flash::SetMovie(const String&) {}

void Flash::Play()
{
    if (hwnd)
        ++plays;
}

void Flash::Stop() {}

void Flash::SetVariables(const String&) {}

// The outputs are untouched when this answers false. Once the signature fits it answers true, even
// if the frame could not be read and comes out as zeros; the overload on bytes reports that case
// through frameWhole.
bool ReadMovieHeader(const String& path, int& version, int& width, int& height)
{
    std::FILE* file = std::fopen(ToNativePath(path).c_str(), "rb");
    if (!file)
        return false;
    std::uint8_t header[32];
    std::memset(header, 0, sizeof header);
    const std::size_t read = std::fread(header, 1, sizeof header, file);
    if (read < 3 || (header[0] != 'F' && header[0] != 'C') || header[1] != 'W' || header[2] != 'S')
    {
        std::fclose(file);
        return false;
    }
    version = header[3];
    if (header[0] == 'C')
    {
        // The first read put still compressed bytes here. They are cleared so that a failed
        // inflation leaves zeros, and the file goes back to offset 8, where the compressed data
        // begins.
        std::memset(header + 8, 0, sizeof header - 8);
        if (read > 8 && std::fseek(file, 8, SEEK_SET) == 0)
            InflateMovieStart(file, header + 8, sizeof header - 8);
    }
    std::fclose(file);
    (void)ReadMovieFrame(header + 8, sizeof header - 8, sizeof header - 8, width, height);
    return true;
}

bool ReadMovieHeader(std::span<const std::uint8_t> bytes, int& version, int& width, int& height, bool& frameWhole)
{
    // Set before the checks, so it has a definite value on the false return too.
    frameWhole = false;
    if (bytes.size() < 3 || (bytes[0] != 'F' && bytes[0] != 'C') || bytes[1] != 'W' || bytes[2] != 'S')
        return false;
    std::uint8_t header[32];
    std::memset(header, 0, sizeof header);
    version = bytes.size() > 3 ? bytes[3] : 0;
    // Counts the real body bytes in the window, which tells a true zero from padding.
    std::size_t available = 0;
    if (bytes.size() > 8)
    {
        const auto body = bytes.subspan(8);
        if (bytes[0] == 'C')
            available = InflateMovieBytes(body, header + 8, sizeof header - 8);
        else
        {
            available = std::min(body.size(), sizeof header - 8);
            std::memcpy(header + 8, body.data(), available);
        }
    }
    frameWhole = ReadMovieFrame(header + 8, sizeof header - 8, available, width, height);
    return true;
}
