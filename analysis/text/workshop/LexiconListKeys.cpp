/*
 * Keeps the list box of the workshop and the marks of the lexicon in step, in both directions, and
 * handles the keys typed over that list. Characters reach a window procedure put in front of the
 * list's own, gather in one shared buffer and are searched for when a timer on the pane ends. A
 * row is a position in displayOrder, which gives the index into words; the caret and activeWord
 * are rows too. The previous caret, the typed characters and the tab stops are function statics,
 * so they outlive the list window.
 */
#include "analysis/text/workshop/LexiconListKeys.h"

#include "analysis/shell/util/Folding.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/workshop/LexiconPaneTexts.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopTableList.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace quorin
{

namespace
{

using platform::HWND;

TypeAhead& Typed()
{
    static TypeAhead typed;
    return typed;
}

// The count's tab stop of the lexicon list, in pixels, and the four values
// the views take it from.
int& ListTabStop()
{
    static int stop = RememberedListTabStops{}.otherViews;
    return stop;
}

RememberedListTabStops& Remembered()
{
    static RememberedListTabStops remembered;
    return remembered;
}

std::map<HWND, platform::WNDPROC>& ListProcs()
{
    static std::map<HWND, platform::WNDPROC> procs;
    return procs;
}

HWND LexiconList()
{
    return platform::GetDlgItem(Workshop().lexiconPane, LexiconListId);
}

int ListedRows()
{
    return std::min(Workshop().lexicon.listedCount, LexiconListRowLimit);
}

void PutCaret(int row)
{
    PutLexiconListCaret(row);
}

int Caret()
{
    return LexiconListCaret();
}

bool BeginsWith(const std::string& row, const std::string& typed)
{
    static const FoldTable folding = MakeFoldTable(false, true);
    if (row.size() < typed.size())
        return false;
    for (std::size_t k = 0; k < typed.size(); k++)
        if (CompareFoldedChars(folding, static_cast<unsigned char>(row[k]), static_cast<unsigned char>(typed[k])) != 0)
            return false;
    return true;
}

void HandTabStopTo(HWND list)
{
    // The list takes dialog units.
    const int base = std::max(1, static_cast<int>(platform::LOWORD(static_cast<std::uintptr_t>(platform::GetDialogBaseUnits()))));
    // Four horizontal dialog units make one base width, so pixels times 4 over the base gives
    // units, rounded up: 150 pixels at a base of 8 give 607 / 8 = 75 units.
    const int stop = (ListTabStop() * 4 + base - 1) / base;
    (void)platform::SendMessage(list, platform::LB_SETTABSTOPS, 1, reinterpret_cast<platform::LPARAM>(&stop));
    (void)platform::InvalidateRect(list, nullptr, true);
}

void HandTabStopToList()
{
    HandTabStopTo(LexiconList());
}

platform::LRESULT LexiconListProc(HWND list, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Control characters such as Enter, Backspace and Escape lie below 0x20 and go on to the
    // list's own procedure; a character taken here never reaches the list's own search.
    if (message == platform::WM_CHAR && wParam >= 0x20 && wParam <= 0xFF)
    {
        TypeLexiconCharacter(static_cast<char>(wParam));
        return 0;
    }
    const auto found = ListProcs().find(list);
    const platform::WNDPROC own = found != ListProcs().end() ? found->second : nullptr;
    // The own procedure was copied above, so this last message still reaches it once the entry is
    // gone. Erasing the entry lets a later window with the same handle value be subclassed.
    if (message == platform::WM_NCDESTROY)
        ListProcs().erase(list);
    return own != nullptr ? platform::CallWindowProc(own, list, message, wParam, lParam)
                          : platform::DefWindowProc(list, message, wParam, lParam);
}

} // namespace

int LexiconListCaret()
{
    const HWND list = LexiconList();
    if (list == nullptr || platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0) <= 0)
        return -1;
    return static_cast<int>(platform::SendMessage(list, platform::LB_GETCARETINDEX, 0, 0));
}

