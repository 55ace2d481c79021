/*
 * Runs the text workshop's window on one shared session, which holds the source of the answers,
 * the lexicon, the concordance and the window handles. Opening goes from a document's source
 * through PrepareWorkshopLexicon, which builds or restores the lexicon, to the creation of two
 * panes lying one over the other. Commands then change the session first and refill the controls
 * from it. Searching a word's environment fills the concordance pane and switches to it. Closing
 * writes the user's edits to the lexicon file before the lexicon is freed.
 */
#include "analysis/text/workshop/TextWorkshop.h"

#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/tables/HandedCountTable.h"
#include "analysis/text/concordance/ConcordanceLines.h"
#include "analysis/text/concordance/CorpusTexts.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/workshop/AnswerTextView.h"
#include "analysis/text/workshop/ButtonRows.h"
#include "analysis/text/workshop/ConcordanceOptions.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/LexiconListKeys.h"
#include "analysis/text/workshop/LexiconListRows.h"
#include "analysis/text/workshop/LexiconPaneTexts.h"
#include "analysis/text/workshop/StudyDialogs.h"
#include "analysis/text/workshop/TextEditDialogs.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "analysis/text/workshop/WorkshopSplitters.h"
#include "analysis/text/workshop/WorkshopTableList.h"
#include "analysis/text/workshop/WorkshopViews.h"
#include "analysis/document/PassWait.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/LexiconOptionDialogs.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "core/Service.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "platform/controls/Button.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <utility>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr const char* FrameClass = "SuperAnaLex";
constexpr const char* LexiconPaneClass = "NavigLex";
constexpr const char* ConcordancePaneClass = "ConcorLex";
// The virtual key code of Ctrl, tested when the workshop is opened on a document.
constexpr int VirtualControl = 0x11;
// More deletions, groups or expressions than this ask before being kept.
constexpr int LargeReduction = 500;
// Rows of the table of counts made of the lexicon's words.
constexpr int WordCountTableRows = 255;

// Without a prompt service the answer is no, so callers must phrase their questions with that
// outcome in mind.
bool Ask(const char* text)
{
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts != nullptr && prompts->AskYesNo(0, text);
}

HWND Child(HWND parent, const char* className, int id, unsigned style, const char* text = "")
{
    return CreateWorkshopControl(parent, className, id, style, text);
}

// A control that does not exist is passed over.
void SetItemText(HWND pane, int id, const std::string& text)
{
    if (const HWND item = platform::GetDlgItem(pane, id))
        platform::SetWindowText(item, text.c_str());
}

// An observation out of range, or a source with no reader, gives an empty text, so callers need
// not check the current observation first.
std::string AnswerOf(int observation)
{
    WorkshopSession& w = Workshop();
    std::string text;
    if (observation >= 0 && observation < w.source.observationCount && w.source.read)
        (void)w.source.read(observation, text);
    return text;
}

// The marked-words line and the active-word line.
void ShowMarkLines()
{
    WorkshopSession& w = Workshop();
    SetItemText(w.lexiconPane, MarkedLineId, MarkedWordsLine(w.lexicon));
    // The active word is a position in the displayed order, not an index into the words;
    // displayOrder turns one into the other.
    const int active = w.lexicon.activeWord;
    SetItemText(w.lexiconPane, ActiveLineId,
                active >= 0 && active < w.lexicon.listedCount
                    ? ActiveWordLine(w.lexicon.DisplayText(w.lexicon.displayOrder[static_cast<std::size_t>(active)]))
                    : std::string());
}

// The panels that follow the marks, once the user changed the list's selection.
void RefreshMarkPanels()
{
    WorkshopSession& w = Workshop();
    ShowMarkLines();
    ShowLexiconStatus();
    const HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
    (void)platform::InvalidateRect(list, nullptr, true);
    (void)platform::InvalidateRect(platform::GetDlgItem(w.lexiconPane, AnswerTextId), nullptr, true);
    // Gives the keyboard back to the list after a click, except in expression mode or when the
    // view hides the list.
    if (!w.expressionMode && platform::IsWindowVisible(list))
        (void)platform::SetFocus(list);
}

void FillLexiconPane()
{
    WorkshopSession& w = Workshop();
    const HWND list = platform::GetDlgItem(w.lexiconPane, LexiconListId);
    if (list == nullptr)
        return;
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    // Row i of the list is position i of the display order. CaretWord relies on this, so no listed
    // word may be skipped here.
    for (int i = 0; i < w.lexicon.listedCount && i < LexiconListRowLimit; i++)
    {
        const std::string row = FormatListedWord(w.lexicon, i);
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(row.c_str()));
    }
    // Marks and caret are put back once the rows exist, because resetting the list has lost them.
    ShowMarksInList();
    PutLexiconListCaret(0);
    ShowMarkLines();
    // In the corpus view the text area shows a fragment of the corpus, and a step of 0 asks for no
    // move; the other views show the current answer.
    if (w.view == CorpusView)
        StepCorpusFragment(0);
    else
        SetItemText(w.lexiconPane, AnswerTextId, AnswerOf(w.currentObservation));
    ShowIllustrationText();
    ShowLexiconStatus();
    (void)platform::InvalidateRect(platform::GetDlgItem(w.lexiconPane, AnswerTextId), nullptr, true);
}

// The word column as wide as the list's longest word and one digit more, then
// stops far out of view for the hidden counts; the extent shows the values.
void SetRelativeTabStops(HWND list, int slot)
{
    WorkshopSession& w = Workshop();
    std::size_t longest = 0;
    // Lengths are counted in characters of the stored text and turned into pixels below by the
    // width of a digit, so the column is an estimate.
    for (const RelativeItem& item : w.relative.lists[static_cast<std::size_t>(slot)])
        longest = std::max(longest, item.word.size());
    platform::controls::ClientDC dc(list);
    // Measured in the list's own device context, with 8 pixels if there is none.
    const int digit = dc ? std::max(1, dc->GetTextExtent("0").cx) : 8;
    // The low word holds the horizontal base unit; it is kept at 1 or more because it divides
    // below.
    const int baseX = std::max(1, static_cast<int>(platform::LOWORD(static_cast<std::uintptr_t>(platform::GetDialogBaseUnits()))));
    // Tab stops are in quarters of the base unit. With a longest word of 11, a digit of 8 pixels
    // and a base of 8, the column is 12 * 8 * 4 / 8 = 48.
    w.relativeWordColumn = static_cast<int>(longest + 1) * digit * 4 / baseX;
    // The widening may bring the column down to 0, not below.
    const int stops[] = {std::max(0, w.relativeWordColumn + w.relativeColumnWidening), 1100, 1200, 1300};
    (void)platform::SendMessage(list, platform::LB_SETTABSTOPS, 4, reinterpret_cast<platform::LPARAM>(stops));
    (void)platform::SendMessage(list, platform::LB_SETHORIZONTALEXTENT,
                                static_cast<platform::WPARAM>(static_cast<int>(longest + 25) * digit), 0);
}

