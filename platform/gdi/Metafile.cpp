/*
 * Keeps a picture as a cairo recording surface with a fixed frame in pixels and a dpi, and replays
 * it by using that surface as a paint source. Create makes the empty recording and FromBitmap
 * paints one image into it. Play scales the frame into a rectangle of a device context, while
 * Render replays it into a new bitmap. SaveEmf writes that rendering, so the file holds pixels and
 * not the recorded drawing calls.
 */
#include "platform/gdi/Metafile.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceSurface.h"
#include "platform/image/Bitmap.h"
#include "platform/image/EmfWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

// Owns the recording; the destructor also releases it when Create gives up after a failed surface
// status.
struct Metafile::Impl {
    cairo_surface_t* recording = nullptr;
    int width = 0;
    int height = 0;
    int dpi = 96;
    ~Impl()
    {
        if (recording)
            cairo_surface_destroy(recording);
    }
};

Metafile::Metafile(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
Metafile::~Metafile() = default;

std::shared_ptr<Metafile> Metafile::Create(int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || width > Bitmap::MaxSide || height > Bitmap::MaxSide || dpi <= 0)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    const cairo_rectangle_t extents{0, 0, double(width), double(height)};
    impl->recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    if (cairo_surface_status(impl->recording) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    impl->width = width;
    impl->height = height;
    impl->dpi = dpi;
    return std::shared_ptr<Metafile>(new Metafile(std::move(impl)));
}

std::shared_ptr<Metafile> Metafile::FromBitmap(const Bitmap& picture, int dpi)
{
    auto metafile = Create(picture.Width(), picture.Height(), dpi);
    if (!metafile)
        return nullptr;
    // Cairo reads the pixels without writing them.
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.Data()));
    // The surface borrows the picture's pixels without copying them, so it is destroyed before
    // returning, while the caller's bitmap is still alive.
    cairo_surface_t* source = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, picture.Width(),
                                                                  picture.Height(), picture.Stride());
    cairo_t* cr = cairo_create(metafile->impl->recording);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    // The status has to be read before cairo_destroy, as the context is gone afterwards.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    return drawn ? metafile : nullptr;
}

int Metafile::Width() const { return impl->width; }
int Metafile::Height() const { return impl->height; }
int Metafile::Dpi() const { return impl->dpi; }
// Borrowed: the surface lives only as long as this Metafile, and callers must not destroy it.
void* Metafile::NativeSurface() const { return impl->recording; }

void Metafile::Play(DeviceContext& dc, const Rect& destination) const
{
    const auto& surface = dc.Surface();
    const Rect d = dc.LogicalToDevice(destination);
    // The last test stops a recording from being played into itself.
    if (!surface || !surface->CanDraw() || d.IsEmpty() || surface->surface == impl->recording)
        return;
    // Flushed before a second cairo context starts drawing on the same surface.
    dc.Flush();
    cairo_t* cr = cairo_create(surface->surface);
    // Played within what the context may paint.
    cairo_translate(cr, surface->origin.x, surface->origin.y);
    Region clip = surface->PaintableRegion();
    Region selected;
    if (dc.GetClipRegion(selected))
        (void)clip.CombineWith(selected, 1 /* RGN_AND */);
    // The rectangles together form one clip path. If the region is empty the path is too, and
    // cairo then clips everything away, so nothing is painted.
    for (const Rect& r : clip.Rects())
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr);
    // cairo_clip consumed the previous path and clips only ever shrink, so this narrows the area
    // to the part shared with the destination.
    cairo_rectangle(cr, d.left, d.top, d.Width(), d.Height());
    cairo_clip(cr);
    cairo_translate(cr, d.left, d.top);
    // Maps the frame onto the destination: a frame 200 wide played into 300 device pixels is
    // scaled by 1.5. It follows the clips because those are given in unscaled device pixels.
    cairo_scale(cr, double(d.Width()) / impl->width, double(d.Height()) / impl->height);
    cairo_set_source_surface(cr, impl->recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

std::shared_ptr<Bitmap> Metafile::Render(double scale) const
{
    // Written as a negation so that NaN is turned away along with zero and negative scales.
    if (!(scale > 0))
        return nullptr;
    const int w = static_cast<int>(std::lround(impl->width * scale));
    const int h = static_cast<int>(std::lround(impl->height * scale));
    // A tiny scale can round a side to 0, as 3 * 0.1 does, so a side is at least one pixel.
    auto bitmap = Bitmap::Create(std::max(1, w), std::max(1, h));
    if (!bitmap)
        return nullptr;
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->Data()),
                                                                  CAIRO_FORMAT_ARGB32, bitmap->Width(),
                                                                  bitmap->Height(), bitmap->Stride());
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, impl->recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The target draws straight into the bitmap's memory; flushing completes any pending drawing
    // before the bitmap is handed out.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    return bitmap;
}

bool Metafile::SaveEmf(const std::string& path) const
{
    auto bitmap = Render(1);
    // The qualifier is needed because the member SaveEmf hides the free function of the same name.
    return bitmap && platform::SaveEmf(*bitmap, impl->dpi, path) == ImageError::None;
}

} // namespace platform
