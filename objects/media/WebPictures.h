#pragma once

#include "core/text/String.h"

namespace platform
{
class Bitmap;
}

// Formats of pictures written for web pages.
enum WebPictureFormat : int
{
    WebPictureAutomatic = 0, // GIF when 255 colours do, else JPEG (quality not 0) or PNG
    WebPictureGif = 1,       // GIF, further colours mapped to the nearest
    WebPictureJpegBest = 2,  // JPEG at quality 100
    WebPictureJpeg = 3,      // JPEG at quality 75
};

// Saves a bitmap for a web page under the target (a path without extension)
// and returns the target with the extension used. Any other format is PNG.
// The transparent colour (0xBBGGRR, -1 for none) goes into GIF palettes.
// Write errors are not reported: the path is returned in every case.
String SaveImageForWeb(const String& target, const platform::Bitmap& bitmap, int format, int quality,
                       int transparentColour);
