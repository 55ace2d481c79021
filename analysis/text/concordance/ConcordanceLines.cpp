/*
 * Turns one concordance line into coloured pieces of text and paints them side by side on a list
 * row. ConcordanceLinePieces decides the text, colour and weight of each piece;
 * DrawConcordanceLine only measures and places them in order. Alignment rests on the pieces
 * keeping their blanks, since each one starts where the previous one ends.
 */
#include "analysis/text/concordance/ConcordanceLines.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/text/lexicon/WordStates.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

namespace
{

// The words of a context in their states' colours and fonts; the blanks
// that the word runs leave off the end keep the pole in its column.
void AddWords(std::vector<ConcordancePiece>& pieces, const TextLexicon& lexicon, const std::string& text,
              int activePosition)
{
    // Tracks the end of the last run; whatever follows it is added as a piece of its own, and a
    // text without runs is added whole.
    std::size_t covered = 0;
    for (const WordRun& run : WordRunsOfLine(lexicon, text, activePosition))
    {
        pieces.push_back({text.substr(static_cast<std::size_t>(run.start), static_cast<std::size_t>(run.length)),
                          run.colour, run.bold});
        covered = static_cast<std::size_t>(run.start + run.length);
    }
    if (covered < text.size())
        pieces.push_back({text.substr(covered), WordClassColour(WordIgnored), false});
}

} // namespace

std::vector<ConcordancePiece> ConcordanceLinePieces(const TextLexicon& lexicon, const std::string& left,
                                                    const std::string& pole, const std::string& right, bool formatted,
                                                    int activePosition)
{
    std::string shownRight;
    for (char c : right)
        if (c != '\r' && c != '\n')
            shownRight += c;
    std::vector<ConcordancePiece> pieces;
    if (!formatted)
    {
        pieces.push_back({left, -10, false});
        pieces.push_back({pole, -5, true});
        pieces.push_back({shownRight, -10, false});
        return pieces;
    }
    AddWords(pieces, lexicon, left, activePosition);
    pieces.push_back({pole, -5, true});
    // Outside the stars the words of the context, inside them the suffix.
    std::size_t at = 0;
    // The text alternates between words and starred parts: "near *3*" gives the words of "near "
    // and then the piece "*3*" with both its stars.
    while (at < shownRight.size())
    {
        const std::size_t open = shownRight.find('*', at);
        AddWords(pieces, lexicon, shownRight.substr(at, open == std::string::npos ? std::string::npos : open - at),
                 activePosition);
        if (open == std::string::npos)
            break;
        const std::size_t close = shownRight.find('*', open + 1);
        // A star that is never closed takes the rest of the line as suffix.
        const std::size_t end = close == std::string::npos ? shownRight.size() : close + 1;
        pieces.push_back({shownRight.substr(open, end - open), -2, false});
        at = end;
    }
    return pieces;
}

void DrawConcordanceLine(const std::vector<ConcordancePiece>& pieces, const platform::DRAWITEMSTRUCT& item)
{
    if (item.hDC == nullptr || static_cast<int>(item.itemID) > LastDrawnConcordanceLine)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const platform::ColorRef background = platform::GetSysColor(platform::COLOR_WINDOW);
    dc.FillRect(item.rcItem, background);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    const platform::FontHandle normal = dc.CurrentFont();
    // If there is no current font or no bold one can be made, the font is left alone and all
    // pieces are drawn in the current one.
    const platform::FontHandle bold = normal ? platform::CreateBoldFont(normal) : nullptr;
    int x = item.rcItem.left + 2;
    const int y = item.rcItem.top + 2;
    for (const ConcordancePiece& piece : pieces)
    {
        if (piece.text.empty())
            continue;
        // The font must be selected before the text is measured below, because bold text is wider
        // and the next piece starts at the measured end.
        if (bold)
            (void)dc.SelectFont(piece.bold ? bold : normal);
        (void)dc.SetTextColor(GetPaletteColor(piece.colour));
        dc.TextOut(x, y, piece.text);
        x += dc.GetTextExtent(piece.text).cx;
    }
    // Puts the row's own font back, so that the bold one made for this row is not left selected in
    // the device context.
    if (bold)
        (void)dc.SelectFont(normal);
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(item.rcItem);
    else
        dc.FrameRect(item.rcItem, *platform::CreateSolidBrush(background));
}

} // namespace quorin
