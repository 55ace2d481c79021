#include "platform/gdi/TextConversion.h"

#include "core/text/String.h"

#include <climits>

namespace platform {

std::string TextToUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    if (text.size() > static_cast<std::size_t>(INT_MAX / 3))
        text = text.substr(0, INT_MAX / 3); // far beyond any text drawn in one call
    const String converted = String::FromBytes(text.data(), static_cast<int>(text.size())).ToUTF8();
    return std::string(converted.GetText(), static_cast<std::size_t>(converted.GetLength()));
}

} // namespace platform
