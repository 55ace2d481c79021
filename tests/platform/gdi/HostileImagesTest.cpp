#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"

#include <gtest/gtest.h>

#include <chrono>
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

// A small file that declares a huge canvas is refused from its strip table,
// before anything the size of the canvas is allocated.
TEST(HostileImages, TiffWhoseStripsCannotHoldTheCanvasIsRefusedAtOnce)
{
    std::vector<std::uint8_t> bytes = Fixture("image-tiff-large-canvas.tif");
    ASSERT_EQ(bytes.size(), 302u);
    std::shared_ptr<Bitmap> out;
    auto start = std::chrono::steady_clock::now();
    EXPECT_NE(LoadImageMemory(bytes, out), ImageError::None);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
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

} // namespace
} // namespace platform
