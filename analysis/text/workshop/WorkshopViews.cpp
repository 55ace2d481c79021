/*
 * Fills the workshop's views and keeps the lexicon pane's controls in line with them. The
 * session's view number and its word or expression mode decide nearly everything: commands change
 * them or the expression list, ApplyWorkshopView then shows and labels the controls and fills the
 * lists, and EnableLexiconButtons sets which buttons respond. Tables are built as TAB-separated
 * rows, header first, and handed to the table list. The expression list holds its own selection
 * flags, which are copied to and from the list box.
 */
#include "analysis/text/workshop/WorkshopViews.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/navigation/NavigationDialogs.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/tables/TableDialogs.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/LexiconListKeys.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WordIndex.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "analysis/text/workshop/WorkshopTableList.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

std::string Screen(const char* utf8)
{
    return LexiconScreenText(utf8);
}

// A range test, which holds as long as the table views' numbers stay next to each other.
bool TableView(int view)
{
    return view >= LexicalTableView && view <= ContextSummaryView;
}

// The text read is dropped; the reader's result alone tells whether an observation counts. Without
// a reader the answer is 0.
int SelectedObservations()
{
    const WorkshopSource& s = Workshop().source;
    int selected = 0;
    std::string text;
    for (int i = 0; i < s.observationCount && s.read; i++)
        selected += s.read(i, text) ? 1 : 0;
    return selected;
}

WorkshopViewRows TableRows(int view)
{
    WorkshopSession& w = Workshop();
    WorkshopViewRows out;
    LexicalTableSource source;
    // Fails both when no criterion source is set and when the source has no table to give; the
    // caller gets a message in place of rows.
    if (!w.source.criterionTable || !w.source.criterionTable(source))
    {
        out.failure = Screen("Pas de variable fermée ; impossible de construire un tableau lexical.");
        return out;
    }
    // The table outlives this call, so its counts can be used again while kind, criterion and sort
    // of rows stay the same. rowsAreWords equal to expressionMode means that the last table had
    // the other sort of rows.
    LexicalTable& table = CurrentLexicalTable();
    const int kind = WorkshopTableKind(view, w.expressionMode);
    // The expressions are counted again each time: the list changes under the table.
    if (table.tableKind != kind || table.criterionName != source.criterionName || w.expressionMode ||
        table.rowsAreWords == w.expressionMode)
        table.countsValid = false;
    // Updated after the comparison above, which needs the values of the previous table.
    table.tableKind = kind;
    table.rowsAreWords = !w.expressionMode;
    if (w.expressionMode)
        source.expressions = Expressions().items;
    // Before the first count of a table of words the user chooses once which
    // words it keeps; a cancelled choice counts with the settings as they are.
    if (!table.countsValid && kind != CategorySummary && table.rowsAreWords && !table.selectionAsked)
        (void)SelectTableWordsDialog(table, LexicalTableOptions(), w.lexicon.markedCount);
    const LexicalTableSettings& settings = LexicalTableOptions();
    ComputeLexicalTable(table, w.lexicon, source, settings);
    // The summary is derived from the table just computed and also needs the number of selected
    // observations. A blank entry in its row order becomes an empty row.
    if (kind == CategorySummary)
    {
        ComputeCategorySummary(table, w.lexicon, source.categoryCounts, SelectedObservations());
        out.rows.push_back(FormatSummaryRow(table, w.lexicon, SummaryHeaderRow));
        for (const int row : SummaryRowOrder(table))
            out.rows.push_back(row == SummaryBlankRow ? std::string() : FormatSummaryRow(table, w.lexicon, row));
        return out;
    }
    out.rows.push_back(FormatTableHeader(table, settings));
    const int rows = PresentedRowCount(table, w.lexicon, settings);
    for (int k = 0; k < rows; k++)
        out.rows.push_back(FormatTableRow(table, w.lexicon, settings, k, true));
    return out;
}

void FillIndexList(const std::vector<std::string>& rows)
{
    const HWND pane = Workshop().lexiconPane;
    (void)ClearList(pane, IndexListId);
    for (const std::string& row : rows)
        (void)AddListString(pane, IndexListId, row);
}