void FillRelativeLists()
{
    WorkshopSession& w = Workshop();
    const bool relative = w.concordanceMode == 1;
    // The seven lists serve the three layouts: 0 to 3 for four lists, 4 and 5 for two, 6 for a
    // single one. An inactive slot is emptied and hidden.
    for (int k = 0; k < 7; k++)
    {
        const bool shown = relative && w.relative.slots[static_cast<std::size_t>(k)].active;
        const HWND list = platform::GetDlgItem(w.concordancePane, RelativeListId + k);
        (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
        // The test on shown keeps a hidden list empty, whatever its slot still holds.
        for (int i = 0; shown && i < static_cast<int>(w.relative.lists[static_cast<std::size_t>(k)].size()); i++)
        {
            const std::string item = w.relative.ItemText(k, i);
            (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0,
                                        reinterpret_cast<platform::LPARAM>(item.c_str()));
        }
        if (shown)
            SetRelativeTabStops(list, k);
        SetItemText(w.concordancePane, RelativeHeaderId + k, shown ? w.relative.Header(k) : std::string());
        SetItemText(w.concordancePane, RelativeFooterId + k, shown ? w.relative.Footer(k) : std::string());
        for (int id : {RelativeListId + k, RelativeHeaderId + k, RelativeFooterId + k})
            (void)platform::ShowWindow(platform::GetDlgItem(w.concordancePane, id),
                                       shown ? platform::SW_SHOW : platform::SW_HIDE);
    }
    (void)platform::ShowWindow(platform::GetDlgItem(w.concordancePane, ConcordanceListId),
                               relative ? platform::SW_HIDE : platform::SW_SHOW);
}

// The left context, the pole as found and the right context with the
// observation suffix of an occurrence's line.
struct ConcordanceLineParts
{
    std::string left, pole, right;
};

// Cuts the pole out of its block by the occurrence's offsets, end excluded: start 10 and end 14
// give four characters. The offsets are good for the blocks that were searched, so replacing the
// blocks calls for a new search.
ConcordanceLineParts LinePartsOf(const ConcordanceOccurrence& o)
{
    WorkshopSession& w = Workshop();
    return {w.concordance.LeftContext(o, &w.lexicon),
            w.concordance.blocks[static_cast<std::size_t>(o.block)].substr(static_cast<std::size_t>(o.start),
                                                                            static_cast<std::size_t>(o.end - o.start)),
            w.concordance.RightContext(o, &w.lexicon) +
                w.concordance.Suffix(o, LineIllustration(TheSurvey(), o.observation))};
}

// Paints from the occurrence itself, not from the string in the list, so that the pole and the
// marked words can be drawn as separate pieces. The row number is the index of the occurrence,
// hence the list must be refilled whenever the occurrences change.
void DrawConcordanceRow(const platform::DRAWITEMSTRUCT& item)
{
    const WorkshopSession& w = Workshop();
    const int row = static_cast<int>(item.itemID);
    // Windows sends item -1 for an empty list that has the focus; it is turned away here.
    if (row < 0 || row >= static_cast<int>(w.concordance.occurrences.size()))
        return;
    const ConcordanceLineParts parts = LinePartsOf(w.concordance.occurrences[static_cast<std::size_t>(row)]);
    DrawConcordanceLine(ConcordanceLinePieces(w.lexicon, parts.left, parts.pole, parts.right,
                                              w.concordance.settings.formattedLines, w.lexicon.activeWord),
                        item);
}

void FillConcordancePane()
{
    WorkshopSession& w = Workshop();
    const HWND list = platform::GetDlgItem(w.concordancePane, ConcordanceListId);
    if (list == nullptr)
        return;
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    for (const ConcordanceOccurrence& o : w.concordance.occurrences)
    {
        const ConcordanceLineParts parts = LinePartsOf(o);
        const std::string line = parts.left + parts.pole + parts.right;
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(line.c_str()));
    }
    SetItemText(w.concordancePane, ConcordanceHeaderId, w.concordance.Header(w.lexicon.tokenCount));
    // The relative lists share this pane and follow the same pole, so they are refilled with it.
    FillRelativeLists();
    ShowConcordanceOptions(w.concordancePane);
}

} // namespace

namespace
{

// The command buttons of the lexicon column, in their rows' order.
constexpr int CommandButtons[] = {GroupCommand,      DeleteCommand,       MarkCommand,   ReplaceCommand,
                                  DictionaryCommand, IllustrateCommand,   CompareCommand, ModifyCommand,
                                  SeparatorsCommand, ReduceCommand,       SortCommand,   CountCommand,
                                  LemmatiseCommand,  CharacteriseCommand, RecodeCommand, CharacteristicAnswersCommand};
// The labels of the command buttons that change with the view: each is as
// wide as the widest of its labels, so that no view cuts one or moves a
// button.
struct ViewLabels
{
    int id;
    std::initializer_list<const char*> labels;
};
// Some literals are cut in two because a hexadecimal escape takes in as many hex digits as follow:
// without the cut, the d after \xE9 would be read as part of the escape.
const ViewLabels RelabelledButtons[] = {{GroupCommand, {"Regrouper", "Analyser", "Variantes"}},
                                        {DeleteCommand, {"Supprimer", "Croiser"}},
                                        {ReduceCommand, {"R\xE9" "duire", "Enrichir"}},
                                        {MarkCommand, {"Marquer", "Segments"}},
                                        {CharacteristicAnswersCommand,
                                         {"R\xE9ponses caract\xE9ristiques", "Tableau r\xE9" "capitulatif"}}};
// Under the list: the marked-words line, the active-word line, then the
// command rows; the mark buttons' row ends the column.
constexpr int CommandRowsTop = 50, CommandRowHeight = 16, MarkRowHeight = 18;
// Room around a label inside its button's edges.
constexpr int LabelMargin = 10;

// Gives 0 if there is no device context or no text, which leaves just the margin for the button.
int LabelWidth(HWND button, const char* text)
{
    platform::controls::ClientDC dc(button);
    return dc && text != nullptr ? dc->GetTextExtent(text).cx : 0;
}

// The widest of the current label and the labels the button takes in other views, plus the margin.
// A button that does not exist has width 0.
int CommandButtonWidth(HWND pane, int id)
{
    const HWND button = platform::GetDlgItem(pane, id);
    if (button == nullptr)
        return 0;
    char label[64] = {};
    (void)platform::GetWindowText(button, label, static_cast<int>(sizeof label));
    // The label shown now is measured too, as it may be none of those in the table, and most
    // buttons have no entry there.
    int widest = LabelWidth(button, label);
    for (const ViewLabels& relabelled : RelabelledButtons)
        if (relabelled.id == id)
            for (const char* other : relabelled.labels)
                widest = std::max(widest, LabelWidth(button, other));
    return widest + LabelMargin;
}

} // namespace

// The places come back in the order of CommandButtons, and LayOutTextWorkshop pairs the two by
// index. For a column of 600 the width asked for is 600 / 6 - 2 = 98, so that six buttons with
// gaps of 2 fill a row.
std::vector<ButtonPlace> CommandButtonPlaces(int columnWidth)
{
    std::vector<int> widths;
    for (int id : CommandButtons)
        widths.push_back(CommandButtonWidth(Workshop().lexiconPane, id));
    // Six a row when the labels allow it, as many as fit otherwise.
    return FlowButtonRows(widths, columnWidth, columnWidth / 6 - 2, 2);
}

// The height taken under the list: two rows of commands give 50 + 2 * 16 + 18 = 100.
int WorkshopSummaryHeightFor(int commandRows) { return CommandRowsTop + commandRows * CommandRowHeight + MarkRowHeight; }

