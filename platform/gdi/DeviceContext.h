#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Geometry.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A device context with Windows' raster rules: no anti-aliasing, integer
// geometry, fills exclusive of their right and bottom edges, one-pixel lines
// on pixel centres. It keeps the selected pen, brush, font and bitmap, the
// colours and modes, the current position, the clip region and the mapping.
//
// Texts are the program's Windows-1252 bytes (valid UTF-8 sequences in them
// are kept as they are). Logical coordinates go through the mapping; regions
// handed to the clip calls are in device pixels, as in GDI.

namespace platform {

class Bitmap;
class Metafile;
class Region;
struct DeviceSurface;

struct PrintPage {
    int dpi = 300;               // device pixels per inch
    int paperWidthMm10 = 2100;   // paper size in tenths of a millimetre
    int paperHeightMm10 = 2970;
    int offsetX = 0;             // unprintable margin, in device pixels
    int offsetY = 0;
};

struct BlendFunction {
    int constantAlpha = 255;     // 0..255, applied on top of the source's own alpha
    bool sourceAlpha = true;     // use the source's alpha channel (premultiplied)
};

// Colours of DrawEdge and DrawFrame (the classic 3-D colours by default).
struct EdgeColors {
    ColorRef highlight = 0xFFFFFF;
    ColorRef light = 0xC0C0C0;
    ColorRef shadow = 0x808080;
    ColorRef darkShadow = 0x404040;
    ColorRef face = 0xC0C0C0;
};

class DeviceContext {
public:
    // A memory context drawing into the bitmap (kept alive by the context).
    static std::unique_ptr<DeviceContext> CreateForBitmap(std::shared_ptr<Bitmap> bitmap, int dpi = 96);
    // A memory context with a 1 x 1 bitmap until SelectBitmap gives it one.
    static std::unique_ptr<DeviceContext> CreateCompatible(int dpi = 96);
    // The screen reference context: measures text and tells the resolution.
    static std::unique_ptr<DeviceContext> CreateScreen(int dpi = 96);
    // A window's painting context on its back buffer: device (0, 0) is the
    // buffer pixel `origin`, and nothing outside `visible` (in buffer pixels;
    // null = the whole buffer) is ever painted, whatever clip is selected.
    static std::unique_ptr<DeviceContext> CreateForWindow(std::shared_ptr<Bitmap> backBuffer, Point origin,
                                                          const Region* visible, int dpi = 96);
    // A printer context writing a PDF file; pages go from StartPage to EndPage.
    // Null when the file cannot be created.
    static std::unique_ptr<DeviceContext> CreateForPdf(const std::string& path, const PrintPage& page);
    // A context recording into a metafile (kept alive by the context).
    static std::unique_ptr<DeviceContext> CreateForMetafile(std::shared_ptr<Metafile> metafile);
    // A context on a Cairo surface of the display layer (a cairo_surface_t*,
    // referenced by the context), width and height in device pixels.
    static std::unique_ptr<DeviceContext> CreateForNativeSurface(void* cairoSurface, int width, int height,
                                                                 int dpi = 96);

    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Objects; each returns the previous selection.
    PenHandle SelectPen(PenHandle pen);
    BrushHandle SelectBrush(BrushHandle brush);
    FontHandle SelectFont(FontHandle font);
    // Memory contexts only: draws into the bitmap from now on; returns the previous one
    // (null, and nothing changes, for other contexts or a null bitmap).
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> bitmap);
    const PenHandle& CurrentPen() const;
    const BrushHandle& CurrentBrush() const;
    const FontHandle& CurrentFont() const;
    const std::shared_ptr<Bitmap>& CurrentBitmap() const;

    // Colours and modes; each returns the previous value.
    ColorRef SetTextColor(ColorRef color);
    ColorRef GetTextColor() const;
    ColorRef SetBkColor(ColorRef color);
    ColorRef GetBkColor() const;
    int SetBkMode(int mode);          // TRANSPARENT or OPAQUE
    int GetBkMode() const;
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const;
    int SetPolyFillMode(int mode);    // ALTERNATE or WINDING
    int GetPolyFillMode() const;
    // HALFTONE smooths stretched pixels; the other modes take the nearest one.
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;

    // Mapping. MM_TEXT ignores the extents; MM_ANISOTROPIC maps window
    // extents onto viewport extents.
    int SetMapMode(int mode);
    int GetMapMode() const;
    Point SetWindowOrg(int x, int y);
    Point SetViewportOrg(int x, int y);
    Point OffsetWindowOrg(int dx, int dy);
    Point OffsetViewportOrg(int dx, int dy);
    Size SetWindowExt(int cx, int cy);
    Size SetViewportExt(int cx, int cy);
    Point GetWindowOrg() const;
    Point GetViewportOrg() const;
    Size GetWindowExt() const;
    Size GetViewportExt() const;
    Point LogicalToDevice(Point p) const;
    Point DeviceToLogical(Point p) const;
    Rect LogicalToDevice(const Rect& r) const;
    Rect DeviceToLogical(const Rect& r) const;

