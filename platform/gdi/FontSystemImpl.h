#pragma once

// The drawing layer's one font map, for its own .cpp files.

struct _PangoFontMap;

namespace platform {

// Never null; owned by the font system for the life of the process.
_PangoFontMap* SharedFontMap();

} // namespace platform
