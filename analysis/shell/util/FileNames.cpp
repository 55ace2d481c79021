/*
 * Edits paths as plain text, without looking at the disk. The extension functions share
 * ExtensionDot, so they agree on what counts as an extension: a dot in a folder's name does not.
 * The Strip functions, AddDefaultExtension and ShortenPathForMenu change the string they are
 * given, while the others return a result.
 */
#include "analysis/shell/util/FileNames.h"

#include "analysis/shell/util/TextEditing.h"
#include "core/text/String.h"

#include <vector>

namespace quorin
{

namespace
{

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t separator = LastSeparator(path);
    // In "data.old/list" the last dot stands before the separator, so the file has no extension.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

} // namespace

void StripExtension(std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot != std::string::npos)
        path.resize(dot);
}

std::string GetExtension(const std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void StripFolder(std::string& path)
{
    // With ':' in the set, "C:A.QUE" becomes "A.QUE" though it has no slash.
    const std::size_t at = path.find_last_of("\\/:");
    if (at != std::string::npos)
        path.erase(0, at + 1);
}

void StripFileName(std::string& path)
{
    const std::size_t at = LastSeparator(path);
    if (at != std::string::npos)
        path.resize(at);
}

bool IsFullPath(const std::string& path)
{
    return (!path.empty() && path[0] == '/') || path.find(':') != std::string::npos
           || path.find("\\\\") != std::string::npos;
}

void AddDefaultExtension(std::string& path, const std::string& extension)
{
    // A name ending in a bare dot counts as having an extension and stays as it is.
    if (ExtensionDot(path) == std::string::npos)
        path += "." + extension;
}

int GetFileKind(const std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return -1;
    static const char* const kinds[] = {"QUE", "BIB", "REP", "OUV", "TRI", "TXT", "DOC", "INI"};
    const String extension = String(path.substr(dot + 1).c_str()).ToUpper();
    // The index is the returned kind, so the order of kinds must not change.
    for (int i = 0; i < 8; i++)
        if (extension == kinds[i])
            return i;
    return 8;
}

std::string NormalizeStoredPath(const std::string& path)
{
    std::string out = path;
    if (out.size() >= 2 && out[1] == ':' && ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out.erase(0, 2);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // Without a folder the name comes back untouched, a leading separator included.
    if (folder.empty())
        return name;
    std::string out = folder;
    if (!IsSeparator(out.back()))
        out += '/';
    std::size_t skip = 0;
    while (skip < name.size() && IsSeparator(name[skip]))
        skip++;
    return out + name.substr(skip);
}

void ShortenPathForMenu(std::string& path, int levels)
{
    if (path.size() < 30 || path.size() > 200)
        return;
    const char separator = path.find('\\') != std::string::npos ? '\\' : '/';
    const std::vector<std::string> parts = SplitSkippingEmpty(path, "\\/");
    const int n = static_cast<int>(parts.size());
    if (n <= levels)
        return;
    const int half = levels / 2;
    auto shortPart = [](const std::string& p) { return p.size() > 13 ? p.substr(0, 10) + "..." : p; };
    // The split drops empty parts, and with them the root slash, so it is put back here.
    std::string out = path[0] == '/' ? "/" : "";
    // With levels 4, half is 2: "/home/user/Documents/projects/survey/data.que" has parts 0 to 5,
    // of which 0 and 1 are kept, 2 becomes "...", 3 is dropped, 4 and 5 are kept, giving
    // "/home/user/.../survey/data.que".
    for (int i = 0; i < n; i++)
    {
        if (i < half)
            out += shortPart(parts[i]) + separator;
        else if (i == half)
            out += std::string("...") + separator;
        else if (i >= n - half && i < n - 1)
            out += shortPart(parts[i]) + separator;
        else if (i == n - 1)
            out += parts[i];
    }
    path = out;
}

} // namespace quorin
