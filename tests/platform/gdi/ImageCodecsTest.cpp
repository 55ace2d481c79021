/*
 * Checks the image encoders and loaders against independent readers and against each other.
 * Pictures are built in memory, encoded to bytes or saved to a temporary file, then read back
 * through libpng, libjpeg, giflib or libtiff, through the platform's own loaders, or by looking at
 * fixed byte offsets in the result. Where a format is lossy or drops hidden colours, the
 * comparison is loosened to match. Later tests feed truncated, hand-built and randomly altered
 * bytes to the loaders, which have to report an error and leave no image behind. File-based tests
 * name their file first and let a scope guard delete it, so they leave nothing on disk even when
 * an assertion ends them early.
 */
#include "platform/image/Bitmap.h"
#include "platform/image/EmfWriter.h"
#include "platform/image/ImageCodecs.h"
#include "platform/image/IndexedBitmap.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <jpeglib.h>

namespace platform {
namespace {

// A picture with distinct colours, a gradient and some transparency.
std::shared_ptr<Bitmap> TestImage(bool opaque)
{
    // The size is odd in both directions, so row padding and partial blocks get exercised. It also
    // keeps the colour formulas within a byte: 22 * 11 = 242 and 16 * 15 = 240. A larger picture
    // would overflow into the neighbouring channel.
    auto b = Bitmap::Create(23, 17);
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
            // The transparent columns 0 to 4 still carry colour bits, so a format that discards
            // colour under zero alpha will not return the same value there.
            std::uint32_t a = opaque ? 255u : (x < 5 ? 0u : 255u);
            b->SetPixel(x, y, (a << 24) | (std::uint32_t(x * 11) << 16) | (std::uint32_t(y * 15) << 8) | 0x40);
        }
    return b;
}

// The process id keeps parallel test runs apart. Within one process the same name gives the same
// path, so tests that reuse a name overwrite the same file.
std::string TempPath(const char* name)
{
    // An empty TMPDIR counts as unset; otherwise the path would start at the root directory.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/gdi-test-" + std::to_string(::getpid()) + "-" + name;
}

// Deletes the file when the scope ends, which also covers the early return of a failed ASSERT. The
// result of the removal is ignored, so a path that was never written is fine.
struct Removed {
    std::string path;
    ~Removed() { std::remove(path.c_str()); }
};

// ---- readers of the libraries themselves ----

std::vector<std::uint32_t> ReadWithLibpng(const std::string& path, int& w, int& h)
{
    // Uses libpng's simplified API, which needs a zeroed structure with the version set before the
    // first call. If the file cannot be opened, w and h keep the caller's values. If decoding
    // fails later, they are already set and only the empty vector tells of the failure.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pixels;
    // The bytes B, G, R, A read as a little-endian 32-bit word give 0xAARRGGBB, the layout
    // GetPixel returns, so the words can be compared directly.
    image.format = PNG_FORMAT_BGRA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(w) * h);
    // A row stride of 0 asks for tightly packed rows, which matches the w * h vector.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        pixels.clear();
    return pixels;
}

// The libjpeg error manager has to stay the first member: the error handler gets a pointer to it
// and casts that back to the whole structure to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

std::vector<std::uint8_t> ReadWithLibjpeg(const std::string& path, int& w, int& h, int& quantFirst)
{
    std::vector<std::uint8_t> rgb;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return rgb;
    // Static storage keeps the contents of both structures defined after a longjmp, which
    // automatic variables changed since setjmp would not guarantee. It also means that the
    // function cannot run on two threads at once.
    static jpeg_decompress_struct info;
    static JpegError error;
    info.err = jpeg_std_error(&error.base);
    // The default error_exit of libjpeg ends the process. This one jumps back to the setjmp below,
    // so a bad file fails a test and not the whole run. It must be installed after jpeg_std_error,
    // which fills in all the handlers.
    error.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    // The jump target has to be set before the first decompressor call, since any of them may
    // raise an error.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        rgb.clear();
        return rgb;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // The quantisation table is available once the header is read. Its first value shows which
    // quality the encoder applied; -1 stands for a file without table 0.
    quantFirst = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : -1;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    w = static_cast<int>(info.output_width);
    h = static_cast<int>(info.output_height);
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    // jpeg_read_scanlines advances output_scanline itself, so the row pointer is worked out afresh
    // on each pass.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return rgb;
}

