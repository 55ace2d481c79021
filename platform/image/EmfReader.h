#pragma once

#include "platform/image/ImageCodecs.h"

#include <cstdint>
#include <memory>
#include <span>

// Reads back the enhanced-metafile pictures that EncodeEmf writes: a header,
// one device-independent bitmap stretched over the whole frame, and the end
// record. A picture made of any other record (lines, texts, fonts: what other
// programs write) is Unsupported; a cut or inconsistent file is BadFormat.

namespace platform {

class Bitmap;

// dpi receives the resolution the picture was made for.
[[nodiscard]] ImageError DecodeEmf(std::span<const std::uint8_t> bytes, std::shared_ptr<Bitmap>& out, int& dpi);

} // namespace platform
