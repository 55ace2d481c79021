/*
 * Chooses the codec for image bytes and moves encoded pictures to and from disk. A load goes from
 * ReadImageBytes to DetectImageFormat, which judges by the leading bytes and not by the file name,
 * and on to one reader under GuardedRead. A save goes through EncodeAndWrite, which encodes the
 * whole picture in memory, and then WriteImageBytes, which swaps a finished temporary file into
 * place. The functions keep no state between calls, and failures come back as ImageError values.
 */
#include "platform/image/ImageCodecs.h"

#include "platform/image/Bitmap.h"
#include "platform/image/CodecSet.h"
#include "platform/image/IndexedBitmap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {

const char* ImageErrorText(ImageError error)
{
    switch (error) {
    case ImageError::None: return "no error";
    case ImageError::NotFound: return "file not found";
    case ImageError::ReadFailed: return "the file could not be read";
    case ImageError::BadFormat: return "not a readable image";
    case ImageError::TooLarge: return "image too large";
    case ImageError::Unsupported: return "image variant not supported";
    case ImageError::NotFound32Bit: return "no 32-bit icon entry";
    case ImageError::WriteFailed: return "the file could not be written";
    case ImageError::BadArgument: return "bad argument";
    }
    return "unknown error";
}

ImageFormat DetectImageFormat(std::span<const std::uint8_t> b)
{
    // The length is tested first, so input shorter than a signature, or empty, just does not
    // match.
    auto starts = [&b](std::initializer_list<int> sig) {
        if (b.size() < sig.size())
            return false;
        std::size_t i = 0;
        for (int v : sig)
            if (b[i++] != v)
                return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
        return ImageFormat::Png;
    if (starts({0xFF, 0xD8, 0xFF}))
        return ImageFormat::Jpeg;
    if (starts({'G', 'I', 'F', '8'}))
        return ImageFormat::Gif;
    // The two byte orders of TIFF: 42 is stored low byte first after II and high byte first after
    // MM.
    if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42}))
        return ImageFormat::Tiff;
    if (starts({'B', 'M'}))
        return ImageFormat::Bmp;
    if (starts({0, 0, 1, 0}))
        return ImageFormat::Ico;
    // The record type 1 alone would match much other data, so the signature at offset 40 is
    // required as well; 44 is 40 plus its 4 bytes.
    if (starts({1, 0, 0, 0}) && b.size() >= 44 && codecs::ReadLe32(b, 40) == 0x464D4520)
        return ImageFormat::Emf;
    return ImageFormat::Unknown;
}

const char* ImageMimeType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png: return "image/png";
    case ImageFormat::Jpeg: return "image/jpeg";
    case ImageFormat::Gif: return "image/gif";
    case ImageFormat::Tiff: return "image/tiff";
    case ImageFormat::Bmp: return "image/bmp";
    case ImageFormat::Ico: return "image/x-icon";
    case ImageFormat::Emf: return "image/x-emf";
    case ImageFormat::Unknown: break;
    }
    return "";
}

ImageFormat ImageFormatFromMime(const std::string& mime)
{
    // Searching through ImageMimeType keeps both directions in step, but a new format must also be
    // added to this list. The match is exact, so "image/jpg" or different capitals give Unknown.
    for (auto f : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Gif, ImageFormat::Tiff, ImageFormat::Bmp,
                   ImageFormat::Ico, ImageFormat::Emf})
        if (mime == ImageMimeType(f))
            return f;
    return ImageFormat::Unknown;
}

