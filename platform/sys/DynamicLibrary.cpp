/*
 * Loads one shared library at a time and owns its handle. Load builds the path from a bare name
 * and the Modules folder, while LoadApproved takes a full path that must match an approved one;
 * both end in dlopen. Each load first frees the previous library, so after a failure nothing is
 * loaded and the error text says why.
 */
#include "platform/sys/DynamicLibrary.h"

#include "platform/sys/KnownFolders.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <utility>

namespace platform
{

DynamicLibrary::~DynamicLibrary() { Free(); }

// The source is left with a null handle, so only one object closes the library.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), errorText(std::move(other.errorText))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other)
    {
        Free();
        handle = std::exchange(other.handle, nullptr);
        errorText = std::move(other.errorText);
    }
    return *this;
}

std::string DynamicLibrary::MapLibraryName(const std::string& name)
{
    // An empty result is the refusal that Load turns into BadName.
    if (name.empty() || name == "." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos
        || name.find("..") != std::string::npos || name.find(':') != std::string::npos
        || name.find('\0') != std::string::npos)
        return {};
    const std::size_t n = name.size();
    // Setting bit 0x20 lowers the letters, so "X.DLL" becomes "X.so". The name needs more than 4
    // characters: ".dll" alone is kept as it is.
    if (n > 4 && name[n - 4] == '.' && (name[n - 3] | 0x20) == 'd' && (name[n - 2] | 0x20) == 'l'
        && (name[n - 1] | 0x20) == 'l')
        return name.substr(0, n - 4) + ".so";
    return name;
}

LibraryError DynamicLibrary::Load(const std::string& name)
{
    Free();
    errorText.clear();
    const std::string file = MapLibraryName(name);
    if (file.empty())
    {
        errorText = "refused library name";
        return LibraryError::BadName;
    }
    // Always a full path, so the loader never searches its own folders.
    const std::string path = GetModulesFolder() + "/" + file;
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        errorText = path + ": not found";
        return LibraryError::NotFound;
    }
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* message = ::dlerror();
        errorText = message ? message : "cannot load";
        return LibraryError::LoadFailed;
    }
    return LibraryError::None;
}

LibraryError DynamicLibrary::LoadApproved(const std::string& path, const std::vector<std::string>& approved)
{
    Free();
    errorText.clear();
    // Gives an empty string for a relative path or one that realpath cannot resolve, so a missing
    // file ends as BadName below.
    const auto canonical = [](const std::string& file) {
        char resolved[PATH_MAX];
        return !file.empty() && file[0] == '/' && ::realpath(file.c_str(), resolved) ? std::string(resolved)
                                                                                    : std::string();
    };
    const std::string wanted = canonical(path);
    bool found = false;
    // The test for an empty wanted path matters: two unresolvable paths would otherwise compare
    // equal.
    for (const std::string& entry : approved)
        found = found || (!wanted.empty() && canonical(entry) == wanted);
    if (!found)
    {
        errorText = path + ": not an approved library";
        return LibraryError::BadName;
    }
    struct stat info{};
    if (::stat(wanted.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        errorText = path + ": not found";
        return LibraryError::NotFound;
    }
    handle = ::dlopen(wanted.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* message = ::dlerror();
        errorText = message ? message : "cannot load";
        return LibraryError::LoadFailed;
    }
    return LibraryError::None;
}

void* DynamicLibrary::GetSymbol(const char* name) const
{
    if (!handle || !name)
        return nullptr;
    return ::dlsym(handle, name);
}

// Symbols obtained from this library must not be used after this call.
void DynamicLibrary::Free()
{
    if (handle)
        ::dlclose(handle);
    handle = nullptr;
}

} // namespace platform
