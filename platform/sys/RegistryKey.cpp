/*
 * Imitates the Windows registry on top of one ini file: a key is a section named by its full path,
 * and a value is a line in that section holding its kind and text. Opening a key checks and
 * normalizes the path and remembers the section and the access; reads and writes then use that
 * state and go to the file each time. A few system values are computed on reading when the file
 * does not hold them. The path of the store can be replaced, under a mutex.
 */
#include "platform/sys/RegistryKey.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/SystemInfo.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace platform
{

namespace
{

std::mutex storeLock; // guards storeOverride
std::string storeOverride;

const char* RootName(RegistryRoot root)
{
    switch (root)
    {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    }
    // Reached only by a number outside the enumeration, which is treated as the current user's
    // root.
    return "HKEY_CURRENT_USER";
}

// Folds ASCII letters only; other bytes have to match exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

// True when key is path or lies below it.
bool IsAtOrBelow(const std::string& key, const std::string& path)
{
    if (key.size() < path.size() || !SameNoCase(key.substr(0, path.size()), path))
        return false;
    // The next character has to be a separator, so "Software\AppTwo" does not count as lying below
    // "Software\App".
    return key.size() == path.size() || key[path.size()] == '\\';
}

// The section name of a key: no leading, trailing or doubled separators.
std::string SectionOf(RegistryRoot root, const std::string& path)
{
    std::string section = RootName(root);
    std::string part;
    // Runs one step past the end so that the last part is added as well. For the current user,
    // "\Software\\App\" gives "HKEY_CURRENT_USER\Software\App", and an empty path gives the root
    // alone.
    for (std::size_t i = 0; i <= path.size(); ++i)
    {
        if (i == path.size() || path[i] == '\\')
        {
            if (!part.empty())
                section += "\\" + part;
            part.clear();
        }
        else
            part.push_back(path[i]);
    }
    return section;
}

bool IsUsableName(const std::string& name)
{
    // The name becomes the left side of an ini line, where '=' would end it early and a leading
    // '[' or ';' would make the line a section or a comment. A key's unnamed default value is
    // therefore not supported.
    if (name.empty() || name.front() == '[' || name.front() == ';')
        return false;
    for (char c : name)
        if (c == '=' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

bool IsUsablePath(const std::string& path)
{
    // The path becomes a section header, which ']' or a line end would cut short.
    for (char c : path)
        if (c == ']' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// Values are kept as "kind:escaped text" in quotes, so blanks around the text
// survive the profile reader's trimming and no byte can end the line.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        // Doubling the backslash keeps the text reversible: "C:\new" is stored as "C:\\new". Left
        // single, its "\n" would be read back as a line feed.
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A lone backslash at the end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        // Any other character after a backslash stands for itself, which also turns a doubled
        // backslash back into one.
        out.push_back(next == 'r' ? '\r' : next == 'n' ? '\n' : next == '0' ? '\0' : next);
    }
    return out;
}

// A value that is computed by a function on each read instead of being stored.
struct VirtualValue
{
    const char* section;
    const char* name;
    std::string (*value)();
};

std::string ComputerName() { return GetHostName(); }

// The sections are compared with what SectionOf builds, so they need the full root name and single
// separators; case does not matter.
const VirtualValue virtualValues[] = {
    {"HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ComputerName\\ComputerName", "ComputerName",
     ComputerName},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData",
     GetApplicationDataFolder},
    {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
     GetDocumentsFolder},
};

bool MakeFolders(const std::string& file)
{
    // The search starts at 1 to pass over the leading '/'. For "/a/b/registry.ini" this makes "/a"
    // and "/a/b"; the last part is the file and is left alone. Folders that are already there are
    // no error.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
    {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::string RegistryKey::GetStoreFile()
{
    {
        std::lock_guard<std::mutex> hold(storeLock);
        if (!storeOverride.empty())
            return storeOverride;
    }
    return GetSettingsFolder() + "/registry.ini";
}

void RegistryKey::SetStoreFile(const std::string& path)
{
    std::lock_guard<std::mutex> hold(storeLock);
    // An empty path goes back to the default file. Open keys follow the change, as they ask for
    // the store's path at each access.
    storeOverride = path;
}

bool RegistryKey::OpenKey(RegistryRoot root, const std::string& path, bool mustExist, bool forWriting)
{
    // Closing first means that a failed open leaves the object closed rather than on its former
    // key.
    Close();
    if (!IsUsablePath(path))
        return false;
    const std::string wanted = SectionOf(root, path);
    // Create passes mustExist as false and so succeeds for any usable path, but writes nothing:
    // the section appears in the file with the first value.
    bool exists = !mustExist;
    // A key exists when something is stored at it or below it, as a parent has no section of its
    // own. The computed values count too, so HKEY_CURRENT_USER\Software opens even with an empty
    // store.
    for (const VirtualValue& entry : virtualValues)
        exists = exists || IsAtOrBelow(entry.section, wanted);
    if (!exists)
        for (const std::string& stored : IniFile::ReadSectionNames(GetStoreFile()))
            if (IsAtOrBelow(stored, wanted))
            {
                exists = true;
                break;
            }
    if (!exists)
        return false;
    section = wanted;
    open = true;
    writable = forWriting;
    return true;
}

bool RegistryKey::Open(RegistryRoot root, const std::string& path) { return OpenKey(root, path, true, false); }

bool RegistryKey::OpenWritable(RegistryRoot root, const std::string& path) { return OpenKey(root, path, true, true); }

bool RegistryKey::Create(RegistryRoot root, const std::string& path) { return OpenKey(root, path, false, true); }

void RegistryKey::Close()
{
    section.clear();
    open = false;
    writable = false;
}

RegistryKind RegistryKey::ReadValue(const std::string& valueName, std::string* text, std::uint32_t* number) const
{
    if (!open || !IsUsableName(valueName))
        return RegistryKind::None;
    const std::string file = GetStoreFile();
    // A stored value takes precedence over a computed one of the same name, even when its text
    // cannot be read and the result is None.
    if (IniFile::HasKey(file, section, valueName))
    {
        const std::string stored = IniFile::ReadString(file, section, valueName, "");
        if (stored.compare(0, 3, "sz:") == 0)
        {
            if (text)
                *text = Unescape(stored.substr(3));
            return RegistryKind::String;
        }
        if (stored.compare(0, 6, "dword:") == 0)
        {
            char* end = nullptr;
            const unsigned long long value = std::strtoull(stored.c_str() + 6, &end, 10);
            // Refuses a missing number, trailing characters and anything above 32 bits, such as
            // 4294967296. Where the digits overflow, strtoull gives its largest value, which this
            // test refuses too.
            if (end == stored.c_str() + 6 || *end != '\0' || value > 0xFFFFFFFFull)
                return RegistryKind::None;
            if (number)
                *number = static_cast<std::uint32_t>(value);
            return RegistryKind::Dword;
        }
        return RegistryKind::None; // a line not written by us
    }
    for (const VirtualValue& entry : virtualValues)
        if (SameNoCase(entry.section, section) && SameNoCase(entry.name, valueName))
        {
            if (text)
                *text = entry.value();
            return RegistryKind::String;
        }
    return RegistryKind::None;
}

std::string RegistryKey::ReadString(const std::string& valueName) const
{
    std::string text;
    // Text longer than StringCapacity gives an empty string and is not cut to fit.
    if (ReadValue(valueName, &text, nullptr) != RegistryKind::String || text.size() > StringCapacity)
        return {};
    return text;
}

bool RegistryKey::ReadDword(const std::string& valueName, std::uint32_t* number) const
{
    // On false the caller's number is left untouched, so it can hold a default beforehand.
    return ReadValue(valueName, nullptr, number) == RegistryKind::Dword;
}

bool RegistryKey::WriteEncoded(const std::string& valueName, const std::string& encoded)
{
    if (!open || !writable || !IsUsableName(valueName))
        return false;
    const std::string file = GetStoreFile();
    // The folders have to exist before the write, which creates the file but not the path to it.
    if (!MakeFolders(file))
        return false;
    // The reader removes one pair of quotes, exactly the pair added here, so quotes inside the
    // text survive.
    return IniFile::WriteString(file, section, valueName, "\"" + encoded + "\"");
}

bool RegistryKey::WriteString(const std::string& valueName, const std::string& text)
{
    return WriteEncoded(valueName, "sz:" + Escape(text));
}

bool RegistryKey::WriteDword(const std::string& valueName, std::uint32_t number)
{
    return WriteEncoded(valueName, "dword:" + std::to_string(number));
}

bool RegistryKey::DeleteValue(const std::string& valueName)
{
    if (!open || !writable || !IsUsableName(valueName))
        return false;
    // Removes only the stored line. Where a computed value has the same name, later reads give
    // that one again.
    return IniFile::DeleteKey(GetStoreFile(), section, valueName);
}

} // namespace platform
