#pragma once

#include "platform/win/WinTypes.h"

// Walking through the answers in the workshop's observations view: "&<<",
// "&>>" and "&n°..." over the observations of the selection that pass the
// navigation filter chosen in the pane's filter combo.
namespace quorin
{

inline constexpr int PreviousObservationButton = 11;
inline constexpr int NextObservationButton = 12;
inline constexpr int ObservationNumberButton = 13;
inline constexpr int NavigationFilterCombo = 35;
inline constexpr int DescribeObservationButton = 33; // "Décrire"

// The buttons and the filter combo in the lexicon pane.
void CreateNavigationControls(platform::HWND pane);
// Their place in the pane's top row, right of the lexicon list.
void LayOutNavigationControls(platform::HWND pane, int left);
// The observation after (+1) or before (-1) `from` that is selected and
// passes the filter; -1 when there is none.
int FindWorkshopObservation(int from, int direction);
// The first observation of the selection, 0 when none is selected.
int FirstWorkshopObservation();
// "&<<" (-1) and "&>>" (+1): false, with the alert, when nothing moves.
bool StepWorkshopObservation(int direction);
// Shows observation i (from 0) in the answer panel; false out of range.
bool ShowWorkshopObservation(int observation);
// The one place that changes the workshop's current observation: the coding
// panel follows it, so that "Coder" writes to the observation shown.
void SetWorkshopObservation(int observation);
// "Décrire" (button and word menu): the coding panel on the current observation.
void DescribeWorkshopObservation();
// Closes the coding panel when it stands in the workshop (a view change).
void CloseWorkshopCodingPanel();
// "&n°...": the number asked (from 1); false when cancelled or out of range.
bool AskWorkshopObservation();
// The navigation's buttons and combo; false for any other control.
bool RunNavigationCommand(int id, int notification);

} // namespace quorin
