#pragma once

#include <string>
#include <vector>

// Code list files: a code then one or more fields on each line, separated by
// '=' or TAB; a first line beginning with "CODE" names the columns. They
// translate codes into labels or categories.
namespace quorin
{

inline constexpr int CodeListMaxLines = 65535;
inline constexpr int CodeListMaxFields = 255;

struct CodeList
{
    std::string path;
    std::string text;
    // Start of each line in text.
    std::vector<std::size_t> lineStarts;
    int firstLineFields = 0;
};

// The code list in use, process-wide.
CodeList& CurrentCodeList();
// Whether the path names a file that is there.
bool CodeFileExists(const std::string& path);
// Frees the previous list; 0 when the file is missing or unreadable, else 1.
[[nodiscard]] int LoadCodeList(const std::string& path);
void FreeCodeList();
// The index of the first line whose first field is the code (folded), the
// output the whole line (column -1) or that field, or the code itself when
// the line has fewer fields; -1 with the code as output when none matches.
int LookUpCode(const std::string& code, std::string& output, int column);
// The column names: the header line's fields, else "Code", "Libellé" and
// "Cat.1", "Cat.2"... for each field beyond the second.
std::vector<std::string> CodeColumnNames();

// A code list as the coding dialogs browse it: '=' turned into TAB, doubled
// TABs collapsed, the header left out.
struct CodeListBrowser
{
    std::vector<std::string> lines;
    int fieldCount = 0;
    // "<Tous>" then every distinct field value, last field first.
    std::vector<std::string> categories;
};
[[nodiscard]] bool LoadCodeListForBrowser(const std::string& path, CodeListBrowser& browser);
// The lines holding the category as a whole field; all of them for "<Tous>".
std::vector<std::string> FilterCodeList(const CodeListBrowser& browser, const std::string& category);

} // namespace quorin
