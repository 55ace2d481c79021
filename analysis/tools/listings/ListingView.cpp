/*
 * Runs the modeless window that shows the listing's text, with the commands that open, refill and
 * close it. An opening command settles Listing() and calls OpenListingWindow, which rebuilds the
 * listing before it creates the dialog; ListingViewProc then fills the window and hands button
 * clicks to OnListingCommand. One static state holds the window, its document and an analysis to
 * run later, so a single listing window is tracked at a time. The closing paths here all send
 * WM_CLOSE, and DestroyListingWindow starts the recorded analysis only after the window is gone.
 */
#include "analysis/tools/listings/ListingView.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/listing/ListingWindow.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingDialogs.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <fstream>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr const char* ListerTemplate = "IDD_260_LISTER";
// Control ids of the template above; they must match the dialog resource.
constexpr int OtherListButton = 4;
constexpr int TextEdit = 6;
constexpr int PresentButton = 8;
constexpr int StructureButton = 9;
constexpr int AnalyseButton = 10;
constexpr int TransferButton = 11;
constexpr int RecodeButton = 12;

struct ListingViewState
{
    // Null until CreateModelessDialog has returned, so code that runs during WM_INITDIALOG must
    // use its own dialog argument.
    HWND window = nullptr;
    // Not owned. It stays set after the window closes, so window, not doc, tells whether a listing
    // is open.
    SurveyDocument* doc = nullptr;
    // The template's own title, read once at creation. ShowListing starts from it each time, so
    // the sample information does not pile up in the title bar.
    std::string caption;
    // Set by the analyse button and taken by DestroyListingWindow; kind None means that closing
    // opens nothing.
    ListingAnalysisAction pending;
};

ListingViewState& View()
{
    static ListingViewState state;
    return state;
}

// Fills the window from the current listing. The edit's modified flag is cleared after the
// filling, so that SaveEditedText later reacts to the user's typing and not to this text.
void ShowListing(HWND dialog)
{
    ListingWindowContent content;
    content.title = CurrentListing().title;
    content.file = CurrentListing().file;
    content.randomLimit = Listing().settings.randomLimit;
    (void)FillListingWindow(dialog, content);
    (void)SetEditModified(dialog, TextEdit, false);
    const SurveyDocument& doc = *View().doc;
    SetTitleWithSampleInfo(dialog, View().caption, CurrentSample(doc));
    (void)FocusDlgItem(dialog, OtherListButton);
}

// When the rebuild does not return 1, the window keeps the text it already shows.
void RebuildAndShow(HWND dialog)
{
    if (RebuildListing(*View().doc) == 1)
        ShowListing(dialog);
}

