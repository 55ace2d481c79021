/*
 * Turns font requests into Pango descriptions with pixel metrics, and lays out, measures and draws
 * text with them. FontKeyFromLogFont makes a key, GetFontInstance finds or builds the matching
 * font in a per-thread cache, and a TextContext uses that font to make layouts. Layouts made for
 * measuring come from a shared layout cache, while drawing under a changed transform uses a Pango
 * context owned by the TextContext. Whoever calls MakeLayout must release the layout it returns.
 */
#include "platform/gdi/TextEngine.h"

#include "platform/gdi/FontSystem.h"
#include "platform/gdi/FontSystemImpl.h"
#include "platform/gdi/TextLayoutCache.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>

namespace platform {

namespace {

constexpr std::size_t CacheSize = 64;

std::atomic<bool> rasterSmoothing{true};

TextLayoutMode ModeNow(bool hintMetrics)
{
    // Unhinted text gets true whatever the switch says; the raster switch matters only when
    // metrics are hinted.
    return {hintMetrics, !hintMetrics || rasterSmoothing.load()};
}

PangoContext* NewContext(bool hintMetrics)
{
    return NewTextLayoutContext(ModeNow(hintMetrics));
}

PangoFontDescription* Describe(const FontKey& key)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, key.face.empty() ? "sans-serif" : key.face.c_str());
    // Pango takes sizes in units of 1/1024 pixel, so an em of 12.5 is passed as 12800.
    pango_font_description_set_absolute_size(d, key.emPixels * PANGO_SCALE);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(key.weight, 100, 1000)));
    pango_font_description_set_style(d, key.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

int WidthOf(PangoContext* context, PangoFontDescription* d, const char* text)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, text, -1);
    PangoRectangle logical;
    // The logical extent includes the side bearings, so this is the advance and not the inked
    // width.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<int>(std::lround(logical.width / double(PANGO_SCALE)));
}

std::shared_ptr<FontInstance> Build(const FontKey& key)
{
    auto font = std::make_shared<FontInstance>();
    font->key = key;
    font->description = Describe(key);
    PangoContext* context = NewContext(key.hintMetrics);
    // Vertical metrics from the unhinted font: hinting would round ascent and descent up each.
    PangoContext* exact = NewContext(false);
    PangoFontMetrics* m = pango_context_get_metrics(exact, font->description, nullptr);
    g_object_unref(exact);
    font->ascent = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE);
    font->descent = pango_font_metrics_get_descent(m) / double(PANGO_SCALE);
    const double lineHeight = pango_font_metrics_get_height(m) / double(PANGO_SCALE);
    TextMetrics& t = font->metrics;
    // Whole pixels: the cell is the rounded-up sum, so a requested cell height is met exactly.
    t.ascent = static_cast<int>(std::ceil(font->ascent - 1e-4));
    // Rounding the sum and not its parts saves a pixel: 10.4 and 2.3 give ascent 11, height 13 and
    // so descent 2, where rounding both up would make 14. The max keeps descent from going
    // negative.
    t.height = std::max(t.ascent, static_cast<int>(std::ceil(font->ascent + font->descent - 1e-4)));
    t.descent = t.height - t.ascent;
    t.internalLeading = std::max(0, t.height - static_cast<int>(std::lround(key.emPixels)));
    t.externalLeading = std::max(0, static_cast<int>(std::lround(lineHeight)) - t.height);
    // Widths come from the context with the requested hinting, unlike the vertical metrics.
    t.aveCharWidth = WidthOf(context, font->description, "x");
    t.maxCharWidth = std::max(WidthOf(context, font->description, "W"), WidthOf(context, font->description, "M"));
    t.weight = key.weight;
    t.italic = key.italic;
    t.underlined = key.underline;
    t.struckOut = key.strikeOut;
    pango_font_metrics_unref(m);
    g_object_unref(context);
    return font;
}

} // namespace

void SetRasterTextSmoothing(bool smooth) { rasterSmoothing = smooth; }

bool RasterTextSmoothing() { return rasterSmoothing; }

FontInstance::~FontInstance()
{
    if (description)
        pango_font_description_free(description);
}