// Places the controls of both panes from the frame's size, the column width, the view and the
// relative layout. It must be run again after a change to any of these. It moves windows and shows
// or hides the illustration panel, but fills none of them.
void LayOutTextWorkshop()
{
    WorkshopSession& w = Workshop();
    if (w.frame == nullptr)
        return;
    platform::Rect r;
    (void)platform::GetClientRect(w.frame, &r);
    const int width = r.right - r.left;
    const int paneWidth = w.lexiconPaneWidth;
    const int height = r.bottom - r.top;
    // Both panes cover the whole frame; ShowWorkshopView decides which of the two is seen.
    for (HWND pane : {w.lexiconPane, w.concordancePane})
        (void)platform::MoveWindow(pane, 0, 0, width, height, true);
    // The commands are flowed first, because their number of rows sets the height left for the
    // list.
    const std::vector<ButtonPlace> commands = CommandButtonPlaces(paneWidth);
    const int commandRows = RowCountOf(commands);
    // With a frame 700 high and three rows, the summary takes 50 + 48 + 18 = 116 and the list area
    // ends at 584.
    const int listHeight = std::max(0, height - WorkshopSummaryHeightFor(commandRows));
    // The lists of the column end above the two status panels.
    const int statusTop = std::max(0, listHeight - WorkshopStatusHeight);
    // The combos "Lexique :" and "Vue :" and "Autre" head both panes.
    for (HWND pane : {w.lexiconPane, w.concordancePane})
    {
        const int left = 0;
        (void)platform::MoveWindow(platform::GetDlgItem(pane, LexiconKindCombo), left, 0, 70, 22, true);
        (void)platform::MoveWindow(platform::GetDlgItem(pane, ViewCombo), left + 72, 0, 90, 22, true);
        (void)platform::MoveWindow(platform::GetDlgItem(pane, OtherQuestionButton), left + 164, 0, 36, 20, true);
    }
    LayOutNavigationControls(w.lexiconPane, paneWidth + 4);
    const int top = 24;
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, LexiconListId), 0, top, paneWidth,
                               std::max(0, statusTop - top), true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, LexiconSummaryId), 0, statusTop, paneWidth,
                               WorkshopStatusHeight / 2 - 2, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, ObservationPanelId), 0,
                               statusTop + WorkshopStatusHeight / 2, paneWidth, WorkshopStatusHeight / 2 - 2, true);
    // The expression mode puts its entry and "Ajouter" over its list.
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, ExpressionEntryId), 0, top,
                               std::max(0, paneWidth - 50), 40, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, AddExpressionButton), std::max(0, paneWidth - 48),
                               top, 48, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, ExpressionListId), 0, top + 44,
                               paneWidth, std::max(0, statusTop - top - 44), true);
    // The table and index views fill the pane above the buttons.
    for (int id : {TableListId, IndexListId})
        (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, id), 0, top, std::max(0, width - 2),
                                   std::max(0, listHeight - top), true);
    const int markButtons[] = {UnmarkAllButton, MarkAllButton,        InvertMarksButton,
                               NextMarkedButton, PreviousMarkedButton, FinishButton};
    // Each width includes a gap of 2, taken off when the button is placed. The buttons therefore
    // start at 0, 28, 56, 88, 116 and 144.
    const int markWidths[] = {28, 28, 32, 28, 28, 56};
    // The step adds the width at the current k before k moves on; the other way round would shift
    // the buttons and read past the widths.
    for (int k = 0, x = 0; k < static_cast<int>(std::size(markButtons)); x += markWidths[k], k++)
        (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, markButtons[k]), x,
                                   listHeight + CommandRowsTop + commandRows * CommandRowHeight, markWidths[k] - 2, 15,
                                   true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, MarkedLineId), 0, listHeight,
                               paneWidth, 30, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, ActiveLineId), 0, listHeight + 32,
                               paneWidth, 16, true);
    // The command buttons in rows under the active-word line, the mark buttons below.
    for (std::size_t k = 0; k < commands.size(); k++)
        (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, CommandButtons[k]), commands[k].x,
                                   listHeight + CommandRowsTop + commands[k].row * CommandRowHeight, commands[k].width,
                                   15, true);
    // Right of the column: the coding panel, the answer text and the illustration panel.
    const WorkshopArea area = WorkshopRightArea();
    // The coding panel may belong to another window, and is moved only while it is a child of this
    // frame.
    if (const HWND coding = CodingPanelWindow(); coding != nullptr && platform::GetParent(coding) == w.frame)
        (void)platform::MoveWindow(coding, area.left, area.top, area.width, w.codingPanelHeight, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.lexiconPane, AnswerTextId), area.left, area.answerTop, area.width,
                               std::max(0, area.answerBottom - area.answerTop), true);
    const HWND illustration = platform::GetDlgItem(w.lexiconPane, IllustrationPanelId);
    (void)platform::ShowWindow(illustration, area.illustrationTop >= 0 ? platform::SW_SHOW : platform::SW_HIDE);
    // A negative top means that the current view has no illustration panel.
    if (area.illustrationTop >= 0)
        (void)platform::MoveWindow(illustration, area.left, area.illustrationTop, area.width,
                                   area.bottom - area.illustrationTop, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, MarkRelativeButton), 204, 0, 60, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, ConcordanceTransferButton), 566, 0, 56, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, ReduceCommand), 626, 0, 56, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, SeparatorsCommand), 686, 0, 56, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, IllustrateCommand), 746, 0, 56, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, ConcordanceHeaderId), 0, top,
                               std::max(0, width - 270), 36, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, ConcordanceListId), 0, top + 40,
                               std::max(0, width - 5), std::max(0, height - top - 64), true);
    LayOutConcordanceOptions(w.concordancePane, width, height);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, ConcordanceModeButton), std::max(0, width - 260),
                               top + 4, 120, 22, true);
    (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, RelativeModeButton), std::max(0, width - 135), top + 4,
                               130, 22, true);
    // The lists of a layout share the width: four, two or one side by side.
    const int shown = w.relative.layout == 4 ? 4 : w.relative.layout == 2 ? 2 : 1;
    // First list of the layout: 0 for four lists, 4 for two, 6 for one.
    const int first = shown == 4 ? 0 : shown == 2 ? 4 : 6;
    // A width of 805 shared by four lists gives 200 each; the floor of 5 keeps share - 4 positive
    // in a very narrow frame.
    const int share = std::max(5, (width - 5) / shown);
    for (int k = 0; k < 7; k++)
    {
        // Lists outside the layout are parked at 0; FillRelativeLists hides those whose slot is
        // not active. In the layout of two, list 5 goes to one share from the left.
        const int x = (k >= first && k < first + shown ? k - first : 0) * share;
        (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, RelativeHeaderId + k), x, top + 40, share - 4, 18,
                                   true);
        (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, RelativeListId + k), x, top + 60, share - 4,
                                   std::max(0, height - top - 84), true);
        (void)platform::MoveWindow(platform::GetDlgItem(w.concordancePane, RelativeFooterId + k), x,
                                   std::max(0, height - 22), share - 4, 18, true);
    }
}

// Divides the space right of the column between coding panel, answer and illustration. It also
// updates the session's illustration height according to the view, so calling it is not a pure
// query. Without a frame the client rectangle is empty and the width comes out as 0.
WorkshopArea WorkshopRightArea()
{
    WorkshopSession& w = Workshop();
    WorkshopArea a;
    platform::Rect r{};
    if (w.frame != nullptr)
        (void)platform::GetClientRect(w.frame, &r);
    a.left = w.lexiconPaneWidth + 4;
    a.width = std::max(0, r.right - r.left - a.left);
    a.top = 24;
    a.bottom = r.bottom - r.top;
    a.answerTop = a.top;
    if (const HWND coding = CodingPanelWindow(); coding != nullptr && w.frame != nullptr && platform::GetParent(coding) == w.frame)
    {
        // The answer starts below the coding panel and the band of the splitter between them.
        a.answerTop = a.top + w.codingPanelHeight + SplitterBand;
        if (w.contentAnalysisMode)
            a.codingBottom = a.top + w.codingPanelHeight;
    }
    // Hidden outside the observations view, the panel comes back smaller.
    if (w.view != ObservationsView)
        w.illustrationHeight = 0;
    else if (w.illustrationHeight == 0)
        w.illustrationHeight = ShownAgainIllustrationHeight;
    a.answerBottom = a.bottom;
    if (w.view == ObservationsView)
    {
        // In a low frame the panel's top stops at the top of the answer, which then has no height
        // left. With a bottom at 600 and a height of 150, the panel starts at 450 and the answer
        // ends one splitter band above it.
        a.illustrationTop = std::max(a.answerTop, a.bottom - w.illustrationHeight);
        a.answerBottom = std::max(a.answerTop, a.illustrationTop - SplitterBand);
    }
    return a;
}

