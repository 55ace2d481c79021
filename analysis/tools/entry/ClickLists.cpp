/*
 * Turns a code file or a glossary into the lines and caption of a click list. Both builders first
 * resolve the name through ReadCodeList, keep only the path it reports, then read that file again
 * as plain lines. Code lines are cut down to two fields, glossary lines are kept whole. A file
 * that fails at either step gives no lines.
 */
#include "analysis/tools/entry/ClickLists.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/entry/coding/CodeListFile.h"

namespace quorin::tools
{

namespace
{

// The file's lines without their line ends; empty lines dropped.
std::vector<std::string> FileLines(const std::string& path)
{
    std::string bytes;
    std::vector<std::string> lines;
    // A NUL byte marks the file as something other than plain text, so it gives no lines at all.
    if (!ReadWholeFile(path, bytes) || bytes.find('\0') != std::string::npos)
        return lines;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        std::size_t end = bytes.find('\n', at);
        // The last line may lack a line end; it then runs to the end of the bytes.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The file the name stands for, looked for where the code lists are; empty when none is read.
std::string FoundFile(const std::string& name)
{
    if (name.empty())
        return {};
    const CodeListLines list = ReadCodeList(name);
    return list.status == CodeListStatus::Loaded ? list.path : std::string();
}

std::string Caption(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)) + " :";
}

} // namespace

std::string CodeClickLine(const std::string& line)
{
    // "12:Paris=75" becomes "12 TAB Paris TAB 75"; the second TAB is at 8, so "12 TAB Paris" is
    // returned. A line with fewer than two separators is kept whole.
    std::string out = line;
    for (char& c : out)
        if (c == ':' || c == '=')
            c = '\t';
    const std::size_t first = out.find('\t');
    const std::size_t second = first == std::string::npos ? first : out.find('\t', first + 1);
    return second == std::string::npos ? out : out.substr(0, second);
}

ClickList CodeFileClickList(const std::string& name)
{
    ClickList list;
    const std::string path = FoundFile(name);
    if (path.empty())
        return list;
    // Empty lines are already dropped, so the column names are taken from the first non-empty
    // line, wherever it stands.
    const std::vector<std::string> lines = FileLines(path);
    // The first line names the columns.
    for (std::size_t k = 1; k < lines.size(); k++)
        list.lines.push_back(CodeClickLine(lines[k]));
    list.caption = Caption(path);
    return list;
}

ClickList GlossaryClickList(const std::string& name)
{
    ClickList list;
    const std::string path = FoundFile(name);
    if (path.empty())
        return list;
    list.lines = FileLines(path);
    // An empty glossary has no caption, whereas a code file holding only its column names still
    // gets one.
    if (!list.lines.empty())
        list.caption = Caption(path);
    return list;
}

} // namespace quorin::tools