void FillExpressionList()
{
    const HWND pane = Workshop().lexiconPane;
    ExpressionListState& list = Expressions();
    // The flags must be as many as the items; added expressions start unselected. Emptying the
    // list box loses its selection, so it is set again from the flags.
    list.selected.resize(list.items.size(), 0);
    (void)ClearList(pane, ExpressionListId);
    for (std::size_t k = 0; k < list.items.size(); k++)
    {
        (void)AddListString(pane, ExpressionListId, list.items[k]);
        if (list.selected[k] != 0)
            (void)SelectListItems(pane, ExpressionListId, static_cast<int>(k), true);
    }
}

// The opposite way of FillExpressionList: the list box's selection is copied to the flags. A
// negative answer counts as unselected.
void ReadExpressionSelection()
{
    ExpressionListState& list = Expressions();
    list.selected.assign(list.items.size(), 0);
    for (std::size_t k = 0; k < list.items.size(); k++)
        list.selected[k] = IsListItemSelected(Workshop().lexiconPane, ExpressionListId, static_cast<int>(k)) > 0 ? 1 : 0;
}

void SetLabel(HWND pane, int id, const char* text)
{
    if (const HWND item = platform::GetDlgItem(pane, id))
        platform::SetWindowText(item, Screen(text).c_str());
}

void ShowIf(HWND pane, int id, bool show)
{
    (void)ShowDlgItemIf(pane, id, show);
}

} // namespace

void FillWorkshopCombos(HWND pane)
{
    ClearCombo(pane, LexiconKindCombo);
    AddComboString(pane, LexiconKindCombo, Screen("Mots"));
    AddComboString(pane, LexiconKindCombo, Screen("Expressions"));
    (void)SetComboSelection(pane, LexiconKindCombo, Workshop().expressionMode ? 1 : 0);
    // The entries stand in the order of the view numbers: the view serves directly as the selected
    // index, and a chosen index comes back as the view. A new view must keep both in step.
    ClearCombo(pane, ViewCombo);
    for (const char* view : {"Observations", "Corpus", "Environnement", "Tableau lexical", "Mots spécifiques",
                             "Bilan par contexte", "Index"})
        AddComboString(pane, ViewCombo, Screen(view));
    (void)SetComboSelection(pane, ViewCombo, Workshop().view);
}

// Observations, corpus and environment views have no rows to build and give an empty result
// without a failure.
WorkshopViewRows BuildWorkshopViewRows(int view)
{
    WorkshopSession& w = Workshop();
    if (TableView(view))
        return TableRows(view);
    WorkshopViewRows out;
    if (view == IndexView)
    {
        BuildWordIndex(w.lexicon, w.source.observationCount, w.source.read, w.expressionMode);
        out.rows = WordIndexLines();
    }
    return out;
}

// With expressions, the two views that list words fall back to the observations; the context
// summary's number is kept and carries the table of expressions.
int EffectiveWorkshopView(int view, bool expressionMode)
{
    return expressionMode && (view == LexicalTableView || view == SpecificWordsView) ? ObservationsView : view;
}

// In expression mode the context summary's number stands for a table of values, so the combo shows
// "Tableau lexical" for it.
int ComboWorkshopView(int view, bool expressionMode)
{
    return expressionMode && view == ContextSummaryView ? LexicalTableView : view;
}

// Meant for the table views: with words, every view other than the first two gives the summary.
int WorkshopTableKind(int view, bool expressionMode)
{
    if (expressionMode || view == LexicalTableView)
        return ValuesTable;
    return view == SpecificWordsView ? SpecificWordsList : CategorySummary;
}

void SetLexiconKind(bool expressions)
{
    WorkshopSession& w = Workshop();
    w.expressionMode = expressions;
    // Counted before the view is shown, so that it finds current figures.
    if (expressions)
        CountExpressions(-1);
    ShowWorkshopView(ObservationsView);
}

