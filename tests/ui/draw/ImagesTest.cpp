/*
 * Checks how pictures are reduced to a palette, recoloured, saved, loaded, picked from icons and
 * cloned. The helpers at the top build input in memory or name files in the temporary folder, so
 * no test needs a picture kept on disk. A test that writes a file reads it back, through the
 * loaders or as raw bytes, and removes it when done. Loaders answer failure with a null pointer
 * and savers with an error code, and both kinds of answer are tested beside the good cases.
 */
#include "ui/draw/Images.h"

#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"
#include "platform/image/IndexedBitmap.h"
#include "platform/win/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// The prefix keeps these files apart from others in the shared temporary folder. Two tests that
// pass the same name would get the same path.
std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("uidraw_") + name)).string();
}

// A file that can't be opened gives an empty vector, because the stream iterator is then at its
// end from the start. Callers therefore check the size before they look at the bytes.
std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Low byte first, as icon files and DIBs store their numbers. Bits above the sixteenth are
// dropped, which Put32 relies on for its upper half.
void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

// Two little-endian halves, low half first: 40 is written as 28 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct IconEntry
{
    int size;
    int bits;
    std::uint32_t argb; // every pixel of a 32-bit entry
};

// An icon file of square entries; 32-bit entries carry a DIB of one colour,
// the others only a header (they are never decoded here).
std::vector<std::uint8_t> MakeIcon(const std::vector<IconEntry>& entries)
{
    // The images are built before the directory, because each directory entry states the byte size
    // and the file offset of its image.
    std::vector<std::vector<std::uint8_t>> images;
    for (const IconEntry& e : entries)
    {
        std::vector<std::uint8_t> dib;
        // The header adds up to the 40 bytes it announces: three 32-bit values, two 16-bit values
        // and six zero 32-bit values, 12 + 4 + 24.
        Put32(dib, 40);
        Put32(dib, e.size);
        // The DIB of an icon counts its colour rows and its mask rows together, so a 16 pixel
        // entry states a height of 32.
        Put32(dib, e.size * 2);
        Put16(dib, 1);
        Put16(dib, e.bits);
        for (int i = 0; i < 6; ++i)
            Put32(dib, 0);
        if (e.bits == 32)
        {
            for (int i = 0; i < e.size * e.size; ++i)
                Put32(dib, e.argb);
            // The mask has one bit per pixel and its rows are padded to whole 32-bit words. A 16
            // pixel row takes 4 bytes, and a 48 pixel row takes (79 / 32) * 4 = 8. The zero bits
            // mask nothing out, so the colour and alpha of the pixels decide the result.
            const int maskRow = ((e.size + 31) / 32) * 4;
            dib.insert(dib.end(), static_cast<std::size_t>(maskRow) * e.size, 0);
        }
        images.push_back(dib);
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(entries.size()));
    // The first image follows the 6 byte file header and 16 bytes per directory entry. With three
    // entries it starts at 6 + 48 = 54.
    std::size_t offset = 6 + 16 * entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // Width and height have one byte each in the directory, so sizes must stay below 256 to be
        // stored as they are.
        out.push_back(static_cast<std::uint8_t>(entries[i].size));
        out.push_back(static_cast<std::uint8_t>(entries[i].size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, entries[i].bits);
        Put32(out, static_cast<unsigned>(images[i].size()));
        Put32(out, static_cast<unsigned>(offset));
        offset += images[i].size();
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}
} // namespace

