// PNG through libpng's simplified interface.
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace platform::codecs {

namespace {
// Deflate expands a byte to at most 1032 bytes, and a byte holds at most 8
// pixels: a file whose size cannot hold the declared picture is refused
// before the picture is allocated.
constexpr std::uint64_t MaxPixelsPerByte = 1032 * 8;
} // namespace

ImageError ReadPng(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return ImageError::BadFormat;
    if (image.width == 0 || image.height == 0 || image.width > Bitmap::MaxSide || image.height > Bitmap::MaxSide) {
        png_image_free(&image);
        return ImageError::TooLarge;
    }
    if (std::uint64_t(image.width) * image.height > MaxPixelsPerByte * bytes.size()) {
        png_image_free(&image);
        return ImageError::BadFormat;
    }
    auto bitmap = Bitmap::Create(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!bitmap) {
        png_image_free(&image);
        return ImageError::TooLarge;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, bitmap->Data(), bitmap->Stride(), nullptr)) {
        png_image_free(&image);
        return ImageError::BadFormat;
    }
    std::uint32_t* p = bitmap->Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(bitmap->Width()) * bitmap->Height(); i < n; ++i)
        p[i] = Bitmap::Premultiply(p[i]);
    out = std::move(bitmap);
    return ImageError::None;
}

namespace {

// Charts and screens are mostly flat colours: unfiltered rows at a middle
// deflate level come out about as small as libpng's adaptive filtering at
// its default level, in a tenth of the time.
constexpr int PngCodecDeflateLevel = 4;

struct PngCodecSink {
    std::vector<std::uint8_t>* out;
    bool failed;
};

void PngCodecAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngCodecSink*>(png_get_io_ptr(png));
    if (sink->failed)
        return;
    // No exception may cross libpng's C frames.
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
}

void PngCodecFlush(png_structp) {}

[[noreturn]] void PngCodecError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngCodecWarning(png_structp, png_const_charp) {}

void PngCodecStraightRow(const std::uint32_t* pixels, int width, bool alpha, png_bytep row)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t argb = Bitmap::Unpremultiply(pixels[x]);
        *row++ = static_cast<png_byte>(argb >> 16);
        *row++ = static_cast<png_byte>(argb >> 8);
        *row++ = static_cast<png_byte>(argb);
        if (alpha)
            *row++ = static_cast<png_byte>(argb >> 24);
    }
}

// Only plain locals live here, so libpng's longjmp on an error skips no
// destructor; the row buffer belongs to the caller.
bool PngCodecEncode(const Bitmap& source, bool alpha, png_bytep row, PngCodecSink& sink)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngCodecError, PngCodecWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, PngCodecAppend, PngCodecFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.Width()), static_cast<png_uint_32>(source.Height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, PngCodecDeflateLevel);
    png_write_info(png, info);
    for (int y = 0; y < source.Height(); ++y) {
        PngCodecStraightRow(source.Row(y), source.Width(), alpha, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// An opaque picture is written without its alpha channel: a quarter less to
// compress, and it reads back to the same pixels.
ImageError WritePng(const Bitmap& source, std::vector<std::uint8_t>& out)
{
    const bool alpha = !source.IsOpaque();
    std::vector<png_byte> row(static_cast<std::size_t>(source.Width()) * (alpha ? 4 : 3));
    out.clear();
    out.reserve(16384 + row.size() * static_cast<std::size_t>(source.Height()) / 16);
    PngCodecSink sink{&out, false};
    if (!PngCodecEncode(source, alpha, row.data(), sink) || sink.failed) {
        out.clear();
        return ImageError::WriteFailed;
    }
    return ImageError::None;
}

} // namespace platform::codecs
