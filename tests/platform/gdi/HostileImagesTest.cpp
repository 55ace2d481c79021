#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(SUITE_FIXTURES_DIR) + "/hostile/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The processor time this thread spent: the work a refusal took, which a
// loaded machine does not stretch as it does the time on the clock.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A small file that declares a huge canvas is refused from its strip table,
// before anything the size of the canvas is allocated.
TEST(HostileImages, TiffWhoseStripsCannotHoldTheCanvasIsRefusedAtOnce)
{
    std::vector<std::uint8_t> bytes = Fixture("image-tiff-large-canvas.tif");
    ASSERT_EQ(bytes.size(), 302u);
    std::shared_ptr<Bitmap> out;
    const auto start = ThreadTime();
    EXPECT_NE(LoadImageMemory(bytes, out), ImageError::None);
    EXPECT_LT(ThreadTime() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(out, nullptr);
}

// Every cut of a good file is refused or read, never read out of bounds.
TEST(HostileImages, CutTiffFilesNeverCrash)
{
    auto image = Bitmap::Create(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image->Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 6) << 8 | static_cast<std::uint32_t>(y * 8);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(EncodeTiff(*image, bytes), ImageError::None);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        SCOPED_TRACE(cut);
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::shared_ptr<Bitmap> out;
        if (LoadImageMemory(part, out) == ImageError::None) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->Width(), 40);
        }
    }
    std::shared_ptr<Bitmap> whole;
    ASSERT_EQ(LoadImageMemory(bytes, whole), ImageError::None);
    EXPECT_EQ(whole->Row(29)[39], image->Row(29)[39]);
}

// A PNG chunk with its length and check value.
void AppendChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

TEST(HostileImages, PngDeclaringMoreThanItCanHoldIsRefused)
{
    struct Case {
        std::uint32_t side; // 16000 x 16000 is within the bitmap limits
        bool refused;
    } cases[] = {{16000, true}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        std::vector<std::uint8_t> header;
        for (std::uint32_t v : {c.side, c.side})
            for (int shift = 24; shift >= 0; shift -= 8)
                header.push_back(static_cast<std::uint8_t>(v >> shift));
        header.insert(header.end(), {8, 6, 0, 0, 0});
        AppendChunk(png, "IHDR", header);
        // One row of zeros, compressed: far too little for the large picture.
        std::vector<std::uint8_t> raw(1 + 4 * c.side, 0);
        std::vector<std::uint8_t> rows;
        for (std::uint32_t y = 0; y < (c.side < 100 ? c.side : 1); ++y)
            rows.insert(rows.end(), raw.begin(), raw.end());
        uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
        std::vector<std::uint8_t> packed(packedSize);
        ASSERT_EQ(compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
        packed.resize(packedSize);
        AppendChunk(png, "IDAT", packed);
        AppendChunk(png, "IEND", {});
        std::shared_ptr<Bitmap> out;
        const auto start = ThreadTime();
        ImageError error = LoadImageMemory(png, out);
        EXPECT_LT(ThreadTime() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(error != ImageError::None, c.refused);
    }
}

// A 4x2 BMP of the given bits per pixel whose header claims colorsUsed colours
// and pixels at offset (0: where the header ends).
std::vector<std::uint8_t> Bmp(int bits, std::uint32_t colorsUsed, std::uint32_t offset)
{
    std::vector<std::uint8_t> b{'B', 'M'};
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto le16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    le32(0), le32(0), le32(offset);
    le32(40), le32(4), le32(2), le16(1), le16(static_cast<std::uint32_t>(bits));
    le32(0), le32(0), le32(0), le32(0), le32(colorsUsed), le32(0);
    b.resize(b.size() + 64, 0x11);
    return b;
}

// Sizes a file declares that wrap in 32 bits or pass its end are refused as
// that file's error: the process goes on.
TEST(HostileImages, BmpSizesBeyondTheFileAreRefused)
{
    struct Case {
        const char* what;
        int bits;
        std::uint32_t colorsUsed, offset;
    } cases[] = {
        {"colour count times 4 wraps to 4", 4, 0x40000001u, 0},
        {"colour count times 4 wraps to 0", 8, 0x40000000u, 0x33},
        {"more colours than indices", 1, 3, 0},
        {"offset past the end", 24, 0, 0x7FFFFFFFu},
        {"offset inside the header", 24, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Bitmap> out;
        EXPECT_NE(LoadImageMemory(Bmp(c.bits, c.colorsUsed, c.offset), out), ImageError::None);
        EXPECT_EQ(out, nullptr);
    }
    std::shared_ptr<Bitmap> good;
    ASSERT_EQ(LoadImageMemory(Bmp(24, 0, 0), good), ImageError::None);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Width(), 4);
}

TEST(HostileImages, BmpWhoseColourTableSizeWrapsIsRefused)
{
    std::vector<std::uint8_t> bytes = Fixture("image-bmp-colours-wrap.bmp");
    ASSERT_EQ(bytes.size(), 55u);
    std::shared_ptr<Bitmap> out;
    EXPECT_NE(LoadImageMemory(bytes, out), ImageError::None);
    EXPECT_EQ(out, nullptr);
}

} // namespace
} // namespace platform
