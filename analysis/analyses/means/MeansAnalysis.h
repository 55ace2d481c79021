#pragma once

// The table of means in the analysis program: its opening in the analysis
// window (commands 70 and 71), the window's commands on it, the comparison of
// two evaluations (command 694), and the start-up that installs all of it.
namespace quorin
{

inline constexpr int MeansTableCommand = 70;

// The table of the chosen questions in the analysis window; 1 when shown.
int OpenMeansAnalysis();
// The analysis window's buttons on a table of means (kind 3) and of two
// evaluations (kind 23); false when the window's own handling applies.
bool MeansWindowCommand(int kind, int button);

// Installs the tabulation's services of kinds 3 and 23, the charts of the
// tables of means over the charts installed before, and the analysis
// stage's commands 70 and 694 (71, the tabulation's, reaches kind 3 through
// the services). After the tabulation's own services.
void InstallMeansAnalyses();

} // namespace quorin