namespace
{

void LayOut()
{
    LayOutTextWorkshop();
}

// Turns the list's caret row into an index into the lexicon's words, or -1 if the caret is on no
// listed word.
int CaretWord()
{
    WorkshopSession& w = Workshop();
    const int row = LexiconListCaret();
    return row >= 0 && row < w.lexicon.listedCount ? w.lexicon.displayOrder[static_cast<std::size_t>(row)] : -1;
}

// The lexicon's own dialogs from the concordance: the construction options and
// the separators search the pole again, the illustration redraws the lines.
bool RunConcordanceLexiconCommand(int id)
{
    WorkshopSession& w = Workshop();
    bool searchAgain = false;
    switch (id)
    {
    case ReduceCommand: searchAgain = EditConstructionOptions(false); break;
    case SeparatorsCommand: searchAgain = SeparatorsDialog(); break;
    case IllustrateCommand:
        if (ChooseIllustration())
            RefreshConcordancePane();
        return true;
    default: return false;
    }
    // The pole is passed as a copy because ShowPoleEnvironment takes a reference and searches with
    // the very concordance that owns poleText. Without a pole there is nothing to search again,
    // and the lexicon pane alone is refilled.
    if (searchAgain && !w.concordance.poleText.empty())
        ShowPoleEnvironment(std::string(w.concordance.poleText));
    else if (searchAgain)
        FillLexiconPane();
    return true;
}

// Serves both pane classes and tells them apart by window handle. Until CreateTextWorkshop has
// stored a handle, and after CloseTextWorkshop has cleared it, most messages fall through to the
// default procedure. The command handlers are tried in turn and the first to return true ends the
// search, so their order decides who gets an id that two of them know.
platform::LRESULT PaneProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    WorkshopSession& w = Workshop();
    // The splitters come first, ahead of the controls. Returning 1 for WM_SETCURSOR stops Windows
    // from replacing the cursor they have set.
    if (window == w.lexiconPane && HandleSplitterMessage(window, message, wParam, lParam))
        return message == platform::WM_SETCURSOR ? 1 : 0;
    if (message == platform::WM_DRAWITEM && window == w.concordancePane && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<platform::UINT>(ConcordanceListId))
            DrawConcordanceRow(item);
        return 1;
    }
    if (message == platform::WM_MEASUREITEM && window == w.concordancePane && lParam != 0)
    {
        // The height of the list font's text and two pixels above and below it.
        auto& item = *reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam);
        // If there is no device context, 13 stands in for the text height and the rows are 17
        // high.
        platform::controls::ClientDC dc(platform::GetDlgItem(window, ConcordanceListId));
        item.itemHeight = static_cast<platform::UINT>((dc ? dc->GetTextMetrics().height : 13) + 4);
        return 1;
    }
    if (message == platform::WM_DRAWITEM && window == w.lexiconPane && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<platform::UINT>(LexiconListId))
            DrawLexiconListRow(w.lexicon, item, CurrentListTabStop());
        else if (item.CtlID == static_cast<platform::UINT>(TableListId))
            DrawTableListRow(item);
        return 1;
    }
    if (message == platform::WM_COMMAND && window == w.lexiconPane && platform::LOWORD(wParam) == LexiconListId &&
        platform::HIWORD(wParam) == platform::LBN_SELCHANGE)
    {
        // The high bit of GetKeyState tells whether Shift is held down; the low bit is a toggle
        // state and is masked out.
        ChangeLexiconListSelection((platform::GetKeyState(static_cast<int>(platform::VK_SHIFT)) & 0x8000) != 0);
        RefreshMarkPanels();
        return 0;
    }
    if (message == platform::WM_COMMAND && window == w.lexiconPane && platform::LOWORD(wParam) == LexiconListId &&
        platform::HIWORD(wParam) == platform::LBN_DBLCLK)
    {
        // A double click marks the word and shows its environment.
        const int word = CaretWord();
        if (word >= 0)
        {
            // Set, not toggled: clicks in a multiple-selection list change the selection by
            // themselves, and the word must end up marked whatever they did.
            w.lexicon.SetMarked(word, true);
            ShowMarksInList();
            LastLexiconCaret() = LexiconListCaret();
            // Stored as a display position, the form in which activeWord is kept. It is set before
            // the environment is shown, because that refills the pane and its active-word line.
            w.lexicon.activeWord = w.lexicon.words[static_cast<std::size_t>(word)].displayPosition;
            ShowWordEnvironment(word);
        }
        return 0;
    }
    if (message == platform::WM_COMMAND && window == w.lexiconPane &&
        RunWorkshopViewCommand(static_cast<int>(platform::LOWORD(wParam)), static_cast<int>(platform::HIWORD(wParam))))
        return 0;
    if (message == platform::WM_COMMAND && (window == w.lexiconPane || window == w.concordancePane) &&
        platform::LOWORD(wParam) == OtherQuestionButton)
    {
        // The frame closes and opens again once the button is done with its click.
        (void)platform::PostMessage(w.frame, platform::WM_COMMAND, OtherQuestionButton, 0);
        return 0;
    }
    if (message == platform::WM_COMMAND && window == w.concordancePane &&
        RunConcordanceCommand(static_cast<int>(platform::LOWORD(wParam)), static_cast<int>(platform::HIWORD(wParam))))
        return 0;
    // For a scroll bar control, lParam is the handle of the bar that was moved.
    if (message == platform::WM_HSCROLL && window == w.concordancePane &&
        ScrollContextWidth(reinterpret_cast<HWND>(lParam), static_cast<int>(platform::LOWORD(wParam))))
        return 0;
    if (message == platform::WM_COMMAND && window == w.concordancePane)
    {
        const int id = static_cast<int>(platform::LOWORD(wParam));
        if (id == ViewCombo && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
        {
            ShowWorkshopView(GetComboSelection(w.concordancePane, ViewCombo));
            return 0;
        }
        if (RunConcordanceLexiconCommand(id))
            return 0;
        if (id == ConcordanceTransferButton)
        {
            (void)RunVerbatim(TransferAsk);
            return 0;
        }
        if (id == MarkRelativeButton)
        {
            // The same button marks the words of the relative lists in that mode, and opens the
            // marking dialog over the concordance.
            if (w.concordanceMode == 1)
                MarkRelativeWords();
            else
                (void)EditMarking();
            return 0;
        }
    }
    if (message == platform::WM_COMMAND && window == w.lexiconPane &&
        RunNavigationCommand(static_cast<int>(platform::LOWORD(wParam)), static_cast<int>(platform::HIWORD(wParam))))
        return 0;
    if (message == platform::WM_COMMAND && window == w.lexiconPane &&
        RunLexiconPaneCommand(static_cast<int>(platform::LOWORD(wParam))))
        return 0;
    if (message == platform::WM_COMMAND && window == w.concordancePane &&
        (platform::LOWORD(wParam) == ConcordanceModeButton || platform::LOWORD(wParam) == RelativeModeButton))
    {
        SetConcordanceMode(platform::LOWORD(wParam) == RelativeModeButton ? 1 : 0);
        return 0;
    }
    if (message == platform::WM_TIMER && window == w.lexiconPane && wParam == TypeAheadTimer)
    {
        (void)RunTypeAheadSearch();
        return 0;
    }
    // Sent to each pane by RefreshWorkshopSelection once the lexicon is rebuilt; the pane just
    // refills itself.
    if (message == SelectionChangedMessage)
    {
        if (window == w.lexiconPane)
            FillLexiconPane();
        else
            FillConcordancePane();
        return 0;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

// Handles what concerns the whole workshop. Commands that may destroy the window, such as another
// question, are posted here by the panes, so that the click which caused them has finished first.
platform::LRESULT FrameProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    // The frame rebuilds the lexicon and then sends the same message on to the panes. Sending it
    // to a pane alone refills that pane without a rebuild.
    case SelectionChangedMessage:
        RefreshWorkshopSelection();
        return 0;
    // A size message that arrives during CreateWindowEx finds w.frame still null, and the layout
    // returns at once.
    case platform::WM_SIZE:
        LayOut();
        return 0;
    // The workshop stays where it was fitted over the main window.
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    // Not passed to the default procedure, which would destroy the window without the edits being
    // saved.
    case platform::WM_CLOSE:
        CloseTextWorkshop();
        return 0;
    case platform::WM_COMMAND:
        // Both commands need a studied question; a workshop opened on a source without a document
        // has a negative one.
        if (platform::LOWORD(wParam) == OtherQuestionButton && Workshop().lexicon.studiedQuestion >= 0)
            (void)StudyOtherQuestion(TheSurvey());
        else if (platform::LOWORD(wParam) == SegmentsCommand && Workshop().lexicon.studiedQuestion >= 0)
        {
            (void)RunRepeatedSegments(TheSurvey(), Workshop().lexicon.studiedQuestion);
            // The segments command may have led to the workshop being closed, so the window is
            // looked up again before the view is applied.
            if (TextWorkshopWindow() != nullptr)
                ApplyWorkshopView();
        }
        return 0;
    case platform::WM_KEYDOWN:
        HandleWorkshopKey(static_cast<int>(wParam));
        return 0;
    default:
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

bool RegisterClasses()
{
    // Runs once in the program, and its outcome is kept: after a failure, later calls return false
    // without trying again.
    static const bool registered = []
    {
        platform::WNDCLASS c;
        c.style = platform::CS_DBLCLKS;
        // Windows takes a system colour plus one as a class background.
        c.hbrBackground = platform::COLOR_WINDOW + 1;
        c.lpfnWndProc = FrameProc;
        c.lpszClassName = FrameClass;
        bool ok = platform::RegisterClass(c) != 0;
        c.lpfnWndProc = PaneProc;
        c.lpszClassName = LexiconPaneClass;
        // The registration stands before ok, so that it is carried out even if an earlier class
        // has failed.
        ok = platform::RegisterClass(c) != 0 && ok;
        c.lpszClassName = ConcordancePaneClass;
        return platform::RegisterClass(c) != 0 && ok;
    }();
    return registered;
}

// Built from the source's questionnaire path and variable, so w.source must be set before the call
// and left unchanged until the edits are written on closing.
std::string LexiconPath()
{
    const WorkshopSource& s = Workshop().source;
    return GetLexiconFilePath(s.questionnairePath, s.variable);
}

} // namespace

// A single session for the whole program, which is why no more than one workshop can be open. It
// outlives the window: settings that closing does not reset, such as the view, carry over to the
// next workshop.
WorkshopSession& Workshop()
{
    static WorkshopSession session;
    return session;
}

HWND TextWorkshopWindow()
{
    return Workshop().frame;
}

// Created at 10 by 10 in the corner, where it stays until a layout moves it; a control missing
// from the layout code remains there. For a child window the menu argument carries the control's
// id.
HWND CreateWorkshopControl(HWND pane, const char* className, int id, unsigned style, const std::string& text)
{
    return platform::CreateWindowEx(0, className, text.c_str(), platform::WS_CHILD | platform::WS_VISIBLE | style, 0, 0,
                                    10, 10, pane, reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(id)),
                                    nullptr, nullptr);
}

