/*
 * Keeps a stack of ini files and reads or writes settings in the top one, so a pushed file hides
 * those below until it is popped. InitUiToolkit puts the program's own file at the bottom, which
 * GetMainSettingsFile returns whatever is pushed later. Paths are held as File and converted to
 * native form at each ini access.
 */
#include "ui/sys/SettingsFiles.h"

#include "core/text/StdString.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/texts/StringTable.h"

#include "core/io/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/SettingsValues.h"

#include <string>
#include <vector>

namespace
{

std::vector<File>& SettingsStack()
{
    static std::vector<File> stack;
    return stack;
}

File ProgramFolder()
{
    File folder = FromNativePath(platform::GetProgramFolder().c_str());
    // Ends the folder with '/', as LocateSettingsFile does with the user folder, before it serves
    // as a base for MakeAbsolute.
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
        // The path beside the program remains the answer even if no file exists there, so the
        // result may name a file still to be created.
        if (userCopy.Exists())
            path = userCopy;
    }
    return path;
}

void InitUiToolkit(const String& settingsFileName)
{
    RegisterStringTable(); // the platform's own loads (window titles) read it too
    // The screen context that measures every font, and the shared pen and
    // fonts: without them each text measures 0 and laid-out pages collapse.
    if (GetScreenDeviceContext() == nullptr)
        StartDrawingObjects();
    // The name is looked at only while the stack is empty; a file pushed before this call
    // therefore stays the main one.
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
    // The marker is also passed as the fallback, so one comparison covers both a missing key and a
    // stored "no value". It is made on the raw text, before unescaping.
    const std::string value = platform::IniFile::ReadString(ToNativePath(file), section, key, platform::NoSettingValue);
    if (value == platform::NoSettingValue)
        return defaultValue;
    const std::string clear = platform::UnescapeSettingValue(value);
    return Variant(FromStdString(clear));
}

bool WriteSetting(const char* section, const char* key, const Variant& value)
{
    const File file = GetSettingsFile();
    if (file.IsEmpty())
        return false;
    const String text = value.ToString();
    // Passed with its length, so the text is not cut at a zero byte before it is escaped.
    const std::string escaped = platform::EscapeSettingValue(std::string_view(text.GetText(), static_cast<std::size_t>(text.GetLength())));
    return platform::IniFile::WriteString(ToNativePath(file), section, key, escaped);
}

File GetModulePath()
{
    String path = GetModuleFilePath().Left(255);
    NormalizePathCase(path);
    return File(path);
}

File MakeProgramPath(const String& relativePath) { return File(relativePath).MakeAbsolute(ProgramFolder()); }

File MakeProgramRelativePath(const String& path) { return File(path).MakeRelative(ProgramFolder()); }
