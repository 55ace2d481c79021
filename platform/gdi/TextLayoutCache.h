#pragma once

// Laid-out text kept per thread for the contexts that no drawing transform has
// touched: every device context and graphics measures and draws unscaled text
// in such a context, and shaping the same label again is most of the cost of
// painting a chart. Internal to the drawing layer.

#include <string_view>

struct _PangoContext;
struct _PangoLayout;

namespace platform {

struct FontInstance;

// Options that fix how an untouched context lays text out.
struct TextLayoutMode {
    bool hintMetrics = true;
    bool smooth = true;
};

// A new untouched context of the layer's font map (caller unrefs).
_PangoContext* NewTextLayoutContext(TextLayoutMode mode);

// One paragraph laid out in the given context (caller unrefs).
_PangoLayout* BuildTextLayout(_PangoContext* context, const FontInstance& font, std::string_view utf8,
                              int underlineFrom, int underlineTo);

// The same layout as BuildTextLayout in a new untouched context of that mode
// would give, shared with earlier asks of this thread (caller unrefs; the
// layout is not to be changed). Bounded; emptied when the font map changes.
_PangoLayout* CachedTextLayout(TextLayoutMode mode, const FontInstance& font, std::string_view utf8,
                               int underlineFrom, int underlineTo);

} // namespace platform
