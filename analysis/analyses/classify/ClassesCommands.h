#pragma once

// The analysis stage's commands of the classification (75), the numeric
// classes (54) and the analysis chooser (68), and their windows as the
// shell's active view.
namespace quorin
{

void InstallClassesCommands();

} // namespace quorin