int AddTypedExpressions()
{
    const HWND pane = Workshop().lexiconPane;
    std::string typed;
    (void)GetDlgItemString(pane, ExpressionEntryId, &typed, 32000);
    int added = 0;
    std::size_t from = 0;
    // A line break at the end of one piece starts the next, so "a\r\nb" gives "a", an empty piece
    // and "b". After the last piece `from` becomes size + 1, which ends the loop.
    while (from <= typed.size())
    {
        std::size_t end = typed.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = typed.size();
        const std::string line = typed.substr(from, end - from);
        // Blank lines are skipped, and a line that AddExpression refuses is not counted as added.
        if (line.find_first_not_of(" \t") != std::string::npos && AddExpression(line))
            added++;
        from = end + 1;
    }
    // One count for the whole batch, and none when nothing was added.
    if (added > 0)
        CountExpressions(-1);
    SetDlgItemString(pane, ExpressionEntryId, std::string());
    FillExpressionList();
    return added;
}

int DeleteExpressions(bool all)
{
    ExpressionListState& list = Expressions();
    list.selected.resize(list.items.size(), 0);
    int deleted = 0;
    // Goes backwards so that an erasure does not shift the items still to be visited: with 1 and 3
    // selected, 3 goes first and 1 is still at 1. Both vectors lose the same position, which keeps
    // flags and items paired.
    for (std::size_t k = list.items.size(); k-- > 0;)
        if (all || list.selected[k] != 0)
        {
            list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(k));
            list.selected.erase(list.selected.begin() + static_cast<std::ptrdiff_t>(k));
            deleted++;
        }
    if (Workshop().lexiconPane != nullptr)
    {
        SetDlgItemString(Workshop().lexiconPane, ExpressionEntryId, std::string());
        FillExpressionList();
    }
    return deleted;
}

// Brings the pane in line with the session's view and mode. Visibility and labels are set first,
// then the lists are filled, since building a table can open a dialog or fail.
void ApplyWorkshopView()
{
    WorkshopSession& w = Workshop();
    const HWND pane = w.lexiconPane;
    if (pane == nullptr)
        return;
    const int view = w.view;
    const bool words = !w.expressionMode;
    // Wider than its name: the index counts as well, because it also hides the answer text and the
    // marking buttons.
    const bool tables = TableView(view) || view == IndexView;
    const bool observations = view == ObservationsView;
    (void)SetComboSelection(pane, LexiconKindCombo, words ? 0 : 1);
    (void)SetComboSelection(pane, ViewCombo, ComboWorkshopView(view, w.expressionMode));
    (void)SetComboSelection(w.concordancePane, ViewCombo, ComboWorkshopView(view, w.expressionMode));
    // The same buttons serve several views, so their captions follow the view and the mode.
    SetLabel(pane, 5, TableView(view) ? "Analyser" : words ? "Regrouper" : "Variantes");
    SetLabel(pane, 6, TableView(view) ? "Croiser" : "Supprimer");
    SetLabel(pane, 24, words ? "Réduire" : "Enrichir");
    SetLabel(pane, 16, !words && (observations || view == CorpusView) ? "Segments" : "Marquer");
    ClearTypedCharacters();
    SetLabel(pane, 57, view == ContextSummaryView ? "Tableau récapitulatif" : "Réponses caractéristiques");
    ShowIf(pane, 57, words && TableView(view));
    (void)EnableDlgItemIf(pane, 57, view != ContextSummaryView);
    for (int id : {UnmarkAllButton, MarkAllButton, InvertMarksButton, NextMarkedButton, PreviousMarkedButton, MarkedLineId})
        ShowIf(pane, id, !tables);
    for (int id : {LexiconListId, ActiveLineId})
        ShowIf(pane, id, words && !tables);
    for (int id : {ExpressionListId, ExpressionEntryId, AddExpressionButton})
        ShowIf(pane, id, !words && !tables);
    ShowIf(pane, AnswerTextId, !tables);
    ShowIf(pane, LexiconSummaryId, observations || view == CorpusView);
    ShowIf(pane, ObservationPanelId, observations);
    for (int id : {PreviousObservationButton, NextObservationButton, ObservationNumberButton, NavigationFilterCombo})
        ShowIf(pane, id, observations);
    ShowIf(pane, TableListId, TableView(view));
    ShowIf(pane, IndexListId, view == IndexView);
    (void)TakeListTabStop(view, w.expressionMode);
    for (int id : {30, 34, 37})
        (void)EnableDlgItemIf(pane, id, !tables);
    if (observations)
        FillFilterCombo(pane, NavigationFilterCombo, true);
    if (!words)
        FillExpressionList();
    ShowLexiconStatus();
    // A step of 0 shows the current fragment again.
    if (view == CorpusView)
        StepCorpusFragment(0);
    if (tables)
    {
        const WorkshopViewRows rows = BuildWorkshopViewRows(view);
        // Without a table the workshop goes back to the observations, and the return keeps the
        // empty result from being put in the list.
        if (!rows.failure.empty())
        {
            (void)platform::MessageBox(nullptr, rows.failure.c_str(), "", platform::MB_OK);
            ShowWorkshopView(ObservationsView);
            return;
        }
        if (view == IndexView)
            FillIndexList(rows.rows);
        else
            FillTableList(platform::GetDlgItem(pane, TableListId), view, rows.rows);
    }
}

