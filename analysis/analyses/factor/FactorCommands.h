#pragma once

// The factorial analyses in the program: the analysis stage's commands that
// open them (73 the principal components, 694 the comparison of two
// evaluations), the map window's class, the active view and its text.
namespace quorin
{

inline constexpr int TwoEvaluationsCommand = 694;

void InstallFactorCommands();

} // namespace quorin
