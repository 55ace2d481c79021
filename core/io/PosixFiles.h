#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Paths as the system writes them ('/' separated, no drive, '\' an ordinary
// byte) and the few whole-file calls made on them: the form that the web
// server's site folders and request paths take. Unlike File, nothing here reads
// a Windows form into a path, so that a request cannot reach a drive or a
// '\'-separated parent.
namespace posix_files
{

// A code-page path (as the server holds it) in the UTF-8 bytes the system takes.
std::string ToOsPath(std::string path);

// An absolute path with ".", ".." and empty components applied.
std::string Normalize(std::string path);

// What Normalize and ToOsPath give, without a copy when they would change
// nothing (the usual case: every request's path is checked several times):
// path itself, else its form written into storage.
const std::string& NormalForm(const std::string& path, std::string& storage);
const std::string& OsForm(const std::string& path, std::string& storage);
// ToOsPath(Normalize(path)).
const std::string& NormalOsForm(const std::string& path, std::string& storage);

// relative resolved against folder ("." and ".." applied); an absolute path
// stays as it is (normalised).
std::string MakeAbsolute(const std::string& folder, const std::string& relative);

// True when path is folder itself or lies inside it, lexically and once
// symbolic links are resolved (a link leading out of the folder is outside).
bool IsInside(const std::string& folder, const std::string& path);

// The deepest existing ancestor of path resolved through its links, followed by
// the components that do not exist yet.
std::string ResolveLinks(const std::string& path);

// True when path is folder or below it, comparing the texts only.
bool LexicallyInside(const std::string& folder, const std::string& path);

// True when a component of path below folder begins with "." (hidden).
bool HasHiddenComponent(const std::string& folder, const std::string& path);

enum class Kind
{
    Missing,
    File,
    Folder,
};

struct Attributes
{
    Kind kind = Kind::Missing;
    std::int64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970, UTC
};

Attributes Read(const std::string& path);

// The text after the last "." of the last component, or empty.
std::string Extension(const std::string& path);
// The same as a view into path.
std::string_view ExtensionOf(std::string_view path);
// The path less its extension and its dot.
std::string WithoutExtension(const std::string& path);
std::string Directory(const std::string& path);

// Creates a folder and its missing parents; true when it exists afterwards.
[[nodiscard]] bool CreateDirectories(const std::string& path);

// Appends to path, creating it when missing (its folder must exist).
[[nodiscard]] bool AppendToFile(const std::string& path, const std::string& bytes);

} // namespace posix_files