    // Saved states: SaveDC gives the new level (1, 2 ...); RestoreDC takes a
    // level or a negative count back from the top; false for a level not saved.
    int SaveDC();
    [[nodiscard]] bool RestoreDC(int level);

    // Clipping. The region is copied, in device pixels; null removes the clip.
    int SelectClipRegion(const Region* region);
    int ExtSelectClipRegion(const Region* region, int mode);
    int IntersectClipRect(const Rect& logical);
    int ExcludeClipRect(const Rect& logical);
    int OffsetClipRegion(int dx, int dy);
    // The clip box in logical units; NULLREGION when nothing can be painted.
    int GetClipBox(Rect& logical) const;
    // False (and an empty region) when no clip region is selected.
    bool GetClipRegion(Region& deviceRegion) const;
    bool PtVisible(int x, int y) const;
    bool RectVisible(const Rect& logical) const;

    int GetDeviceCaps(int index) const;
    int Dpi() const;

    // Lines and shapes: outlines with the pen, insides with the brush.
    void MoveTo(int x, int y, Point* previous = nullptr);
    Point GetCurrentPosition() const;
    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // The pie from the radial through (x1, y1) counter-clockwise to the one through (x2, y2).
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Polygon(std::span<const Point> points);
    void Polyline(std::span<const Point> points);
    void SetPixel(int x, int y, ColorRef color);
    // 0xFFFFFFFF (CLR_INVALID) outside the surface or the clip.
    ColorRef GetPixel(int x, int y) const;

    // Fills with a given brush, whatever is selected.
    void FillRect(const Rect& rect, const Brush& brush);
    void FillRect(const Rect& rect, ColorRef color);
    void FrameRect(const Rect& rect, const Brush& brush);
    void FillRgn(const Region& region, const Brush& brush);
    void FrameRgn(const Region& region, const Brush& brush, int width, int height);
    void InvertRect(const Rect& rect);
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS or WHITENESS with the selected brush.
    [[nodiscard]] bool PatBlt(int x, int y, int width, int height, unsigned long rop);
    // Adjusts the rectangle inward when BF_ADJUST is given.
    void DrawEdge(Rect& rect, unsigned edge, unsigned flags, const EdgeColors& colors = {});
    // A dotted frame drawn by inverting; drawing it twice takes it away.
    void DrawFocusRect(const Rect& rect);

    // Block transfers from another context (which may be this one).
    [[nodiscard]] bool BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                              unsigned long rop = SRCCOPY);
    [[nodiscard]] bool StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                                  int sw, int sh, unsigned long rop = SRCCOPY);
    [[nodiscard]] bool AlphaBlend(int x, int y, int width, int height, const DeviceContext& source, int sx, int sy,
                                  int sw, int sh, BlendFunction blend);
    // Draws a bitmap at its size, or stretched into the destination (nearest pixel).
    void DrawBitmap(const Bitmap& bitmap, int x, int y);
    void DrawBitmap(const Bitmap& bitmap, const Rect& destination, bool blendAlpha = true);

    // Text with the selected font and text colour; the background is painted
    // in OPAQUE mode. The alignment flags place (x, y).
    void TextOut(int x, int y, std::string_view text);
    // ETO_OPAQUE fills the rectangle with the background colour first;
    // ETO_CLIPPED keeps the text inside it. The rectangle may be null.
    void ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text);
    Size GetTextExtent(std::string_view text) const;
    // For each byte of a Windows-1252 text, the distance from the text's start
    // to the end of that character (what a caret needs); empty for an empty text.
    std::vector<int> GetCharacterEnds(std::string_view text) const;
    TextMetrics GetTextMetrics() const;
    // The height of the text drawn; with DT_CALCRECT nothing is drawn and the
    // rectangle's right and bottom are set to what the text needs.
    int DrawText(std::string_view text, Rect& rect, unsigned format);

    // Flushes drawing to the surface (before its pixels are read elsewhere).
    void Flush();
    // Printer contexts: page control. False when not a printer or out of order.
    [[nodiscard]] bool StartPage();
    [[nodiscard]] bool EndPage();
    // Finishes the document; later drawing is ignored. False on a write error.
    [[nodiscard]] bool EndDoc();

    // For the GDI+ side sharing this context's surface.
    const std::shared_ptr<DeviceSurface>& Surface() const;
    explicit DeviceContext(std::shared_ptr<DeviceSurface> surface);

    struct Impl;
private:
    std::unique_ptr<Impl> impl;
};

} // namespace platform
