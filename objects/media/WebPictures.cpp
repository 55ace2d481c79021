/*
 * Chooses a file format for a bitmap, writes the picture and returns its path. In the automatic
 * case the palette reduction decides: a reduced image goes out as GIF, a null result moves on to
 * JPEG or, at quality 0, to PNG.
 */
#include "objects/media/WebPictures.h"

#include "ui/draw/Images.h"

#include "platform/image/Bitmap.h"
#include "platform/image/IndexedBitmap.h"

#include <memory>
#include <string>

namespace
{
// The palette of ReduceToPalette takes 0xRRGGBB.
int ToRgb(int colour)
{
    // -1 must pass unchanged, as the byte swap would turn it into 0xFFFFFF, a real colour.
    if (colour == -1)
        return -1;
    // Swaps the outer bytes: 0x112233 becomes 0x332211.
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

String WithExtension(const String& target, const char* extension, std::string& osPath)
{
    const String path = target + extension;
    osPath = std::string(path.ToUTF8().GetText());
    return path;
}
} // namespace

String SaveImageForWeb(const String& target, const platform::Bitmap& bitmap, int format, int quality,
                       int transparentColour)
{
    std::string osPath;
    if (format == WebPictureAutomatic || format == WebPictureGif)
    {
        const bool forced = format == WebPictureGif;
        std::unique_ptr<platform::IndexedBitmap> paletted = ReduceToPalette(bitmap, forced, ToRgb(transparentColour));
        if (paletted)
        {
            const String path = WithExtension(target, ".gif", osPath);
            (void)SaveGif(paletted.get(), osPath);
            return path;
        }
        if (!forced && quality != 0)
        {
            const String path = WithExtension(target, ".jpg", osPath);
            (void)SaveJpeg(&bitmap, osPath, quality);
            return path;
        }
    }
    else if (format == WebPictureJpegBest || format == WebPictureJpeg)
    {
        const String path = WithExtension(target, ".jpg", osPath);
        (void)SaveJpeg(&bitmap, osPath, format == WebPictureJpegBest ? 100 : 75);
        return path;
    }
    // Reached by unlisted formats, by the automatic one at quality 0, and by a forced GIF whose
    // reduction returned null.
    const String path = WithExtension(target, ".png", osPath);
    (void)SavePng(&bitmap, osPath);
    return path;
}
