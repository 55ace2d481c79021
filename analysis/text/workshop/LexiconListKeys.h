#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The lexicon list: its selection, which is the set of marked words; the
// type-ahead search of the characters typed in it, the steps to the next and
// previous marked word ("+", "-", F6 and Shift+F6) and the tab stop of its
// counts (F5 and Shift+F5).
namespace quorin
{

inline constexpr int NextMarkedButton = 26;     // "+"
inline constexpr int PreviousMarkedButton = 29; // "-"
inline constexpr int TypeAheadTimer = 0x204;
inline constexpr int TypeAheadDelay = 250; // ms

// The list's caret row (-1 for an empty list) and its move, scrolled so that
// the row stands 10 rows below the top; the selection stays as it is.
int LexiconListCaret();
void PutLexiconListCaret(int row);
// The caret before the last change of the selection (-1 none): the start of
// a Shift+click's range.
int& LastLexiconCaret();
// The marks shown as the list's selection (after they changed elsewhere).
void ShowMarksInList();
// The marks, their count and every listed word's position read back from the
// list's selection (rows past the list's limit are never marked); then the
// active word: the caret row's word when it is marked, else none.
void SyncMarksFromList();
// The user changed the selection: with Shift every row from the previous
// caret to the new one is selected too; then the marks follow it and the
// previous caret becomes the new one.
void ChangeLexiconListSelection(bool shift);

// The list's characters go to the type-ahead buffer instead of its own search.
void SubclassLexiconList(platform::HWND list);
// A character typed in the list: kept (at most 8) and the timer started again.
void TypeLexiconCharacter(char c);
const std::string& TypedCharacters();
void ClearTypedCharacters();
// The timer's end: the first row after the caret (then from the top) whose
// text begins with the typed characters, case folded, becomes the caret 10
// rows below the top; the buffer empties. The row found, -1 none.
int RunTypeAheadSearch();
// The caret moved to the next (+1) or previous (-1) marked row, from the
// other end past the last; the row, -1 when no listed word is marked.
int StepMarkedWord(int direction);
// The list of the index view, whose numbers stand at the same tab stop.
inline constexpr int IndexListId = 9;

// The values the tab stop is taken from on every view change, in pixels,
// set again each time the workshop opens.
struct RememberedListTabStops
{
    int expressionMode = 90;
    int tableViews = 70;
    int indexView = 100;
    int otherViews = 150;
};
void ResetListTabStops();
RememberedListTabStops RememberedTabStops();
// The tab stop of the view (the expression mode first, then the table views,
// the index view, the others), handed to the lexicon and index lists.
int TakeListTabStop(int view, bool expressionMode);
// F5 (+5) and Shift+F5 (-5 while above 5) in the observations and corpus
// views; the new value is remembered for the views other than the
// expression mode, table and index views.
void ChangeListTabStop(int step);
// The count's tab stop in pixels.
int CurrentListTabStop();
// The F5, F6 and Enter keys of the lexicon pane; false for other keys.
bool HandleLexiconListKey(int virtualKey, bool shift);

} // namespace quorin
