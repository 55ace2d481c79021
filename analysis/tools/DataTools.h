#pragma once

// The data tools in the analysis program: their commands in the stage
// tables, their named handlers, the variable pipeline behind the survey
// document's callers and the computation kinds of this library.
namespace quorin
{

inline constexpr int ToolsPanelCommand = 76;
inline constexpr int DataToolsCommand = 497;
inline constexpr int NumberingCommand = 499;

void InstallDataTools();

} // namespace quorin
