/*
 * Works out what a file dialog lists, matches and opens, without touching any window. A filter
 * text becomes labels with patterns, ListFolder reads a folder and keeps the names that pass those
 * patterns, and ResolvePath turns what was typed into a plain absolute path that the other path
 * helpers can cut at its slashes. The functions share no state, so they can be called in any
 * order. Most bad input yields an empty result or "/" rather than an error.
 */
#include "platform/controls/dialogs/FileDialogModel.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"

namespace platform::filedialog {

namespace {

// Folds a whole name at once, so that Glob itself can compare byte by byte.
std::string Lower(const std::string& text) { return ToStdString(String(text.c_str()).ToLower()); }

// Iterative glob with one back-track point: linear enough for names.
bool Glob(const char* name, const char* pattern)
{
    // The last '*' seen and the place in the name where its run currently ends. A later '*'
    // replaces both, since an earlier one never needs to be tried again.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || *pattern == *name)
        {
            ++pattern;
            ++name;
        }
        else if (star)
        {
            // Mismatch after a '*': the run takes one more byte and the rest of the pattern starts
            // over. With "abcb" against "*b", the first 'b' matches but the pattern ends too
            // early, so the run grows to "abc" and the last 'b' matches.
            pattern = star + 1;
            name = ++resume;
        }
        else
            return false;
    }
    // The name is used up; stars left over may stand for nothing, so "a" matches "a**".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// The texts between the separators, empty ones included: "a;;b;" gives a, "", b, "".
std::vector<std::string> FileDialogModelPartsOf(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The test is <= so that the text after a final separator still counts as a part, even an
    // empty one. An empty text gives one empty part.
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool SortsBefore(const FolderEntry& a, const FolderEntry& b)
{
    if (a.folder != b.folder)
        return a.folder;
    // The folding table ignores accents as well as case: "Étude" sorts among the e.
    int c = String(a.name.c_str()).Compare(b.name.c_str(), false);
    // Names equal after folding are ordered by their bytes, so two different names never compare
    // as equal and their order does not depend on how the folder was read.
    return c != 0 ? c < 0 : a.name < b.name;
}

// The visible entries of one kind (hidden ones start with a dot), sorted;
// files only when they match one of the patterns.
std::vector<FolderEntry> VisibleEntries(const Strings& paths, bool folders, const std::vector<std::string>& patterns)
{
    std::vector<FolderEntry> entries;
    for (int i = 0; i < paths.GetCount(); ++i)
    {
        std::string name = ToStdString(File(*paths[i]).GetName());
        if (!name.empty() && name[0] != '.' && (folders || MatchesAnyPattern(name, patterns)))
            entries.push_back({name, folders});
    }
    std::sort(entries.begin(), entries.end(), SortsBefore);
    return entries;
}

} // namespace

std::vector<FileFilter> ParseFileFilters(const char* filter)
{
    std::vector<FileFilter> filters;
    // The test for an empty text also protects the zero-separated loop below, which expects a
    // first part.
    if (!filter || !*filter)
        return filters;
    // The '|' form holds no zero byte before its end; the classic form has one after each part.
    bool bars = std::strchr(filter, '|') != nullptr;
    std::vector<std::string> parts;
    const char* p = filter;
    if (bars)
    {
        std::string text = filter;
        size_t start = 0;
        while (start < text.size())
        {
            size_t bar = text.find('|', start);
            if (bar == std::string::npos)
                bar = text.size();
            // An empty part ends the list only where a label is due. In "A||B|*.b" the second bar
            // closes an empty pattern, which is kept so that "B" is still read as a label.
            if (bar == start && (parts.size() % 2) == 0)
                break; // "||": the end of the list
            parts.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
    }
    else
    {
        // Steps over each part and its zero byte; the second zero of the closing pair is then seen
        // as an empty part and stops the loop.
        for (; *p; p += std::strlen(p) + 1)
            parts.emplace_back(p);
    }
    // Takes label and pattern two by two. The bound i + 1 leaves out a last label that has no
    // pattern text.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        FileFilter f;
        f.label = parts[i];
        f.patterns = SplitPatterns(parts[i + 1]);
        // A pattern text such as " ; " yields no pattern. Keeping that filter would make it match
        // every file, as MatchesAnyPattern accepts all names for an empty list.
        if (!f.patterns.empty())
            filters.push_back(std::move(f));
    }
    return filters;
}

bool MatchesFilePattern(const std::string& name, const std::string& pattern)
{
    // Answered before Glob, which would ask for a dot in the name when given "*.*".
    if (pattern == "*.*" || pattern == "*")
        return true;
    return Glob(Lower(name).c_str(), Lower(pattern).c_str());
}

bool MatchesAnyPattern(const std::string& name, const std::vector<std::string>& patterns)
{
    if (patterns.empty())
        return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return MatchesFilePattern(name, p); });
}

