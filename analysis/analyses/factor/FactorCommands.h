#pragma once

// The factorial analyses in the program: the analysis stage's command that
// opens them (73 the principal components, 72 the multiple
// correspondence analysis), the map window's class, the
// active view and its text, their replay from the analysis history. Command 694, the comparison of two evaluations,
// belongs to the means analyses.
namespace quorin
{

void InstallFactorCommands();

} // namespace quorin
