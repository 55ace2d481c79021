#pragma once

// The analysis stage's output commands: "Im&primer..." (Ctrl+P) prints the
// current result, or, with no view open, does what the stage's own row does
// (the automatic analysis to the printer); "Mettre en pa&ge..." opens the
// print options of the current result.
namespace quorin
{

inline constexpr int PrintOptionsCommand = 7;

void InstallOutputCommands();

} // namespace quorin
