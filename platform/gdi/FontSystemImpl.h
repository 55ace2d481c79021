#pragma once

// The drawing layer's one font map, for its own .cpp files.

struct _PangoFontMap;

namespace platform {

// The calling thread's font map over the process's font configuration (a new
// one after each change of it); never null, owned by the font system.
_PangoFontMap* SharedFontMap();

} // namespace platform
