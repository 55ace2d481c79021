// PNG through libpng's simplified interface.
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"

#include <png.h>

#include <cstdint>
#include <cstring>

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

ImageError WritePng(const Bitmap& source, std::vector<std::uint8_t>& out)
{
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(source.Width()) * source.Height());
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x)
            straight[static_cast<std::size_t>(y) * source.Width() + x] = Bitmap::Unpremultiply(source.Row(y)[x]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, straight.data(), source.Stride(), nullptr))
        return ImageError::WriteFailed;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight.data(), source.Stride(), nullptr)) {
        out.clear();
        return ImageError::WriteFailed;
    }
    out.resize(size);
    return ImageError::None;
}

} // namespace platform::codecs
