/*
 * Draws a bar as a black-outlined block with a front, a top and a side face, and shades colours
 * part by part. Both block drawing functions share one geometry routine and hand it a fill
 * callback, which sets up the brush or hatch around each group of faces. Lightening and darkening
 * go through one helper that splits and rejoins the colour.
 */
#include "analysis/analyses/charts/BarBlocks.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/Shapes.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"

#include <array>

namespace quorin
{

namespace
{

// Red sits in the low byte, then green, then blue; the top byte is dropped. Each shaded part must
// stay within 0 to 255, or it would spill into its neighbour.
template <typename Shade> platform::ColorRef MapParts(platform::ColorRef colour, Shade shade)
{
    const int r = shade(static_cast<int>(colour & 0xFF));
    const int g = shade(static_cast<int>((colour >> 8) & 0xFF));
    const int b = shade(static_cast<int>((colour >> 16) & 0xFF));
    return static_cast<platform::ColorRef>(r | (g << 8) | (b << 16));
}

} // namespace

platform::ColorRef LightenTowardsWhite(platform::ColorRef colour, int percent)
{
    return MapParts(colour, [percent](int c) { return c + (255 - c) * percent / 100; });
}

platform::ColorRef DarkenByPercent(platform::ColorRef colour, int percent)
{
    return MapParts(colour, [percent](int c) { return c - c * percent / 100; });
}

int BlockDepth(const platform::Rect& rect, int direction)
{
    const int thickness = direction == HorizontalBlock ? rect.bottom - rect.top : rect.right - rect.left;
    return 5 * thickness / 12;
}

namespace
{

// The front face, then the top and the side faces with their own fill.
template <typename Fill>
void DrawBlockFaces(platform::DeviceContext& dc, const platform::Rect& rect, int direction, Fill fill)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The front starts depth below rect.top and the side runs depth - 1 past rect.right: a
    // vertical block 24 wide has depth 10, so callers must leave that room on the right.
    const int depth = BlockDepth(rect, direction);
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const platform::PenHandle pen = dc.SelectPen(platform::GetStockPen(platform::BLACK_PEN));
    fill(false, [&] { dc.Rectangle(l, t + depth, r, b); });
    const std::array<platform::Point, 4> top{{{l, t + depth}, {r - 1, t + depth}, {r + depth - 1, t}, {l + depth, t}}};
    const std::array<platform::Point, 4> side{
        {{r - 1, t + depth}, {r - 1, b - 1}, {r + depth - 1, b - depth - 1}, {r + depth - 1, t}}};
    fill(true,
         [&]
         {
             dc.Polygon(top);
             dc.Polygon(side);
         });
    (void)dc.SelectPen(pen);
}

} // namespace

void DrawBarBlock3D(platform::DeviceContext& dc, const platform::Rect& rect, platform::ColorRef colour, int direction)
{
    DrawBlockFaces(dc, rect, direction,
                   [&](bool shaded, const auto& draw)
                   {
                       const platform::BrushHandle brush =
                           dc.SelectBrush(platform::CreateSolidBrush(shaded ? DarkenByPercent(colour, 20) : colour));
                       draw();
                       (void)dc.SelectBrush(brush);
                   });
}

void DrawPaletteBarBlock3D(platform::DeviceContext& dc, const platform::Rect& rect, int index, int direction)
{
    // A negative index takes the plain colour path even in hatch mode.
    if (!ColorTable().hatchMode || index < 0)
        return DrawBarBlock3D(dc, rect, GetPaletteColor(index), direction);
    DrawBlockFaces(dc, rect, direction, [&](bool, const auto& draw) { DrawWithPaletteFill(dc, index, draw); });
}

} // namespace quorin
