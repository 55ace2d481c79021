#pragma once

#include "core/text/String.h"

class Component;

// Renders a component into a picture file named from the base file (a path
// without extension): image types 0 and 1 try GIF first (1 with the
// background transparent), 0 with a quality falls back to JPEG, 2 and 3 are
// JPEG at 100 and 75, others PNG. Answers the saved path, empty when the
// component has no area or the file could not be written.
String RenderComponentImage(Component& component, const String& baseFile, int background, bool antiAliased,
                            int imageType, int quality);
