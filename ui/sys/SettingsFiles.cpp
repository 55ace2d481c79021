#include "ui/sys/SettingsFiles.h"

#include "ui/texts/StringTable.h"

#include "core/io/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"

#include <string>
#include <vector>

namespace
{

// The value that means "nothing stored": EscapeCaret never produces it on its
// own (a caret is written "^^").
constexpr const char* NoValue = "^";

std::vector<File>& SettingsStack()
{
    static std::vector<File> stack;
    return stack;
}

// The ini reader drops blanks around a value and one pair of matching quotes.
// Both are kept by escaping them further: "^w" for a last blank, and a caret
// before a first quote; UnescapeCaret turns either back, in every program.
String ProtectFromIniTrimming(const String& escaped)
{
    String value = escaped;
    const int length = value.GetLength();
    if (length > 0 && IsWhiteSpace(value[length - 1]))
        value = value.Left(length - 1) + "^w";
    if (value.GetLength() >= 2 && (value[0] == '"' || value[0] == '\''))
        value = "^" + value;
    return value;
}

File ProgramFolder()
{
    File folder = FromNativePath(platform::GetProgramFolder().c_str());
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder.AppendChar('/');
    return folder;
}

} // namespace

File LocateSettingsFile(const String& settingsFileName)
{
    File path = MakeProgramPath(settingsFileName);
    const std::string userFolder = platform::GetSettingsFolder();
    if (!userFolder.empty())
    {
        File folder = FromNativePath((userFolder + "/").c_str());
        File userCopy = File(settingsFileName).MakeAbsolute(folder);
        if (userCopy.Exists())
            path = userCopy;
    }
    return path;
}

void InitUiToolkit(const String& settingsFileName)
{
    RegisterStringTable(); // the platform's own loads (window titles) read it too
    if (SettingsStack().empty())
        PushSettingsFile(LocateSettingsFile(settingsFileName));
}

void PushSettingsFile(const String& path) { SettingsStack().push_back(File(path)); }

void PopSettingsFile()
{
    if (!SettingsStack().empty())
        SettingsStack().pop_back();
}

File GetSettingsFile() { return SettingsStack().empty() ? File() : SettingsStack().back(); }

File GetMainSettingsFile() { return SettingsStack().empty() ? File() : SettingsStack().front(); }

int GetSettingsFileCount() { return static_cast<int>(SettingsStack().size()); }

Variant ReadSetting(const char* section, const char* key, const Variant& defaultValue)
{
    const File file = GetSettingsFile();
    if (file.IsEmpty())
        return defaultValue;
    const std::string value = platform::IniFile::ReadString(ToNativePath(file), section, key, NoValue);
    if (value == NoValue)
        return defaultValue;
    return Variant(String::FromBytes(value.data(), static_cast<int>(value.size())).UnescapeCaret());
}

bool WriteSetting(const char* section, const char* key, const Variant& value)
{
    const File file = GetSettingsFile();
    if (file.IsEmpty())
        return false;
    const String escaped = ProtectFromIniTrimming(value.ToString().EscapeCaret());
    return platform::IniFile::WriteString(ToNativePath(file), section, key, escaped.GetText());
}

File GetModulePath()
{
    String path = GetModuleFilePath().Left(255);
    NormalizePathCase(path);
    return File(path);
}

File MakeProgramPath(const String& relativePath) { return File(relativePath).MakeAbsolute(ProgramFolder()); }

File MakeProgramRelativePath(const String& path) { return File(path).MakeRelative(ProgramFolder()); }
