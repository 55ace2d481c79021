#pragma once

#include <string>
#include <vector>

// A plug-in library loaded by the name the program gives ("Lumeth.dll"). The
// name becomes the Linux one ("Lumeth.so") and is looked up in the program's
// Modules folder only; a name holding a folder or ".." is refused, so a name
// read from a file can never load a library from elsewhere.
namespace platform
{

enum class LibraryError
{
    None,
    BadName,     // empty, with a path separator, "..", or not a plain file name
    NotFound,    // no such file in the Modules folder
    LoadFailed,  // the file is there but the loader refused it
};

class DynamicLibrary
{
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // Frees what was loaded, then loads name from the Modules folder.
    [[nodiscard]] LibraryError Load(const std::string& name);
    // Frees what was loaded, then loads the library at an absolute path that
    // is on the approved list (the user's own choices, from the settings);
    // both are compared after resolving links. Anything else is BadName.
    [[nodiscard]] LibraryError LoadApproved(const std::string& path, const std::vector<std::string>& approved);
    // The entry point of that name, null when absent or nothing is loaded.
    void* GetSymbol(const char* name) const;
    template <typename Function> Function GetFunction(const char* name) const
    {
        return reinterpret_cast<Function>(GetSymbol(name));
    }
    void Free();
    bool IsLoaded() const { return handle != nullptr; }
    // The loader's message of the last failure.
    const std::string& GetErrorText() const { return errorText; }

    // The file name a program's library name stands for: "X.dll" -> "X.so"
    // (the extension compared without regard to case), other names kept;
    // empty when the name is refused.
    static std::string MapLibraryName(const std::string& name);

private:
    void* handle = nullptr; // owned: closed by Free
    std::string errorText;
};

} // namespace platform
