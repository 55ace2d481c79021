#pragma once

#include <string_view>

// The "Content-type" of a static file by its extension, compared byte for byte;
// empty when the extension is not known (no header is then written).
std::string_view ContentTypeOf(std::string_view extension);
