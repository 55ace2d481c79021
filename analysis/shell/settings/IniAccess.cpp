/*
 * Reads and writes single ini values through the platform's ini engine, converting the program's
 * path to its native form first. A thread-local pointer remembers the file of the outermost
 * IniSession, so calls for that same path reuse the converted form. The session owns that record
 * and clears the pointer when it ends, so it must be destroyed on the thread that made it.
 */
#include "analysis/shell/settings/IniAccess.h"

#include "core/io/FileSystem.h"
#include "platform/sys/IniFile.h"

namespace quorin
{

// The file of the session open on this thread, in both forms: a file that does
// not exist yet would otherwise be looked for, folder by folder, at every call.
struct IniSessionFile
{
    std::string path;
    std::string native;
};

namespace
{

thread_local IniSessionFile* openIniSession = nullptr;

std::string Native(const std::string& path)
{
    if (openIniSession != nullptr && openIniSession->path == path)
        return openIniSession->native;
    return ToNativePath(String(path.c_str()));
}

// Runs while IniSession initialises its batch and sets the session's file member through owned.
// That member must stay declared before batch, or its own null initialiser would overwrite the
// pointer. A nested session leaves it null.
std::string SessionNative(const std::string& path, IniSessionFile** owned)
{
    const std::string native = Native(path);
    if (openIniSession == nullptr)
    {
        *owned = new IniSessionFile{path, native};
        openIniSession = *owned;
    }
    return native;
}

} // namespace

std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const std::string& path,
                          std::size_t bufferSize)
{
    std::string value = platform::IniFile::ReadString(Native(path), section ? section : "", key ? key : "",
                                                      defaultValue ? defaultValue : "");
    // One place is kept for the terminator, so 255 allows 254 characters. The default value is cut
    // too, and a size of 0 gives an empty text.
    const std::size_t capacity = bufferSize > 0 ? bufferSize - 1 : 0;
    if (value.size() > capacity)
        value.resize(capacity);
    return value;
}

int WriteIniString(const char* section, const char* key, const char* value, const std::string& path)
{
    const std::string native = Native(path);
    const char* name = section ? section : "";
    bool written = true;
    if (key == nullptr)
        written = platform::IniFile::DeleteSection(native, name);
    else if (value == nullptr)
        written = platform::IniFile::DeleteKey(native, name, key);
    else
        written = platform::IniFile::WriteString(native, name, key, value);
    (void)written; // a refused write is not reported: the caller's next read shows it
    return 0;
}

std::string ReadProfileString(const char* section, const char* key, const char* defaultValue,
                              const std::string& path, std::size_t bufferSize)
{
    return ReadIniString(section, key, defaultValue, path, bufferSize);
}

int WriteProfileString(const char* section, const char* key, const char* value, const std::string& path)
{
    return WriteIniString(section, key, value, path);
}

IniSession::IniSession(const std::string& path) : batch(SessionNative(path, &file)) {}

// Only the session that created the record clears it; a nested one must leave the outer session's
// pointer in place.
IniSession::~IniSession()
{
    if (file == nullptr)
        return;
    openIniSession = nullptr;
    delete file;
}

int LoadIniFile(const std::string&) { return 1; }
int SaveIniFile(const std::string&) { return 1; }

} // namespace quorin
