#pragma once

#include <string>
#include <vector>

// What the file dialogs show and decide, apart from their windows: filter
// lists, name patterns, the entries of a folder, and paths taken apart and
// put together. Names and paths are bytes of the current code page; the
// file system is reached through core's conversions.

namespace platform::filedialog {

struct FileFilter
{
    std::string label;
    std::vector<std::string> patterns; // "*.que", "*.*" ...
};

// "Label|*.a|Label 2|*.b;*.c||", or the same pairs separated by zero bytes and
// ended by two. A label without its pattern is dropped; an empty or null text
// gives no filter.
std::vector<FileFilter> ParseFileFilters(const char* filter);

// '*' any run, '?' one byte, without regard to case; "*.*" matches every name,
// as it always has, even one without a dot.
bool MatchesFilePattern(const std::string& name, const std::string& pattern);
bool MatchesAnyPattern(const std::string& name, const std::vector<std::string>& patterns);
// "*.a; *.b" taken apart at ';' (blanks around each pattern dropped).
std::vector<std::string> SplitPatterns(const std::string& text);
bool HasWildcard(const std::string& text);

struct FolderEntry
{
    std::string name;
    bool folder = false;
};

// Sub-folders, then the files matching one of the patterns (all when there is
// none), each sorted without regard to case. Hidden entries (a leading dot)
// are left out. An unreadable folder gives nothing.
std::vector<FolderEntry> ListFolder(const std::string& folder, const std::vector<std::string>& patterns);
// The sub-folders alone, sorted and filtered the same way.
std::vector<FolderEntry> ListSubFolders(const std::string& folder);

bool IsFolder(const std::string& path);
bool IsExistingFile(const std::string& path);

// An absolute name as it stands, else the name under folder; then made plain
// ("." and ".." resolved, doubled '/' dropped; ".." at the root stays at the root).
std::string ResolvePath(const std::string& folder, const std::string& name);
// "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
std::string ParentFolder(const std::string& path);
// The last component ("/" for the root).
std::string NameOf(const std::string& path);
// The folder and each of its parents, from the root down: "/", "/a", "/a/b".
std::vector<std::string> FolderChain(const std::string& path);
// The text after the name's last dot, "" when it has none (a leading dot does not count).
std::string ExtensionOf(const std::string& name);

// The names of the name field: "\"a b.que\" \"c.que\"" gives both names; a text
// without quotes is one name (blanks at its ends dropped).
std::vector<std::string> SplitNameList(const std::string& text);
// The field's text for the names chosen in the list.
std::string JoinNameList(const std::vector<std::string>& names);

// The current folder made plain; "/" when it cannot be known.
std::string CurrentFolder();

// The folder where a dialog opens: the initial folder when it is one, else the
// folder of the proposed path, else the current folder.
std::string StartFolder(const char* initialFolder, const std::string& proposed);

} // namespace platform::filedialog