namespace {

ImageError DecodeSniffed(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out)
{
    std::shared_ptr<Bitmap> image;
    ImageError error = ImageError::BadFormat;
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png: error = codecs::ReadPng(bytes, image); break;
    case ImageFormat::Jpeg: error = codecs::ReadJpeg(bytes, image); break;
    case ImageFormat::Gif: {
        IndexedBitmap indexed;
        error = codecs::ReadGif(bytes, indexed);
        if (error == ImageError::None) {
            // Indexed pixels are expanded to a full bitmap; a null result is turned into an error
            // so that success always comes with a picture from this branch.
            image = indexed.ToBitmap();
            if (!image)
                error = ImageError::BadFormat;
        }
        break;
    }
    case ImageFormat::Tiff: error = codecs::ReadTiff(bytes, image); break;
    case ImageFormat::Bmp: error = codecs::ReadBmp(bytes, image); break;
    // Asks for a 32 by 32 entry and does not insist on 32-bit colour; LoadIcon lets the caller
    // choose both.
    case ImageFormat::Ico: error = codecs::ReadIcon(bytes, 32, 32, false, image); break;
    // Metafiles are recognised but not decoded here. DecodeEmf reads them, and also returns their
    // resolution.
    case ImageFormat::Emf: error = ImageError::Unsupported; break;
    case ImageFormat::Unknown: error = ImageError::BadFormat; break;
    }
    if (error == ImageError::None)
        out = std::move(image);
    return error;
}

} // namespace

// out is emptied first and set only on success, so an old picture never survives a failed load.
ImageError LoadImageMemory(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out)
{
    out.reset();
    return codecs::GuardedRead([&] { return DecodeSniffed(bytes, out); });
}

ImageError ReadImageBytes(const std::string& path, std::vector<std::uint8_t>& out)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that a part of the path is a file and not a directory, so the target cannot
    // exist either.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ImageError::NotFound : ImageError::ReadFailed;
    // Image files beyond this are not pictures the program makes or reads.
    constexpr std::size_t limit = std::size_t(1) << 30;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal can interrupt the read before any data arrives; that is no error and the
            // read is repeated.
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            return ImageError::ReadFailed;
        }
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
        // Checked after each chunk and not from the file's size, so it also holds for pipes and
        // growing files. At most one buffer, 65536 bytes, is stored beyond the limit of 1 GiB.
        if (out.size() > limit) {
            ::close(fd);
            out.clear();
            return ImageError::TooLarge;
        }
    }
    ::close(fd);
    return ImageError::None;
}

ImageError LoadImageFile(const std::string& path, std::shared_ptr<Bitmap>& out)
{
    out.reset();
    std::vector<std::uint8_t> bytes;
    const ImageError error = ReadImageBytes(path, bytes);
    if (error != ImageError::None)
        return error;
    return LoadImageMemory(bytes, out);
}

// Only GIF input is accepted. Unlike LoadImageMemory, a failure leaves out as the caller passed
// it.
ImageError LoadGifIndexed(std::span<const std::uint8_t> bytes, IndexedBitmap& out)
{
    if (DetectImageFormat(bytes) != ImageFormat::Gif)
        return ImageError::BadFormat;
    IndexedBitmap image;
    const ImageError error = codecs::GuardedRead([&] { return codecs::ReadGif(bytes, image); });
    if (error == ImageError::None)
        out = std::move(image);
    return error;
}

ImageError LoadIcon(std::span<const std::uint8_t> bytes, int width, int height, bool only32Bit,
                    std::shared_ptr<Bitmap>& out)
{
    out.reset();
    return codecs::GuardedRead([&] { return codecs::ReadIcon(bytes, width, height, only32Bit, out); });
}

ImageError EncodePng(const Bitmap& image, std::vector<std::uint8_t>& out) { return codecs::WritePng(image, out); }

ImageError EncodeJpeg(const Bitmap& image, int quality, std::vector<std::uint8_t>& out)
{
    if (quality < 0 || quality > 100)
        return ImageError::BadArgument;
    return codecs::WriteJpeg(image, quality, out);
}

ImageError EncodeGif(const IndexedBitmap& image, std::vector<std::uint8_t>& out)
{
    // WriteGif reads the indices row by row without checking their number, so an inconsistent
    // image has to be stopped here.
    if (!image.IsValid())
        return ImageError::BadArgument;
    return codecs::WriteGif(image, out);
}

