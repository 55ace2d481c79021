#pragma once

namespace platform
{
struct DRAWITEMSTRUCT;
}

// The rows of the workshop's lexicon list, drawn by the pane: a marked word
// on the highlight colour, a group head in the "Regroupé" colour, the word on
// the left and its counts right-aligned from the list's tab stop on.
namespace quorin
{

class TextLexicon;

// Pixels a count character takes; the word is cut where its counts begin.
inline constexpr int CountCharacterWidth = 8;

// Where the counts of a row of that width begin: at the tab stop, or earlier
// when the counts would pass the row's right end (never before 0).
int LexiconCountsLeft(int rowWidth, int tabStop, int countCharacters);
void DrawLexiconListRow(const TextLexicon& lexicon, const platform::DRAWITEMSTRUCT& item, int tabStop);

} // namespace quorin