TEST(ImageCodecs, PngIsReadBackByLibpng)
{
    const auto image = TestImage(false);
    Removed file{TempPath("a.png")};
    ASSERT_EQ(SavePng(*image, file.path), ImageError::None);
    int w = 0, h = 0;
    const auto pixels = ReadWithLibpng(file.path, w, h);
    ASSERT_EQ(w, 23);
    ASSERT_EQ(h, 17);
    ASSERT_FALSE(pixels.empty());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For a fully transparent pixel just the alpha is compared, because its colour is
            // invisible and need not survive. Everywhere else the match must be exact.
            const std::uint32_t expected = image->GetPixel(x, y);
            const std::uint32_t actual = pixels[static_cast<std::size_t>(y) * w + x];
            if ((expected >> 24) == 0)
                EXPECT_EQ(actual >> 24, 0u);
            else
                EXPECT_EQ(actual, expected) << x << "," << y;
        }
    // The same file also goes through the platform's loader, with (10, 10) as a sample from the
    // opaque part.
    std::shared_ptr<Bitmap> back;
    ASSERT_EQ(LoadImageFile(file.path, back), ImageError::None);
    EXPECT_EQ(back->GetPixel(10, 10), image->GetPixel(10, 10));
}

// The encoder drops the alpha channel of an opaque picture: both forms must
// read back to the very pixels written, half-transparent ones included.
TEST(ImageCodecs, PngKeepsEveryPixelWithOrWithoutAlpha)
{
    // A step of 0 gives alpha 255 everywhere. A step of 11 lowers it along the diagonals, for
    // example to 255 - 110 = 145 where x + y is 10.
    const struct {
        const char* name;
        std::uint32_t alphaStep;
    } cases[] = {{"opaque", 0}, {"graded alpha", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Bitmap::Create(40, 9);
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                // Alpha never reaches 0 here: that would first happen at x + y = 93, while the
                // largest sum is 39 + 8 = 47. Every pixel is therefore at least slightly visible
                // and can be compared in full.
                const std::uint32_t a = 255u - (c.alphaStep * static_cast<std::uint32_t>(x + y)) % 256u;
                image->SetPixel(x, y, (a << 24) | (std::uint32_t(x * 6) << 16) | (std::uint32_t(y * 28) << 8) | 0x9C);
            }
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(EncodePng(*image, bytes), ImageError::None);
        // Offset 25 follows from the PNG layout: 8 signature bytes, 4 of chunk length, 4 of chunk
        // type, 4 each for width and height, and 1 for the bit depth. The size is asserted first
        // so that the index is in range.
        ASSERT_GT(bytes.size(), 26u);
        // Colour type in the header: 2 (RGB) for the opaque picture, 6 (RGBA) otherwise.
        EXPECT_EQ(bytes[25], c.alphaStep == 0 ? 2 : 6);
        std::shared_ptr<Bitmap> back;
        ASSERT_EQ(LoadImageMemory(bytes, back), ImageError::None);
        ASSERT_EQ(back->Width(), 40);
        ASSERT_EQ(back->Height(), 9);
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                EXPECT_EQ(back->Row(y)[x], image->Row(y)[x]) << x << "," << y;
    }
}

