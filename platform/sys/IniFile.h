#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The profile-file functions: ini files of Windows-1252 bytes and CR LF lines,
// shared by both programs, the web server and the tools. Sections and keys are
// compared without regard to case and accents (a key typed in UTF-8 on Linux
// matches its Windows-1252 spelling). Every call goes to the file: nothing is
// cached, except inside an IniFileBatch. A write rewrites the file through a
// temporary file and a rename under an advisory lock, keeping every other
// line as it is.
namespace platform
{

class IniFile
{
public:
    // The value of section/key with blanks around it removed (and one pair of
    // matching quotes); defaultValue when the file, section or key is absent.
    // An empty stored value is "", not the default.
    static std::string ReadString(const std::string& path, std::string_view section, std::string_view key,
                                  std::string_view defaultValue);
    static bool HasKey(const std::string& path, std::string_view section, std::string_view key);

    // Sets section/key, adding the section or the key when missing. A value
    // holding CR, LF or NUL is refused (it would make lines of its own).
    // New files get the given mode.
    [[nodiscard]] static bool WriteString(const std::string& path, std::string_view section, std::string_view key,
                                          std::string_view value, unsigned mode = 0600);
    // Removes the key line; true also when there was nothing to remove.
    [[nodiscard]] static bool DeleteKey(const std::string& path, std::string_view section, std::string_view key,
                                        unsigned mode = 0600);
    // Removes the section line and its keys.
    [[nodiscard]] static bool DeleteSection(const std::string& path, std::string_view section, unsigned mode = 0600);

    static std::vector<std::string> ReadSectionNames(const std::string& path);
    static std::vector<std::string> ReadKeyNames(const std::string& path, std::string_view section);
};

struct PendingEdits;

// Gathers the changes that this thread makes to one file while it lives, so
// that a save of many keys rewrites the file once: the calls above on that
// path see the changes at once, and Commit replays them, under the lock, over
// what the file holds by then (keys that another program changed meanwhile
// stay). Without Commit the changes are dropped. A batch made while another
// is open on this thread does nothing: the outer one gathers everything.
class IniFileBatch
{
public:
    explicit IniFileBatch(const std::string& path);
    ~IniFileBatch();
    IniFileBatch(const IniFileBatch&) = delete;
    IniFileBatch& operator=(const IniFileBatch&) = delete;

    [[nodiscard]] bool Commit();

private:
    std::unique_ptr<PendingEdits> edits;
};

} // namespace platform
