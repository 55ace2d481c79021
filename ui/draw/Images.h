#pragma once

#include "platform/image/ImageCodecs.h"

#include <memory>
#include <string>

namespace platform
{
class Bitmap;
class Metafile;
struct IndexedBitmap;
}

// The images of the program: loading, copying, colour adjustment, reduction
// to a 256-colour palette and the savers chosen by MIME type. Images are
// 32-bit ARGB bitmaps shared by handle.

// The image system runs from start to stop (fonts are loaded at the start);
// images deleted outside that span are left alone.
void GdiPlusStart();
void GdiPlusStop();
bool IsGdiPlusRunning();
void DeleteImage(std::shared_ptr<platform::Bitmap>& image);

// Null on failure (missing or damaged file, unknown resource).
std::shared_ptr<platform::Bitmap> LoadImageFile(const std::string& path);
// A WMF or EMF picture, its records played (those of unknown kinds skipped);
// null for a missing file or one with a damaged record.
std::shared_ptr<platform::Metafile> LoadMetafileFile(const std::string& path);
std::shared_ptr<platform::Bitmap> LoadResourceBitmap(unsigned id);
std::shared_ptr<platform::Bitmap> LoadPngResource(unsigned id);
// The 32-bit entry of the icon resource nearest to the size; null when it has none.
std::shared_ptr<platform::Bitmap> LoadIconBitmap(unsigned id, int width, int height);
std::shared_ptr<platform::Bitmap> CloneImage(const platform::Bitmap& image);

// Saturation, brightness and contrast each from -1 to 1, 0 leaving it unchanged.
void AdjustImageColours(platform::Bitmap& bitmap, double saturation, double brightness, double contrast);

// An 8-bit palette image of six-bit colours; entry 0 is the transparent
// colour (0xRRGGBB, or -1 for none, then white). Null when more than 255
// colours are needed and nearest colours are not allowed.
std::unique_ptr<platform::IndexedBitmap> ReduceToPalette(const platform::Bitmap& bitmap, bool allowNearest,
                                                         int transparentColor);

// The encoder of a MIME type written exactly ("image/gif", "image/jpeg", "image/png").
[[nodiscard]] bool FindEncoder(const std::string& mime, platform::ImageFormat& format);
// Nothing is written when the encoder is missing, the image is null or cannot
// be encoded. Images are passed by pointer, so that calls never meet the
// platform's savers of the same names.
[[nodiscard]] platform::ImageError SaveImageAs(const platform::Bitmap* image, const std::string& path,
                                               const std::string& mime, int quality = 75);
[[nodiscard]] platform::ImageError SaveGif(const platform::Bitmap* image, const std::string& path);
[[nodiscard]] platform::ImageError SaveGif(const platform::IndexedBitmap* image, const std::string& path);
// Quality 0 to 100.
[[nodiscard]] platform::ImageError SaveJpeg(const platform::Bitmap* image, const std::string& path, int quality);
[[nodiscard]] platform::ImageError SavePng(const platform::Bitmap* image, const std::string& path);
