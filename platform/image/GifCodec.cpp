// GIF through giflib, in memory (so no file is created with giflib's private mode).
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"
#include "platform/image/IndexedBitmap.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace platform::codecs {

namespace {

// The read position over the encoded bytes, given to giflib as UserData, so it must outlive the
// GIF handle. The position never passes the end, which keeps the subtraction in ReadFromMemory
// from wrapping.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Hands out what is left when less than length remains; giflib takes the short count as a failed
// read. A negative length counts as 0.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                                reader->bytes.size() - reader->at);
    std::memcpy(buffer, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

// Appends to the vector that WriteGif passed as UserData. Returning the full length tells giflib
// that the write succeeded.
int WriteToMemory(GifFileType* gif, const GifByteType* buffer, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

// Reads records up to the first image, checking its size before any pixel
// memory is taken (a damaged header must not reserve gigabytes).
ImageError ReadFirstFrame(GifFileType* gif, IndexedBitmap& out)
{
    GraphicsControlBlock gcb;
    // Only this field is read later, so it is the only one that needs a start value for files
    // without a graphics control block.
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return ImageError::BadFormat;
        if (type == TERMINATE_RECORD_TYPE)
            return ImageError::BadFormat;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return ImageError::BadFormat;
            // block[0] is the length of the data behind it. Blocks are parsed as they come, so the
            // last valid one before the image decides the transparent colour.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                DGifExtensionToGCB(block[0], block + 1, &gcb);
            // The remaining sub-blocks must be read up to the null that ends them, or the next
            // record type would be taken from the middle of this extension.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return ImageError::BadFormat;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) != GIF_OK)
            return ImageError::BadFormat;
        const GifImageDesc d = gif->Image;
        // A colour table of the frame's own goes before the global one. Either belongs to gif and
        // is valid only until the handle is closed.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0 || map->ColorCount > 256)
            return ImageError::BadFormat;
        // A screen size of zero falls back to the size of the frame.
        const int width = gif->SWidth > 0 ? gif->SWidth : d.Width;
        const int height = gif->SHeight > 0 ? gif->SHeight : d.Height;
        if (width <= 0 || height <= 0 || d.Width <= 0 || d.Height <= 0)
            return ImageError::BadFormat;
        // Canvas and frame are both checked because each gets a buffer: raster has the frame's
        // size, out.indices the canvas's. The products are made in 64 bits so that they cannot
        // wrap before the comparison.
        if (width > Bitmap::MaxSide || height > Bitmap::MaxSide || d.Width > Bitmap::MaxSide ||
            d.Height > Bitmap::MaxSide ||
            static_cast<std::int64_t>(width) * height > Bitmap::MaxPixels ||
            static_cast<std::int64_t>(d.Width) * d.Height > Bitmap::MaxPixels)
            return ImageError::TooLarge;
        // An LZW code stands for at most 4096 pixels and takes at least two
        // bits: a frame larger than what the file can hold is refused before
        // its raster is allocated.
        if (static_cast<std::uint64_t>(d.Width) * d.Height > 4096ull * 4 * static_cast<const MemoryReader*>(gif->UserData)->bytes.size())
            return ImageError::BadFormat;
        // A 100-byte file gets past the check above with at most 4096 * 4 * 100 = 1638400 pixels,
        // so this allocation stays in proportion to the input.
        std::vector<GifPixelType> raster(static_cast<std::size_t>(d.Width) * d.Height);
        // Interlaced rows arrive in four passes; for a height of 10 they are 0 8, then 4, then 2
        // 6, then 1 3 5 7 9. Each is stored at its final place, so raster runs top to bottom in
        // both branches.
        if (d.Interlace) {
            static const int start[4] = {0, 4, 2, 1};
            static const int step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < d.Height; y += step[pass])
                    if (DGifGetLine(gif, raster.data() + static_cast<std::size_t>(y) * d.Width, d.Width) != GIF_OK)
                        return ImageError::BadFormat;
        } else if (DGifGetLine(gif, raster.data(), d.Width * d.Height) != GIF_OK) {
            return ImageError::BadFormat;
        }
        out.width = width;
        out.height = height;
        out.palette.clear();
        for (int i = 0; i < map->ColorCount; ++i) {
            const GifColorType& c = map->Colors[i];
            out.palette.push_back(0xFF000000u | (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) |
                                  c.Blue);
        }
        // An index outside the colour table counts as no transparency.
        out.transparentIndex =
            gcb.TransparentColor >= 0 && gcb.TransparentColor < map->ColorCount ? gcb.TransparentColor : -1;
        // Fills the canvas the frame does not cover: the transparent entry if there is one, else
        // the file's background, else entry 0. It is always a valid index, which the pixel loop
        // relies on.
        int background = out.transparentIndex >= 0 ? out.transparentIndex : gif->SBackGroundColor;
        if (background < 0 || background >= map->ColorCount)
            background = 0;
        out.indices.assign(static_cast<std::size_t>(width) * height, static_cast<std::uint8_t>(background));
        for (int y = 0; y < d.Height; ++y) {
            // The frame may reach over the canvas and is clipped: with Left 8, width 4 and a
            // canvas 10 wide, only columns 8 and 9 are kept.
            const int ty = d.Top + y;
            if (ty < 0 || ty >= height)
                continue;
            for (int x = 0; x < d.Width; ++x) {
                const int tx = d.Left + x;
                if (tx < 0 || tx >= width)
                    continue;
                int index = raster[static_cast<std::size_t>(y) * d.Width + x];
                // Codes can exceed a short colour table; replacing them keeps every stored index
                // inside the palette.
                if (index >= map->ColorCount)
                    index = background;
                out.indices[static_cast<std::size_t>(ty) * width + tx] = static_cast<std::uint8_t>(index);
            }
        }
        return ImageError::None;
    }
}

} // namespace