// The transparent colour takes palette entry 0, so white pixels map to 0 and red becomes entry 1.
// Indices run row by row: with a width of 3, the red pixels at (1, 0) and (2, 1) land at positions
// 1 and 5.
TEST(ImagesTest, ReduceWhiteAndRedWithWhiteTransparent)
{
    auto image = platform::Bitmap::Create(3, 2);
    image->Fill(0xFFFFFFFF);
    image->SetPixel(1, 0, 0xFFFF0000);
    image->SetPixel(2, 1, 0xFFFF0000);
    auto reduced = ReduceToPalette(*image, false, 0xFFFFFF);
    ASSERT_NE(reduced, nullptr);
    ASSERT_EQ(reduced->palette.size(), 2u);
    // The top byte is masked off here, so the test makes no demand on what a palette entry holds
    // above its colour.
    EXPECT_EQ(reduced->palette[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(reduced->palette[1] & 0xFFFFFF, 0xFC0000u); // six bits per channel
    EXPECT_EQ(reduced->indices, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(reduced->width, 3);
    EXPECT_TRUE(reduced->IsValid());
}

// With -1 no colour is transparent, yet entry 0 stays reserved and holds white. Black and blue
// therefore get 1 and 2, and the palette has three entries for two colours.
TEST(ImagesTest, ReduceWithoutTransparentColourStartsAtOne)
{
    auto image = platform::Bitmap::Create(2, 1);
    image->SetPixel(0, 0, 0xFF000000);
    image->SetPixel(1, 0, 0xFF0000FF);
    auto reduced = ReduceToPalette(*image, false, -1);
    ASSERT_NE(reduced, nullptr);
    ASSERT_EQ(reduced->palette.size(), 3u);
    EXPECT_EQ(reduced->palette[0], 0xFFFFFFu);
    EXPECT_EQ(reduced->palette[2], 0x0000FCu);
    EXPECT_EQ(reduced->indices, (std::vector<std::uint8_t>{1, 2}));
}

TEST(ImagesTest, ReduceMoreThan255Colours)
{
    auto image = platform::Bitmap::Create(300, 1);
    // Red and green are set in the upper six bits of their channels, so the 300 colours stay
    // distinct when the lower two bits are dropped. Pixel 299 gets red 299 % 64 = 43 and green 299
    // / 64 = 4.
    for (int i = 0; i < 300; ++i)
        image->SetPixel(i, 0, 0xFF000000u | (std::uint32_t(i % 64) << 18) | (std::uint32_t(i / 64) << 10));
    // The second argument decides what happens when the colours don't fit: false refuses the
    // picture, true maps the surplus to the nearest entry.
    EXPECT_EQ(ReduceToPalette(*image, false, -1), nullptr);
    auto reduced = ReduceToPalette(*image, true, -1);
    ASSERT_NE(reduced, nullptr);
    // One reserved entry and the first 255 colours fill the palette, so colour i is found at index
    // i + 1.
    EXPECT_EQ(reduced->palette.size(), 256u);
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(reduced->indices[i], i + 1);
    // Colour 255 (red 63, green 3) is as near to colour 191 (red 63, green 2)
    // as to colour 254 (red 62, green 3): the first entry wins.
    EXPECT_EQ(reduced->indices[255], 192);
    // Colour 299 (red 43, green 4) is nearest to 235 (red 43, green 3).
    EXPECT_EQ(reduced->indices[299], 236);
}

TEST(ImagesTest, AdjustColours)
{
    struct Case
    {
        std::uint32_t argb;
    };
    const Case colours[] = {{0xFF000000}, {0xFFFFFFFF}, {0xFF336699}, {0x80C81E64}, {0xFF00FF00}};
    for (const Case& c : colours)
    {
        SCOPED_TRACE(c.argb);
        auto image = platform::Bitmap::Create(2, 1);
        image->SetPixel(0, 0, c.argb);
        image->SetPixel(1, 0, c.argb);
        // The value is read back from the bitmap instead of taken from the case, so the comparison
        // holds even if the bitmap stores a half transparent colour slightly differently.
        const std::uint32_t before = image->GetPixel(0, 0);
        AdjustImageColours(*image, 0, 0, 0);
        EXPECT_EQ(image->GetPixel(0, 0), before);
        // A first amount of -1 takes away all colour: the three channels become equal while alpha
        // stays as it was.
        AdjustImageColours(*image, -1, 0, 0);
        const std::uint32_t grey = image->GetPixel(1, 0);
        EXPECT_EQ((grey >> 16) & 0xFF, grey & 0xFF);
        EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
        EXPECT_EQ(grey >> 24, before >> 24);
    }
    // Every channel value survives an adjustment of nothing.
    auto ramp = platform::Bitmap::Create(256, 1);
    // Red runs up through the 256 values while green runs down through them, so a rounding error
    // at a single value would show. Blue covers 0 to 127.
    for (std::uint32_t i = 0; i < 256; ++i)
        ramp->SetPixel(int(i), 0, 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i / 2));
    auto adjusted = ramp->Clone();
    AdjustImageColours(*adjusted, 0, 0, 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(adjusted->GetPixel(i, 0), ramp->GetPixel(i, 0)) << i;
    // The disabled look: grey and lighter.
    auto image = platform::Bitmap::Create(1, 1);
    image->SetPixel(0, 0, 0xFF204080);
    AdjustImageColours(*image, -1, 0.5, 0);
    const std::uint32_t light = image->GetPixel(0, 0);
    EXPECT_EQ((light >> 16) & 0xFF, light & 0xFF);
    // The brightest channel of the source is 0x80, so a plain grey of it could not exceed that. A
    // higher value shows that the second amount lightened the pixel.
    EXPECT_GT(light & 0xFF, 0x80u);
    // Full contrast pushes channels to the ends.
    image->SetPixel(0, 0, 0xFF206080);
    AdjustImageColours(*image, 0, 0, 1);
    // At full contrast the expected channel is 2 * v - 128, cut off at 0. Blue 128 stays 128,
    // while red 32 would give -64 and ends at 0.
    EXPECT_EQ(image->GetPixel(0, 0) & 0xFF, 0x80u * 2 - 128);
    EXPECT_EQ((image->GetPixel(0, 0) >> 16) & 0xFF, 0u);
}

TEST(ImagesTest, SaversWriteTheFormatOfTheirMimeType)
{
    auto image = platform::Bitmap::Create(16, 16);
    image->Fill(0xFF3366CC);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> signature;
        // The lambdas below capture nothing, so they convert to this one pointer type. They also
        // hide that SaveJpeg takes a quality and the other two don't.
        platform::ImageError (*save)(const platform::Bitmap&, const std::string&);
    };
    const Case cases[] = {
        {"gif.gif", {'G', 'I', 'F', '8'}, [](const platform::Bitmap& b, const std::string& p) { return SaveGif(&b, p); }},
        {"png.png", {0x89, 'P', 'N', 'G'}, [](const platform::Bitmap& b, const std::string& p) { return SavePng(&b, p); }},
        {"jpg.jpg", {0xFF, 0xD8, 0xFF}, [](const platform::Bitmap& b, const std::string& p) { return SaveJpeg(&b, p, 90); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath(c.name);
        // A file left by an earlier run must go first, or its bytes could pass for the result of
        // this save.
        std::remove(path.c_str());
        ASSERT_EQ(c.save(*image, path), platform::ImageError::None);
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        // This has to stop the test on a short file, because std::equal would read past the end of
        // the bytes.
        ASSERT_GE(bytes.size(), c.signature.size());
        EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), bytes.begin()));
        auto back = LoadImageFile(path);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Width(), 16);
        std::remove(path.c_str());
    }
}

