#pragma once

#include "platform/gdi/Forward.h"
#include "platform/gdi/Geometry.h"

#include <functional>
#include <span>

// The filled shapes of the result windows and charts: filled with the
// palette brush of an index (hatched on its grey in black-and-white output)
// and outlined with the current pen; and the connector line between two boxes.
namespace quorin
{

// Runs the drawing with the index's fill selected; in hatch mode the
// hatch's grey shows behind it (opaque background) meanwhile.
void DrawWithPaletteFill(platform::DeviceContext& dc, int index, const std::function<void()>& draw);
void FillRectWithPaletteColor(platform::DeviceContext& dc, const platform::Rect& rect, int index);
// The system window colour, right and bottom edges included, no outline.
void FillRectWindowColor(platform::DeviceContext& dc, const platform::Rect& rect);
// The four mid-points of the sides.
void DrawDiamond(platform::DeviceContext& dc, const platform::Rect& rect, int index);
// Top middle, bottom right, bottom left.
void DrawTriangle(platform::DeviceContext& dc, const platform::Rect& rect, int index);
// An octagon whose corners are cut by a quarter of the height (at least 2 pixels).
void DrawCutCornerBox(platform::DeviceContext& dc, const platform::Rect& rect, int index);
void FillPolygonWithIndex(platform::DeviceContext& dc, std::span<const platform::Point> points, int index);
void DrawEllipseWithIndex(platform::DeviceContext& dc, const platform::Rect& rect, int index);

struct ConnectorSettings
{
    bool hidden = false; // HideConnectors
    int margin = 0;      // ConnectorMargin
};
ConnectorSettings& Connectors();
// A line from the centre of the first box to a bottom corner of the second,
// then the second's bottom edge one pixel above its bottom; nothing when the
// first box, enlarged by the margin, meets the second.
void DrawConnector(platform::DeviceContext& dc, const platform::Rect& from, const platform::Rect& to);

} // namespace quorin