void RefreshLexiconPane()
{
    FillLexiconPane();
}

// A source with no illustration function leaves the panel empty.
void ShowIllustrationText()
{
    WorkshopSession& w = Workshop();
    SetItemText(w.lexiconPane, IllustrationPanelId,
                w.source.illustration ? w.source.illustration(w.currentObservation) : std::string());
}

// Refreshes the two status panels and the state of the buttons. The second panel describes the
// current observation in the lexicon, or the selected expression in expression mode.
void ShowLexiconStatus()
{
    WorkshopSession& w = Workshop();
    if (w.lexiconPane == nullptr)
        return;
    EnableLexiconButtons();
    const int decimals = CurrentSettings().ratioDecimals;
    SetItemText(w.lexiconPane, LexiconSummaryId, LexiconSummaryText(w.lexicon, decimals));
    const std::string answer = AnswerOf(w.currentObservation);
    if (!w.expressionMode)
    {
        SetItemText(w.lexiconPane, ObservationPanelId,
                    ObservationPanelText(w.lexicon, w.currentObservation, w.source.observationCount, answer, decimals));
        return;
    }
    std::string selected;
    // Stops at the first selected expression that has a text. The panel shows that one, and gives
    // the number selected beside it.
    for (int i = 0; i < ExpressionCount() && selected.empty(); i++)
        if (IsExpressionSelected(i))
            selected = GetExpressionText(i, false);
    SetItemText(w.lexiconPane, ObservationPanelId,
                ExpressionPanelText(w.currentObservation, w.source.observationCount, answer, selected,
                                    SelectedExpressionCount()));
}

// One list row: the word, then a tab and its count if occurrences are shown, as in "maison\t42". A
// position outside the listed words gives an empty row.
std::string FormatListedWord(const TextLexicon& lexicon, int position)
{
    if (position < 0 || position >= lexicon.listedCount)
        return std::string();
    const int word = lexicon.displayOrder[static_cast<std::size_t>(position)];
    std::string row = lexicon.DisplayText(word);
    if (lexicon.options.showOccurrences)
        row += "\t" + std::to_string(lexicon.words[static_cast<std::size_t>(word)].occurrences);
    return row;
}

// Decides whether the construction options are offered before the build. An explicit request
// settles it without reading any answer.
bool ConstructionOptionsDue(bool asked, const WorkshopSource& source)
{
    if (asked)
        return true;
    long long characters = 0;
    std::string text;
    // Reading stops as soon as the total passes the limit, so a large survey is not read to the
    // end just to be called long. A text of exactly LongTextCharacters is not long.
    for (int i = 0; i < source.observationCount && characters <= LongTextCharacters; i++)
    {
        text.clear();
        if (source.read && source.read(i, text))
            characters += static_cast<long long>(text.size());
    }
    return characters > LongTextCharacters;
}

std::string WorkshopTitle()
{
    const WorkshopSession& w = Workshop();
    return (w.contentAnalysisMode ? "Analyse de contenu de " : "Analyse lexicale de ") + w.source.variable;
}

void SetWorkshopTitle()
{
    if (const HWND frame = Workshop().frame)
        SetTitleWithSampleInfo(frame, WorkshopTitle(), CurrentSample(TheSurvey()));
}