// The user's edits of the text go into the listing file before it is handed on.
void SaveEditedText(HWND dialog)
{
    // Without an edit the file already holds the shown text, and without a file name there is
    // nowhere to write.
    if (IsEditModified(dialog, TextEdit) != 1 || CurrentListing().file.empty())
        return;
    std::string text;
    (void)GetDlgItemString(dialog, TextEdit, &text, GetDlgItemTextLength(dialog, TextEdit) + 1);
    // Binary mode keeps the edit control's "\r\n" line ends as they are; text mode on Windows
    // would write them as "\r\r\n". Truncation removes the tail of a longer old text.
    std::ofstream out(CurrentListing().file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Works from the control id alone. The edit's notifications arrive with the id TextEdit and fall
// through to the default.
void OnListingCommand(HWND dialog, int id)
{
    SurveyDocument& doc = *View().doc;
    switch (id)
    {
    case OtherListButton:
        if (ShowListingVariablesDialog(doc) == platform::IDOK)
            RebuildAndShow(dialog);
        break;
    case PresentButton:
        if (ShowListingPresentationDialog(doc) == platform::IDOK)
            RebuildAndShow(dialog);
        break;
    case StructureButton:
        if (ShowListingStructureDialog(doc) == platform::IDOK)
            RebuildAndShow(dialog);
        break;
    case AnalyseButton:
        // The action is recorded before the close because DestroyListingWindow picks it up there.
        // SendMessage returns after the window is destroyed, so nothing below it may use dialog.
        View().pending = ChooseListingAnalysis(doc);
        (void)platform::SendMessage(dialog, platform::WM_CLOSE, 0, 0);
        break;
    case TransferButton:
        // The transfer is given the file's name, not the control's text, so the edits must reach
        // the file first.
        SaveEditedText(dialog);
        (void)TransferTextFile(CurrentListing().file, TransferAsk);
        break;
    case RecodeButton: (void)RecodeListedObservations(doc); break;
    case platform::IDCANCEL:
    case platform::IDOK: (void)platform::SendMessage(dialog, platform::WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// Runs after the listing window is gone. A hook that was not filled is skipped, and tableKind
// matters only for GeneralisedTable.
void RunPendingAction(const ListingAnalysisAction& action)
{
    switch (action.kind)
    {
    case ListingAnalysisAction::NumericClasses:
        if (ListingAnalyses().openNumericClasses)
            (void)ListingAnalyses().openNumericClasses(action.question);
        break;
    case ListingAnalysisAction::TextWorkshop:
        if (TextPanelServices().openTextWorkshop)
            TextPanelServices().openTextWorkshop(action.question);
        break;
    case ListingAnalysisAction::GeneralisedTable: (void)OpenGeneralisedTable(action.question, action.tableKind); break;
    case ListingAnalysisAction::AnalysisDialog: (void)OpenAnalysisDialog(action.question, 1); break;
    case ListingAnalysisAction::None: break;
    }
}

// The single place that takes the window down. The order matters: the pending action comes last
// because it may open another view, which must find window null and the listing closed.
void DestroyListingWindow(HWND dialog)
{
    ListingViewState& view = View();
    // Copied and reset first, so that the action runs once and a later plain close does not repeat
    // it.
    const ListingAnalysisAction action = view.pending;
    view.pending = {};
    RemoveModelessWindow(dialog);
    platform::DestroyWindow(dialog);
    view.window = nullptr;
    CloseListing();
    // Balances the PushHelpContext made by OpenListingWindow.
    PopHelpContext();
    RunPendingAction(action);
}

} // namespace

ListingAnalysisHooks& ListingAnalyses()
{
    static ListingAnalysisHooks hooks;
    return hooks;
}

HWND ListingWindow() { return View().window; }

// Maps the listed variables to the analysis that suits them. For example, questions {3, 7} give
// GeneralisedTable with question -4 and table kind 255, while {3} alone with Type 7 gives
// GeneralisedTable with question 3 and table kind 64.
ListingAnalysisAction ChooseListingAnalysis(const SurveyDocument& doc)
{
    const std::vector<int>& listed = Listing().settings.questions;
    ListingAnalysisAction action;
    if (listed.size() >= 2)
        return {ListingAnalysisAction::GeneralisedTable, -4, 255};
    // An index outside the document's questions returns the default action, None, so doc.Question
    // is not called with it.
    if (listed.empty() || listed[0] < 0 || listed[0] >= doc.QuestionCount())
        return action;
    action.question = listed[0];
    switch (doc.Question(listed[0]).Type)
    {
    case 4: action.kind = ListingAnalysisAction::NumericClasses; break;
    case 6: action.kind = ListingAnalysisAction::TextWorkshop; break;
    case 7: action.kind = ListingAnalysisAction::GeneralisedTable; action.tableKind = 64; break;
    case 8: action.kind = ListingAnalysisAction::GeneralisedTable; action.tableKind = 128; break;
    default: action.kind = ListingAnalysisAction::AnalysisDialog; break;
    }
    return action;
}

platform::INT_PTR ListingViewProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
    {
        // The shared procedure receives an empty content through lParam for its own
        // initialisation; the real text comes from ShowListing below, once the caption has been
        // read.
        ListingWindowContent none;
        (void)ListingWindowProc(dialog, message, wParam, reinterpret_cast<platform::LPARAM>(&none));
        char caption[256] = {};
        (void)platform::GetWindowText(dialog, caption, static_cast<int>(sizeof caption));
        View().caption = caption;
        FitWindowToMainArea(dialog);
        ShowListing(dialog);
        // Returning 0 tells the dialog manager to leave the focus where ShowListing put it.
        return 0;
    }
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    case platform::WM_KEYDOWN:
        // The main loop hands the active view its Escape and function keys.
        if (wParam == platform::VK_ESCAPE)
        {
            (void)platform::SendMessage(dialog, platform::WM_CLOSE, 0, 0);
            return 1;
        }
        return ListingWindowProc(dialog, message, wParam, lParam);
    case platform::WM_SIZE: return ListingWindowProc(dialog, message, wParam, lParam);
    case platform::WM_COMMAND: OnListingCommand(dialog, platform::LOWORD(wParam)); return 1;
    case platform::WM_CLOSE: DestroyListingWindow(dialog); return 1;
    case platform::WM_DESTROY: return ListingWindowProc(dialog, message, wParam, lParam);
    default:
        if (message == SelectionChangedMessage)
        {
            // A new selection refills the open window in place, without closing it.
            RebuildAndShow(dialog);
            return 1;
        }
        return 0;
    }
}

int OpenListingWindow(SurveyDocument& doc)
{
    SurveyOperations& survey = Handlers().survey;
    // SendMessage makes this close synchronous, so the old window and its listing are finished
    // before the new listing is built.
    if (View().window != nullptr)
        CloseListingWindow();
    // A result of 0 from the handler stops the opening before the document or the listing is
    // touched; with no handler set, the opening goes on.
    if (survey.closeActiveView && survey.closeActiveView(false) == 0)
        return 0;
    // Must precede the creation: WM_INITDIALOG runs inside CreateModelessDialog, and ShowListing
    // reads the document from the state.
    View().doc = &doc;
    if (RebuildListing(doc) != 1)
        return 0;
    PushHelpContext(ListerTemplate);
    HWND window = CreateModelessDialog(ListerTemplate, ListingViewProc, 0, MainWindow());
    if (window == nullptr)
    {
        // DestroyListingWindow will not run for a window that was never created, so the help
        // context and the listing are undone here.
        PopHelpContext();
        CloseListing();
        return 0;
    }
    View().window = window;
    // Its keys (Tab, Escape, the buttons' letters) go through the main loop's
    // dialog navigation; its template has no WS_VISIBLE.
    AddModelessWindow(window);
    (void)platform::ShowWindow(window, platform::SW_SHOW);
    return 1;
}

int ListObservations(SurveyDocument& doc)
{
    if (ChooseListing(doc) != 1)
        return 0;
    return OpenListingWindow(doc);
}

// Reads the entry's first list as the questions and its second as sort question, format and order.
// With first list {2, 40, 5} and question 40 no longer valid, the listing keeps {2, 5}.
int ResumeListing(SurveyDocument& doc, const AnalysisHistoryEntry& entry)
{
    ListingChoice& choice = Listing();
    ListingSettings& s = choice.settings;
    s.questions.clear();
    for (int i = 0; i < entry.FirstCount(); ++i)
        if (IsValidQuestionIndex(doc, entry.First(i)) != 0)
            s.questions.push_back(entry.First(i));
    if (s.questions.empty())
        return 0;
    const int sort = entry.SecondCount() > 0 ? entry.Second(0) : NoHistoryQuestion;
    s.grouped = IsValidQuestionIndex(doc, sort) != 0;
    s.groupQuestion = s.grouped ? sort : -1;
    // Format and order are taken together; an entry with fewer than three values leaves the
    // current ones. A stored format of 9 is clamped to 5.
    if (entry.SecondCount() > 2)
    {
        s.format = std::clamp(entry.Second(1), 0, 5);
        choice.variableByVariable = entry.Second(2) != 0;
    }
    // Format 5 needs a template text; an existing one is kept, otherwise a default is made for the
    // number of variables that remain.
    if (s.format == 5 && s.templateText.empty())
        s.templateText = DefaultListingTemplate(static_cast<int>(s.questions.size()));
    SetListingSeparators(s);
    return OpenListingWindow(doc);
}

int ListTextAnswers(SurveyDocument& doc)
{
    PrepareTextAnswersListing(doc);
    if (Listing().settings.questions.empty())
        return 0;
    return OpenListingWindow(doc);
}

// Does nothing when no listing is open; otherwise the window is gone when the call returns.
void CloseListingWindow()
{
    if (HWND window = View().window)
        (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
}

void CopyListingToClipboard(SurveyDocument& doc)
{
    if (HWND window = View().window)
    {
        // The positions are fetched through pointers because the message's return value packs them
        // into 16 bits each, too few for a long listing.
        platform::DWORD start = 0;
        platform::DWORD end = 0;
        (void)platform::SendDlgItemMessage(window, TextEdit, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start),
                                           reinterpret_cast<platform::LPARAM>(&end));
        // With only a caret, start equals end and the whole listing text is copied instead.
        if (end > start)
        {
            (void)platform::SendDlgItemMessage(window, TextEdit, platform::WM_COPY, 0, 0);
            return;
        }
    }
    (void)CopyListingTextToClipboard(doc);
}

} // namespace quorin::tools
