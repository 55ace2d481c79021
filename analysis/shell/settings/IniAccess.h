#pragma once

#include "platform/sys/IniFile.h"

#include <cstddef>
#include <string>

// The four operations every setting of the analysis program goes through. Each
// call reads or writes the file at once through the platform's ini engine:
// there is no copy in memory, so a value written is seen by the next read, by
// the main program and by a companion program started afterwards. Paths are
// the program's (code-page) text; section and key names compare without regard
// to case.
namespace quorin
{

// The buffer the program reads values into: at most 254 characters.
inline constexpr std::size_t IniBufferSize = 255;

// The value, or defaultValue when the file, the section or the key is missing;
// an empty stored value reads "". Cut to bufferSize - 1 characters.
std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const std::string& path,
                          std::size_t bufferSize = IniBufferSize);
// Writes the value whole (never cut), creating the file, section and key as
// needed. A null key removes the section, a null value the key. Returns 0; a
// write the system refuses is not reported.
int WriteIniString(const char* section, const char* key, const char* value, const std::string& path);

std::string ReadProfileString(const char* section, const char* key, const char* defaultValue,
                              const std::string& path, std::size_t bufferSize = IniBufferSize);
int WriteProfileString(const char* section, const char* key, const char* value, const std::string& path);

// A settings file taken up again or released: nothing to do, every write has
// reached the file. Both return 1.
int LoadIniFile(const std::string& path);
int SaveIniFile(const std::string& path);

// While it lives, the four operations on this one file read it once and
// gather their writes; Commit rewrites the file once (the other program's
// changes made meanwhile to other keys stay). Without Commit the writes are
// dropped. Inside another session of this thread it does nothing: the outer
// one gathers everything, so sessions nest. Used where a start or an exit
// reads and writes hundreds of keys.
struct IniSessionFile;

class IniSession
{
public:
    explicit IniSession(const std::string& path);
    ~IniSession();
    IniSession(const IniSession&) = delete;
    IniSession& operator=(const IniSession&) = delete;
    bool Commit() { return batch.Commit(); }

private:
    IniSessionFile* file = nullptr; // set by the outermost session (before the batch is made)
    platform::IniFileBatch batch;
};

} // namespace quorin
