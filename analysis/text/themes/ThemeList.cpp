/*
 * Reads theme lists and dictionaries from disk, and writes a new list from the groupings of a
 * text. ReadThemeList takes the lines ReadDictionaryLines yields and resolves each to a path,
 * falling back on the list file itself when none names a dictionary. ConvertGroupingsToThemes goes
 * the other way: it writes one file per grouping, named by ThemeFileName, and commits the list
 * last. Its entries use backslashes relative to the list's folder, which Joined turns into slashes
 * when the list is read again.
 */
#include "analysis/text/themes/ThemeList.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/text/dict/DictionaryKinds.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorin
{

namespace
{

// Regular files only: a folder that bears the name of a theme does not count as found.
bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Joined(const std::string& folder, std::string name)
{
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return folder.empty() ? name : folder + "/" + name;
}

// A colon anywhere counts, so "C:\a.dic" is absolute, as are "/a.dic" and names beginning with two
// backslashes. A single leading backslash is not enough.
bool IsAbsolute(const std::string& name)
{
    return !name.empty() && (name[0] == '/' || name.find(':') != std::string::npos || name.rfind("\\\\", 0) == 0);
}

bool IsDictionaryName(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".dic";
}

} // namespace

bool ReadDictionaryLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lines.clear();
    std::size_t start = 0;
    // A text ending in a line break gives one last empty line here, which is dropped like the
    // other empty ones. Callers may therefore read line[0] unchecked.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return true;
}

std::vector<std::string> ReadThemeList(const std::string& path, const std::string& surveyFolder)
{
    std::vector<std::string> list;
    std::vector<std::string> lines;
    if (!ReadDictionaryLines(path, lines))
        return list;
    const std::string folder = FolderOf(path);
    for (const std::string& line : lines)
    {
        if (line[0] == '$' || line[0] == '\'')
            continue;
        // Tested before adding, so the list holds at most MostThemes paths; further lines are
        // ignored.
        if (static_cast<int>(list.size()) >= MostThemes)
            break;
        std::string resolved = IsAbsolute(line) ? line : Joined(folder, line);
        // The list names its dictionaries relative to its own folder (as the
        // manager writes and edits them); one found nowhere there is sought in
        // the dictionaries folder, the current folder and the survey's.
        for (const std::string& other : {DictionariesFolder(), CurrentSettings().currentFolder, surveyFolder})
            if (!IsAbsolute(line) && !Exists(resolved) && !other.empty() && Exists(Joined(other, line)))
                resolved = Joined(other, line);
        // A line that names no file and no dictionary is a word: the file is then a dictionary itself.
        if (Exists(resolved) || IsDictionaryName(line))
            list.push_back(resolved);
    }
    // No dictionary line was found, so the chosen file is taken as the single theme. A file that
    // fails to load has already returned an empty list above.
    if (list.empty())
        list.push_back(path);
    return list;
}

std::string ThemeFileName(const std::string& theme)
{
    // "." and ".." would name folders, so they are refused like the empty name; callers must test
    // for the empty result.
    if (theme.empty() || theme == "." || theme == "..")
        return "";
    std::string name = theme;
    // Replacing both slashes keeps the file inside the list's folder: "a/b" gives "a_b.dic".
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 || std::string("/\\\"<>?*:|").find(c) != std::string::npos)
            c = '_';
    return name + ".dic";
}

std::string ThemeName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot in first place starts the name instead of an extension, so ".dic" stays whole.
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int ConvertGroupingsToThemes(const std::string& text, const std::string& listPath)
{
    const std::string listName = ThemeName(listPath);
    const std::string folder = Joined(FolderOf(listPath), listName);
    DurableFileWriter list;
    const std::string head = "$ FN M0 C0\r\n";
    if (!list.OpenNative(listPath) || !list.Write(head.data(), head.size()))
        return -1;
    (void)::mkdir(folder.c_str(), 0755);
    // Counts only themes whose file was written and whose entry is in the list.
    int written = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equal = line.find('=');
        if (line.empty() || line[0] != '#' || equal == std::string::npos)
            continue;
        const std::string file = ThemeFileName(line.substr(1, equal - 1));
        if (file.empty())
            continue;
        // Each '=' between members becomes a line break: "#animaux=chat=chien" gives animaux.dic
        // with the lines "chat" and "chien".
        std::string members = line.substr(equal + 1);
        std::string body;
        for (char c : members)
            body += c == '=' ? std::string("\r\n") : std::string(1, c);
        // The dictionary is written before its entry, so a failed file is skipped and never named
        // in the list.
        if (!ReplaceFileDurably(folder + "/" + file, body))
            continue;
        const std::string entry = listName + '\\' + file + "\r\n";
        if (!list.Write(entry.data(), entry.size()))
            return -1;
        written++;
    }
    return list.Commit() ? written : -1;
}

} // namespace quorin
