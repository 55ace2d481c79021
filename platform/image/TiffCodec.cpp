// TIFF through libtiff over an in-memory stream.
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::codecs {

namespace {

// The in-memory file behind a TIFF handle. With an output it is a growing file, else a fixed view
// of the input. libtiff keeps the address of this object, so it must outlive the handle.
struct MemoryStream {
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t>* output = nullptr;
    // May lie beyond the end after a seek; reads then give nothing and a write fills the gap with
    // zeros.
    toff_t at = 0;

    toff_t Size() const { return output ? output->size() : input.size(); }
    const std::uint8_t* Bytes() const { return output ? output->data() : input.data(); }
};

// Gives a short count at the end: at position 90 of 100 bytes, a request for 20 returns 10. The
// position is tested first because the unsigned subtraction below would wrap past the end.
tsize_t StreamRead(thandle_t h, tdata_t buffer, tsize_t size)
{
    auto* s = static_cast<MemoryStream*>(h);
    if (size <= 0 || s->at >= s->Size())
        return 0;
    const toff_t n = std::min<toff_t>(static_cast<toff_t>(size), s->Size() - s->at);
    std::memcpy(buffer, s->Bytes() + s->at, n);
    s->at += n;
    return static_cast<tsize_t>(n);
}

// Overwrites in place and grows the vector only when the write passes its end: with 8 bytes held,
// 10 bytes written at position 4 leave 14. libtiff relies on this when it goes back to fill in
// directory offsets.
tsize_t StreamWrite(thandle_t h, tdata_t buffer, tsize_t size)
{
    auto* s = static_cast<MemoryStream*>(h);
    if (!s->output || size < 0)
        return 0;
    const toff_t end = s->at + static_cast<toff_t>(size);
    if (end > s->output->size())
        s->output->resize(end);
    std::memcpy(s->output->data() + s->at, buffer, static_cast<std::size_t>(size));
    s->at = end;
    return size;
}

toff_t StreamSeek(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = s->at;
    else if (whence == SEEK_END)
        base = s->Size();
    // Signed arithmetic lets an offset that stands for a negative number move backwards: -4 from
    // the end of 100 bytes gives 96. A target before the start fails and leaves the position as it
    // was.
    const auto target = static_cast<std::int64_t>(base) + static_cast<std::int64_t>(offset);
    if (target < 0)
        return static_cast<toff_t>(-1);
    s->at = static_cast<toff_t>(target);
    return s->at;
}

// Nothing to release: the bytes belong to the caller of ReadTiff or WriteTiff.
int StreamClose(thandle_t) { return 0; }
toff_t StreamSize(thandle_t h) { return static_cast<MemoryStream*>(h)->Size(); }
// Zero means that mapping is not offered, so libtiff goes through StreamRead.
int StreamMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void StreamUnmap(thandle_t, tdata_t, toff_t) {}

// libtiff prints its warnings and errors otherwise; a bad file is reported by the result.
void SilenceLibrary()
{
    // The handlers are global to the library, so setting them once serves each later open.
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

TIFF* OpenStream(MemoryStream& stream, const char* mode)
{
    SilenceLibrary();
    return TIFFClientOpen("memory", mode, &stream, StreamRead, StreamWrite, StreamSeek, StreamClose, StreamSize,
                          StreamMap, StreamUnmap);
}

// The most that a compressed strip or tile is taken to expand to; beyond it the
// file cannot hold the image it declares.
constexpr std::uint64_t MaxCompressionRatio = 4096;

// Whether the strip or tile table can hold the declared image, checked
// before anything is allocated for it: enough strips or tiles to cover it,
// each lying inside the file, and enough bytes for the pixels.
bool TableCoversImage(TIFF* tiff, std::uint32_t width, std::uint32_t height, std::uint64_t fileSize)
{
    std::uint64_t pieces = 0;
    std::uint64_t needed = 0;
    std::uint64_t rawSize = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Separate planes keep each sample in strips or tiles of its own, so three samples need three
    // times as many.
    const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? std::max<std::uint16_t>(samples, 1) : 1;
    if (TIFFIsTiled(tiff)) {
        std::uint32_t tw = 0, th = 0;
        if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &th) || !tw || !th)
            return false;
        pieces = TIFFNumberOfTiles(tiff);
        // Rounds up in both directions: a 1000 × 600 image in 256 × 256 tiles needs 4 × 3 = 12 per
        // plane. The sums are 64-bit so that a huge declared side cannot wrap.
        needed = ((width + std::uint64_t(tw) - 1) / tw) * ((height + std::uint64_t(th) - 1) / th) * planes;
        rawSize = needed * TIFFTileSize64(tiff);
    } else {
        std::uint32_t rows = height;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        // The tag's default is the largest 32-bit number, meaning one strip for the whole image,
        // so it is cut to the height. At least 1 keeps the division below valid.
        rows = std::max<std::uint32_t>(1, std::min(rows, height));
        pieces = TIFFNumberOfStrips(tiff);
        needed = ((height + std::uint64_t(rows) - 1) / rows) * planes;
        // For separate planes the scanline size covers one plane, hence the factor.
        rawSize = TIFFScanlineSize64(tiff) * height * (planar == PLANARCONFIG_SEPARATE ? planes : 1);
    }
    if (pieces < needed || rawSize == 0)
        return false;
    std::uint64_t present = 0;
    // The 32-bit index is enough because needed is at most pieces, which came from a 32-bit count.
    for (std::uint32_t i = 0; i < needed; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const std::uint64_t count = TIFFGetStrileByteCount(tiff, i);
        // The offset is compared first so that the subtraction cannot wrap. In a file of 1000
        // bytes, offset 900 allows a count of 100 but not 101.
        if (count == 0 || offset > fileSize || count > fileSize - offset)
            return false;
        present += count;
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const std::uint64_t ratio = compression == COMPRESSION_NONE ? 1 : MaxCompressionRatio;
    // An image of 30,000 raw bytes needs at least 8 compressed bytes (8 × 4096 = 32,768), but all
    // 30,000 when stored uncompressed.
    return present * ratio >= rawSize;
}

} // namespace

// Decodes the first image of the file. The checks run from cheap to costly, and the bitmap is
// allocated only after the strip or tile table has been found able to fill it. On failure out is
// left untouched.
ImageError ReadTiff(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out)
{
    MemoryStream stream;
    stream.input = bytes;
    // The "m" turns off memory mapping.
    TIFF* tiff = OpenStream(stream, "rm");
    if (!tiff)
        return ImageError::BadFormat;
    // A missing tag leaves its zero here, which is then refused as a bad format.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0) {
        TIFFClose(tiff);
        return ImageError::BadFormat;
    }
    if (static_cast<std::uint64_t>(width) * height > static_cast<std::uint64_t>(Bitmap::MaxPixels)) {
        TIFFClose(tiff);
        return ImageError::TooLarge;
    }
    if (!TableCoversImage(tiff, width, height, bytes.size())) {
        TIFFClose(tiff);
        return ImageError::BadFormat;
    }
    // The sides are tested before the casts to int, since a long thin image can pass the pixel
    // limit and still have too long a side.
    auto bitmap = width <= static_cast<std::uint32_t>(Bitmap::MaxSide) && height <= static_cast<std::uint32_t>(Bitmap::MaxSide)
                      ? Bitmap::Create(static_cast<int>(width), static_cast<int>(height))
                      : nullptr;
    if (!bitmap) {
        TIFFClose(tiff);
        return ImageError::TooLarge;
    }
    // The RGBA reader gives associated (premultiplied) alpha, red in the low
    // byte; it reads into the bitmap itself, which is then reordered in place.
    std::uint32_t* dst = bitmap->Data();
    // Asks for the top row first, as Bitmap stores it. The final 0 tells libtiff to carry on after
    // a decoding error where it can.
    const int ok = TIFFReadRGBAImageOriented(tiff, width, height, dst, ORIENTATION_TOPLEFT, 0);
    TIFFClose(tiff);
    if (!ok)
        return ImageError::BadFormat;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = dst[i];
        // Swaps red and blue: 0xFF332211 from libtiff becomes 0xFF112233.
        dst[i] = (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
    }
    out = std::move(bitmap);
    return ImageError::None;
}

ImageError WriteTiff(const Bitmap& image, std::vector<std::uint8_t>& out)
{
    out.clear();
    MemoryStream stream;
    stream.output = &out;
    TIFF* tiff = OpenStream(stream, "w");
    if (!tiff)
        return ImageError::WriteFailed;
    // Declares straight alpha, which matches the unpremultiplied samples written below.
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.Height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Must follow the width, sample and depth tags, because libtiff works out the strip size from
    // the length of a row.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width()) * 4);
    bool ok = true;
    for (int y = 0; ok && y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = Bitmap::Unpremultiply(image.Row(y)[x]);
            row[4 * x] = static_cast<std::uint8_t>(p >> 16);
            row[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
            row[4 * x + 2] = static_cast<std::uint8_t>(p);
            row[4 * x + 3] = static_cast<std::uint8_t>(p >> 24);
        }
        ok = TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    // Closing writes the last strip and the directory into out, so out is complete only from here
    // on, and the stream must still be alive.
    TIFFClose(tiff);
    if (!ok || out.empty()) {
        out.clear();
        return ImageError::WriteFailed;
    }
    return ImageError::None;
}

} // namespace platform::codecs
