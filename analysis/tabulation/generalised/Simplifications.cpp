/*
 * Rewrites a value by searching the rule text itself, with no parsed form held between calls.
 * Grouping looks for the value framed by '=' signs, takes the name at the head of that line, and
 * goes on from the next line with the name as the new value. The append functions write lines in
 * the shape this search expects, and the remaining functions move the whole rule text to and from
 * disk.
 */
#include "analysis/tabulation/generalised/Simplifications.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/util/TextEditing.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorin
{

namespace
{

constexpr std::size_t LongestSimplified = 250;
constexpr std::size_t LongestName = 255;
// Enough for any honest chain; a rule text that groups a name under itself
// further down cannot loop for ever.
constexpr int LongestChain = 1000;

// The group name of the line holding position at; *lineEnd the position after it.
std::string GroupNameAt(const std::string& rules, std::size_t at, std::size_t* lineEnd)
{
    std::size_t start = rules.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    // A leading '#' is not part of the name: "#Fruit=apple=" gives "Fruit".
    while (start < rules.size() && (rules[start] == '\r' || rules[start] == '\n' || rules[start] == '#'))
        start++;
    std::size_t end = rules.find('=', start);
    std::string name = rules.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A value is at most 255 single-byte characters: a longer name is cut there.
    if (name.size() > LongestName)
        name.resize(LongestName);
    const std::size_t eol = rules.find('\n', at);
    *lineEnd = eol == std::string::npos ? rules.size() : eol + 1;
    return name;
}

} // namespace

void ApplySimplifications(std::string& text, const std::string& rules)
{
    if (rules.empty() || text.size() > LongestSimplified)
        return;
    std::size_t from = 0;
    bool grouped = false;
    // from only moves forward, so a group is grouped again only by a later line: with
    // "Fruit=apple=" followed by "Food=Fruit=", "apple" becomes "Fruit", then "Food".
    for (int step = 0; step < LongestChain && from < rules.size(); step++)
    {
        const std::string framed = "=" + text + "=";
        const char* found = FindTextFolded(rules.c_str() + from, framed.c_str());
        if (found == nullptr)
            break;
        text = GroupNameAt(rules, static_cast<std::size_t>(found - rules.c_str()), &from);
        grouped = true;
    }
    // Only a value that no group took can be dropped; a name reached through a group is kept.
    if (!grouped && rules.find("(" + text + ")") != std::string::npos)
        text.clear();
}

void AppendDropLines(std::string& rules, const std::vector<std::string>& values)
{
    for (const std::string& value : values)
        rules += "(" + value + ")\r\n";
}

void AppendGroupLine(std::string& rules, const std::string& name, const std::vector<std::string>& values)
{
    rules += name + "=";
    // The '=' after each value, the last included, is what lets the search for "=value=" match it.
    for (const std::string& value : values)
        rules += value + "=";
    rules += "\r\n";
}

std::string SaveSimplificationText(const std::string& path, const std::string& rules)
{
    std::filesystem::path target(path);
    if (!target.has_extension())
        target += ".dic";
    return ReplaceFileDurably(target.string(), rules) ? target.string() : std::string();
}

bool LoadSimplificationText(const std::string& path, std::string& rules)
{
    // Binary mode keeps the "\r\n" line ends as written. A failed open leaves rules untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    rules.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace quorin