// Row 25 puts row 15 at the top; a row below 10 puts row 0 there and so stands higher than ten
// rows down.
void PutLexiconListCaret(int row)
{
    // A list of several selected rows has a caret, not a current row.
    const HWND list = LexiconList();
    (void)platform::SendMessage(list, platform::LB_SETCARETINDEX, static_cast<platform::WPARAM>(row), 0);
    (void)platform::SendMessage(list, platform::LB_SETTOPINDEX, static_cast<platform::WPARAM>(std::max(0, row - 10)), 0);
}

int& LastLexiconCaret()
{
    static int caret = -1;
    return caret;
}

void ShowMarksInList()
{
    const WorkshopSession& w = Workshop();
    const HWND list = LexiconList();
    const int rows = list != nullptr ? static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < rows && i < w.lexicon.listedCount; i++)
    {
        const int n = w.lexicon.displayOrder[static_cast<std::size_t>(i)];
        (void)platform::SendMessage(list, platform::LB_SETSEL, w.lexicon.words[static_cast<std::size_t>(n)].marked ? 1 : 0,
                                    static_cast<platform::LPARAM>(i));
    }
}

void SyncMarksFromList()
{
    TextLexicon& lexicon = Workshop().lexicon;
    const HWND list = LexiconList();
    const int rows = list != nullptr ? static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0)) : 0;
    // The walk covers every listed word, not just the rows present in the list, so a word without
    // a row loses its mark here. Without a list window all listed words are unmarked.
    for (int i = 0; i < lexicon.listedCount; i++)
    {
        const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
        lexicon.words[static_cast<std::size_t>(n)].displayPosition = i;
        const bool selected =
            i < rows && i < LexiconListRowLimit && platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0;
        lexicon.SetMarked(n, selected);
    }
    const int caret = LexiconListCaret();
    const bool caretMarked = caret >= 0 && caret < lexicon.listedCount &&
                             lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(caret)])].marked;
    // activeWord holds the row, not the index into words.
    lexicon.activeWord = caretMarked ? caret : -1;
}

void ChangeLexiconListSelection(bool shift)
{
    const HWND list = LexiconList();
    const int caret = LexiconListCaret();
    const int last = LastLexiconCaret();
    // The remembered caret may come from a longer listing, so it is checked against the rows there
    // are now. A click on row 7 and a Shift+click on row 3 select rows 3 to 7, the lower row going
    // into the low word.
    if (shift && last >= 0 && caret >= 0 && last < ListedRows())
        (void)platform::SendMessage(list, platform::LB_SELITEMRANGE, 1,
                                    platform::MAKELPARAM(static_cast<unsigned>(std::min(last, caret)),
                                                         static_cast<unsigned>(std::max(last, caret))));
    SyncMarksFromList();
    // Moves on after every change, so a second Shift+click starts from the row clicked last and
    // not from a fixed anchor.
    LastLexiconCaret() = caret;
}

void SubclassLexiconList(HWND list)
{
    // Subclassing the same window twice would store LexiconListProc as the list's own procedure,
    // and forwarding a message would then call itself without end.
    if (list == nullptr || ListProcs().count(list) != 0)
        return;
    ListProcs()[list] = reinterpret_cast<platform::WNDPROC>(
        platform::SetWindowLongPtr(list, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(&LexiconListProc)));
    HandTabStopToList();
}

void TypeLexiconCharacter(char c)
{
    Typed().Add(c);
    // Setting a timer that already runs under this id restarts it, so the search waits for a pause
    // of TypeAheadDelay after the last character.
    if (const HWND pane = Workshop().lexiconPane)
        (void)platform::SetTimer(pane, TypeAheadTimer, TypeAheadDelay, nullptr);
}

const std::string& TypedCharacters()
{
    return Typed().Text();
}

void ClearTypedCharacters()
{
    Typed().Clear();
}

