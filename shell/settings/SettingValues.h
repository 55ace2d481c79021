#pragma once

#include "core/text/String.h"

#include <cstddef>
#include <string>

// Helpers of the settings object's code: names from UTF-8 source text to the
// settings file's code page, the key of a value in memory, and the access to
// the current settings file (the top of the stack).
String SettingName(const char* utf8);
std::string ValueKey(const char* section, const char* key);
String PackPassword(const String& clear);
String UnpackPassword(const String& packed);

// The current settings file's value, the current value as default.
String Read(const char* section, const char* key, const String& current);
bool Write(const char* section, const char* key, const String& value);
// A key of a numbered list: the stem and the number, "Fichier3" or "FF03".
String Numbered(const char* stem, int n, const char* format = "%d");
String ReadNumbered(const char* section, const String& key, const String& current);
bool WriteNumbered(const char* section, const String& key, const String& value);
// Removes the keys stem<n> of the current file with n above count (at least
// minDigits digits: the ladders' "FF08", not the level "FF1").
bool DeleteNumberedAbove(const char* section, const char* stem, std::size_t count, std::size_t minDigits = 1);
