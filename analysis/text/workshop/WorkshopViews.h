#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// What the workshop's panes show besides the lexicon list: the combos
// "Lexique :" and "Vue :", the expression list of the expression mode, the
// corpus fragments, and the rows of the table and index views.
namespace quorin
{

// Control ids of the lexicon pane added for the views and the expression mode.
inline constexpr int ExpressionListId = 4;
inline constexpr int ExpressionEntryId = 7;
inline constexpr int UnmarkAllButton = 18;
inline constexpr int MarkAllButton = 19;
inline constexpr int AddExpressionButton = 21;
inline constexpr int InvertMarksButton = 23;
inline constexpr int LexiconKindCombo = 41;
inline constexpr int ViewCombo = 42;
inline constexpr int FinishButton = 48;
inline constexpr int OtherQuestionButton = 49;
inline constexpr int MarkRelativeButton = 16; // the concordance pane's "Marquer"

// "Lexique :" gets "Mots" and "Expressions", "Vue :" the seven views.
void FillWorkshopCombos(platform::HWND pane);

// The rows of a table or index view (3 to 6), the header first; empty with
// failure set when the view cannot be built (no criterion for a table).
struct WorkshopViewRows
{
    std::vector<std::string> rows;
    std::string failure;
};
WorkshopViewRows BuildWorkshopViewRows(int view);

// The view as it is shown in the mode: in expression mode "Tableau lexical"
// and "Mots spécifiques" fall back to the observations, and "Bilan par
// contexte" shows the lexical table of the expressions, which the combo
// then names "Tableau lexical".
int EffectiveWorkshopView(int view, bool expressionMode);
int ComboWorkshopView(int view, bool expressionMode);
// The kind of lexical table a table view shows in the mode.
int WorkshopTableKind(int view, bool expressionMode);
// Switches between the words and the expressions; the workshop returns to
// its observations view.
void SetLexiconKind(bool expressions);
// Adds the lines typed in the expression entry, counted; the number added.
int AddTypedExpressions();
// Deletes the selected expressions (all of them with all); the number deleted.
int DeleteExpressions(bool all);
// The labels, texts and visibility of the pane's controls for the view and
// mode, and what the view shows (list rows, corpus fragment).
void ApplyWorkshopView();
// The lexicon pane's tools enabled for the view, the mode and what they act on (marked words, the expressions
// and the selected one); on every refresh of the pane.
void EnableLexiconButtons();
// The "Marquer" of the relative lexicons: the words of the shown layout
// marked in the lexicon, then back to the observations.
void MarkRelativeWords();
// The corpus view's fragments: their number, and a step to the previous (-1)
// or next (+1) one, which the answer panel then shows (none past either end).
int CorpusFragmentCount();
void StepCorpusFragment(int direction);
// The pane commands of the views, the combos and the expression mode; false
// for a command that is none of them (or that the lexicon pane runs itself).
bool RunWorkshopViewCommand(int id, int notification);

} // namespace quorin
