#pragma once

#include "ui/draw/SVG.h"

#include "platform/gdi/Geometry.h"

#include <memory>
#include <span>

class Font;
class Pen;
class String;

// What an owner-drawn control hands to its drawing code.
struct OwnerDrawItem
{
    int controlId = 0;
    int itemId = 0;
    unsigned itemState = 0; // bit 0 selected, bit 2 disabled, bit 4 focus
    platform::DeviceContext* dc = nullptr;
    platform::Rect rect;
};

// The drawing surface of every painted object. In GDI+ mode (the default)
// shapes go through the anti-aliased graphics and -1 draws nothing; in GDI
// mode a raster device context is borrowed from the graphics and every
// colour is drawn as given. Rectangles exclude their right and bottom edges.
class DC : public SVG
{
public:
    explicit DC(platform::DeviceContext& dc);
    explicit DC(std::shared_ptr<platform::Metafile> metafile);
    DC(int width, int height);
    DC(const OwnerDrawItem& item, bool gdiPlus);
    virtual ~DC();

    void Init();
    // Takes effect at the next drawing call.
    void SetGdiPlusMode(bool gdiPlus) { gdiPlusMode = gdiPlus; }
    bool IsGdiPlusMode() const { return gdiPlusMode; }
    bool SelectMode(bool gdiPlus);

    virtual void FillPolygon(std::span<const platform::Point> points, int color);
    virtual void FillRectangle(const platform::Rect& rect, int color);
    virtual void FillRegion(const platform::Region& region, int color);
    virtual void FillRoundRectangle(const platform::Rect& rect, int cornerWidth, int cornerHeight, int color);
    virtual void DrawPolygon(std::span<const platform::Point> points, Pen& pen);
    virtual void DrawRectangle(const platform::Rect& rect, Pen& pen);
    virtual void DrawRoundRectangle(const platform::Rect& rect, int cornerWidth, int cornerHeight, Pen& pen);
    virtual bool IsDocumentUnits();
    virtual void LineTo(int x, int y, Pen& pen);
    virtual void FillDrawPolygon(std::span<const platform::Point> points, int color, Pen& pen);
    virtual void FillDrawRectangle(const platform::Rect& rect, int color, Pen& pen);
    virtual void FillDrawRoundRectangle(const platform::Rect& rect, int cornerWidth, int cornerHeight, int color,
                                        Pen& pen);
    virtual void DrawPolyline(std::span<const platform::Point> points, Pen& pen);
    // (x, y) is the left end of the baseline; the font's escapement rotates the text.
    virtual void DrawText(Font& font, int color, const String& text, int x, int y);

    void MoveTo(int x, int y);
    platform::Point GetCurrentPoint() const { return current; }
    void FillEllipse(const platform::Rect& rect, int color);
    void DrawEllipse(const platform::Rect& rect, Pen& pen);
    void FillDrawEllipse(const platform::Rect& rect, int color, Pen& pen);
    // Radians, counter-clockwise from the positive x axis.
    void FillDrawPie(const platform::Rect& rect, double startAngle, double endAngle, int color, Pen& pen);
    void FillGradientRectangle(const platform::Rect& rect, int color, int secondColor);
    void FillHatchedRectangle(const platform::Rect& rect, int color);
    void DrawFocusRectangle(const platform::Rect& rect);
    void DrawFrame3D(const platform::Rect& rect, bool sunken);
    void DottedLineTo(int x, int y, int color);
    void DrawImage(const platform::Bitmap& image, int x, int y);
    void DrawImageRect(const platform::Bitmap& image, const platform::Rect& rect);
    void DrawImagePart(const platform::Bitmap& image, const platform::Rect& source,
                       const platform::Rect& destination);
    // The bitmap of a DC made with a size (still the DC's; null otherwise).
    std::shared_ptr<platform::Bitmap> GetBitmap();
    void SetMapping(const platform::Rect& window, const platform::Rect& viewport);
    void SetOrigin(int x, int y);
    // The current clip as a new region, in device pixels; null when there is none.
    std::unique_ptr<platform::Region> GetClipRegion();
    std::unique_ptr<platform::Region> GetClipRegionGdiPlus();
    // The DC takes the region over; null: no clip.
    void SetClipRegion(std::unique_ptr<platform::Region> region);
    void SetClipRect(const platform::Rect& rect);
    // Virtual, with GetTextMetrics, so that layout code can be measured with fixed metrics.
    virtual int MeasureTextWidth(Font& font, const String& text);
    // The font's metrics as the screen draws it (GetFontTextMetrics).
    virtual platform::TextMetrics GetTextMetrics(Font& font);

    // Owner-drawn items.
    void FillItemBackground();
    // Alignment 0 left, 1 centre, 2 right; a text too wide is cut and ends in "...".
    void DrawItemText(const String& text, Font& font, int leftPercent, int rightPercent, int alignment);
    // The text as DrawItemText shows it in an area of that width.
    String FitItemText(const String& text, Font& font, int width);
    void DrawItemTextBetween(const String& text, Font& font, int xFrom, int xTo, int alignment);
    void DrawItemFocus();
    const platform::Rect& GetItemRect() const { return itemRect; }
    int GetItemBackground() const { return itemBackground; }
    int GetItemTextColor() const { return itemTextColor; }
    bool IsItemSelected() const { return itemSelected; }
    bool IsItemDisabled() const { return itemDisabled; }
    bool HasItemFocus() const { return itemFocus; }

protected:
    platform::DeviceContext* borrowed = nullptr;
    bool gdiPlusMode = true;
    platform::Point windowOrigin{0, 0};
    platform::Point viewportOrigin{0, 0};
    platform::Size windowExtent{1, 1};
    platform::Size viewportExtent{1, 1};
    platform::Point current{0, 0};
    int itemControlId = 0;
    int itemId = 0;
    platform::Rect itemRect;
    bool itemSelected = false;
    bool itemDisabled = false;
    bool itemFocus = false;
    int itemBackground = 0xFFFFFF;
    int itemTextColor = 0;

    // The borrowed context after switching to the DC's mode; null in GDI+ mode.
    platform::DeviceContext* Raster();
    void ApplyRasterMapping(platform::DeviceContext& raster) const;
    void StrokeFromPen(const Pen& pen);
    void EndStroke();
    void DrawTextGdiPlus(Font& font, int color, const String& text, int x, int y, int escapement);
    void DrawTextRaster(platform::DeviceContext& raster, Font& font, int color, const String& text, int x, int y,
                        int escapement);
};

// Tenths of a millimetre and pixels at the context's resolution (integer division).
int MmTenthsToPixelsX(int value, const platform::DeviceContext& dc);
int MmTenthsToPixelsY(int value, const platform::DeviceContext& dc);
int PixelsToMmTenthsX(int value, const platform::DeviceContext& dc);
int PixelsToMmTenthsY(int value, const platform::DeviceContext& dc);

// The point at an angle (radians) on the ellipse of the rectangle, its radii times the factor.
platform::Point PointOnEllipse(const platform::Rect& rect, double angle, double factor);
void OffsetPoint(platform::Point& point, int dx, int dy);
void NormalizeRect(platform::Rect& rect);
void SetRectFromSize(platform::Rect& rect, int left, int top, int width, int height);
