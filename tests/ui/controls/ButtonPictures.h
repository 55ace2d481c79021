#pragma once

#include "platform/image/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pictures of the pickers and font buttons, drawn from character grids:
// the hover and pressed frames of the colour grid (bitmaps 32772 and 32761)
// and the eight button pictures (PNG 33179 ...). The files under
// resources/images/pickers are made from these (SUITE_WRITE_PICTURES=1 when
// running the picture test writes them anew).
namespace pickertest
{

struct Picture
{
    unsigned id;
    const char* type; // "BITMAP" or "PNG"
    std::string file; // under resources/images/pickers
    std::shared_ptr<platform::Bitmap> image;
};

std::vector<Picture> MakePictures();
// The encoded bytes of a picture (BMP for "BITMAP", PNG otherwise); empty on failure.
std::vector<std::uint8_t> Encode(const Picture& picture);

} // namespace pickertest