TEST(ImageCodecs, JpegIsReadBackByLibjpegWithinTolerance)
{
    // JPEG has no alpha channel, so the opaque variant of the picture is used.
    const auto image = TestImage(true);
    for (int quality : {90, 75}) {
        SCOPED_TRACE(quality);
        Removed file{TempPath("a.jpg")};
        ASSERT_EQ(SaveJpeg(*image, file.path, quality), ImageError::None);
        int w = 0, h = 0, quant = 0;
        // Libjpeg scales the table by 200 - 2 * quality percent from quality 50 up. For 90 that is
        // 20%, and (16 * 20 + 50) / 100 = 3; for 75 it is 50%, and (16 * 50 + 50) / 100 = 8.
        const auto rgb = ReadWithLibjpeg(file.path, w, h, quant);
        ASSERT_EQ(w, 23);
        ASSERT_EQ(h, 17);
        // The first luminance quantiser of the standard table (16) scaled for the quality.
        EXPECT_EQ(quant, quality == 90 ? 3 : 8);
        // Sums the absolute difference of every channel and bounds the mean, not the single pixel,
        // as lossy coding may miss a few pixels by more. With 23 * 17 * 3 = 1173 samples the sum
        // has to stay below 7038.
        double error = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = image->GetPixel(x, y);
                const std::uint8_t* q = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
                error += std::abs(int((p >> 16) & 0xFF) - q[0]) + std::abs(int((p >> 8) & 0xFF) - q[1]) +
                         std::abs(int(p & 0xFF) - q[2]);
            }
        EXPECT_LT(error / (w * h * 3), 6.0);
    }
    // A quality above 100 has to be refused before the file is created, which is why the path is
    // probed afterwards.
    Removed bad{TempPath("bad.jpg")};
    EXPECT_EQ(SaveJpeg(*image, bad.path, 101), ImageError::BadArgument);
    EXPECT_NE(::access(bad.path.c_str(), F_OK), 0); // nothing written
}

TEST(ImageCodecs, GifKeepsPaletteAndTransparentEntry)
{
    IndexedBitmap indexed;
    indexed.width = 4;
    indexed.height = 2;
    // Palette entries are 0xRRGGBB. Entry 0 is white but marked transparent, so the tests below
    // can tell whether the transparent index or the colour wins.
    indexed.palette = {0xFFFFFF, 0xFF0000, 0x00FF00};
    indexed.indices = {0, 1, 2, 1, 1, 0, 0, 2};
    indexed.transparentIndex = 0;
    Removed file{TempPath("a.gif")};
    ASSERT_EQ(SaveGif(indexed, file.path), ImageError::None);

    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    // DGifSlurp reads the whole file into memory; the image count, raster and extension blocks
    // used below are filled by it.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 1);
    const ColorMapObject* map = gif->SColorMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ColorCount, 4); // a power of two holding the three entries
    EXPECT_EQ(map->Colors[1].Red, 0xFF);
    EXPECT_EQ(map->Colors[1].Green, 0);
    EXPECT_EQ(map->Colors[2].Green, 0xFF);
    GraphicsControlBlock gcb;
    // The transparent index is not part of the palette. It sits in the graphics control extension
    // stored ahead of image 0.
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &gcb), GIF_OK);
    EXPECT_EQ(gcb.TransparentColor, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gif->SavedImages[0].RasterBits[i], indexed.indices[static_cast<std::size_t>(i)]);
    DGifCloseFile(gif, &error);

    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadImageBytes(file.path, bytes), ImageError::None);
    // The signature has to be the 89a one, because the graphics control extension that carries
    // transparency came with that version.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    IndexedBitmap back;
    ASSERT_EQ(LoadGifIndexed(bytes, back), ImageError::None);
    EXPECT_EQ(back.indices, indexed.indices);
    EXPECT_EQ(back.transparentIndex, 0);
    std::shared_ptr<Bitmap> argb;
    ASSERT_EQ(LoadImageMemory(bytes, argb), ImageError::None);
    // Transparent index 0 becomes a pixel of all zero bits and not transparent white, while index
    // 1 becomes opaque red.
    EXPECT_EQ(argb->GetPixel(0, 0), 0u);
    EXPECT_EQ(argb->GetPixel(1, 0), 0xFFFF0000u);
}