std::shared_ptr<const FontInstance> GetFontInstance(const FontKey& key)
{
    // Every measure of a text asks for its font: each thread keeps the fonts
    // it asked for lately, so that the page workers of the study server
    // neither wait for one another here nor share Pango's descriptions.
    thread_local std::list<std::shared_ptr<FontInstance>> cache;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if ((*it)->key == key) {
            // A hit moves to the front, which keeps the list ordered by latest use; splice relinks
            // the node without copying it.
            if (it != cache.begin())
                cache.splice(cache.begin(), cache, it);
            return cache.front();
        }
    auto font = Build(key);
    cache.push_front(font);
    // Drops the font unused for longest. Callers that still hold it keep it alive through their
    // shared_ptr.
    if (cache.size() > CacheSize)
        cache.pop_back();
    return font;
}

// The mode is fixed here, so later calls to SetRasterTextSmoothing do not affect a context that
// already exists.
TextContext::TextContext(bool hintMetrics) : mode(ModeNow(hintMetrics))
{
}

TextContext::~TextContext()
{
    if (drawing)
        g_object_unref(drawing);
}

PangoLayout* TextContext::MakeLayout(const FontInstance& font, std::string_view utf8, int underlineFrom,
                                     int underlineTo, cairo_t* forDrawing) const
{
    if (forDrawing) {
        // Glyphs are hinted for the transform they are drawn with; updating costs, so only on a change.
        cairo_matrix_t m;
        cairo_get_matrix(forDrawing, &m);
        // Only the scaling and rotation parts are compared, so moving the origin does not trigger
        // an update.
        const double linear[4] = {m.xx, m.yx, m.xy, m.yy};
        if (!std::equal(linear, linear + 4, drawingMatrix)) {
            if (!drawing)
                drawing = NewTextLayoutContext(mode);
            pango_cairo_update_context(forDrawing, drawing);
            std::copy(linear, linear + 4, drawingMatrix);
        }
        // Once created, this context serves every later drawing call, even if the transform
        // returns to its first value.
        if (drawing)
            return BuildTextLayout(drawing, font, utf8, underlineFrom, underlineTo);
    }
    // A context no transform has touched lays text out as every other such context does.
    return CachedTextLayout(mode, font, utf8, underlineFrom, underlineTo);
}

double TextContext::Width(const FontInstance& font, std::string_view utf8) const
{
    PangoLayout* layout = MakeLayout(font, utf8);
    const double width = LayoutWidth(layout);
    g_object_unref(layout);
    return width;
}

void TextContext::Show(cairo_t* cr, PangoLayout* layout) const
{
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    // The current point is on the baseline, but Pango draws from the top of the layout: with y 50
    // and a baseline of 12.25, the layout starts at 37.75.
    cairo_move_to(cr, x, y - LayoutBaseline(layout));
    pango_cairo_show_layout(cr, layout);
}

void TextContext::ReleaseLayout(PangoLayout* layout)
{
    if (layout)
        g_object_unref(layout);
}

double TextContext::LayoutWidth(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical.width / double(PANGO_SCALE);
}

double TextContext::LayoutBaseline(PangoLayout* layout)
{
    return pango_layout_get_baseline(layout) / double(PANGO_SCALE);
}

FontKey FontKeyFromLogFont(const LogFont& font, double deviceScale, bool hintMetrics)
{
    FontKey key;
    key.face = font.faceName; // converted by the caller
    key.weight = font.weight <= 0 ? 400 : font.weight;
    key.italic = font.italic;
    key.underline = font.underline;
    key.strikeOut = font.strikeOut;
    key.hintMetrics = hintMetrics;
    // The sign of the scale is dropped, and a scale of zero counts as 1.
    const double scale = std::abs(deviceScale) > 0 ? std::abs(deviceScale) : 1;
    if (font.height < 0) {
        // A negative height gives the em size directly: -16 at scale 1.5 becomes 24 pixels.
        key.emPixels = -font.height * scale;
    } else if (font.height > 0) {
        // A cell height: the em is the part of it the face gives to its em square.
        FontKey probe = key;
        probe.emPixels = 1000;
        probe.hintMetrics = false;
        auto reference = GetFontInstance(probe);
        const double cell = reference->ascent + reference->descent;
        key.emPixels = cell > 0 ? font.height * scale * 1000 / cell : font.height * scale;
    } else {
        key.emPixels = 12 * scale;
    }
    // Keeps the size above zero and bounded, whatever height and scale were asked for.
    key.emPixels = std::clamp(key.emPixels, 0.5, 4000.0);
    return key;
}

} // namespace platform
