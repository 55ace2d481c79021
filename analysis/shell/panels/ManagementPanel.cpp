/*
 * Turns the text of the management list into entries of code, first cell and second cell, and
 * decides how they react to the pointer and what they run. The text is split into tokens and
 * grouped by three; the layout and click rules then work on the entries alone, without a window. A
 * clicked code above 100 is finally translated into either a data-entry command or a tool name
 * with an action number.
 */
#include "analysis/shell/panels/ManagementPanel.h"

#include "analysis/shell/system/Companions.h"

#include <fstream>
#include <sstream>

namespace quorin
{

std::vector<ManagementEntry> ParseManagementList(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string token;
    bool any = false;
    // A run of separators counts as one, since an empty token is never stored. Thus "0=A", a tab,
    // "B" and CR LF give just 0, A and B, and an empty cell cannot be written by doubling a
    // separator.
    for (char c : text)
    {
        if (c == '\t' || c == '\r' || c == '\n' || c == '=')
        {
            if (any)
                tokens.push_back(token);
            token.clear();
            any = false;
            continue;
        }
        token += c;
        any = true;
    }
    if (any)
        tokens.push_back(token);
    std::vector<ManagementEntry> entries;
    // An incomplete last group is dropped: seven tokens give two entries. A code that is not a
    // number reads as 0, a heading.
    for (std::size_t i = 0; i + 2 < tokens.size(); i += 3)
        entries.push_back({std::atoi(tokens[i].c_str()), tokens[i + 1], tokens[i + 2]});
    // The result thus has at least one row, so an empty list from ReadManagementList means that no
    // file was found.
    if (entries.empty())
        entries.push_back({});
    return entries;
}

std::vector<ManagementEntry> ReadManagementList()
{
    std::string path;
    if (!FindProgramFile("m_gestion", "txt", &path, false) || path.empty())
        return {};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return ParseManagementList(out.str());
}

std::string ManagementCellText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        // '§' in the program's code page, or as UTF-8 in a file edited elsewhere.
        if (text[i] == '\xA7')
            out += "\r\n";
        else if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA7')
            out += "\r\n", i++;
        else
            out += text[i];
    }
    return out;
}

bool ManagementCellWraps(const ManagementEntry& entry, int textWidth)
{
    // The limit is 200 - 12 = 188: a text 188 pixels wide stays on one line, one of 189 wraps.
    return ManagementCellText(entry.first) != entry.first || textWidth > ManagementFirstColumn - 12;
}

int ManagementClick(const std::vector<ManagementEntry>& entries, int x, int row)
{
    if (x >= ManagementFirstColumn || row < 0 || row >= static_cast<int>(entries.size()))
        return 0;
    int code = entries[static_cast<std::size_t>(row)].code;
    // Headings and plain texts are not clickable: code 100 gives 0, code 1001 gives 1001.
    return code > 100 ? code : 0;
}

bool ManagementHandCursor(const std::vector<ManagementEntry>& entries, int x)
{
    // The first entry decides, as the panel always did.
    return x < ManagementFirstColumn && !entries.empty() && entries.front().code > 100;
}

// The integer division drops the partial row: 300 gives 6 rows, so 276; a height under 46 gives 0.
int ManagementListHeight(int height) { return height / ManagementRowHeight * ManagementRowHeight; }

ManagementAction ManagementActionOf(int code)
{
    // An entry has a command or a tool, never both; an unknown code has neither and so runs
    // nothing.
    switch (code)
    {
    case 1001: return {46, "", 0};
    case 1002: return {45, "", 0};
    case 1003: return {50, "", 0};
    case 1004: return {496, "", 0};
    case 1005: return {0, "RunMergeTool", 6};
    case 1006: return {0, "PanelDialog", 0};
    case 1007: return {0, "GenerateAnswersDialog", 0};
    case 1008:
    case 1011: return {488, "", 0};
    case 1009: return {500, "", 0};
    case 1010: return {498, "", 0};
    case 1012: return {0, "DivideSurvey", 0};
    case 1013: return {0, "RunMergeTool", 4};
    case 1014: return {0, "RunMergeTool", 3};
    case 1015: return {0, "RunCompanionAction", 10};
    case 1016: return {0, "MacroDialog", 0};
    case 1017: return {502, "", 0};
    case 1018: return {0, "TransformVariableDialog", 0};
    case 1019: return {0, "CombineVariablesDialog", 0};
    case 1020: return {0, "RunPartsDialog", 0};
    case 1021: return {0, "DichotomiseDialog", 0};
    default: return {};
    }
}

} // namespace quorin
