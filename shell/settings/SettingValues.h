#pragma once

#include "core/text/String.h"

#include <string>

// Helpers of the settings object's code: names from UTF-8 source text to the
// settings file's code page, and the key of a value in memory.
String SettingName(const char* utf8);
std::string ValueKey(const char* section, const char* key);
String PackPassword(const String& clear);
String UnpackPassword(const String& packed);
