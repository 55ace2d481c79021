/*
 * Builds small movie files byte by byte, writes them to the output folder and checks what the
 * header reader gets from them. A plain movie is made first, and its compressed form reuses the
 * same bytes with a free choice of declared length, so that length and content can disagree.
 * Accepted files give a version and a frame size in pixels, and refused ones leave the size
 * untouched.
 */
#include "objects/charts/Flash.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// A movie header: signature, version, declared length, then the frame
// rectangle in n-bit fields.
std::vector<std::uint8_t> PlainMovie(int xMin, int xMax, int yMin, int yMax, std::uint32_t length)
{
    std::vector<std::uint8_t> bytes = {'F', 'W', 'S', 9};
    // The length is stored with its lowest byte first.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    std::vector<bool> bits;
    // Appends the lowest count bits of a value, highest bit first. A negative value comes out in
    // two's complement: -2000 in 16 bits is 0xF830.
    auto put = [&](std::int64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.push_back(((value >> i) & 1) != 0);
    };
    const int n = 16;
    // A 5-bit field gives the width of the four fields after it: 5 + 4 * 16 = 69 bits.
    put(n, 5);
    for (const int v : {xMin, xMax, yMin, yMax})
        put(v, n);
    // Packs the bits into bytes and pads the last one with zeros, so 69 bits take 9 bytes.
    for (std::size_t i = 0; i < bits.size(); i += 8)
    {
        std::uint8_t byte = 0;
        for (std::size_t k = 0; k < 8; ++k)
            byte = static_cast<std::uint8_t>((byte << 1) | (i + k < bits.size() && bits[i + k] ? 1 : 0));
        bytes.push_back(byte);
    }
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

// Only the part after the first 8 bytes is compressed; signature, version and length stay
// readable. The declared length is written as given, whatever the real size.
std::vector<std::uint8_t> Compressed(std::vector<std::uint8_t> plain, std::uint32_t declared)
{
    std::vector<std::uint8_t> body(plain.begin() + 8, plain.end());
    // compressBound is only an upper limit; compress puts the real size in the same variable, and
    // the buffer is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, body.data(), static_cast<uLong>(body.size())), Z_OK);
    packed.resize(size);
    std::vector<std::uint8_t> movie = {'C', 'W', 'S', 9};
    for (int i = 0; i < 4; ++i)
        movie.push_back(static_cast<std::uint8_t>(declared >> (8 * i)));
    movie.insert(movie.end(), packed.begin(), packed.end());
    return movie;
}

String WriteMovie(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR) + "/movie-headers";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return String(path.c_str());
}

TEST(MovieHeaderTest, Frames)
{
    const auto plain = PlainMovie(0, 11000, 0, 8000, 100);
    auto cut = Compressed(plain, 100);
    // Half of the file is enough, as the frame lies at the start of the compressed data.
    cut.resize(cut.size() / 2);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool answer;
        int width, height;
    };
    // Coordinates are twentieths of a pixel: 11000 / 20 = 550, and from -2000 to 2000 is 4000 / 20
    // = 200. A bare signature or a frame cut short is accepted with size 0; in short.swf, 0x70
    // announces 14-bit fields that do not follow.
    const Case cases[] = {
        {"plain.swf", plain, true, 550, 400},
        {"compressed.swf", Compressed(plain, 100), true, 550, 400},
        {"huge.swf", Compressed(plain, 0xFFFFFFFFu), true, 550, 400},
        {"tiny.swf", Compressed(plain, 4), true, 550, 400},
        {"negative.swf", PlainMovie(-2000, 2000, 100, 300, 60), true, 200, 10},
        {"signature.swf", {'F', 'W', 'S'}, true, 0, 0},
        {"short.swf", {'F', 'W', 'S', 7, 1, 0, 0, 0, 0x70}, true, 0, 0},
        {"cut.swf", cut, true, 550, 400},
        {"picture.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, -1, -1},
        {"other.swf", {'Z', 'W', 'S', 9, 0, 0, 0, 0}, false, -1, -1},
        {"two.swf", {'F', 'W'}, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int version = -1, width = -1, height = -1;
        EXPECT_EQ(ReadMovieHeader(WriteMovie(c.name, c.bytes), version, width, height), c.answer);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // The version is the fourth byte, so a file of three bytes has none to compare.
        if (c.answer && c.bytes.size() > 3)
        {
            EXPECT_EQ(version, c.bytes[3]);
        }
    }
}

TEST(MovieHeaderTest, AMissingFileIsFalse)
{
    int version = 0, width = 0, height = 0;
    EXPECT_FALSE(ReadMovieHeader(String((std::string(SUITE_OUTPUT_DIR) + "/no-such-movie.swf").c_str()), version,
                                 width, height));
}

} // namespace