TEST(ImageCodecs, GifOfATrueColourImageNeedsFewColours)
{
    // Two opaque colours and one transparent pixel fit easily in a palette, so this round trip is
    // exact.
    auto few = Bitmap::Create(3, 1);
    few->SetPixel(0, 0, 0xFFFF0000);
    few->SetPixel(1, 0, 0x00000000);
    few->SetPixel(2, 0, 0xFF0000FF);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(EncodeGif(*few, bytes), ImageError::None);
    std::shared_ptr<Bitmap> back;
    ASSERT_EQ(LoadImageMemory(bytes, back), ImageError::None);
    EXPECT_EQ(back->GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(back->GetPixel(1, 0), 0u);
    EXPECT_EQ(back->GetPixel(2, 0), 0xFF0000FFu);
    // The 300 opaque colours are all different, as x runs past 255 into the green byte (299 is
    // 0x12B). A GIF palette holds at most 256 entries, and the encoder refuses the picture rather
    // than reducing its colours.
    auto many = Bitmap::Create(300, 1);
    for (int x = 0; x < 300; ++x)
        many->SetPixel(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x));
    EXPECT_EQ(EncodeGif(*many, bytes), ImageError::BadArgument);
}

TEST(ImageCodecs, TiffIsReadBackByLibtiff)
{
    const auto image = TestImage(true);
    Removed file{TempPath("a.tif")};
    ASSERT_EQ(SaveTiff(*image, file.path), ImageError::None);
    // This handler is global to libtiff, so warnings stay silenced for the rest of the process.
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(file.path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    ASSERT_EQ(w, 23u);
    ASSERT_EQ(h, 17u);
    std::vector<std::uint32_t> raster(w * h);
    // The orientation is given because libtiff's plain RGBA read puts the origin at the bottom
    // left, which would flip the rows against GetPixel.
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0));
    TIFFClose(tiff);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t p = raster[y * w + x];
            // Libtiff packs its raster with red in the low byte, so the channels are taken out
            // with its macros and reassembled as ARGB.
            const std::uint32_t argb = (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
            EXPECT_EQ(argb, image->GetPixel(int(x), int(y)));
        }
    std::shared_ptr<Bitmap> back;
    ASSERT_EQ(LoadImageFile(file.path, back), ImageError::None);
    EXPECT_EQ(back->GetPixel(7, 9), image->GetPixel(7, 9));
}

TEST(ImageCodecs, BmpRoundTripsOpaqueAndTransparent)
{
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque);
        const auto image = TestImage(opaque);
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(EncodeBmp(*image, bytes), ImageError::None);
        EXPECT_EQ(bytes[0], 'B');
        // Offset 28 is the 14-byte file header plus 14 bytes into the info header. An opaque
        // picture is stored without alpha at 24 bits, any other at 32.
        EXPECT_EQ(bytes[28], opaque ? 24 : 32); // bits per pixel
        std::shared_ptr<Bitmap> back;
        ASSERT_EQ(LoadImageMemory(bytes, back), ImageError::None);
        // Pixels with zero alpha are skipped, since their hidden colour is not part of what has to
        // survive.
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x)
                if ((image->GetPixel(x, y) >> 24) != 0) {
                    ASSERT_EQ(back->GetPixel(x, y), image->GetPixel(x, y)) << x << "," << y;
                }
    }
}