// Goes from the most restricted view to the least: the index and the tables set their own buttons
// and return, so the code at the end concerns the remaining views.
void EnableLexiconButtons()
{
    WorkshopSession& w = Workshop();
    const HWND pane = w.lexiconPane;
    if (pane == nullptr)
        return;
    const int view = w.view;
    const bool words = !w.expressionMode;
    for (int id : {int{ModifyCommand}, int{IllustrateCommand}, DescribeObservationButton})
        (void)EnableDlgItemIf(pane, id, view == ObservationsView);
    (void)EnableDlgItemIf(pane, CountCommand, view != IndexView);
    if (view == IndexView)
    {
        for (int id : {MarkCommand, GroupCommand, DeleteCommand, CharacteriseCommand})
            (void)EnableDlgItemIf(pane, id, false);
        (void)EnableDlgItemIf(pane, SortCommand, true);
        return;
    }
    if (TableView(view))
    {
        // A table's own dialogs: its values, word selection and marking need word rows, its order a table that
        // is no summary.
        const bool summary = WorkshopTableKind(view, w.expressionMode) == CategorySummary;
        // Overrides the state given to CountCommand above. A table of expressions can thus still
        // be sorted, but not counted, characterised or marked from here.
        for (int id : {CountCommand, CharacteriseCommand, MarkCommand})
            (void)EnableDlgItemIf(pane, id, words && !summary);
        (void)EnableDlgItemIf(pane, SortCommand, !summary);
        for (int id : {GroupCommand, DeleteCommand})
            (void)EnableDlgItemIf(pane, id, true);
        return;
    }
    for (int id : {int{MarkCommand}, int{SortCommand}})
        (void)EnableDlgItemIf(pane, id, true);
    // The variants need an expression to gather them under; the other tools something to act on.
    const bool something = words ? w.lexicon.markedCount > 0 : ExpressionCount() > 0;
    (void)EnableDlgItemIf(pane, GroupCommand, words || SelectedExpressionCount() > 0);
    (void)EnableDlgItemIf(pane, DeleteCommand, words || something);
    // With words this means at least one marked word, with expressions at least one in the list,
    // selected or not.
    for (int id : {int{CharacteriseCommand}, NextMarkedButton, PreviousMarkedButton})
        (void)EnableDlgItemIf(pane, id, something);
}

int CorpusFragmentCount()
{
    return static_cast<int>(Expressions().texts.corpus.size());
}