std::vector<std::string> SplitPatterns(const std::string& text)
{
    std::vector<std::string> patterns;
    for (const std::string& part : FileDialogModelPartsOf(text, ';'))
        if (std::string one = Trimmed(part); !one.empty())
            patterns.push_back(one);
    return patterns;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns)
{
    if (!IsFolder(folder))
        return {};
    File base(folder.c_str());
    std::vector<FolderEntry> entries = VisibleEntries(base.ListDirectories(false), true, {});
    std::vector<FolderEntry> files = VisibleEntries(base.ListFiles(false), false, patterns);
    // Folders and files are sorted apart and then joined, which keeps the folders in front.
    entries.insert(entries.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return entries;
}

std::vector<FolderEntry> ListSubFolders(const std::string& folder)
{
    if (!IsFolder(folder))
        return {};
    return VisibleEntries(File(folder.c_str()).ListDirectories(false), true, {});
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    // Since stat follows symbolic links, a link to a folder counts as a folder. A path that cannot
    // be examined counts as none.
    return !path.empty() && stat(ToNativePath(String(path.c_str())).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsExistingFile(const std::string& path) { return File(path.c_str()).Exists(); }

std::string ResolvePath(const std::string& folder, const std::string& name)
{
    // An empty name leaves the folder itself once the trailing '/' is dropped below.
    std::string joined = (!name.empty() && name[0] == '/') ? name : folder + "/" + name;
    std::vector<std::string> parts;
    for (const std::string& part : FileDialogModelPartsOf(joined, '/'))
    {
        // With "/a/b" and "../c" the parts go a, b, then b is taken off and c added: "/a/c". This
        // works on the text alone, so links are not followed and nothing has to exist.
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
    }
    std::string path;
    for (const std::string& part : parts)
        path += "/" + part;
    return path.empty() ? "/" : path;
}

std::string ParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // A path without any slash also gives "/". Paths are expected without a trailing slash, as
    // ResolvePath makes them: "/a/b/" would give "/a/b".
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    if (path == "/")
        return path;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> FolderChain(const std::string& path)
{
    std::vector<std::string> chain;
    std::string plain = ResolvePath("/", path);
    chain.push_back("/");
    // Cuts at each slash after the first. For "/a/b" the slash at 2 gives "/a", then no slash is
    // found and substr returns the whole "/a/b", which ends the loop. The root alone never enters
    // it.
    for (size_t slash = plain.find('/', 1); plain != "/"; slash = plain.find('/', slash + 1))
    {
        chain.push_back(plain.substr(0, slash));
        if (slash == std::string::npos)
            break;
    }
    return chain;
}

std::string ExtensionOf(const std::string& name)
{
    size_t dot = name.find_last_of('.');
    // The search for '/' after the dot rejects a dot that belongs to a folder: "a.b/c" has no
    // extension.
    if (dot == std::string::npos || dot == 0 || name.find('/', dot) != std::string::npos)
        return {};
    return name.substr(dot + 1);
}

std::vector<std::string> SplitNameList(const std::string& text)
{
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos)
    {
        std::string one = Trimmed(text);
        if (!one.empty())
            names.push_back(one);
        return names;
    }
    size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos)
    {
        size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            end = text.size(); // an unclosed quote runs to the end
        // Only text between quotes is taken; whatever stands between two quoted names is skipped.
        // Blanks inside the quotes are kept, unlike in the unquoted form.
        std::string one = text.substr(at + 1, end - at - 1);
        if (!one.empty())
            names.push_back(one);
        at = end + 1;
        if (at >= text.size())
            break;
    }
    return names;
}

std::string JoinNameList(const std::vector<std::string>& names)
{
    // One name is written without quotes, which SplitNameList reads back as a single name even
    // when it holds blanks.
    if (names.size() == 1)
        return names.front();
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : " \"") + name + "\"";
    return text;
}

std::string CurrentFolder()
{
    File current = File::GetCurrentDirectory();
    return current.IsEmpty() ? std::string(1, '/') : ResolvePath("/", ToStdString(current));
}

std::string StartFolder(const char* initialFolder, const std::string& proposed)
{
    const std::string here = CurrentFolder();
    if (initialFolder && *initialFolder)
    {
        // A relative initial folder is taken from the current one: "sub" in "/home" becomes
        // "/home/sub".
        std::string folder = ResolvePath(here, initialFolder);
        if (IsFolder(folder))
            return folder;
    }
    // A bare proposed name says nothing about a folder, so it falls through to the current one.
    if (proposed.find('/') != std::string::npos)
    {
        std::string folder = ParentFolder(ResolvePath(here, proposed));
        if (IsFolder(folder))
            return folder;
    }
    return here;
}

} // namespace platform::filedialog
