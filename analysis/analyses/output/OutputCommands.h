#pragma once

// The analysis stage's output commands: "Im&primer..." (Ctrl+P) prints the
// current result, or, with no view open, runs the automatic analysis to the
// printer.
namespace quorin
{

inline constexpr int PrintResultCommand = 8;

int PrintCommand();
void InstallOutputCommands();

} // namespace quorin
