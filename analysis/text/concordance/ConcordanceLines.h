#pragma once

#include <string>
#include <vector>

namespace platform
{
struct DRAWITEMSTRUCT;
}

// How a line of the concordance is drawn: its left context, its pole and its
// right context (the observation suffix included) one after the other.
namespace quorin
{

class TextLexicon;

struct ConcordancePiece
{
    std::string text;
    int colour = -10; // index of the program's colour table
    bool bold = false;
};

// The pole in bold in colour -5. Formatted, the contexts word by word in the
// colour and font of each word's state, and the parts of the right context
// between '*' (the observation suffix) in colour -2; plain, the contexts in
// colour -10. Line breaks are taken out of the right context.
std::vector<ConcordancePiece> ConcordanceLinePieces(const TextLexicon& lexicon, const std::string& left,
                                                    const std::string& pole, const std::string& right, bool formatted,
                                                    int activePosition);

// Draws the pieces on the list row: the row in the window colour, the focused
// row with a focus rectangle.
void DrawConcordanceLine(const std::vector<ConcordancePiece>& pieces, const platform::DRAWITEMSTRUCT& item);

// Rows of the list over this index are not drawn.
inline constexpr int LastDrawnConcordanceLine = 32000;

} // namespace quorin
