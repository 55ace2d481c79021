#pragma once

#include <cstdint>

// The current single-byte code page: the Unicode code point of each byte value
// (0 where the code page leaves a byte undefined). windows-1252 at start.
// The conversions of String (ToUTF8, FromUTF8, ToUTF16) read it.

// "windows-1250", "windows-1251", "windows-1252", "windows-1253" or
// "windows-1257", compared byte for byte; any other name selects windows-1252.
void SetCodePage(const char* name);
// Name of the current code page, one of the five above.
const char* GetCodePageName();
// The current table (256 entries).
const std::uint16_t* GetCodePageTable();
// The table of a given name, or null when there is none of that name.
const std::uint16_t* FindCodePageTable(const char* name);
