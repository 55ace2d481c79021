#pragma once

#include <string>
#include <string_view>

// URL coding of request paths and parameters. Texts inside the program are
// single-byte code-page bytes; URLs carry UTF-8.

// "+" becomes a blank, "%" and two characters the byte they give in hexadecimal,
// a decoded CR becomes CR LF and a decoded LF is dropped; the result is then
// converted from UTF-8 to the code page (other bytes, NUL included, stay).
std::string UrlDecode(std::string_view text);

// The text converted to UTF-8; letters, digits and "*" stay, a blank becomes "+",
// every other byte "%" and two upper-case hexadecimal digits.
std::string UrlEncode(std::string_view text);
