#pragma once

#include "platform/gdi/Forward.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// The anti-aliased drawing state over a graphics object: a current fill,
// stroke and font kept as plain values, and shapes drawn with them. Colours
// are 0x00BBGGRR; -1 fills, strokes or writes nothing. Opacities are 0..1 and
// multiplied by the global opacity into each colour's alpha.
class SVG
{
public:
    // On a device context (which stays the caller's and must outlive this).
    explicit SVG(platform::DeviceContext& dc);
    // Recording into a metafile (kept alive, not owned otherwise).
    explicit SVG(std::shared_ptr<platform::Metafile> metafile);
    // On a new 32-bit ARGB bitmap of that size, owned.
    SVG(int width, int height);
    ~SVG();
    SVG(const SVG&) = delete;
    SVG& operator=(const SVG&) = delete;

    void Init();

    void SetFill(int color) { fill = color; }
    void SetGradientEnd(int color) { gradientEnd = color; }
    void SetOpacity(double opacity) { fillOpacity = static_cast<float>(opacity); }
    void SetStroke(int color) { SetStroke(color, 0); }
    void SetStroke(int color, double width);
    // Null (or a count of 0) gives a solid line; values are multiples of the width.
    void SetDash(const double* values, int count, double offset);
    void SetLineStyle(int cap, int join, double miterLimit);
    void SetStrokeOpacity(double opacity) { strokeOpacity = static_cast<float>(opacity); }
    // The face is kept up to 255 characters.
    void SetFont(const char* face, int size, int style);
    void SetGlobalOpacity(double opacity) { globalOpacity = static_cast<float>(opacity); }

    // printerDpi 0: the screen (one world unit is one pixel, fonts in points);
    // otherwise document units, so that one world unit is one screen pixel on paper.
    void SetPageUnit(int printerDpi, int screenDpi);
    // The same with the printer's resolution; null: the screen.
    void SetPageUnit(const platform::DeviceContext* printer, int screenDpi);
    bool IsDocumentPage() const { return documentUnits; }
    // Fonts sized for a world of `dpi` units per inch, whatever the device's
    // own resolution: a page laid out in screen pixels and mapped onto a
    // printer draws its texts at the size it measured them. 0: points of the device.
    void SetFontWorldResolution(int dpi) { fontWorldDpi = dpi; }
    void SetMapping(int windowX, int windowY, int windowWidth, int windowHeight, int viewportX, int viewportY,
                    int viewportWidth, int viewportHeight);

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawPolyline(std::span<const platform::Point> points);
    void DrawEllipse(int centreX, int centreY, int radiusX, int radiusY);
    // Degrees, clockwise on screen from 3 o'clock.
    void DrawPie(int centreX, int centreY, int radiusX, int radiusY, double startAngle, double sweepAngle);
    void DrawPolygon(std::span<const platform::Point> points);
    void DrawRectangle(int x, int y, int width, int height);
    void DrawRoundRectangle(int x, int y, int width, int height, int radiusX, int radiusY);
    // Text of the program's code page, laid out from its top-left corner.
    void DrawText(const char* text, int length, int x, int y);
    int MeasureTextWidth(const char* text, int length);

    // 0 when the last drawing call could draw, 1 when there was no surface.
    int GetLastStatus() const { return lastStatus; }
    platform::Graphics* GetGraphics() { return graphics.get(); }

protected:
    std::unique_ptr<platform::Graphics> graphics;
    std::shared_ptr<platform::Bitmap> ownedImage;
    int lastStatus = 0;

    int fill = -1;
    int gradientEnd = -1;
    float fillOpacity = 1;
    int stroke = -1;
    float strokeWidth = 0;
    int lineCap = 0;
    int lineJoin = 0;
    float miterLimit = 4;
    std::vector<float> dashPattern;
    float dashOffset = 0;
    float strokeOpacity = 1;
    std::string fontFace;
    int fontSize = 8;
    int fontStyle = 0;
    bool documentUnits = false;
    int fontResolution = 72;
    int fontWorldDpi = 0;
    float globalOpacity = 1;

    // Null (and the status set) when there is no graphics to draw on.
    platform::Graphics* Target();
    platform::GraphicsBrush FillBrush() const;
    platform::GraphicsBrush RectangleBrush(int x, int y, int width, int height) const;
    platform::GraphicsPen StrokePen() const;
    platform::GraphicsFont CurrentFont() const;
    std::uint32_t FillArgb(int color) const;
};
