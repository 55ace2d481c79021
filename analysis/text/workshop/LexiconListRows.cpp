/*
 * Draws a row of the lexicon list from the lexicon itself, using the row number as a position in
 * displayOrder, so the list's rows must follow that order. LexiconCountsLeft fixes where the
 * counts begin, and that edge both cuts the word and anchors the counts.
 */
#include "analysis/text/workshop/LexiconListRows.h"

#include "analysis/shell/draw/Colors.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"

#include <algorithm>

namespace quorin
{

int LexiconCountsLeft(int rowWidth, int tabStop, int countCharacters)
{
    // A row 200 wide with its stop at 150 starts 5 characters (40 pixels) at 150, but 10
    // characters (80 pixels) at 120.
    const int counts = countCharacters * CountCharacterWidth;
    return std::max(0, std::min(tabStop, rowWidth - counts));
}

void DrawLexiconListRow(const TextLexicon& lexicon, const platform::DRAWITEMSTRUCT& item, int tabStop)
{
    if (item.hDC == nullptr)
        return;
    // An empty list with the focus can send item -1, which the range test turns away.
    const int position = static_cast<int>(item.itemID);
    if (position < 0 || position >= lexicon.listedCount)
        return;
    const LexiconWord& word = lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(position)])];
    platform::DeviceContext& dc = *item.hDC;
    const platform::ColorRef background = platform::GetSysColor(word.marked ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW);
    dc.FillRect(item.rcItem, background);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(word.isGroup  ? GetPaletteColor(-8)
                          : word.marked ? platform::GetSysColor(platform::COLOR_HIGHLIGHTTEXT)
                                        : platform::GetSysColor(platform::COLOR_WINDOWTEXT));
    const std::string row = FormatListedWord(lexicon, position);
    const std::size_t tab = row.find('\t');
    // Without a tab the counts are empty, and substr(0, tab) below takes the entire row as the
    // word.
    const std::string counts = tab == std::string::npos ? std::string() : row.substr(tab + 1);
    const int width = item.rcItem.right - item.rcItem.left;
    const int countsLeft =
        item.rcItem.left + (counts.empty() ? width : LexiconCountsLeft(width, tabStop, static_cast<int>(counts.size())));
    // DT_NOPREFIX shows an ampersand in a word as it is instead of underlining the next letter.
    const unsigned format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
    // The right edge is held at or past the left one, even when the counts take the full width.
    platform::Rect text{item.rcItem.left + 2, item.rcItem.top, std::max(item.rcItem.left + 2, countsLeft), item.rcItem.bottom};
    (void)dc.DrawText(row.substr(0, tab), text, format | platform::DT_LEFT);
    if (!counts.empty())
    {
        platform::Rect right{countsLeft, item.rcItem.top,
                             std::min(item.rcItem.right, countsLeft + static_cast<int>(counts.size()) * CountCharacterWidth),
                             item.rcItem.bottom};
        (void)dc.DrawText(counts, right, format | platform::DT_RIGHT);
    }
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(item.rcItem);
    else
        dc.FrameRect(item.rcItem, *platform::CreateSolidBrush(background));
}

} // namespace quorin
