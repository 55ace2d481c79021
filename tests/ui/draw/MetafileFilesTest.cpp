#include "ui/draw/Images.h"

#include "platform/gdi/Metafile.h"
#include "platform/image/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> words;

void W(int value)
{
    words.push_back(static_cast<std::uint8_t>(value));
    words.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Record(int function, std::vector<int> params)
{
    W(static_cast<int>(3 + params.size()));
    W(0);
    W(function);
    for (int p : params)
        W(p);
}

std::string WriteFile(const char* name, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(MetafileFiles, AWindowsMetafileIsPlayedIntoAPicture)
{
    // A placeable picture of 40 x 20 pixels (96 units per inch), white, with
    // a red rectangle on its right half and no outline.
    words.clear();
    W(0xCDD7); W(0x9AC6); W(0); W(0); W(0); W(40); W(20); W(96); W(0); W(0); W(0);
    W(1); W(9); W(0x300); W(0); W(0); W(2); W(0); W(0); W(0);
    Record(0x02FC, {0, 0x00FF, 0x0000, 0}); // red brush: object 0
    Record(0x02FA, {5, 0, 0, 0, 0});        // no pen: object 1
    Record(0x012D, {0});
    Record(0x012D, {1});
    Record(0x041B, {20, 40, 0, 20});        // rectangle (bottom, right, top, left)
    Record(0, {});
    const std::string path = WriteFile("shapes.wmf", words);

    auto picture = LoadMetafileFile(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 40);
    EXPECT_EQ(picture->Height(), 20);
    auto pixels = picture->Render(1);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetPixel(30, 10), 0xFFFF0000u);
    EXPECT_EQ(pixels->GetPixel(5, 10) & 0xFF000000u, 0u); // left half untouched

    // The same picture with its rectangle cut short is refused as a whole.
    words.resize(words.size() - 6 - 10);
    Record(0x041B, {20});
    Record(0, {});
    EXPECT_EQ(LoadMetafileFile(WriteFile("damaged.wmf", words)), nullptr);
}