TEST(ImagesTest, JpegQualitySetsTheQuantisation)
{
    auto image = platform::Bitmap::Create(8, 8);
    image->Fill(0xFF808080);
    const std::string path = TempPath("q.jpg");
    ASSERT_EQ(SaveJpeg(image.get(), path, 90), platform::ImageError::None);
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    std::remove(path.c_str());
    // The first quantisation table's first value: 16 scaled by 200 - 2 * 90 percent, rounded.
    int first = -1;
    // The marker FF DB is followed by two length bytes and one byte for precision and table
    // number, so the first table value is at i + 5. The loop bound keeps that read inside the
    // file.
    for (std::size_t i = 0; i + 5 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDB)
        {
            first = bytes[i + 5];
            break;
        }
    // The integer arithmetic gives (320 + 50) / 100 = 3.
    EXPECT_EQ(first, (16 * 20 + 50) / 100);
    // The good file is already removed, so the existence check below shows that neither the
    // quality of 101 nor the null image left a file behind.
    EXPECT_NE(SaveJpeg(image.get(), path, 101), platform::ImageError::None);
    EXPECT_EQ(SavePng(nullptr, path), platform::ImageError::BadArgument);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ImagesTest, UnknownMimeTypeWritesNothing)
{
    auto image = platform::Bitmap::Create(4, 4);
    platform::ImageFormat format;
    EXPECT_TRUE(FindEncoder("image/jpeg", format));
    EXPECT_EQ(format, platform::ImageFormat::Jpeg);
    // The type must match exactly: a change of case, a trailing space and an empty string are
    // refused, as is a type without an encoder here.
    for (const char* mime : {"image/JPEG", "image/bmp", "image/png ", ""})
    {
        SCOPED_TRACE(mime);
        EXPECT_FALSE(FindEncoder(mime, format));
        const std::string path = TempPath("none.img");
        std::remove(path.c_str());
        EXPECT_EQ(SaveImageAs(image.get(), path, mime), platform::ImageError::Unsupported);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(ImagesTest, GifOfManyColoursIsReducedFirst)
{
    auto image = platform::Bitmap::Create(300, 1);
    // The largest value, 299 * 50000 = 14950000, still fits in 24 bits, so alpha isn't touched.
    // The 300 colours are more than a GIF palette can hold.
    for (int i = 0; i < 300; ++i)
        image->SetPixel(i, 0, 0xFF000000u | std::uint32_t(i * 50000));
    const std::string path = TempPath("many.gif");
    EXPECT_EQ(SaveGif(image.get(), path), platform::ImageError::None);
    EXPECT_NE(LoadImageFile(path), nullptr);
    std::remove(path.c_str());
}

TEST(ImagesTest, IconBitmapTakesTheNearest32BitEntry)
{
    const std::vector<std::uint8_t> mixed =
        MakeIcon({{16, 32, 0xFF0000FF}, {32, 8, 0}, {48, 32, 0x80FF0000}});
    const std::vector<std::uint8_t> only8 = MakeIcon({{16, 8, 0}, {32, 8, 0}});
    // The entries point into the two vectors and the bundle points to this array, so these locals
    // must outlive the registration.
    const platform::BinaryResource binaries[] = {
        {nullptr, 61001, "ICO", mixed.data(), mixed.size()},
        {nullptr, 61002, "ICO", only8.data(), only8.size()},
    };
    platform::ResourceBundle bundle;
    bundle.name = "uidraw-test";
    bundle.binaries = binaries;
    bundle.binaryCount = 2;
    platform::RegisterResourceBundle(&bundle);

    // For a wish of 20 the 16 pixel entry is 4 away and the 48 pixel entry 28. The bitmap comes
    // back in its own size and isn't scaled to 20.
    auto small = LoadIconBitmap(61001, 20, 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), 16);
    EXPECT_EQ(small->Height(), 16);
    EXPECT_EQ(small->GetPixel(3, 3), 0xFF0000FFu);
    // 32 x 32 is nearer to the 8-bit entry, which is never taken.
    auto large = LoadIconBitmap(61001, 36, 36);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 48);
    EXPECT_EQ(large->GetPixel(0, 0) >> 24, 0x80u);
    // The first id has no 32-bit entry and the second was never registered; both give null.
    EXPECT_EQ(LoadIconBitmap(61002, 32, 32), nullptr);
    EXPECT_EQ(LoadIconBitmap(61003, 32, 32), nullptr);

    platform::UnregisterResourceBundle(&bundle);
    EXPECT_EQ(LoadIconBitmap(61001, 16, 16), nullptr);
}

