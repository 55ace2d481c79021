/*
 * Reads code list files for two uses: looking up one code in the process-wide list, and browsing a
 * separate copy that can be filtered. LoadCodeList keeps the file's text whole with an index of
 * line starts, and lookups cut each line out of it on demand, scanning from the top. The browser
 * instead normalises the bytes and stores finished lines, so it neither needs nor changes the
 * current list. Both split lines into fields by the same routine.
 */
#include "analysis/tabulation/generalised/CodeList.h"

#include "analysis/shell/util/Folding.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorin
{

namespace
{

bool IsFieldSeparator(char c) { return c == '=' || c == '\t'; }

bool ReadBytes(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only a read error counts as failure.
    return !in.bad();
}

// The line without its line break, whole.
std::string RawLine(const CodeList& list, std::size_t line)
{
    const std::size_t start = list.lineStarts[line];
    std::size_t end = list.text.find('\n', start);
    if (end == std::string::npos)
        end = list.text.size();
    std::string out = list.text.substr(start, end - start);
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    return out;
}

// The line as a lookup copies it: at most 255 characters.
std::string LineText(const CodeList& list, std::size_t line)
{
    std::string out = RawLine(list, line);
    if (out.size() > 255)
        out.resize(255);
    return out;
}

// Yields at least one field, empty for an empty line, and keeps empty fields between neighbouring
// separators: A1==Paris gives A1, an empty field and Paris.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line)
    {
        if (!IsFieldSeparator(c))
            fields.back() += c;
        else if (static_cast<int>(fields.size()) < CodeListMaxFields)
            fields.emplace_back();
        else
            break; // a longer line is cut at its last field
    }
    return fields;
}

int CountFields(const std::string& line) { return static_cast<int>(SplitFields(line).size()); }

bool StartsFolded(const std::string& line, const char* word)
{
    const std::size_t n = std::char_traits<char>::length(word);
    return line.size() >= n && CompareFoldedN(line.c_str(), word, n) == 0;
}

} // namespace

CodeList& CurrentCodeList()
{
    static CodeList list;
    return list;
}

void FreeCodeList()
{
    CodeList& list = CurrentCodeList();
    list.text.clear();
    list.lineStarts.clear();
    list.firstLineFields = 0;
}

bool CodeFileExists(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

int LoadCodeList(const std::string& path)
{
    // Freeing comes before the read, so a failed load leaves no lines to look up rather than the
    // previous list.
    FreeCodeList();
    CodeList& list = CurrentCodeList();
    std::string bytes;
    if (path.empty() || !ReadBytes(path, bytes))
        return 0;
    list.path = path;
    list.text = std::move(bytes);
    // The carriage returns bound the number of lines while line feeds give their places. The ten
    // bytes of A=1 CR LF B=2 CR LF hold two returns, so up to three starts are kept: 0, 5 and 10,
    // the last an empty line.
    const long long lines = std::count(list.text.begin(), list.text.end(), '\r') + 1;
    std::size_t start = 0;
    while (start <= list.text.size() && static_cast<long long>(list.lineStarts.size()) < lines &&
           static_cast<int>(list.lineStarts.size()) < CodeListMaxLines)
    {
        list.lineStarts.push_back(start);
        const std::size_t end = list.text.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    list.firstLineFields = list.lineStarts.empty() ? 0 : CountFields(RawLine(list, 0));
    return 1;
}

int LookUpCode(const std::string& code, std::string& output, int column)
{
    const CodeList& list = CurrentCodeList();
    // The code is the fallback output, kept when no line matches or the matching line lacks the
    // column.
    output = code;
    for (std::size_t i = 0; i < list.lineStarts.size(); i++)
    {
        const std::string line = LineText(list, i);
        // The separator must stand right after the code's length, which makes the match a whole
        // first field: A1 finds A1=Paris, but A does not because the character after it is 1.
        if (line.size() <= code.size() || !IsFieldSeparator(line[code.size()]) ||
            CompareFoldedN(line.c_str(), code.c_str(), code.size()) != 0)
            continue;
        if (column < 0)
            output = line;
        else
        {
            const std::vector<std::string> fields = SplitFields(line);
            if (column < static_cast<int>(fields.size()))
                output = fields[static_cast<std::size_t>(column)];
        }
        return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> CodeColumnNames()
{
    std::string header;
    if (LookUpCode("CODE", header, -1) >= 0)
        return SplitFields(header);
    std::vector<std::string> names = {"Code", "Libell\xE9"};
    // The first two fields already have names, so a first line of 4 fields adds Cat.1 and Cat.2.
    for (int k = 1; k <= CurrentCodeList().firstLineFields - 2; k++)
        names.push_back("Cat." + std::to_string(k));
    return names;
}

bool LoadCodeListForBrowser(const std::string& path, CodeListBrowser& browser)
{
    browser = {};
    std::string bytes;
    if (!ReadBytes(path, bytes))
        return false;
    std::replace(bytes.begin(), bytes.end(), '=', '\t');
    std::string collapsed;
    // Dropping repeated TABs removes empty fields, so later fields move left: A1==Paris becomes A1
    // TAB Paris.
    for (char c : bytes)
        if (c != '\r' && !(c == '\t' && !collapsed.empty() && collapsed.back() == '\t'))
            collapsed += c;
    std::size_t start = 0;
    while (start < collapsed.size())
    {
        std::size_t end = collapsed.find('\n', start);
        if (end == std::string::npos)
            end = collapsed.size();
        std::string line = collapsed.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (StartsFolded(line, "CODE"))
            browser.fieldCount = CountFields(line);
        else if (static_cast<int>(browser.lines.size()) < CodeListMaxLines)
            browser.lines.push_back(line);
    }
    if (browser.fieldCount == 0 && !browser.lines.empty())
        browser.fieldCount = CountFields(browser.lines.front());
    browser.categories.push_back("<Tous>");
    // Fields 0 and 1, code and label, give no category. With 4 fields the values of field 3 come
    // first, then those of field 2, each value listed once.
    for (int field = browser.fieldCount - 1; field >= 2; field--)
        for (const std::string& line : browser.lines)
        {
            const std::vector<std::string> fields = SplitFields(line);
            if (field >= static_cast<int>(fields.size()) || fields[static_cast<std::size_t>(field)].empty())
                continue;
            const std::string& value = fields[static_cast<std::size_t>(field)];
            if (std::find(browser.categories.begin(), browser.categories.end(), value) == browser.categories.end())
                browser.categories.push_back(value);
        }
    return true;
}

std::vector<std::string> FilterCodeList(const CodeListBrowser& browser, const std::string& category)
{
    if (category == "<Tous>")
        return browser.lines;
    std::vector<std::string> kept;
    // TABs on both sides force a whole-field match, and the one added to the line lets its last
    // field match: Nord is found in A1 TAB Paris TAB Nord, Nor is not. The first field has no TAB
    // before it and so does not match.
    const std::string framed = "\t" + category + "\t";
    for (const std::string& line : browser.lines)
        if ((line + "\t").find(framed) != std::string::npos)
            kept.push_back(line);
    return kept;
}

} // namespace quorin
