#pragma once

// Forward declarations of the drawing layer, for headers that pass its objects by pointer or reference.

namespace platform {

class Bitmap;
class Brush;
class DeviceContext;
class Font;
class Graphics;
class GraphicsPath;
class Metafile;
class Pen;
class Region;
struct DeviceSurface;
struct GraphicsBrush;
struct GraphicsFont;
struct GraphicsPen;
struct IndexedBitmap;
struct LogFont;
struct Point;
struct PointF;
struct Rect;
struct RectF;
struct Size;
struct TextMetrics;

} // namespace platform
