#pragma once

#include "platform/win/WinTypes.h"

#include <array>
#include <string>

// The user's tools: [MENUS] OUTIL1 to OUTIL99 of Quorin.ini, each "menu,label,command".
namespace quorin
{

inline constexpr int MaximumTools = 99;
inline constexpr int FirstToolCommand = 20000;
inline constexpr int StageMenuCount = 12;

struct ToolValue
{
    std::string menu;    // ends at the first ',', ';' or blank
    std::string label;   // ends at the next ',' or ';'
    std::string command; // ends at the next ',' or ';'
};

// The three fields as they stand; a missing field is left empty.
ToolValue SplitToolValue(const std::string& value);
// The index of the stage menu a keyword names (without regard to case), -1 for none.
int ToolMenuIndex(const std::string& keyword);
// Every "%SystemRoot%" (any case) replaced by the environment's SystemRoot (empty when unset).
std::string ReplaceSystemRoot(const std::string& command);
// Starts the tool's command as a program and its arguments (double quotes
// group), never through a shell: 1 when started, 0 for an incomplete value.
int RunTool(const std::string& value);

// Appends the tools to the stage menus (index 0 to 11 as the menu bar has
// them): "¤ label" with command 20000 + n, a separator before the first tool of
// menus 1 and 3 together, and of menus 5, 10 and 11 each.
void AddToolsMenus(const std::array<platform::HMENU, StageMenuCount>& menus);

} // namespace quorin
