#pragma once

#include "platform/gdi/Geometry.h"

#include <memory>
#include <string>

// A recorded picture: device contexts and graphics draw into it, and it plays
// back at any size into another context or bitmap, or is saved as a picture file.

namespace platform {

class Bitmap;
class DeviceContext;

class Metafile {
public:
    // Width and height in pixels at the dpi: the frame the picture is made for.
    static std::shared_ptr<Metafile> Create(int width, int height, int dpi = 96);
    // A picture of the bitmap at its own size; null when it cannot be recorded.
    static std::shared_ptr<Metafile> FromBitmap(const Bitmap& picture, int dpi = 96);
    ~Metafile();
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    int Width() const;
    int Height() const;
    int Dpi() const;

    // Plays the picture scaled into the destination (logical units of the context).
    void Play(DeviceContext& dc, const Rect& destination) const;
    // The picture rendered at its size (times scale) on a transparent bitmap.
    std::shared_ptr<Bitmap> Render(double scale = 1) const;
    // An enhanced-metafile picture file of the rendering.
    [[nodiscard]] bool SaveEmf(const std::string& path) const;

    void* NativeSurface() const; // the recording cairo_surface_t*, for this layer
    struct Impl;
private:
    explicit Metafile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace platform
