#pragma once

#include "core/text/StdString.h"
#include "core/text/String.h"

#include <functional>
#include <string>
#include <string_view>

class HTMLOutputStream;

// What write puts into an HTML stream, as a text.
std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write);
// The same into a text that has room for about that many bytes from the start.
std::string WriteHtml(const std::function<void(HTMLOutputStream&)>& write, std::size_t expectedBytes);
// The same appended to text.
void AppendHtml(std::string& text, const std::function<void(HTMLOutputStream&)>& write);

// The text HTML-escaped as element content, or as an attribute value.
std::string EscapeText(const std::string& text);
std::string EscapeAttribute(const std::string& text);
// An address for an href: escaped as an attribute, each "&" as "&amp;".
std::string EscapeLink(const std::string& address);
