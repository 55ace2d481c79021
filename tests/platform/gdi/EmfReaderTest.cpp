/*
 * Exercises the EMF reader on what the EMF writer produces: pictures are encoded to bytes, then
 * decoded whole, damaged in a chosen place, or scrambled at random. The refusal cases patch 32-bit
 * fields at fixed offsets in a freshly written file, so they depend on the record layout the
 * writer produces. A decode must give either a bitmap and no error, or an error and a null bitmap.
 * The last test takes a bitmap through a metafile instead.
 */
#include "platform/image/EmfReader.h"

#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"
#include "platform/image/EmfWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

std::shared_ptr<Bitmap> Picture(bool transparentColumn)
{
    auto b = Bitmap::Create(13, 9);
    // The factors keep both channels inside a byte, 12 * 19 = 228 and 8 * 27 = 216, and give each
    // pixel its own colour, so a shifted or flipped picture cannot match.
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            b->SetPixel(x, y, 0xFF000000u | (std::uint32_t(x * 19) << 16) | (std::uint32_t(y * 27) << 8) | 0x30);
    if (transparentColumn)
        for (int y = 0; y < b->Height(); ++y)
            b->SetPixel(0, y, 0);
    return b;
}

// Overwrites four bytes in place, low byte first, and never grows the vector, so at + 4 must not
// pass its end.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // memcpy reads at any alignment but in the host's byte order, so it matches Put32 on a
    // little-endian machine.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST(EmfReader, ReadsBackWhatTheWriterWrites)
{
    for (int dpi : {96, 150, 300}) {
        SCOPED_TRACE(dpi);
        const auto picture = Picture(true);
        std::vector<std::uint8_t> emf;
        ASSERT_EQ(EncodeEmf(*picture, dpi, emf), ImageError::None);
        std::shared_ptr<Bitmap> back;
        int readDpi = 0;
        ASSERT_EQ(DecodeEmf(emf, back, readDpi), ImageError::None);
        ASSERT_TRUE(back);
        EXPECT_EQ(readDpi, dpi);
        ASSERT_EQ(back->Width(), 13);
        ASSERT_EQ(back->Height(), 9);
        // Top row and bottom row keep their place (the file is bottom-up).
        EXPECT_EQ(back->GetPixel(5, 0), picture->GetPixel(5, 0));
        EXPECT_EQ(back->GetPixel(12, 8), picture->GetPixel(12, 8));
        // A transparent pixel was laid on white.
        EXPECT_EQ(back->GetPixel(0, 4), 0xFFFFFFFFu);
    }
}

TEST(EmfReader, RefusesDamagedAndForeignPictures)
{
    std::vector<std::uint8_t> good;
    ASSERT_EQ(EncodeEmf(*Picture(false), 96, good), ImageError::None);
    // The header record's own size, at offset 4, is also where the next record starts, here the
    // one that draws the bitmap. The end record is the last 20 bytes.
    const std::size_t stretch = Get32(good, 4);
    const std::size_t end = good.size() - 20;
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ImageError expected;
    };
    std::vector<Case> cases;
    auto changed = [&](const char* name, std::size_t at, std::uint32_t value, ImageError expected) {
        std::vector<std::uint8_t> b = good;
        Put32(b, at, value);
        cases.push_back({name, b, expected});
    };
    cases.push_back({"empty", {}, ImageError::BadFormat});
    cases.push_back({"cut in the bitmap", std::vector<std::uint8_t>(good.begin(), good.begin() + stretch + 100),
                     ImageError::BadFormat});
    cases.push_back({"without end record", std::vector<std::uint8_t>(good.begin(), good.begin() + end),
                     ImageError::BadFormat});
    changed("not a header record", 0, 2, ImageError::BadFormat);
    changed("no signature", 40, 0x12345678, ImageError::BadFormat);
    changed("total size wrong", 48, 12, ImageError::BadFormat);
    changed("record larger than the file", stretch + 4, 0x7FFFFFF0, ImageError::BadFormat);
    changed("record size not a multiple of four", stretch + 4, 0x41, ImageError::BadFormat);
    changed("bits outside the record", stretch + 60, 0x7FFFFFF0, ImageError::BadFormat);
    // The source is 13 pixels wide, so a destination width of 26 asks for a scale of two.
    changed("picture drawn scaled", stretch + 72, 26, ImageError::Unsupported);
    changed("another raster operation", stretch + 68, 0x00EE0086, ImageError::Unsupported);
    changed("a line record in place of the bitmap", stretch, 54, ImageError::Unsupported);
    // A picture of lines only: header, a move-to record, the end record.
    std::vector<std::uint8_t> lines(good.begin(), good.begin() + stretch);
    const std::uint8_t moveTo[16] = {27, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    lines.insert(lines.end(), moveTo, moveTo + 16);
    lines.insert(lines.end(), good.begin() + end, good.end());
    // The total size in the header must match the new length, or the file could be refused as
    // BadFormat before its records are judged.
    Put32(lines, 48, static_cast<std::uint32_t>(lines.size()));
    cases.push_back({"lines only", lines, ImageError::Unsupported});
    // A placeable WMF header.
    cases.push_back({"wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ImageError::BadFormat});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-null, so the check below proves that a failed decode clears it.
        std::shared_ptr<Bitmap> out = Bitmap::Create(1, 1);
        int dpi = 0;
        EXPECT_EQ(DecodeEmf(c.bytes, out, dpi), c.expected);
        EXPECT_FALSE(out);
    }
}

TEST(EmfReader, MutatedPicturesNeverCrash)
{
    std::vector<std::uint8_t> good;
    ASSERT_EQ(EncodeEmf(*Picture(false), 96, good), ImageError::None);
    std::uint32_t seed = 777;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> b = good;
        for (int k = 0; k < 4; ++k) {
            // The fixed seed makes all 400 rounds repeat exactly, and the unsigned arithmetic may
            // wrap. Positions stay within the first 140 bytes, and two of the four may coincide.
            seed = seed * 1103515245u + 12345u;
            b[(seed >> 8) % 140] = static_cast<std::uint8_t>(seed >> 3);
        }
        std::shared_ptr<Bitmap> out;
        int dpi = 0;
        if (DecodeEmf(b, out, dpi) != ImageError::None) {
            EXPECT_FALSE(out);
            ++refused;
        } else {
            ASSERT_TRUE(out);
            EXPECT_GT(dpi, 0);
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(EmfReader, AMetafileOfABitmapPlaysItBack)
{
    // Every pixel is opaque here, so no blending with a background can alter the compared colours.
    const auto picture = Picture(false);
    auto metafile = Metafile::FromBitmap(*picture, 120);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->Width(), 13);
    EXPECT_EQ(metafile->Height(), 9);
    EXPECT_EQ(metafile->Dpi(), 120);
    auto rendered = metafile->Render(1);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->GetPixel(7, 3), picture->GetPixel(7, 3));
    EXPECT_EQ(rendered->GetPixel(12, 8), picture->GetPixel(12, 8));
}

} // namespace
} // namespace platform