// Builds the session's lexicon in a fixed order: take the source, decide whether to resume, set
// the options, build, put the saved edits back, sort, then ask about size. False means that there
// is no workshop to open, because the user declined, the build failed or the question holds no
// text.
bool PrepareWorkshopLexicon(WorkshopSource source, bool ctrlDown)
{
    WorkshopSession& w = Workshop();
    // Set first, as the path of the saved lexicon is worked out from it.
    w.source = std::move(source);
    w.lexicon.Free();
    w.lexicon.options.sortOrder = OccurrenceOrder;
    const std::string path = LexiconPath();
    bool reopen = false;
    // Below 0 the user is asked, 1 resumes, and 0 starts afresh. The value is read once and put
    // back to -1, so that it does not decide for the next workshop as well.
    const int resume = w.resumeChoice;
    w.resumeChoice = -1;
    const bool optionsAsked = w.constructionAsked;
    w.constructionAsked = false;
    const bool saved = LexiconFileMatches(path, w.source.variable);
    if (saved)
    {
        // Declining removes the saved file, so its groups and deletions are given up for good.
        reopen = resume < 0 ? Ask("Reprendre le lexique enregistr\xE9 ?") : resume == 1;
        if (reopen)
        {
            // The saved construction flags are applied before the build, so that the words are
            // formed under the options the edits were made with.
            LexiconFileHeader header;
            if (ReadLexiconFileHeader(path, header))
                ApplyConstructionFlags(w.lexicon, header.flags);
        }
        else
            std::filesystem::remove(path);
    }
    if (!saved && ConstructionOptionsDue(optionsAsked, w.source))
    {
        // The user asked for other options than the defaults, or the text is
        // long enough that they are worth choosing before the long build.
        if (!EditConstructionOptions(true))
        {
            w.lexicon.Free();
            return false;
        }
    }
    else if (!BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
        return false;
    // Emptied before the saved expressions are added, otherwise those of the former question would
    // remain.
    Expressions() = ExpressionListState{};
    if (reopen)
    {
        // No stop offered: the lexicon is never left half changed.
        PassWait wait("Reconstitution des groupes...");
        (void)ReapplyLexiconEdits(w.lexicon, path);
        for (const std::string& line : ReadLexiconExpressions(path))
            (void)AddExpression(line);
    }
    Expressions().texts.corpus = BuildCorpusTexts(w.source.observationCount, w.source.read);
    // Sorted after the edits are put back, because groups and deletions change which words are
    // listed and with what counts.
    w.lexicon.Sort(1);
    if (AsksLargeLexiconQuestion(w.lexicon.WordCount(), ctrlDown) &&
        !Ask(LargeLexiconQuestion(w.lexicon.WordCount()).c_str()))
    {
        w.lexicon.Free();
        return false;
    }
    if (w.lexicon.WordCount() == 0)
    {
        (void)platform::MessageBox(nullptr, "La variable ne contient aucun texte.", "", platform::MB_OK);
        w.lexicon.Free();
        return false;
    }
    // These results belong to the former lexicon. Marking the relative lists as stale makes
    // SetConcordanceMode count them when they are first asked for.
    w.concordance.Reset();
    w.relative.Reset();
    w.relativeStale = true;
    return true;
}

// Opens the workshop on a prepared source. The lexicon is ready before any window exists, so a
// refusal or an empty question leaves no window behind. The controls are created without
// positions, laid out, filled, switched to the view and finally shown.
HWND CreateTextWorkshop(WorkshopSource source, bool ctrlDown, bool contentAnalysis)
{
    WorkshopSession& w = Workshop();
    // Closed before the new source is taken, because closing writes the old lexicon with the old
    // path and variable.
    if (w.frame != nullptr)
        CloseTextWorkshop();
    // Evaluated from left to right: if a class cannot be registered, the source is not moved and
    // the session's lexicon is left alone.
    if (!RegisterClasses() || !RegisterAnswerTextView() || !PrepareWorkshopLexicon(std::move(source), ctrlDown))
        return nullptr;
    w.contentAnalysisMode = contentAnalysis;
    // No count table is waiting yet; AnalyseAsCountTable sets this pair when the user asks for
    // one.
    w.returnKind = -1;
    w.returnTable.clear();
    SetWorkshopObservation(FirstWorkshopObservation());
    // Owned by the main window: closed, it hands the activation and the keys back to it.
    w.frame = platform::CreateWindowEx(0, FrameClass, WorkshopTitle().c_str(), platform::WS_OVERLAPPEDWINDOW, 0, 0, 630,
                                       415, MainWindow(), nullptr, nullptr, nullptr);
    if (w.frame == nullptr)
        return nullptr;
    w.lexiconPane = Child(w.frame, LexiconPaneClass, 1, 0);
    w.concordancePane = Child(w.frame, ConcordancePaneClass, 2, 0);
    // Tab stops, last caret and column widths describe the former window's lists and start again
    // with the new ones.
    ResetListTabStops();
    LastLexiconCaret() = -1;
    CurrentTableColumnWidths() = TableColumnWidths{};
    // The list is painted by PaneProc but still holds its strings. With LBS_MULTIPLESEL a plain
    // click selects or clears a row without touching the others, which suits marks.
    SubclassLexiconList(Child(w.lexiconPane, platform::ListBoxClassName, LexiconListId,
                              platform::LBS_NOTIFY | platform::LBS_MULTIPLESEL | platform::LBS_USETABSTOPS |
                                  platform::LBS_OWNERDRAWFIXED | platform::LBS_HASSTRINGS | platform::WS_VSCROLL | platform::WS_BORDER));
    Child(w.lexiconPane, platform::StaticClassName, MarkedLineId, 0);
    Child(w.lexiconPane, platform::StaticClassName, ActiveLineId, 0);
    Child(w.lexiconPane, AnswerTextViewClass, AnswerTextId, platform::WS_BORDER);
    Child(w.lexiconPane, platform::EditClassName, IllustrationPanelId,
          platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_VSCROLL | platform::WS_BORDER);
    for (int id : {LexiconSummaryId, ObservationPanelId})
        Child(w.lexiconPane, platform::EditClassName, id, platform::ES_MULTILINE | platform::ES_READONLY | platform::WS_BORDER);
    // Creation order has no effect on the places, which follow CommandButtons. A button added here
    // must be added there too, or it stays tiny in the corner.
    const std::pair<int, const char*> commands[] = {
        {GroupCommand, "Regrouper"},        {MarkCommand, "Marquer"},         {ReplaceCommand, "Remplacer"},
        {DictionaryCommand, "Dictionnaire"}, {IllustrateCommand, "Illustrer"}, {CompareCommand, "Comparer"},
        {ModifyCommand, "Modifier"},         {SeparatorsCommand, "Apparier"}, {DeleteCommand, "Supprimer"},
        {ReduceCommand, "R\xE9" "duire"},      {SortCommand, "Classer"},        {CountCommand, "Compter"},
        {LemmatiseCommand, "Lemmatiser"},    {CharacteriseCommand, "Caract."}, {RecodeCommand, "Recoder"},
        {CharacteristicAnswersCommand, "R\xE9ponses caract\xE9ristiques"}};
    for (const auto& [id, label] : commands)
        Child(w.lexiconPane, platform::ButtonClassName, id, 0, label);
    // The combos, the expression mode's list and entry, the view list and the mark buttons.
    for (HWND pane : {w.lexiconPane, w.concordancePane})
    {
        // Both panes have controls with these ids, so each must be looked up in its own pane.
        // FillWorkshopCombos is run for the two of them.
        Child(pane, platform::ComboBoxClassName, LexiconKindCombo, platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL);
        Child(pane, platform::ComboBoxClassName, ViewCombo, platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL);
        Child(pane, platform::ButtonClassName, OtherQuestionButton, 0, "Autre");
        FillWorkshopCombos(pane);
    }
    Child(w.concordancePane, platform::ButtonClassName, MarkRelativeButton, 0, "Marquer");
    Child(w.concordancePane, platform::ButtonClassName, ConcordanceTransferButton, 0, "Transf\xE9rer");
    Child(w.concordancePane, platform::ButtonClassName, ReduceCommand, 0, "R\xE9" "duire");
    Child(w.concordancePane, platform::ButtonClassName, SeparatorsCommand, 0, "Apparier");
    Child(w.concordancePane, platform::ButtonClassName, IllustrateCommand, 0, "Illustrer");
    Child(w.lexiconPane, platform::ListBoxClassName, ExpressionListId,
          platform::LBS_NOTIFY | platform::LBS_EXTENDEDSEL | platform::WS_VSCROLL | platform::WS_BORDER);
    Child(w.lexiconPane, platform::EditClassName, ExpressionEntryId,
          platform::ES_MULTILINE | platform::WS_VSCROLL | platform::WS_BORDER);
    Child(w.lexiconPane, platform::ListViewClassName, TableListId,
          platform::LVS_REPORT | platform::LVS_OWNERDRAWFIXED | platform::LVS_SINGLESEL | platform::LVS_SHOWSELALWAYS |
              platform::WS_BORDER);
    Child(w.lexiconPane, platform::ListBoxClassName, IndexListId,
          platform::LBS_USETABSTOPS | platform::WS_VSCROLL | platform::WS_HSCROLL | platform::WS_BORDER);
    const std::pair<int, const char*> viewButtons[] = {{UnmarkAllButton, "0"}, {MarkAllButton, "@"},
                                                       {InvertMarksButton, "<->"}, {NextMarkedButton, "+"},
                                                       {PreviousMarkedButton, "-"}, {AddExpressionButton, "Ajouter"},
                                                       {FinishButton, "Terminer"}};
    for (const auto& [id, label] : viewButtons)
        Child(w.lexiconPane, platform::ButtonClassName, id, 0, label);
    CreateNavigationControls(w.lexiconPane);
    CreateSplitterBar(w.lexiconPane);
    // The dictionary manager is lent a pointer to the session's lexicon; CloseTextWorkshop takes
    // it back.
    DictionaryManagerSettings().lexicon = &w.lexicon;
    Child(w.concordancePane, platform::StaticClassName, ConcordanceHeaderId, 0);
    Child(w.concordancePane, platform::ButtonClassName, ConcordanceModeButton, 0, "Concordance");
    Child(w.concordancePane, platform::ButtonClassName, RelativeModeButton, 0, "Lexiques relatifs");
    // List, header and footer of slot k have their base id plus k, so each base needs seven free
    // ids in a row.
    for (int k = 0; k < 7; k++)
    {
        Child(w.concordancePane, platform::StaticClassName, RelativeHeaderId + k, 0);
        Child(w.concordancePane, platform::ListBoxClassName, RelativeListId + k,
              platform::LBS_USETABSTOPS | platform::WS_VSCROLL | platform::WS_HSCROLL | platform::WS_BORDER);
        Child(w.concordancePane, platform::StaticClassName, RelativeFooterId + k, 0);
    }
    Child(w.concordancePane, platform::ListBoxClassName, ConcordanceListId,
          platform::LBS_NOTIFY | platform::LBS_OWNERDRAWFIXED | platform::LBS_HASSTRINGS | platform::WS_VSCROLL |
              platform::WS_BORDER);
    CreateConcordanceOptions(w.concordancePane);
    // Runs once the controls exist, since the layout measures the buttons' labels.
    LayOut();
    FillLexiconPane();
    // Takes up the view left in the session, and with it the help topic and the choice of the
    // visible pane.
    ShowWorkshopView(w.view);
    // The hook is called with the panes filled but the frame not yet shown.
    if (w.onOpened)
        w.onOpened();
    // Over the main window's client area, as the other analysis views.
    if (MainWindow() != nullptr)
        FitWindowToMainArea(w.frame);
    (void)platform::ShowWindow(w.frame, platform::SW_SHOW);
    return w.frame;
}

// Wraps a survey question as a source. The functions keep a reference to the document, which must
// therefore outlive the workshop and any copy of the source.
WorkshopSource DocumentWorkshopSource(SurveyDocument& doc, int question)
{
    WorkshopSource s;
    // Done before the number of observations is read.
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    s.observationCount = doc.observationCount;
    s.read = DocumentAnswerReader(doc, question);
    s.questionnairePath = doc.surveyFileName;
    s.surveyPath = doc.surveyFileName;
    s.variable = doc.Question(question).Variable.Get();
    s.illustration = [&doc](int observation) { return IllustrationText(doc, observation); };
    // The table views cross the text with the results' context variable, else the first closed question.
    s.criterionTable = [&doc, question](LexicalTableSource& table)
    {
        int criterion = LexicalResultOptions().contextVariable;
        // If the chosen context variable is not a closed question, the first closed one is used; a
        // survey with none returns false and the table is left untouched.
        if (IsClosedQuestion(doc, criterion) == 0)
        {
            const std::vector<int> closed = ClosedQuestions(doc);
            if (closed.empty())
                return false;
            criterion = closed.front();
        }
        table = DocumentTableSource(doc, question, criterion);
        return true;
    };
    return s;
}

// Opens the workshop on a question of the document. A number out of range, such as -1, or a
// question of another type than 6 brings up the choice dialog, and cancelling that gives null.
HWND CreateTextWorkshop(SurveyDocument& doc, int question, bool contentAnalysis)
{
    if (question < 0 || question >= static_cast<int>(doc.questions.size()) || doc.Question(question).Type != 6)
    {
        // Another question makes the workshop ask for a text question.
        if (!ChooseWorkshopQuestion(doc))
            return nullptr;
        question = TextStudy().question;
        // The dialog has already settled whether to resume, so PrepareWorkshopLexicon must not ask
        // again. Starting afresh also requests the construction options.
        Workshop().resumeChoice = TextStudy().resumeLexicon ? 1 : 0;
        Workshop().constructionAsked = !TextStudy().resumeLexicon;
    }
    // One analysis view at a time: the workshop takes the place of the active one.
    CloseActiveView();
    // Set before the opening, so that code run meanwhile finds the question.
    Workshop().lexicon.studiedQuestion = question;
    HWND frame = CreateTextWorkshop(DocumentWorkshopSource(doc, question),
                                    (platform::GetKeyState(VirtualControl) & 0x8000) != 0, contentAnalysis);
    // Set once more, because the opening frees and builds the lexicon that holds this number.
    Workshop().lexicon.studiedQuestion = question;
    return frame;
}

// Saves, frees and destroys, in that order. The edits need the lexicon, the expressions and the
// source's path, so nothing may be cleared before the file is written.
void CloseTextWorkshop()
{
    WorkshopSession& w = Workshop();
    if (w.frame == nullptr)
        return;
    const HWND frame = w.frame;
    // Cleared first: the questions below let messages through, and a second close or a refresh
    // arriving then finds no frame and returns.
    w.frame = nullptr;
    // Large reductions are kept only when the user wants them.
    int deleted = 0;
    int groups = 0;
    for (const LexiconWord& word : w.lexicon.words)
    {
        deleted += word.deleted ? 1 : 0;
        groups += word.isGroup ? 1 : 0;
    }
    // One of the three passing 500 is enough to ask; exactly 500 is not. Refusing removes the
    // file, so the next opening starts from the full lexicon. Otherwise the edits are written, and
    // a failure is reported without stopping the close.
    const bool large = deleted > LargeReduction || groups > LargeReduction ||
                       ExpressionCount() > LargeReduction;
    std::error_code ignored;
    if (large && !Ask("Conserver les r\xE9" "ductions du lexique ?"))
        (void)std::filesystem::remove(LexiconPath(), ignored);
    else if (!WriteLexiconEdits(w.lexicon, LexiconPath(), 0, w.source.surveyPath, w.source.variable,
                                SavedExpressionTexts()))
        (void)platform::MessageBox(nullptr, "Le lexique n'a pas pu \xEAtre enregistr\xE9.", "", platform::MB_OK);
    // Comes after the write, which takes the expressions' texts.
    Expressions() = ExpressionListState{};
    // Withdrawn before the lexicon is freed, so that the dictionary manager does not go on using
    // it.
    DictionaryManagerSettings().lexicon = nullptr;
    w.lexicon.Free();
    w.concordance.Reset();
    w.concordance.blocks.clear();
    // With the handles cleared, messages sent to the panes while they are destroyed match neither
    // and get default handling.
    w.lexiconPane = w.concordancePane = nullptr;
    // Removes the help topic only if ShowWorkshopView pushed one, which keeps the stack of topics
    // balanced.
    if (w.helpPushed)
        PopHelpContext();
    w.helpPushed = false;
    (void)platform::DestroyWindow(frame);
    // Called when the window is gone and the session has been emptied.
    if (w.onClosed)
        w.onClosed();
    // The request is taken out of the session before it is carried out, so that it serves once and
    // a later close does not repeat it.
    const int returnKind = std::exchange(w.returnKind, -1);
    const std::string table = std::exchange(w.returnTable, std::string());
    if (returnKind == 1 && !table.empty())
        (void)AnalyseHandedCountTable(table);
}

// Writes the words as a table of tab-separated lines under a heading, such as "maison\t42". If
// some words are marked, just those are taken; otherwise the listed words are, in their displayed
// order.
std::string WordCountTableText(const TextLexicon& lexicon)
{
    std::string text = "Mots\tNb.Cit.";
    int rows = 0;
    for (int i = 0; i < lexicon.listedCount && rows < WordCountTableRows; i++)
    {
        const int word = lexicon.displayOrder[static_cast<std::size_t>(i)];
        const LexiconWord& entry = lexicon.words[static_cast<std::size_t>(word)];
        // Skipped words do not count towards the 255 rows, so marked words far down the list still
        // get in.
        if (lexicon.markedCount > 0 && !entry.marked)
            continue;
        text += "\r\n" + lexicon.DisplayText(word) + "\t" + std::to_string(entry.occurrences);
        rows++;
    }
    return text + "\r\n";
}

void AnalyseWordsAsCountTable()
{
    if (Workshop().lexicon.listedCount > 0)
        AnalyseAsCountTable(WordCountTableText(Workshop().lexicon));
}

// Gives the rows of the table on view as text, each ended by a line break. If building them
// failed, or there are fewer than two rows, the text is empty and AnalyseAsCountTable does nothing
// with it.
std::string ShownTableCountText()
{
    const WorkshopViewRows built = BuildWorkshopViewRows(Workshop().view);
    std::string text;
    for (const std::string& row : built.rows)
        text += row + "\r\n";
    return built.failure.empty() && built.rows.size() > 1 ? text : std::string();
}

// Leaves the table in the session and asks the frame to close; CloseTextWorkshop opens the
// analysis once the window is destroyed. An empty table, or no open workshop, is ignored.
void AnalyseAsCountTable(const std::string& table)
{
    WorkshopSession& w = Workshop();
    if (w.frame == nullptr || table.empty())
        return;
    w.returnTable = table;
    w.returnKind = 1;
    // Closed once the button has finished with its click, as "Terminer".
    (void)platform::PostMessage(w.frame, platform::WM_CLOSE, 0, 0);
}

// Switches between the two panes and, within the lexicon pane, between its views. Choosing the
// view, recording it, laying out and applying must stay in this order, because the layout reads
// the recorded view.
void ShowWorkshopView(int view)
{
    WorkshopSession& w = Workshop();
    // Done for any request, even one for an unknown view that is refused just below.
    CloseWorkshopCodingPanel();
    if (view < ObservationsView || view > IndexView)
    {
        (void)platform::MessageBox(nullptr, "La fonction est en cours d'impl\xE9mentation.", "", platform::MB_OK);
        return;
    }
    // Expression mode may lead to another view than the one asked for, so the code from here on
    // works with the returned one.
    view = EffectiveWorkshopView(view, w.expressionMode);
    w.view = view;
    const bool environment = view == EnvironmentView;
    // The help topic follows the pane shown and, over the lexicon, its view.
    if (w.frame != nullptr)
    {
        // The former topic is removed before the new one goes in, so the workshop has one entry on
        // the help stack however often the view changes.
        if (w.helpPushed)
            PopHelpContext();
        PushHelpContext(environment ? "IDD_204_CONCORLEX" : "IDD_204_NAVIGLEX");
        w.helpPushed = true;
        // The index is tested first because the second test, on LexicalTableView and above, may
        // otherwise take it in.
        Help().lexiconView = view == IndexView ? 0 : view >= LexicalTableView ? 2 : 1;
        Help().lexiconTableMode = WorkshopTableKind(view, w.expressionMode);
    }
    (void)platform::ShowWindow(w.concordancePane, environment ? platform::SW_SHOW : platform::SW_HIDE);
    (void)platform::ShowWindow(w.lexiconPane, environment ? platform::SW_HIDE : platform::SW_SHOW);
    // Without a frame, only the view is recorded, and the next workshop opens on it.
    if (w.frame != nullptr)
    {
        SetWorkshopTitle();
        LayOutTextWorkshop();
        ApplyWorkshopView();
        if (environment)
        {
            // The options are refreshed before the search for the expression selected in the list.
            ShowConcordanceOptions(w.concordancePane);
            SearchSelectedExpression();
        }
    }
}

// Rebuilds the workshop after the selection of observations has changed. The edits are taken out
// as text, the lexicon is built anew and the edits are applied again, since indices into the old
// words mean nothing in the new lexicon.
void RefreshWorkshopSelection()
{
    WorkshopSession& w = Workshop();
    if (w.frame == nullptr)
        return;
    // The user's deletions and groups outlive the rebuild on the new observations.
    const std::string edits = LexiconEditsText(w.lexicon, 2 | 4, std::string(), std::string(), {});
    // If the build fails, the panes are not refilled and the view does not change.
    if (!BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
        return;
    (void)ReapplyLexiconEditsText(w.lexicon, edits);
    w.lexicon.Sort(1);
    Expressions().texts.corpus = BuildCorpusTexts(w.source.observationCount, w.source.read);
    // The former fragment and observation may not exist in the new selection, so both start again
    // from the beginning.
    w.corpusFragment = 0;
    SetWorkshopObservation(FirstWorkshopObservation());
    w.concordance.Reset();
    // The concordance has just been emptied, so the workshop goes back to the observations before
    // both panes refill.
    ShowWorkshopView(ObservationsView);
    (void)platform::SendMessage(w.lexiconPane, SelectionChangedMessage, 0, 0);
    (void)platform::SendMessage(w.concordancePane, SelectionChangedMessage, 0, 0);
}

// Escape is dealt with first, then the concordance and the lexicon list are offered the key in
// turn, and F12 is left for last. A key taken by one of them goes no further.
void HandleWorkshopKey(int virtualKey)
{
    WorkshopSession& w = Workshop();
    if (w.frame == nullptr)
        return;
    if (virtualKey == static_cast<int>(platform::VK_ESCAPE))
    {
        // Escape goes back to the observations, and from there closes.
        if (w.view == ObservationsView)
            CloseTextWorkshop();
        else
            ShowWorkshopView(ObservationsView);
        return;
    }
    SetWorkshopTitle();
    const bool shift = (platform::GetKeyState(static_cast<int>(platform::VK_SHIFT)) & 0x8000) != 0;
    if (HandleConcordanceKey(virtualKey, shift) || HandleLexiconListKey(virtualKey, shift))
        return;
    // F12 moves on to the next sort order, then sorts and refills so that rows and display
    // positions agree again.
    if (virtualKey == static_cast<int>(platform::VK_F12) && w.view != EnvironmentView)
    {
        w.lexicon.options.sortOrder = NextSortOrder(w.lexicon.options.sortOrder);
        w.lexicon.Sort(1);
        FillLexiconPane();
    }
}

// Switches the pane between the concordance, 0, and the relative lists, 1; other values count as
// 0.
void SetConcordanceMode(int mode)
{
    WorkshopSession& w = Workshop();
    w.concordanceMode = mode == 1 ? 1 : 0;
    // Counting is put off until the lists are wanted, and is not repeated while the pole stays the
    // same.
    if (w.concordanceMode == 1 && w.relativeStale)
    {
        w.relative.ActivateSlots();
        // Stopped by Escape, they are counted again next time.
        w.relativeStale = !w.relative.Compute(w.concordance, w.lexicon);
    }
    // The layout comes before the filling, because the number of lists side by side may have
    // changed.
    if (w.frame != nullptr)
    {
        LayOutTextWorkshop();
        FillRelativeLists();
        ShowConcordanceOptions(w.concordancePane);
    }
}

void RefreshConcordancePane()
{
    if (Workshop().frame != nullptr)
        FillConcordancePane();
}

// Builds the pole from a word. For a group, the own text of each word whose root is the group is
// added after an equals sign: with words b and c, the pole starts with the group's name and
// contains "=b" and "=c". An index out of range does nothing.
void ShowWordEnvironment(int word)
{
    WorkshopSession& w = Workshop();
    if (word < 0 || word >= w.lexicon.WordCount())
        return;
    std::string pole = w.lexicon.DisplayText(word);
    if (w.lexicon.words[static_cast<std::size_t>(word)].isGroup)
        for (int n = 0; n < w.lexicon.WordCount(); n++)
            if (w.lexicon.Root(n) == word)
                pole += "=" + GetWordOwnText(&w.lexicon, n);
    ShowPoleEnvironment(pole);
}

// Searches the pole in the corpus, fills both panes and switches to the environment view. A failed
// search returns early, without changing the view. The pole must not be a reference to the
// concordance's own poleText, which the search may overwrite.
void ShowPoleEnvironment(const std::string& pole)
{
    WorkshopSession& w = Workshop();
    // Read again from the answers at each search, so that an edited answer is taken into account.
    w.concordance.blocks = BuildCorpusTexts(w.source.observationCount, w.source.read);
    // In expression mode the pole is an expression, found as the expression list finds it.
    if (!(w.expressionMode ? w.concordance.SearchExpression(pole) : w.concordance.Search(pole)))
        return;
    // A new pole puts the relative lists out of date. They are counted at once if they are on
    // view, else when SetConcordanceMode next shows them.
    w.relativeStale = true;
    if (w.concordanceMode == 1)
        w.relativeStale = !w.relative.Compute(w.concordance, w.lexicon);
    // Both panes are filled before the switch, so the concordance appears with its lines in place.
    FillConcordancePane();
    FillLexiconPane();
    ShowWorkshopView(EnvironmentView);
}

} // namespace quorin
