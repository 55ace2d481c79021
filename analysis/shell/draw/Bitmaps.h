#pragma once

#include "platform/gdi/Color.h"

#include <cstdint>
#include <string>
#include <vector>

// Bitmap files of the analysis program (".bmp"): the packed bitmap after the
// 14-byte file header, and what its header says.
namespace quorin
{

// The packed bitmap (header, colours, pixels), or false for a file that does
// not start with "BM", is cut, or whose header size is neither 12 nor 16 and more.
[[nodiscard]] bool LoadDibFile(const std::string& path, std::vector<std::uint8_t>* dib);
int DibHeaderSize(const std::vector<std::uint8_t>& dib);
int DibWidth(const std::vector<std::uint8_t>& dib);
int DibHeight(const std::vector<std::uint8_t>& dib);
// 2 to the bit count (core header), the used-colour count when the longer
// header gives one, 0 for 24 bits and more.
int DibColorCount(const std::vector<std::uint8_t>& dib);
// The colours of the bitmap's palette (the screen needs none: it is true colour).
std::vector<platform::ColorRef> GetBitmapPalette(const std::vector<std::uint8_t>& dib);

} // namespace quorin
