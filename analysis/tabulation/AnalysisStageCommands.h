#pragma once

#include "platform/win/WinTypes.h"

// The analysis stage's commands of the tabulation, reached through the
// stage's command table: 63 the flat table of a question chosen in
// "Analyser une variable", 64 the cross table chosen in "Programmer des tris
// croisés" (CrossTableCommand.h), 56, 561 and 691 the generalised tables
// of codes, dates and any question (GeneralisedWindow.h), 66 the characteristics table of its set-up
// and 71 the analysis of variance of one variable's categories or of two
// variables (MeansVariablesDialog.h).
namespace quorin
{

inline constexpr int ExportCommand = 4;
inline constexpr int PrintCommand = 8;
inline constexpr int ResultsCommand = 61;
inline constexpr int StratumCommand = 62;
inline constexpr int NewStratumCommand = 502;
inline constexpr int FlatTableCommand = 63;
inline constexpr int ResumeAnalysisCommand = 84;
// The analysis chooser, installed by the statistical analyses.
inline constexpr int AnalysisChooserCommand = 68;
inline constexpr int AutomaticAnalysisCommand = 51;
inline constexpr int CharacteristicsCommand = 66;
// "Plein écran": the active result shown full screen.
inline constexpr int FullScreenCommand = 18;
// Where the automatic analysis sends its tables, by the stage's command.
inline constexpr int AutomaticToScreen = 0;
inline constexpr int AutomaticToPrinter = 1;
inline constexpr int AutomaticToReport = 2;
inline constexpr int AutomaticToFile = 3;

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

// Fills the analysis stage's command table with these commands and the
// stage's own (export, print, results, strata, copy and report of the
// active view), sets when they may run and how the stage's menus show, and
// gives the shell's active view (its close too) the tabulation's windows.
void InstallAnalysisStageCommands();

} // namespace quorin
