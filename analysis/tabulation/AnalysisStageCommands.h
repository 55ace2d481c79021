#pragma once

#include "platform/win/WinTypes.h"

// The analysis stage's table commands of the tabulation, reached through the
// stage's command table: 63 the flat table of a question chosen in
// "Analyser une variable", 64 the cross table chosen in "Programmer des tris
// croisés" (CrossTableCommand.h), 56, 561 and 691 the generalised tables
// of codes, dates and any question (GeneralisedWindow.h), 66 the characteristics table of its set-up
// and 71 the analysis of variance of one variable's categories or of two
// variables (MeansVariablesDialog.h).
namespace quorin
{

inline constexpr int FlatTableCommand = 63;
inline constexpr int AutomaticAnalysisCommand = 51;
inline constexpr int CharacteristicsCommand = 66;
// "Plein écran": the active result shown full screen.
inline constexpr int FullScreenCommand = 18;

// The question of "Analyser une variable" and its option (1 to 3); -1 when cancelled.
struct FlatTableChoice
{
    int question = -1;
    int option = 1;
};
FlatTableChoice ChooseFlatTableQuestion();
// The flat table of the chosen question in the analysis window; 1 when shown.
int OpenFlatTableCommand();
// The characteristics set-up and, when confirmed, its table; 1 when shown.
int OpenCharacteristicsCommand();

platform::INT_PTR FlatTableChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);

// Fills the analysis stage's command table with these commands, and the
// shell's active view (its close too) with the tabulation's windows.
void InstallAnalysisStageCommands();

} // namespace quorin
