#pragma once

#include <cstdint>
#include <string>

// The registry the program was written against, kept in a small key/value
// file of the settings folder ("registry.ini": one section per key path,
// one line per value with its kind). Key paths and value names are compared
// without regard to case, as the registry does. A few keys the system itself
// answers on Windows are answered here from Linux: the computer name and the
// user's shell folders, unless the file holds a value of its own.
namespace platform
{

enum class RegistryRoot
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
};

enum class RegistryKind
{
    None,
    String,  // REG_SZ: bytes without a terminating zero
    Dword,   // REG_DWORD
};

// One open key (or none). Reading never changes the file; every write goes
// straight to the file through a temporary file and a rename.
class RegistryKey
{
public:
    // The longest value ReadString gives, as the registry read into 256 bytes.
    static constexpr std::size_t StringCapacity = 255;

    RegistryKey() = default;
    ~RegistryKey() = default;

    // Opens an existing key for reading; true when open.
    bool Open(RegistryRoot root, const std::string& path);
    // Opens an existing key for reading and writing; true when open.
    bool OpenWritable(RegistryRoot root, const std::string& path);
    // Opens the key for reading and writing, making it when missing (an empty
    // key is kept in the file once it gets a value).
    bool Create(RegistryRoot root, const std::string& path);
    void Close();
    bool IsOpen() const { return open; }

    // The text of a string value; empty when no key is open, the value does not
    // exist, is not a string or is longer than StringCapacity.
    std::string ReadString(const std::string& valueName) const;
    // Any value in full, with its kind (None when absent).
    RegistryKind ReadValue(const std::string& valueName, std::string* text, std::uint32_t* number) const;
    bool ReadDword(const std::string& valueName, std::uint32_t* number) const;
    // False when no key is open for writing, the name is not a usable value
    // name (empty, with '=', CR, LF or NUL) or the file cannot be written.
    [[nodiscard]] bool WriteString(const std::string& valueName, const std::string& text);
    [[nodiscard]] bool WriteDword(const std::string& valueName, std::uint32_t number);
    [[nodiscard]] bool DeleteValue(const std::string& valueName);

    // The store file: registry.ini in the settings folder unless set (tests);
    // an empty path goes back to the default.
    static std::string GetStoreFile();
    static void SetStoreFile(const std::string& path);

private:
    bool OpenKey(RegistryRoot root, const std::string& path, bool mustExist, bool forWriting);
    [[nodiscard]] bool WriteEncoded(const std::string& valueName, const std::string& encoded);

    std::string section; // "HKEY_CURRENT_USER\Software\..." of the open key
    bool open = false;
    bool writable = false;
};

} // namespace platform
