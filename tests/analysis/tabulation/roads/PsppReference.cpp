/*
 * Drives the PSPP command line tools and turns their output into rows of text cells. A run writes
 * the syntax to disk, waits for the tool, reads the log and CSV files back and hands the CSV to
 * ParseCsv, whose empty rows then separate one table from the next. PrintedNumber later turns
 * single cells into values that callers can compare. The functions share no state except the files
 * in the caller's folder, so two runs with the same folder and name overwrite each other's files.
 */
#include "tests/analysis/tabulation/roads/PsppReference.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pspp_reference
{

namespace
{

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again. The text it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// A double quote within the path is doubled, as PSPP syntax expects inside a quoted string.
std::string Quoted(const std::string& path)
{
    std::string out = "\"";
    for (char c : path)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string TrimBoth(const std::string& text)
{
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::string();
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

Rows ParseCsv(const std::string& text)
{
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // True once the current row has had a character, a quote or a comma. It tells an empty line,
    // which gives a row without cells, from a line holding only "", which gives one empty cell; it
    // also keeps the empty last cell of "a,".
    bool any = false;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        char c = text[i];
        if (quoted)
        {
            // A doubled quote inside a quoted cell stands for one quote, and ++i skips its second
            // half. Commas and line breaks in here belong to the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
            continue;
        }
        if (c == '"')
            quoted = any = true;
        else if (c == ',')
        {
            row.push_back(cell);
            cell.clear();
            any = true;
        }
        else if (c == '\n')
        {
            if (any || !cell.empty())
                row.push_back(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
            any = false;
        }
        else if (c != '\r')
        {
            cell += c;
            any = true;
        }
    }
    // The last line may lack its line break; without this step its row would be lost.
    if (any || !cell.empty())
    {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

bool RunSyntax(const std::string& folder, const std::string& name, const std::string& syntax,
               std::map<std::string, Rows>& tables, std::string& log)
{
    // The inner block closes the stream, so the syntax is fully on disk before PSPP opens it.
    const std::string base = folder + "/" + name;
    {
        std::ofstream out(base + ".sps", std::ios::binary);
        out << syntax;
        if (!out)
            return false;
    }
    std::string command = "pspp -O format=csv -o " + ShellQuoted(base + ".csv") + " " + ShellQuoted(base + ".sps") +
                          " >" + ShellQuoted(base + ".log") + " 2>&1";
    int status = std::system(command.c_str());
    log = ReadWhole(base + ".log");
    std::string text = ReadWhole(base + ".csv");
    tables.clear();
    Rows rows = ParseCsv(text);
    std::string title;
    for (const auto& row : rows)
    {
        if (row.size() == 1 && row[0].rfind("Table: ", 0) == 0)
        {
            // 7 is the length of "Table: ". The bare lookup below creates the entry, so a table
            // without rows is still found by its title.
            title = row[0].substr(7);
            tables[title];
        }
        else if (row.empty() || (row.size() == 1 && row[0].empty()))
            title.clear();
        else if (!title.empty())
            tables[title].push_back(row);
    }
    // PSPP's messages read "file:line.column: error: ...".
    return status == 0 && log.find(": error:") == std::string::npos && text.find(": error:") == std::string::npos;
}

bool ConvertWithLabels(const std::string& sav, const std::string& csv, Rows& rows)
{
    std::string command = "pspp-convert --recode --labels " + ShellQuoted(sav) + " " + ShellQuoted(csv) + " 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    rows = ParseCsv(ReadWhole(csv));
    // Success means at least one row, which lets ReadReference remove the header without a further
    // check.
    return !rows.empty();
}

bool PrintedNumber(const std::string& text, double& value, int& decimals)
{
    std::string digits;
    decimals = 0;
    bool point = false;
    // Currency signs, grouping commas, percent signs and blanks are skipped: "$1,798.90" leaves
    // "1798.90" with 2 decimals. A letter other than E or e refuses the cell.
    for (char c : TrimBoth(text))
    {
        if (c == '$' || c == ',' || c == '%' || c == ' ')
            continue;
        if (c == '.')
            point = true;
        else if (c >= '0' && c <= '9')
            decimals += point ? 1 : 0;
        else if (c != '-' && c != '+' && c != 'E' && c != 'e')
            return false;
        digits += c;
    }
    if (digits.empty() || digits == "." || digits == "-")
        return false;
    char* end = nullptr;
    value = std::strtod(digits.c_str(), &end);
    // The whole text must be used up: for "12.05.2020" strtod stops at the second point, so a date
    // is no number.
    return end && *end == 0;
}

} // namespace pspp_reference
