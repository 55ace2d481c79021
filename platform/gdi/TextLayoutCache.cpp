/*
 * Builds Pango layouts for one paragraph of text and keeps recent ones per thread.
 * CachedTextLayout normalizes the request into a key and asks the thread's cache, which returns
 * the stored layout or builds one with BuildTextLayout in a context shared by requests of the same
 * mode. Stored layouts are ordered by use, and the one unused longest goes first when the cache is
 * full. A change of the shared font map empties everything, since layouts and contexts belong to
 * the map they were made from.
 */
#include "platform/gdi/TextLayoutCache.h"

#include "platform/gdi/FontSystemImpl.h"
#include "platform/gdi/TextEngine.h"

#include <pango/pangocairo.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace platform {

namespace {

// Enough for every label of a few charts of a page; a layout is a few KiB.
constexpr std::size_t TextLayoutCacheEntries = 512;

// Holds what the layout depends on, so equal keys may share one layout. The mode's hintMetrics is
// kept apart from the font's own flag because the mode picks the context.
struct TextLayoutCacheKey {
    FontKey font;
    std::string text;
    int underlineFrom = -1;
    int underlineTo = -1;
    bool hintMetrics = true;
    bool smooth = true;
    bool operator==(const TextLayoutCacheKey&) const = default;
};

struct TextLayoutCacheHash {
    std::size_t operator()(const TextLayoutCacheKey& k) const
    {
        std::size_t h = std::hash<std::string>()(k.text);
        // Shifting the running hash into each step makes the result depend on the order of the
        // fields.
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>()(k.font.face));
        mix(std::hash<double>()(k.font.emPixels));
        mix(static_cast<std::size_t>(k.font.weight));
        // Each flag has its own bit, so italic with smooth gives 33 and no two combinations
        // coincide.
        mix((k.font.italic ? 1u : 0u) | (k.font.underline ? 2u : 0u) | (k.font.strikeOut ? 4u : 0u) |
            (k.font.hintMetrics ? 8u : 0u) | (k.hintMetrics ? 16u : 0u) | (k.smooth ? 32u : 0u));
        // The default -1 wraps to the largest unsigned value, which is well defined and gives the
        // same hash each time.
        mix(static_cast<std::size_t>(k.underlineFrom) * 31u + static_cast<std::size_t>(k.underlineTo));
        return h;
    }
};

// The caller destroys the returned options.
cairo_font_options_t* TextLayoutFontOptions(TextLayoutMode mode)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, mode.smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, mode.hintMetrics ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, mode.hintMetrics ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    return options;
}

// One per thread: layouts are not safe to share between threads.
class TextLayoutThreadCache {
public:
    TextLayoutThreadCache() = default;
    // A copy would hold the same raw pointers and unref them a second time.
    TextLayoutThreadCache(const TextLayoutThreadCache&) = delete;
    TextLayoutThreadCache& operator=(const TextLayoutThreadCache&) = delete;
    ~TextLayoutThreadCache() { Clear(); }

    // The result carries a reference of its own for the caller, so it outlives a later eviction or
    // Clear. On a hit the font argument is not used; font.key alone stands for it.
    PangoLayout* Find(const TextLayoutCacheKey& key, const FontInstance& font)
    {
        PangoFontMap* map = SharedFontMap();
        if (map != fontMap) {
            Clear();
            fontMap = map;
        }
        if (auto it = index.find(key); it != index.end()) {
            // Splicing relinks the node without moving it, so the iterator stored in the index
            // stays valid.
            order.splice(order.begin(), order, it->second);
            return static_cast<PangoLayout*>(g_object_ref(it->second->layout));
        }
        PangoLayout* layout =
            BuildTextLayout(ContextFor(key), font, key.text, key.underlineFrom, key.underlineTo);
        // The entry takes over the reference from creation; the caller gets a second one below.
        order.push_front(Entry{key, layout});
        index.emplace(key, order.begin());
        while (order.size() > TextLayoutCacheEntries) {
            // The index entry goes first, because its key is read from the list node that pop_back
            // destroys.
            index.erase(order.back().key);
            g_object_unref(order.back().layout);
            order.pop_back();
        }
        return static_cast<PangoLayout*>(g_object_ref(layout));
    }

private:
    struct Entry {
        TextLayoutCacheKey key;
        PangoLayout* layout = nullptr; // one reference held here
    };

    PangoContext* ContextFor(const TextLayoutCacheKey& key)
    {
        // One context per mode, made at first use: hinted but not smooth text uses contexts[1][0].
        PangoContext*& context = contexts[key.hintMetrics ? 1 : 0][key.smooth ? 1 : 0];
        if (!context)
            context = NewTextLayoutContext({key.hintMetrics, key.smooth});
        return context;
    }

    void Clear()
    {
        // The index holds iterators into the list, so it is emptied before the list.
        index.clear();
        for (Entry& entry : order)
            g_object_unref(entry.layout);
        order.clear();
        for (auto& row : contexts)
            for (PangoContext*& context : row)
                if (context) {
                    g_object_unref(context);
                    context = nullptr;
                }
    }

    PangoFontMap* fontMap = nullptr; // the map the contexts were made from
    PangoContext* contexts[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    std::list<Entry> order; // most recent first
    std::unordered_map<TextLayoutCacheKey, std::list<Entry>::iterator, TextLayoutCacheHash> index;
};

} // namespace

PangoContext* NewTextLayoutContext(TextLayoutMode mode)
{
    PangoContext* context = pango_font_map_create_context(SharedFontMap());
    cairo_font_options_t* options = TextLayoutFontOptions(mode);
    // Pango copies the options, so they can be destroyed right after.
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72); // sizes are given in device pixels
    pango_context_set_round_glyph_positions(context, mode.hintMetrics);
    return context;
}

PangoLayout* BuildTextLayout(PangoContext* context, const FontInstance& font, std::string_view utf8,
                             int underlineFrom, int underlineTo)
{
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font.description);
    // The length is passed because a string_view need not end in a zero byte.
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoAttrList* attributes = pango_attr_list_new();
    if (font.key.underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.key.strikeOut)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    // A negative start or an empty range adds no underline. The indexes count UTF-8 bytes, and the
    // end is exclusive.
    if (underlineFrom >= 0 && underlineTo > underlineFrom) {
        PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        a->start_index = static_cast<guint>(underlineFrom);
        a->end_index = static_cast<guint>(underlineTo);
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(attributes, a);
    }
    pango_layout_set_attributes(layout, attributes);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attributes);
    return layout;
}

PangoLayout* CachedTextLayout(TextLayoutMode mode, const FontInstance& font, std::string_view utf8,
                              int underlineFrom, int underlineTo)
{
    thread_local TextLayoutThreadCache cache;
    TextLayoutCacheKey key{font.key, std::string(utf8), -1, -1, mode.hintMetrics, mode.smooth};
    // Same test as in BuildTextLayout: a range such as 3 to 3 draws no underline, so it keeps -1,
    // -1 and shares the entry of plain text.
    if (underlineFrom >= 0 && underlineTo > underlineFrom) {
        key.underlineFrom = underlineFrom;
        key.underlineTo = underlineTo;
    }
    return cache.Find(key, font);
}

} // namespace platform
