#include "shell/settings/SettingValues.h"

String SettingName(const char* utf8) { return Literal(utf8); }

std::string ValueKey(const char* section, const char* key)
{
    const String folded = SettingName(section).ToLowerNoAccents() + "\n" + SettingName(key).ToLowerNoAccents();
    return std::string(folded.GetText(), static_cast<std::size_t>(folded.GetLength()));
}

String PackPassword(const String& clear) { return clear.ToBase36Groups(); }
String UnpackPassword(const String& packed) { return packed.FromBase36Groups(); }
