/*
 * Holds the program's version texts in a small table looked up by name, and derives the
 * application and profile names from it and from the settings. The program sets its internal name
 * and pushes its settings file first; SetApplicationNames then stores both results, and later
 * changes show only after it runs again.
 */
#include "ui/sys/VersionInfo.h"

#include "core/ProgramVersion.h"
#include "core/io/File.h"
#include "core/text/Variant.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/texts/Translation.h"

namespace
{

String& ApplicationName()
{
    static String name;
    return name;
}

String& ProfileName()
{
    static String name;
    return name;
}

} // namespace

VersionInfo& VersionInfo::Get()
{
    static VersionInfo info;
    return info;
}

VersionInfo::VersionInfo() { Reset(); }

void VersionInfo::Reset()
{
    // Old entries are not cleared, just put out of reach, and get overwritten as names are added.
    count = 0;
    SetValue("FileVersion", ProgramVersionText);
    SetValue("ProductVersion", ProgramVersionText);
}

String VersionInfo::GetValue(const char* name) const
{
    for (int i = 0; i < count; i++)
        if (entries[i].name.Compare(name, false) == 0)
            return entries[i].value;
    return String();
}

void VersionInfo::SetValue(const char* name, const String& value)
{
    for (int i = 0; i < count; i++)
        if (entries[i].name.Compare(name, false) == 0)
        {
            entries[i].value = value;
            return;
        }
    // Once all eight entries are taken a new name is ignored, while the names already there can
    // still be changed.
    if (count < static_cast<int>(sizeof entries / sizeof entries[0]))
        entries[count++] = Entry{String(name), value};
}

void VersionInfo::GetFileVersionNumbers(int& a, int& b, int& c, int& d) const
{
    const String text = GetFileVersion();
    int numbers[4] = {0, 0, 0, 0};
    int start = 0;
    // "3.12" gives 3 and 12, then start is 5, past the length of 4, and the last two numbers stay
    // 0.
    for (int i = 0; i < 4 && start <= text.GetLength(); i++)
    {
        int dot = text.FindChar('.', start);
        if (dot < 0)
            dot = text.GetLength();
        numbers[i] = Variant(text.Mid(start, dot - start)).ToInt();
        start = dot + 1;
    }
    a = numbers[0];
    b = numbers[1];
    c = numbers[2];
    d = numbers[3];
}

void SetApplicationNames()
{
    String name = VersionInfo::Get().GetInternalName();
    TranslateText(name);
    // Tested after translation, so the fallback file name is used as it is, untranslated.
    if (name.IsEmpty())
        name = GetModulePath().GetNameWithoutExtension();
    ApplicationName() = name;
    ProfileName() = GetMainSettingsFile();
}

String GetApplicationName() { return ApplicationName(); }

String GetProfileName() { return ProfileName(); }
