// JPEG through libjpeg; its fatal errors come back here by longjmp and become error values.
#include "platform/image/CodecSet.h"

#include "platform/image/Bitmap.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform::codecs {

namespace {

// libjpeg knows the base part alone and hands its address back through info->err. It must stay the
// first member, so that OnFatal can cast that address to the whole struct and reach the jump
// buffer.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process. The library requires that this
// handler does not return, so it jumps to the setjmp of the running coder.
void OnFatal(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise print to stderr.
void OnMessage(j_common_ptr, int) {}

// The state a longjmp may skip over lives outside the function that calls setjmp.
struct ReadState {
    jpeg_decompress_struct info;
    ErrorManager error;
    std::shared_ptr<Bitmap> bitmap;
    std::vector<std::uint8_t> row;
};

ImageError DecodeJpeg(ReadState& s, std::span<const std::uint8_t> bytes)
{
    s.info.err = jpeg_std_error(&s.error.base);
    s.error.base.error_exit = OnFatal;
    s.error.base.emit_message = OnMessage;
    // Has to be armed before the first libjpeg call that can fail. It returns 0 when set; after a
    // longjmp it returns 1, and the branch releases libjpeg's memory.
    if (setjmp(s.error.jump)) {
        jpeg_destroy_decompress(&s.info);
        return ImageError::BadFormat;
    }
    jpeg_create_decompress(&s.info);
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&s.info);
        return ImageError::BadFormat;
    }
    if (s.info.image_width > static_cast<unsigned>(Bitmap::MaxSide) ||
        s.info.image_height > static_cast<unsigned>(Bitmap::MaxSide)) {
        jpeg_destroy_decompress(&s.info);
        return ImageError::TooLarge;
    }
    s.bitmap = Bitmap::Create(static_cast<int>(s.info.image_width), static_cast<int>(s.info.image_height));
    if (!s.bitmap) {
        jpeg_destroy_decompress(&s.info);
        return ImageError::TooLarge;
    }
    // Set after the header is read, which picks a default, and before decompression starts. It
    // gives three bytes a pixel, the step the loop below counts on; a colour space libjpeg cannot
    // turn into RGB ends in OnFatal.
    s.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.info);
    s.row.resize(static_cast<std::size_t>(s.info.output_width) * s.info.output_components);
    while (s.info.output_scanline < s.info.output_height) {
        JSAMPROW rows[1] = {s.row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(s.info.output_scanline);
        jpeg_read_scanlines(&s.info, rows, 1);
        std::uint32_t* dst = s.bitmap->Row(y);
        for (int x = 0; x < s.bitmap->Width(); ++x) {
            const std::uint8_t* px = s.row.data() + 3 * x;
            dst[x] = 0xFF000000u | (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
        }
    }
    jpeg_finish_decompress(&s.info);
    jpeg_destroy_decompress(&s.info);
    return ImageError::None;
}

struct WriteState {
    jpeg_compress_struct info;
    ErrorManager error;
    // jpeg_mem_dest allocates this with malloc. The final address and size stand here after
    // jpeg_finish_compress, and WriteJpeg copies the bytes out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> row;
};

ImageError EncodeJpeg(WriteState& s, const Bitmap& image, int quality)
{
    s.info.err = jpeg_std_error(&s.error.base);
    s.error.base.error_exit = OnFatal;
    s.error.base.emit_message = OnMessage;
    if (setjmp(s.error.jump)) {
        jpeg_destroy_compress(&s.info);
        return ImageError::WriteFailed;
    }
    jpeg_create_compress(&s.info);
    jpeg_mem_dest(&s.info, &s.buffer, &s.size);
    s.info.image_width = static_cast<JDIMENSION>(image.Width());
    s.info.image_height = static_cast<JDIMENSION>(image.Height());
    s.info.input_components = 3;
    s.info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already and resets the quality, so jpeg_set_quality has to
    // follow it.
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality, TRUE);
    jpeg_start_compress(&s.info, TRUE);
    s.row.resize(static_cast<std::size_t>(image.Width()) * 3);
    while (s.info.next_scanline < s.info.image_height) {
        const int y = static_cast<int>(s.info.next_scanline);
        for (int x = 0; x < image.Width(); ++x) {
            // JPEG has no alpha: transparent parts are laid on white, as a page shows them.
            const std::uint32_t p = image.Row(y)[x];
            const std::uint32_t a = p >> 24;
            auto channel = [p, a](int shift) {
                // Adds the white that shows through to a channel already multiplied by alpha:
                // alpha 128 and channel 64 give 64 + 127 = 191. The sum fits a byte as long as the
                // channel is not above alpha.
                return static_cast<std::uint8_t>(((p >> shift) & 0xFF) + (255 - a));
            };
            s.row[3 * x] = channel(16);
            s.row[3 * x + 1] = channel(8);
            s.row[3 * x + 2] = channel(0);
        }
        JSAMPROW rows[1] = {s.row.data()};
        jpeg_write_scanlines(&s.info, rows, 1);
    }
    jpeg_finish_compress(&s.info);
    jpeg_destroy_compress(&s.info);
    return ImageError::None;
}

} // namespace

ImageError ReadJpeg(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out)
{
    // make_unique zeroes the struct, so destroying it after an early error finds no libjpeg memory
    // and does nothing.
    auto state = std::make_unique<ReadState>();
    const ImageError error = DecodeJpeg(*state, bytes);
    if (error == ImageError::None)
        out = std::move(state->bitmap);
    return error;
}

ImageError WriteJpeg(const Bitmap& image, int quality, std::vector<std::uint8_t>& out)
{
    auto state = std::make_unique<WriteState>();
    const ImageError error = EncodeJpeg(*state, image, quality);
    if (error == ImageError::None && state->buffer)
        out.assign(state->buffer, state->buffer + state->size);
    std::free(state->buffer);
    return error == ImageError::None && out.empty() ? ImageError::WriteFailed : error;
}

} // namespace platform::codecs