int RunTypeAheadSearch()
{
    WorkshopSession& w = Workshop();
    if (w.lexiconPane != nullptr)
        (void)platform::KillTimer(w.lexiconPane, TypeAheadTimer);
    // Copied before the buffer is emptied, and emptied before the early return, so a failed search
    // leaves no characters behind for the next one.
    const std::string typed = Typed().Text();
    Typed().Clear();
    const int rows = ListedRows();
    if (typed.empty() || rows == 0)
        return -1;
    const int start = std::max(-1, Caret());
    for (int k = 1; k <= rows; k++)
    {
        // With 5 rows and the caret on 3 the order is 4, 0, 1, 2, 3: the caret's own row comes
        // last. Without a caret, at -1, it starts with row 0.
        const int row = (start + k) % rows;
        if (BeginsWith(w.lexicon.DisplayText(w.lexicon.displayOrder[static_cast<std::size_t>(row)]), typed))
        {
            PutCaret(row);
            return row;
        }
    }
    return -1;
}

int StepMarkedWord(int direction)
{
    WorkshopSession& w = Workshop();
    const int rows = ListedRows();
    const int start = Caret();
    for (int k = 1; k <= rows; k++)
    {
        // A missing caret is replaced so that the first step lands on row 0 going forward or on
        // the last row going back. Adding 2 * rows keeps the dividend from going negative: with 5
        // rows, caret 1 and direction -1 the rows are 10 % 5 = 0, then 9 % 5 = 4. The last step
        // comes back to the caret, so a sole marked row is found again.
        const int row = ((start < 0 ? (direction < 0 ? 0 : -1) : start) + (direction < 0 ? -k : k) + 2 * rows) % rows;
        const int word = w.lexicon.displayOrder[static_cast<std::size_t>(row)];
        if (w.lexicon.words[static_cast<std::size_t>(word)].marked)
        {
            PutCaret(row);
            w.lexicon.activeWord = row;
            if (const HWND line = platform::GetDlgItem(w.lexiconPane, ActiveLineId))
                platform::SetWindowText(line, ActiveWordLine(w.lexicon.DisplayText(word)).c_str());
            return row;
        }
    }
    return -1;
}

void ChangeListTabStop(int step)
{
    // Going down by 5 from 10 gives 5, and the next step down is ignored, which keeps the stop
    // above 0.
    if (step < 0 && ListTabStop() <= 5)
        return;
    ListTabStop() += step;
    Remembered().otherViews = ListTabStop();
    HandTabStopToList();
}

void ResetListTabStops()
{
    Remembered() = RememberedListTabStops{};
    ListTabStop() = Remembered().otherViews;
}

RememberedListTabStops RememberedTabStops()
{
    return Remembered();
}

int TakeListTabStop(int view, bool expressionMode)
{
    const RememberedListTabStops& r = Remembered();
    // The table views are tested as a range, so their numbers must stay together with no other
    // view among them.
    ListTabStop() = expressionMode                                        ? r.expressionMode
                    : view >= LexicalTableView && view <= ContextSummaryView ? r.tableViews
                    : view == IndexView                                    ? r.indexView
                                                                           : r.otherViews;
    if (const HWND pane = Workshop().lexiconPane)
    {
        HandTabStopToList();
        HandTabStopTo(platform::GetDlgItem(pane, IndexListId));
    }
    return ListTabStop();
}

int CurrentListTabStop()
{
    return ListTabStop();
}

bool HandleLexiconListKey(int virtualKey, bool shift)
{
    const WorkshopSession& w = Workshop();
    if (virtualKey == static_cast<int>(platform::VK_F6) && w.view == ObservationsView && !w.expressionMode)
    {
        (void)StepMarkedWord(shift ? -1 : 1);
        return true;
    }
    if (virtualKey == static_cast<int>(platform::VK_F5) && (w.view == ObservationsView || w.view == CorpusView))
    {
        ChangeListTabStop(shift ? -5 : 5);
        return true;
    }
    if (virtualKey == static_cast<int>(platform::VK_F5) && w.view >= LexicalTableView && w.view <= ContextSummaryView)
    {
        ChangeTableColumnWidths(shift ? -1 : 1);
        return true;
    }
    return false;
}

} // namespace quorin
