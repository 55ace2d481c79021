#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Reading and writing image files. Every reader gives 32-bit ARGB (GIF also
// as an indexed image); a damaged or unknown file gives an error and no image.
// Paths are file-system paths in UTF-8. A file is written completely or not
// at all (through a temporary file beside it).

namespace platform {

class Bitmap;
struct IndexedBitmap;

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Tiff, Bmp, Ico, Emf };

enum class ImageError {
    None,
    NotFound,     // no such file
    ReadFailed,   // the file could not be read
    BadFormat,    // not an image of a known format, or damaged
    TooLarge,     // larger than Bitmap::MaxSide / MaxPixels
    Unsupported,  // a variant that is not read or written here
    NotFound32Bit,// an icon without a 32-bit entry (when one is required)
    WriteFailed,  // the file could not be written
    BadArgument,  // empty image, quality out of range, too many colours ...
};

const char* ImageErrorText(ImageError error);

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);
// The MIME type of a format ("image/png" ...); empty for Unknown.
const char* ImageMimeType(ImageFormat format);
// The format of a MIME type written exactly so ("image/gif" ...); Unknown otherwise.
ImageFormat ImageFormatFromMime(const std::string& mime);

[[nodiscard]] ImageError LoadImageMemory(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out);
[[nodiscard]] ImageError LoadImageFile(const std::string& path, std::shared_ptr<Bitmap>& out);
// The first frame of a GIF with its palette and transparent entry.
[[nodiscard]] ImageError LoadGifIndexed(std::span<const std::uint8_t> bytes, IndexedBitmap& out);
// The entry of an icon file nearest to the size (|dw| + |dh|, first of equals);
// 32-bit entries are preferred, and required when only32Bit is set.
[[nodiscard]] ImageError LoadIcon(std::span<const std::uint8_t> bytes, int width, int height, bool only32Bit,
                                  std::shared_ptr<Bitmap>& out);

// Encoding into memory. JPEG quality 0..100; a GIF of a 32-bit bitmap needs at
// most 256 colours (fully transparent pixels share one transparent entry).
[[nodiscard]] ImageError EncodePng(const Bitmap& image, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError EncodeJpeg(const Bitmap& image, int quality, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError EncodeGif(const IndexedBitmap& image, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError EncodeGif(const Bitmap& image, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError EncodeTiff(const Bitmap& image, std::vector<std::uint8_t>& out);
[[nodiscard]] ImageError EncodeBmp(const Bitmap& image, std::vector<std::uint8_t>& out);

[[nodiscard]] ImageError SavePng(const Bitmap& image, const std::string& path);
[[nodiscard]] ImageError SaveJpeg(const Bitmap& image, const std::string& path, int quality);
[[nodiscard]] ImageError SaveGif(const IndexedBitmap& image, const std::string& path);
[[nodiscard]] ImageError SaveGif(const Bitmap& image, const std::string& path);
[[nodiscard]] ImageError SaveTiff(const Bitmap& image, const std::string& path);
[[nodiscard]] ImageError SaveBmp(const Bitmap& image, const std::string& path);

// Writes bytes to a path through a temporary file and a rename.
[[nodiscard]] ImageError WriteImageBytes(const std::string& path, std::span<const std::uint8_t> bytes);
[[nodiscard]] ImageError ReadImageBytes(const std::string& path, std::vector<std::uint8_t>& out);

} // namespace platform
