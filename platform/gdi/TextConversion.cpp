#include "platform/gdi/TextConversion.h"

#include "core/text/StdString.h"
#include "core/text/String.h"

#include <climits>

namespace platform {

std::string TextToUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX / 3))
        text = text.substr(0, INT_MAX / 3); // far beyond any text drawn in one call
    const String converted = FromStdString(text).ToUTF8();
    return ToStdString(converted);
}

} // namespace platform
