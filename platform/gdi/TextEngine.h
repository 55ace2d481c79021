#pragma once

// Fonts and text layout shared by the device context and the graphics:
// a font description resolved at a pixel size, its metrics, and laid-out
// lines. Internal to the drawing layer.

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextLayoutCache.h"

#include <memory>
#include <string>
#include <string_view>

struct _cairo;
struct _PangoContext;
struct _PangoLayout;
struct _PangoFontDescription;

namespace platform {

struct FontKey {
    std::string face;       // UTF-8
    double emPixels = 12;   // em height in device pixels
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hintMetrics = true; // raster (integer advances) or vector (fractional) text
    bool operator==(const FontKey&) const = default;
};

// Metrics in device pixels, as doubles (vector text) and Windows-style integers.
struct FontInstance {
    FontKey key;
    _PangoFontDescription* description = nullptr; // owned
    double ascent = 0;
    double descent = 0;
    TextMetrics metrics; // integers, in device pixels
    ~FontInstance();
};

// Cached for the calling thread; never null.
std::shared_ptr<const FontInstance> GetFontInstance(const FontKey& key);
// The key of a LOGFONT drawn at so many device pixels per logical unit (vertical).
FontKey FontKeyFromLogFont(const LogFont& font, double deviceScale, bool hintMetrics);

// A Pango context for drawing on a cairo context with the layer's font map.
class TextContext {
public:
    explicit TextContext(bool hintMetrics);
    ~TextContext();
    TextContext(const TextContext&) = delete;
    TextContext& operator=(const TextContext&) = delete;

    // A layout of one paragraph (caller unrefs with ReleaseLayout; not to be changed). Underlined
    // byte range [underlineFrom, underlineTo) of the UTF-8 text when given. With a
    // cairo context the layout is made for drawing on it; without, for measuring.
    _PangoLayout* MakeLayout(const FontInstance& font, std::string_view utf8, int underlineFrom = -1,
                             int underlineTo = -1, _cairo* forDrawing = nullptr) const;
    // Logical width of the text in device pixels.
    double Width(const FontInstance& font, std::string_view utf8) const;
    // Draws the layout with its baseline's left end at the current point of cr.
    void Show(_cairo* cr, _PangoLayout* layout) const;
    static void ReleaseLayout(_PangoLayout* layout);
    static double LayoutWidth(_PangoLayout* layout);
    static double LayoutBaseline(_PangoLayout* layout);

private:
    TextLayoutMode mode;
    // Made at the first transform other than the identity, and follows the
    // transform drawn with from then on; until then the shared layouts serve.
    mutable _PangoContext* drawing = nullptr;
    mutable double drawingMatrix[4] = {1, 0, 0, 1};
};

} // namespace platform