TEST(ImagesTest, MissingFilesGiveNull)
{
    EXPECT_EQ(LoadImageFile(TempPath("does-not-exist.png")), nullptr);
    const std::string path = TempPath("damaged.png");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        // They begin like a PNG signature and then break off into plain text.
        std::ofstream out(path, std::ios::binary);
        out << "\x89PNG not really";
    }
    EXPECT_EQ(LoadImageFile(path), nullptr);
    std::remove(path.c_str());
    EXPECT_EQ(LoadPngResource(61999), nullptr);
}

TEST(ImagesTest, MetafilesOfOurOwnWriterReadBack)
{
    // A picture recorded here and saved as EMF, as the sheets export it.
    auto picture = platform::Bitmap::Create(6, 4);
    picture->Fill(0xFF2040C0);
    // One odd pixel in the last corner shows a picture that comes back flipped or shifted, which
    // an even fill would hide.
    picture->SetPixel(5, 3, 0xFF00FF00);
    auto recorded = platform::Metafile::FromBitmap(*picture, 96);
    ASSERT_TRUE(recorded);
    const std::string path = TempPath("picture.emf");
    ASSERT_TRUE(recorded->SaveEmf(path));
    auto loaded = LoadMetafileFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 6);
    EXPECT_EQ(loaded->Height(), 4);
    auto rendered = loaded->Render(1);
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->Width(), 6);
    EXPECT_EQ(rendered->GetPixel(1, 1), 0xFF2040C0u);
    EXPECT_EQ(rendered->GetPixel(5, 3), 0xFF00FF00u);
    std::remove(path.c_str());

    // Missing, damaged and other pictures give null.
    EXPECT_EQ(LoadMetafileFile(TempPath("does-not-exist.emf")), nullptr);
    const std::string other = TempPath("other.wmf");
    {
        std::ofstream out(other, std::ios::binary);
        // The first four bytes are those of a placeable metafile, but no valid header follows, so
        // recognising the start must not be enough.
        out << "\xD7\xCD\xC6\x9A placeable metafile";
    }
    EXPECT_EQ(LoadMetafileFile(other), nullptr);
    std::remove(other.c_str());
}

TEST(ImagesTest, CloneIsIndependent)
{
    auto image = platform::Bitmap::Create(2, 2);
    image->Fill(0xFF112233);
    auto copy = CloneImage(*image);
    ASSERT_NE(copy, nullptr);
    image->SetPixel(0, 0, 0xFF000000);
    EXPECT_EQ(copy->GetPixel(0, 0), 0xFF112233u);
    GdiPlusStart();
    EXPECT_TRUE(IsGdiPlusRunning());
    // While GDI+ runs, deleting also sets the caller's pointer to null. After GdiPlusStop the same
    // call leaves the pointer as it is, which the last check relies on.
    DeleteImage(copy);
    EXPECT_EQ(copy, nullptr);
    GdiPlusStop();
    DeleteImage(image);
    EXPECT_NE(image, nullptr); // left alone after the stop
}
