#pragma once

#include <string>

// File-name surgery on the program's paths. Both '\' (paths stored by the
// Windows programs) and '/' separate folders; extension tests ignore case.
namespace quorin
{

// Removes the last '.' and what follows when it comes after the last separator.
void StripExtension(std::string& path);
std::string GetExtension(const std::string& path);
// Keeps what follows the last separator or ':'.
void StripFolder(std::string& path);
// Cuts at the last separator (nothing when there is none).
void StripFileName(std::string& path);
// An absolute path: '/' first, or a stored Windows form with ':' or "\\".
bool IsFullPath(const std::string& path);
void AddDefaultExtension(std::string& path, const std::string& extension);
// "QUE" 0, "BIB" 1, "REP" 2, "OUV" 3, "TRI" 4, "TXT" 5, "DOC" 6, "INI" 7, any
// other extension 8; -1 without one.
int GetFileKind(const std::string& path);

// A path read from a file written on Windows, in this program's form: the
// drive letter dropped, every '\' turned into '/'.
std::string NormalizeStoredPath(const std::string& path);
// folder + '/' + name, with no doubled separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Shortens a path of 30 to 200 characters with more than levels parts for a
// menu: the first and last levels / 2 parts around "...", the last part whole,
// parts longer than 13 characters cut to 10 and "...". The separator is the
// path's own.
void ShortenPathForMenu(std::string& path, int levels);

} // namespace quorin
