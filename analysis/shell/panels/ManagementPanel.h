#pragma once

#include <string>
#include <vector>

// "Gérer les observations": the list of the most useful observation
// functions read from the editable file "m_gestion.txt", and what a click on
// an entry runs.
namespace quorin
{

struct ManagementEntry
{
    int code = 0; // 0 heading, 1 subheading, 2-100 text, above 100 a function
    std::string first;
    std::string second;
};

inline constexpr int ManagementRowHeight = 46;
inline constexpr int ManagementFirstColumn = 200;

// Tokens at tab, CR, LF and '=' taken three by three; an empty text gives one empty row.
std::vector<ManagementEntry> ParseManagementList(const std::string& text);
// The list read from the file found by FindProgramFile (empty when none).
std::vector<ManagementEntry> ReadManagementList();
// A cell's text with '§' as line breaks.
std::string ManagementCellText(const std::string& text);
// Whether column 1 of the entry is drawn on several lines (a '§', or wider
// than the column less 12 pixels).
bool ManagementCellWraps(const ManagementEntry& entry, int textWidth);
// The code a click chooses (x in the list, the row), or 0 when it chooses nothing.
int ManagementClick(const std::vector<ManagementEntry>& entries, int x, int row);
// Whether the hand cursor shows at x.
bool ManagementHandCursor(const std::vector<ManagementEntry>& entries, int x);
// The list height cut down to whole rows.
int ManagementListHeight(int height);

// What an entry runs: a data-entry command, or a named tool with its action.
struct ManagementAction
{
    int entryCommand = 0; // the entry stage command, 0 none
    std::string tool;     // the tool's function, empty none
    int action = 0;
};
ManagementAction ManagementActionOf(int code);

} // namespace quorin