ImageError ReadGif(std::span<const std::uint8_t> bytes, IndexedBitmap& out)
{
    MemoryReader reader{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif)
        return ImageError::BadFormat;
    // DGifOpen has already read the screen size, so an oversized canvas is refused before any
    // record is read.
    if (gif->SWidth > Bitmap::MaxSide || gif->SHeight > Bitmap::MaxSide) {
        DGifCloseFile(gif, &error);
        return ImageError::TooLarge;
    }
    // Decoding into a local leaves out unchanged when the file turns out to be bad.
    IndexedBitmap image;
    const ImageError result = ReadFirstFrame(gif, image);
    if (result == ImageError::None)
        out = std::move(image);
    DGifCloseFile(gif, &error);
    return result;
}

ImageError WriteGif(const IndexedBitmap& image, std::vector<std::uint8_t>& out)
{
    out.clear();
    const int count = static_cast<int>(image.palette.size());
    // giflib wants a power of two of colours: 5 colours need 3 bits and a table of 8, whose 3
    // spare entries stay black.
    const int bits = std::max(1, GifBitSize(count));
    std::vector<GifColorType> colours(std::size_t(1) << bits);
    for (int i = 0; i < count; ++i) {
        colours[i].Red = static_cast<GifByteType>(image.palette[i] >> 16);
        colours[i].Green = static_cast<GifByteType>(image.palette[i] >> 8);
        colours[i].Blue = static_cast<GifByteType>(image.palette[i]);
    }
    // giflib copies the table for its own use, so this one remains ours and is freed on each way
    // out.
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    if (!map)
        return ImageError::WriteFailed;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return ImageError::WriteFailed;
    }
    bool ok = true;
    // Transparency needs the GIF89a signature. The version must be set before the screen
    // descriptor, because the signature is written along with it.
    EGifSetGifVersion(gif, image.transparentIndex >= 0);
    ok = EGifPutScreenDesc(gif, image.width, image.height, bits, 0, map) == GIF_OK;
    // A graphics control block applies to the image after it, so it has to go out before the image
    // descriptor.
    if (ok && image.transparentIndex >= 0) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = image.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    // EGifPutLine takes a writable buffer and may change it, so each row is copied out of the
    // const image.
    std::vector<GifPixelType> row(static_cast<std::size_t>(image.width));
    for (int y = 0; ok && y < image.height; ++y) {
        std::copy_n(image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width, row.begin());
        ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
    }
    // Closing writes the trailer into out and frees the handle, so it runs after a failure too,
    // and out is complete only once it has succeeded.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    if (!ok) {
        out.clear();
        return ImageError::WriteFailed;
    }
    return ImageError::None;
}

} // namespace platform::codecs
