#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The concordance pane's own controls: the pole combos (of the words and of
// the expressions) with "Trouver", the
// line options ("Mise en forme", "Texte réduit", "Numéro"), the two context
// widths with their scroll bars and labels, "Compter" and "Classer" of the
// relative lexicons, a double click on a line, and the function keys.
namespace quorin
{

inline constexpr int PoleCombo = 7;
inline constexpr int ExpressionPoleCombo = 8; // the pole combo of the expression mode
inline constexpr int FormattedLinesCheck = 9;
inline constexpr int ObservationNumberCheck = 10;
inline constexpr int ReducedTextCheck = 14;
inline constexpr int LeftWidthLabel = 51;
inline constexpr int LeftWidthBar = 52;
inline constexpr int RightWidthLabel = 53;
inline constexpr int RightWidthBar = 54;
inline constexpr int FindPoleButton = 55;
inline constexpr int RelativeCountButton = 31; // "Compter"
inline constexpr int RelativeSortButton = 25;  // "Classer"

void CreateConcordanceOptions(platform::HWND pane);
// Their places in a pane of the width and height given.
void LayOutConcordanceOptions(platform::HWND pane, int width, int height);
// The options, bars, labels and pole shown as the settings hold them; the
// concordance's own controls in concordance mode only, "Compter" and
// "Classer" enabled in relative-lexicon mode only.
void ShowConcordanceOptions(platform::HWND pane);
// The pole combo of the mode: the expressions' in expression mode.
int ShownPoleCombo();
// Entering the environment in expression mode without a pole: the selected
// expression (its first variant) is searched.
void SearchSelectedExpression();
// "A gauche : # car." / "A droite : # car.".
std::string ContextWidthLabel(bool right, int chars);
// The pane's commands and notifications; false for other controls.
bool RunConcordanceCommand(int id, int notification);
// WM_HSCROLL of a width bar; false for another bar.
bool ScrollContextWidth(platform::HWND bar, int code);
// F5 / F6 (Shift narrows) in concordance mode: the left / right context by
// 10 characters; in relative-lexicon mode F11 steps the layout 4, 2, 1 and
// F12 the order 0, 1, 2. False for other keys.
bool HandleConcordanceKey(int virtualKey, bool shift);

} // namespace quorin
