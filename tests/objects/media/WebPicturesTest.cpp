/*
 * Checks how a bitmap is saved for a web page: which file format is chosen, which JPEG quality is
 * used, and how near a GIF's colours stay to the original. The tests draw a small picture pixel by
 * pixel, save it under a name without extension, and judge the file by its path, its size on disk
 * or the pixels read back.
 */
#include "objects/media/WebPictures.h"

#include "ui/draw/Images.h"

#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
std::string OutputFolder()
{
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "web-pictures";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// A picture of that many distinct opaque colours, one per pixel in turn.
std::shared_ptr<platform::Bitmap> Colours(int count)
{
    auto bitmap = platform::Bitmap::Create(20, 20);
    for (int i = 0; i < 400; ++i)
    {
        // The colours repeat in turn: with a count of 10, pixel 10 has the colour of pixel 0.
        const int n = i % count;
        // For example n = 5 gives red 185, green 55 and blue 5, so 0xFFB93705.
        bitmap->SetPixel(i % 20, i / 20, 0xFF000000u | static_cast<std::uint32_t>((n * 37 % 256) << 16 | (n * 11 % 256) << 8 | n % 256));
    }
    return bitmap;
}

// Sums the differences of red, green and blue, at most 765, and leaves out alpha. The channels
// become int before the subtraction, since an unsigned one would wrap below zero.
int Distance(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}
} // namespace

TEST(WebPictures, FormatAndQualityChooseTheFile)
{
    struct Case
    {
        const char* name;
        int colours;
        int format;
        int quality;
        const char* extension;
    };
    // The automatic format depends on both the colours and the quality: quality 0 turns the same
    // picture from JPEG to PNG. A fixed format ignores the number of colours, and the unknown
    // format 9 ends as PNG.
    const Case cases[] = {
        {"few-auto", 10, WebPictureAutomatic, 80, ".gif"},
        {"many-auto", 300, WebPictureAutomatic, 80, ".jpg"},
        {"many-auto-q0", 300, WebPictureAutomatic, 0, ".png"},
        {"many-gif", 300, WebPictureGif, 80, ".gif"},
        {"best", 10, WebPictureJpegBest, 10, ".jpg"},
        {"jpeg", 10, WebPictureJpeg, 10, ".jpg"},
        {"other", 10, 9, 80, ".png"},
    };
    const std::string folder = OutputFolder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const String target = String((folder + "/" + c.name).c_str());
        const String path = SaveImageForWeb(target, *Colours(c.colours), c.format, c.quality, -1);
        EXPECT_EQ(path, target + c.extension);
        EXPECT_TRUE(std::filesystem::exists(path.GetText()));
        EXPECT_NE(LoadImageFile(path.GetText()), nullptr);
    }
}

// The qualities passed in run against the expected order, 5 for the best format and 100 for the
// usual one. The sizes come out right only if both formats ignore them, while the automatic format
// follows its 10.
TEST(WebPictures, JpegFormatsSetTheirOwnQuality)
{
    const std::string folder = OutputFolder();
    auto noisy = Colours(300);
    const String best = SaveImageForWeb(String((folder + "/q100").c_str()), *noisy, WebPictureJpegBest, 5, -1);
    const String usual = SaveImageForWeb(String((folder + "/q75").c_str()), *noisy, WebPictureJpeg, 100, -1);
    const String low = SaveImageForWeb(String((folder + "/q10").c_str()), *noisy, WebPictureAutomatic, 10, -1);
    const auto size = [](const String& p) { return std::filesystem::file_size(p.GetText()); };
    EXPECT_GT(size(best), size(usual));
    EXPECT_GT(size(usual), size(low));
}

TEST(WebPictures, ForcedGifMapsFurtherColoursToTheNearest)
{
    auto original = Colours(300);
    const String path = SaveImageForWeb(String((OutputFolder() + "/nearest").c_str()), *original, WebPictureGif, 80, -1);
    auto read = LoadImageFile(path.GetText());
    ASSERT_NE(read, nullptr);
    // Gathered from the pixels read back, so it holds the entries in use and not the file's whole
    // colour table.
    std::set<std::uint32_t> palette;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            palette.insert(read->GetPixel(x, y));
    EXPECT_LE(palette.size(), 256u);
    // Every pixel took a palette entry about as near as the nearest one.
    int far = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const std::uint32_t wanted = original->GetPixel(x, y);
            // Larger than any distance, so the first entry always replaces it.
            int nearest = 1 << 30;
            for (std::uint32_t entry : palette)
                nearest = std::min(nearest, Distance(entry, wanted));
            // A pixel counts as far only when it is more than 12 worse than the best entry, which
            // leaves room for a search that is not exact.
            far += Distance(read->GetPixel(x, y), wanted) > nearest + 12 ? 1 : 0;
        }
    EXPECT_EQ(far, 0);
}
