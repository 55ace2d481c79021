/*
 * Bridges the UTF-8 names of the key table and the settings file: section and key names are
 * converted by SettingName before a value is read or written. Numbered keys are built by Numbered
 * and passed on already converted, so their readers and writers convert the section alone.
 */
#include "shell/settings/SettingValues.h"

#include "core/io/FileSystem.h"
#include "core/text/Variant.h"
#include "platform/sys/IniFile.h"
#include "ui/sys/SettingsFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

String SettingName(const char* utf8) { return Literal(utf8); }

std::string ValueKey(const char* section, const char* key)
{
    // The newline keeps the two names apart, so "ab" with "c" differs from "a" with "bc".
    const String folded = SettingName(section).ToLowerNoAccents() + "\n" + SettingName(key).ToLowerNoAccents();
    return std::string(folded.GetText(), static_cast<std::size_t>(folded.GetLength()));
}

String PackPassword(const String& clear) { return clear.ToBase36Groups(); }
String UnpackPassword(const String& packed) { return packed.FromBase36Groups(); }

String Read(const char* section, const char* key, const String& current)
{
    return ReadSetting(SettingName(section).GetText(), SettingName(key).GetText(), Variant(current)).ToString();
}

bool Write(const char* section, const char* key, const String& value)
{
    return WriteSetting(SettingName(section).GetText(), SettingName(key).GetText(), Variant(value));
}

String Numbered(const char* stem, int n, const char* format)
{
    // Room for any int in plain decimal, at most 11 characters; a wider format is cut at 15.
    // "%02d" with 7 appends "07".
    char digits[16];
    std::snprintf(digits, sizeof digits, format, n);
    return SettingName(stem) + digits;
}

String ReadNumbered(const char* section, const String& key, const String& current)
{
    return ReadSetting(SettingName(section).GetText(), key.GetText(), Variant(current)).ToString();
}

bool WriteNumbered(const char* section, const String& key, const String& value)
{
    return WriteSetting(SettingName(section).GetText(), key.GetText(), Variant(value));
}

bool DeleteNumberedAbove(const char* section, const char* stem, std::size_t count, std::size_t minDigits)
{
    const std::string path = ToNativePath(GetSettingsFile());
    const String folded = SettingName(stem).ToLowerNoAccents();
    bool ok = true;
    for (const std::string& name : platform::IniFile::ReadKeyNames(path, SettingName(section).GetText()))
    {
        const String key = String::FromBytes(name.data(), static_cast<int>(name.size()));
        // The bare stem has no number and is left alone.
        if (key.GetLength() <= folded.GetLength() || key.Left(folded.GetLength()).ToLowerNoAccents() != folded)
            continue;
        const String digits = key.MidToEnd(folded.GetLength());
        if (static_cast<std::size_t>(digits.GetLength()) < minDigits ||
            std::strspn(digits.GetText(), "0123456789") != static_cast<std::size_t>(digits.GetLength()))
            continue;
        // With the stem "Fichier" and a count of 2, "Fichier3" goes and "Fichier2" stays. Deleting
        // before testing ok lets the loop continue after a failure and still report it.
        if (std::strtoul(digits.GetText(), nullptr, 10) > count)
            ok = platform::IniFile::DeleteKey(path, SettingName(section).GetText(), name) && ok;
    }
    return ok;
}
