#pragma once

#include "core/text/String.h"

#include <functional>
#include <string>
#include <string_view>

class HTMLOutputStream;

// Conversions between the transport's byte strings and the program's String
// (both hold code-page bytes) and a writer of HTML into a text.
inline std::string ToStd(const String& text)
{
    return std::string(text.GetText(), static_cast<std::size_t>(text.GetLength()));
}
inline String ToCore(std::string_view text) { return String::FromBytes(text.data(), static_cast<int>(text.size())); }

// What write puts into an HTML stream, as a text.
std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write);

// The text HTML-escaped as element content, or as an attribute value.
std::string EscapeText(const std::string& text);
std::string EscapeAttribute(const std::string& text);