ImageError EncodeGif(const Bitmap& image, std::vector<std::uint8_t>& out)
{
    // Without loss only: every colour gets an entry, and all fully
    // transparent pixels share entry 0.
    IndexedBitmap indexed;
    indexed.width = image.Width();
    indexed.height = image.Height();
    indexed.indices.resize(static_cast<std::size_t>(image.Width()) * image.Height());
    // Maps each colour without its alpha to its place in the palette, so a repeated colour reuses
    // its entry.
    std::unordered_map<std::uint32_t, int> entries;
    bool transparent = false;
    // The break leaves only the inner loop; the flag in the outer condition ends the scan.
    for (int y = 0; y < image.Height() && !transparent; ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.Row(y)[x] >> 24) == 0) {
                transparent = true;
                break;
            }
    if (transparent) {
        // Pushed before any colour so that it gets index 0. It is not put into entries, so a
        // visible white pixel gets an entry of its own and does not turn transparent.
        indexed.palette.push_back(0xFFFFFF);
        indexed.transparentIndex = 0;
    }
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.GetPixel(x, y);
            int index = 0;
            if ((p >> 24) != 0 || !transparent) {
                const std::uint32_t rgb = p & 0xFFFFFF;
                auto found = entries.find(rgb);
                if (found == entries.end()) {
                    // A 257th entry would not fit the byte index. With the transparent entry
                    // taken, 255 visible colours remain; an image with more is refused, not
                    // reduced.
                    if (indexed.palette.size() >= 256)
                        return ImageError::BadArgument;
                    index = static_cast<int>(indexed.palette.size());
                    indexed.palette.push_back(rgb);
                    entries.emplace(rgb, index);
                } else {
                    index = found->second;
                }
            }
            indexed.indices[static_cast<std::size_t>(y) * image.Width() + x] = static_cast<std::uint8_t>(index);
        }
    }
    return codecs::WriteGif(indexed, out);
}

ImageError EncodeTiff(const Bitmap& image, std::vector<std::uint8_t>& out) { return codecs::WriteTiff(image, out); }
ImageError EncodeBmp(const Bitmap& image, std::vector<std::uint8_t>& out) { return codecs::WriteBmp(image, out); }

// Replaces path as a whole: the bytes go to a temporary file that is renamed at the end, so other
// programs see either the old file or the complete new one.
ImageError WriteImageBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        return ImageError::BadArgument;
    // The temporary file lies in the target's directory because rename cannot cross file systems.
    // mkstemp needs the six X at the end and overwrites them with the name it chose.
    std::string temp = path + ".tmpXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return ImageError::WriteFailed;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure too, since repeating it might never finish.
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return ImageError::WriteFailed;
        }
        // write may take only part of the data, so the next round goes on from the first byte not
        // yet written.
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; a picture is an ordinary document.
    const bool ok = ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // The order matters: close runs even if an earlier step failed, so the descriptor is not
    // leaked, and rename runs only after the data has been synced and closed without error.
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return ImageError::WriteFailed;
    }
    return ImageError::None;
}

namespace {

// encode is called once with an empty vector and returns an ImageError. The file is not opened
// unless it succeeds, so a refused picture leaves an existing file alone.
template <typename Encode>
ImageError EncodeAndWrite(const std::string& path, Encode encode)
{
    std::vector<std::uint8_t> bytes;
    const ImageError error = encode(bytes);
    if (error != ImageError::None)
        return error;
    return WriteImageBytes(path, bytes);
}

} // namespace

ImageError SavePng(const Bitmap& image, const std::string& path)
{
    // The lambda captures by reference, which holds because EncodeAndWrite calls it before
    // returning and does not keep it.
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodePng(image, bytes); });
}
// A quality outside 0 to 100 comes back as BadArgument from EncodeJpeg, before path is touched.
ImageError SaveJpeg(const Bitmap& image, const std::string& path, int quality)
{
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodeJpeg(image, quality, bytes); });
}
ImageError SaveGif(const IndexedBitmap& image, const std::string& path)
{
    // The type of image selects the EncodeGif overload: this one keeps the palette as given, the
    // Bitmap one below builds a palette first.
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodeGif(image, bytes); });
}
// Fails with BadArgument when the picture needs more than 256 palette entries.
ImageError SaveGif(const Bitmap& image, const std::string& path)
{
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodeGif(image, bytes); });
}
ImageError SaveTiff(const Bitmap& image, const std::string& path)
{
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodeTiff(image, bytes); });
}
ImageError SaveBmp(const Bitmap& image, const std::string& path)
{
    return EncodeAndWrite(path, [&](auto& bytes) { return EncodeBmp(image, bytes); });
}

} // namespace platform