TEST(ImageCodecs, DamagedFilesGiveErrorsAndNoImage)
{
    const auto image = TestImage(true);
    std::vector<std::uint8_t> png, jpeg, gif, tiff, bmp;
    ASSERT_EQ(EncodePng(*image, png), ImageError::None);
    ASSERT_EQ(EncodeJpeg(*image, 80, jpeg), ImageError::None);
    // The usual test picture cannot be used for GIF: its 23 * 17 = 391 pixels all differ in
    // colour, more than a palette holds. A freshly created 2 by 2 bitmap can be encoded.
    ASSERT_EQ(EncodeGif(*Bitmap::Create(2, 2), gif), ImageError::None);
    ASSERT_EQ(EncodeTiff(*image, tiff), ImageError::None);
    ASSERT_EQ(EncodeBmp(*image, bmp), ImageError::None);
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    // The cuts fall at points where a reader has just enough to recognise the format: 13 bytes are
    // the GIF signature and screen descriptor, 8 the TIFF header, and 54 the two BMP headers
    // without any pixels. The icon is a directory whose entry count is 0.
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png header only", {png.begin(), png.begin() + 40}},
        {"png cut", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}},
        {"gif header only", {gif.begin(), gif.begin() + 13}},
        {"tiff header only", {tiff.begin(), tiff.begin() + 8}},
        {"bmp header only", {bmp.begin(), bmp.begin() + 54}},
        {"icon without entries", {0, 0, 1, 0, 0, 0}},
    };
    // A BMP claiming an enormous size.
    std::vector<std::uint8_t> huge = bmp;
    // Bytes 18 to 21 hold the width in little-endian order, so it becomes 0x7FFFFFFF. The loader
    // has to reject that before computing a buffer size from it.
    huge[18] = 0xFF; huge[19] = 0xFF; huge[20] = 0xFF; huge[21] = 0x7F;
    cases.push_back({"bmp too large", huge});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts as a real bitmap, so the null check proves that a failing load clears
        // it and does not merely leave it alone.
        std::shared_ptr<Bitmap> out = Bitmap::Create(1, 1);
        EXPECT_NE(LoadImageMemory(c.bytes, out), ImageError::None);
        EXPECT_EQ(out, nullptr);
    }
    std::shared_ptr<Bitmap> out;
    EXPECT_EQ(LoadImageFile(TempPath("missing.png"), out), ImageError::NotFound);
}

