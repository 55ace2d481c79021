/*
 * Forwards calls to a second shared library that sits in the same folder as this one. The library
 * is loaded at the first call, its handle is shared by all later ones, and each call looks its
 * entry point up by name.
 */
#include "tools/talvekbridge/StudyModule.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace talvekbridge
{

namespace
{

void* StudyLibrary()
{
    static void* handle = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string path = StudyLibraryPath();
        if (path.empty())
            return;
        // A failed load is remembered too: call_once does not run again, so later calls see the
        // null handle and answer 0.
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            const char* message = ::dlerror();
            std::fprintf(stderr, "talvek.so: %s\n", message != nullptr ? message : path.c_str());
        }
    });
    return handle;
}

} // namespace

std::string StudyLibraryPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&CallStudyLibrary), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string self = info.dli_fname;
    const std::size_t slash = self.rfind('/');
    // Modules/talvek.so gives Modules/talvekstudy.so. The "." keeps a slash in the path, without
    // which dlopen would search the system's library folders.
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/talvekstudy.so";
}

int CallStudyLibrary(const char* entry, const char* study, const char* file)
{
    using Entry = int (*)(const char*, const char*);
    void* library = StudyLibrary();
    if (library == nullptr || study == nullptr || file == nullptr)
        return 0;
    // The cast is unchecked, so the named entry must really take two strings and return int.
    const auto call = reinterpret_cast<Entry>(::dlsym(library, entry));
    return call != nullptr ? call(study, file) : 0;
}

} // namespace talvekbridge