void StepCorpusFragment(int direction)
{
    WorkshopSession& w = Workshop();
    const std::vector<std::string>& blocks = Expressions().texts.corpus;
    // With three fragments, a step of +1 from 2 gives 3 and is held at 2. The inner max keeps the
    // upper bound at 0 for an empty corpus, as std::clamp needs bounds in order. The clamp also
    // corrects an old position when the corpus has become shorter.
    w.corpusFragment = std::clamp(w.corpusFragment + direction, 0, std::max(0, static_cast<int>(blocks.size()) - 1));
    if (w.lexiconPane != nullptr)
        SetDlgItemString(w.lexiconPane, AnswerTextId,
                         blocks.empty() ? std::string() : blocks[static_cast<std::size_t>(w.corpusFragment)]);
}

void MarkRelativeWords()
{
    WorkshopSession& w = Workshop();
    // Any answer other than yes leaves the marks and the view as they are.
    if (platform::MessageBox(nullptr, Screen("Marquer les mots des lexiques relatifs dans le lexique principal").c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    (void)MarkWordsByFlags(w.lexicon, w.relative.layout);
    ShowWorkshopView(ObservationsView);
    RefreshLexiconPane();
}

// True means that the command is dealt with, even when the notification calls for no action; false
// leaves it to another handler.
bool RunWorkshopViewCommand(int id, int notification)
{
    WorkshopSession& w = Workshop();
    switch (id)
    {
    case LexiconKindCombo:
        if (notification == platform::CBN_SELCHANGE)
            SetLexiconKind(GetComboSelection(w.lexiconPane, LexiconKindCombo) == 1);
        return true;
    case ViewCombo:
        if (notification == platform::CBN_SELCHANGE)
            ShowWorkshopView(GetComboSelection(w.lexiconPane, ViewCombo));
        return true;
    case ExpressionListId:
        if (notification == platform::LBN_SELCHANGE)
        {
            // The flags are brought up to date before the status is shown.
            ReadExpressionSelection();
            ShowLexiconStatus();
        }
        return true;
    case AddExpressionButton:
        (void)AddTypedExpressions();
        ShowLexiconStatus();
        return true;
    case UnmarkAllButton:
    case MarkAllButton:
    case InvertMarksButton:
        if (w.expressionMode)
        {
            ExpressionListState& list = Expressions();
            // Sized first so that the loop reaches every expression, including those added since
            // the last fill. Inverting turns 0 into 1 and any other value into 0.
            list.selected.resize(list.items.size(), 0);
            for (char& s : list.selected)
                s = id == MarkAllButton ? 1 : id == UnmarkAllButton ? 0 : static_cast<char>(s == 0);
            FillExpressionList();
            ShowLexiconStatus();
            return true;
        }
        // Works on the rows listed, in display order and up to the row limit; words outside them
        // keep their marks.
        for (int i = 0; i < w.lexicon.listedCount && i < LexiconListRowLimit; i++)
        {
            // A row's place in the list is not the word's number: displayOrder translates one into
            // the other.
            const int n = w.lexicon.displayOrder[static_cast<std::size_t>(i)];
            const bool marked = w.lexicon.words[static_cast<std::size_t>(n)].marked;
            w.lexicon.SetMarked(n, id == MarkAllButton ? true : id == UnmarkAllButton ? false : !marked);
        }
        RefreshLexiconPane();
        return true;
    case DeleteCommand:
        // In word mode the command is left to another handler. With expressions, the high bit of
        // the key state means that the key is held down, and then the whole list is deleted
        // instead of the selected ones.
        if (!w.expressionMode)
            return false;
        (void)DeleteExpressions((platform::GetKeyState(0x11) & 0x8000) != 0);
        ShowLexiconStatus();
        return true;
    case NextMarkedButton:
    case PreviousMarkedButton:
        // With expressions there are no marked words to step through, and the click is taken
        // without effect.
        if (!w.expressionMode)
            (void)StepMarkedWord(id == NextMarkedButton ? 1 : -1);
        return true;
    case FinishButton:
        // Closed once the button has finished with its click (it holds the mouse until then).
        (void)platform::PostMessage(w.frame, platform::WM_CLOSE, 0, 0);
        return true;
    default: return false;
    }
}

} // namespace quorin