// An icon file with one 8-bit and one 32-bit entry of the given sizes, made by hand.
std::vector<std::uint8_t> MakeIcon(const std::vector<std::pair<int, int>>& entries)
{
    // Each pair is the side length and the bits per pixel. The file is a 6-byte header, one
    // 16-byte directory entry per pair, then the images in the same order. Counts and sizes are
    // stored in single bytes, so keep sizes below 256.
    std::vector<std::uint8_t> out = {0, 0, 1, 0, static_cast<std::uint8_t>(entries.size()), 0};
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& [size, bits] : entries) {
        std::vector<std::uint8_t> dib(40, 0);
        // Writes a 32-bit value in little-endian order, whatever the byte order of the host.
        auto put32 = [&dib](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                dib[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, static_cast<std::uint32_t>(size));
        // An icon's bitmap header states twice the real height, because it counts the colour rows
        // and the mask rows together.
        put32(8, static_cast<std::uint32_t>(size * 2));
        dib[12] = 1;
        dib[14] = static_cast<std::uint8_t>(bits);
        // An 8-bit image needs its 256-colour table before the pixels. Here it is a grey ramp, so
        // index i shows as grey level i.
        if (bits == 8)
            for (int i = 0; i < 256; ++i) {
                const std::uint8_t c = static_cast<std::uint8_t>(i);
                dib.insert(dib.end(), {c, c, c, 0});
            }
        // Rows are padded to whole 32-bit words: 16 pixels at 8 bits take 16 bytes, and 32 pixels
        // at 32 bits take 128.
        const int stride = ((size * bits + 31) / 32) * 4;
        // Each 32-bit image is filled with its own size in every colour byte and an alpha of 255,
        // so one pixel tells which entry was chosen. The 8-bit images use index 7 throughout. As
        // all rows are alike, their storage order does not matter.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < stride; ++x)
                dib.push_back(bits == 32 ? (x % 4 == 3 ? 0xFF : static_cast<std::uint8_t>(size)) : 7);
        // The mask has one bit per pixel with the same padding: a row takes 4 bytes for 16 pixels
        // and 8 for 48. Zero bits mean opaque.
        const int maskStride = ((size + 31) / 32) * 4;
        dib.insert(dib.end(), static_cast<std::size_t>(maskStride * size), 0);
        images.push_back(dib);
    }
    // The first image follows directly after the directory. With two entries that is 6 + 32 = 38;
    // a 16-pixel 8-bit image takes 40 + 1024 + 256 + 64 = 1384 bytes, so the second starts at
    // 1422.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto size = static_cast<std::uint8_t>(entries[i].first);
        out.insert(out.end(), {size, size, 0, 0, 1, 0, static_cast<std::uint8_t>(entries[i].second), 0});
        for (std::uint32_t v : {static_cast<std::uint32_t>(images[i].size()), offset})
            for (int k = 0; k < 4; ++k)
                out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

TEST(ImageCodecs, IconPicksTheNearest32BitEntry)
{
    const auto icon = MakeIcon({{16, 8}, {16, 32}, {32, 32}, {48, 8}});
    struct Case { int want; bool only32; int width; std::uint32_t blue; };
    // A wanted size of 16 matches two entries, and the 32-bit one wins. For 20, size 16 is nearer
    // than 32. For 48 an exact 8-bit entry exists, yet the 32-bit entry of 32 is taken: colour
    // depth counts before distance, even when 32 bits are not demanded.
    const Case cases[] = {{16, false, 16, 16}, {20, false, 16, 16}, {30, true, 32, 32}, {48, false, 32, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        std::shared_ptr<Bitmap> out;
        ASSERT_EQ(LoadIcon(icon, c.want, c.want, c.only32, out), ImageError::None);
        EXPECT_EQ(out->Width(), c.width);
        EXPECT_EQ(out->Height(), c.width);
        EXPECT_EQ(out->GetPixel(0, 0), 0xFF000000u | (c.blue << 16) | (c.blue << 8) | c.blue);
    }
    // Without any 32-bit entry, the flag decides between an error of its own and falling back to
    // the 8-bit images.
    const auto only8 = MakeIcon({{16, 8}, {32, 8}});
    std::shared_ptr<Bitmap> out;
    EXPECT_EQ(LoadIcon(only8, 32, 32, true, out), ImageError::NotFound32Bit);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(LoadIcon(only8, 32, 32, false, out), ImageError::None);
    EXPECT_EQ(out->GetPixel(3, 3), 0xFF070707u);
}

TEST(ImageCodecs, EmfStartsWithAValidHeader)
{
    const auto image = TestImage(true);
    std::vector<std::uint8_t> emf;
    ASSERT_EQ(EncodeEmf(*image, 96, emf), ImageError::None);
    auto u32 = [&emf](std::size_t at) {
        return std::uint32_t(emf[at]) | std::uint32_t(emf[at + 1]) << 8 | std::uint32_t(emf[at + 2]) << 16 |
               std::uint32_t(emf[at + 3]) << 24;
    };
    EXPECT_EQ(u32(0), 1u);                       // header record
    const std::uint32_t headerSize = u32(4);
    EXPECT_EQ(headerSize % 4, 0u);
    EXPECT_EQ(u32(40), 0x464D4520u);             // " EMF"
    EXPECT_EQ(u32(44), 0x10000u);
    EXPECT_EQ(u32(48), emf.size());              // total bytes
    EXPECT_EQ(u32(52), 3u);                      // records
    // The bounds are inclusive, so a width of 23 ends at 22.
    EXPECT_EQ(u32(8 + 8), 22u);                  // bounds right, inclusive
    // At 96 dots per inch, 23 pixels are 58420 / 96 = 608.5 hundredths of a millimetre. Adding
    // half the divisor rounds this to 609, and the inclusive edge is 608.
    EXPECT_EQ(u32(24 + 8), (23u * 2540 + 48) / 96 - 1); // frame in 0.01 mm, rounded
    // Walk the records: the stretched bitmap, then the end record.
    std::size_t at = headerSize;
    EXPECT_EQ(u32(at), 81u);
    EXPECT_EQ(u32(at + 40), 23u);                // source width
    // Each record stores its own length at offset 4, so adding it leads to the next one. The
    // second record must then end exactly at the end of the data.
    at += u32(at + 4);
    EXPECT_EQ(u32(at), 14u);
    EXPECT_EQ(at + u32(at + 4), emf.size());
    // The end record repeats its length of 20 in its last four bytes, which lets a reader find it
    // from the back.
    EXPECT_EQ(u32(emf.size() - 4), 20u);
    // The resolution is a divisor in the frame computation, so 0 has to be refused.
    EXPECT_EQ(EncodeEmf(*image, 0, emf), ImageError::BadArgument);
}

TEST(ImageCodecs, FormatsAndMimeTypes)
{
    struct Case { ImageFormat format; const char* mime; };
    const Case cases[] = {{ImageFormat::Png, "image/png"}, {ImageFormat::Jpeg, "image/jpeg"},
                          {ImageFormat::Gif, "image/gif"}, {ImageFormat::Tiff, "image/tiff"},
                          {ImageFormat::Bmp, "image/bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mime);
        EXPECT_STREQ(ImageMimeType(c.format), c.mime);
        EXPECT_EQ(ImageFormatFromMime(c.mime), c.format);
    }
    // The lookup is case-sensitive: a different spelling of a known type gives Unknown.
    EXPECT_EQ(ImageFormatFromMime("image/PNG"), ImageFormat::Unknown);
}

TEST(ImageCodecs, SavedFilesAreReadableByOthers)
{
    Removed file{TempPath("mode.png")};
    ASSERT_EQ(SavePng(*TestImage(true), file.path), ImageError::None);
    EXPECT_EQ(::access(file.path.c_str(), R_OK), 0);
    // A missing folder is reported as a failed write; the save does not create it.
    EXPECT_EQ(SavePng(*TestImage(true), "/nonexistent-folder/x.png"), ImageError::WriteFailed);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Damaged copies of valid files of every format: each read gives an image or
// an error, never a crash, and an error leaves no image.
TEST(ImageCodecs, MutatedFilesNeverCrash)
{
    const auto image = TestImage(false);
    // One valid file per encoder is the starting point, so that mutated bytes get past the format
    // detection often enough to reach the decoders.
    std::vector<std::vector<std::uint8_t>> files(6);
    ASSERT_EQ(EncodePng(*image, files[0]), ImageError::None);
    ASSERT_EQ(EncodeJpeg(*image, 80, files[1]), ImageError::None);
    ASSERT_EQ(EncodeGif(*Bitmap::Create(9, 7), files[2]), ImageError::None);
    ASSERT_EQ(EncodeTiff(*image, files[3]), ImageError::None);
    ASSERT_EQ(EncodeBmp(*image, files[4]), ImageError::None);
    ASSERT_EQ(EncodeEmf(*image, 96, files[5]), ImageError::None);
    // A fixed seed makes each run use the same mutations, so a failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return seed >> 8;
    };
    int failures = 0, successes = 0;
    for (const auto& original : files) {
        for (int round = 0; round < 150; ++round) {
            std::vector<std::uint8_t> bytes = original;
            // Between 1 and 8 bytes are overwritten, and one round in five also cuts the file,
            // possibly to nothing. The cut comes last because picking a position needs a size
            // above zero.
            const int changes = 1 + static_cast<int>(next() % 8);
            for (int i = 0; i < changes; ++i)
                bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
            if (round % 5 == 0)
                bytes.resize(next() % bytes.size());
            std::shared_ptr<Bitmap> out;
            const ImageError error = LoadImageMemory(bytes, out);
            if (error == ImageError::None) {
                ASSERT_NE(out, nullptr);
                ++successes;
            } else {
                ASSERT_EQ(out, nullptr);
                ++failures;
            }
            // These two readers get the same bytes whatever their format. Their results are
            // ignored, since surviving the call is the whole check. The icon call reuses the
            // output pointer, so it has to stay after the assertions on it.
            IndexedBitmap indexed;
            (void)LoadGifIndexed(bytes, indexed);
            (void)LoadIcon(bytes, 16, 16, false, out);
        }
    }
    // Both counts must be above zero, or the mutations would be too harsh or too mild to exercise
    // both outcomes.
    EXPECT_GT(failures, 0);
    EXPECT_GT(successes, 0);
}

} // namespace
} // namespace platform
