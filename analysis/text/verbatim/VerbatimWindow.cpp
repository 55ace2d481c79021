/*
 * Writes a verbatim listing to a temporary file, then shows that file in a modal window or
 * transfers it. RunVerbatim drives the whole run: selection, WriteListing, then ShowVerbatimWindow
 * or a transfer, and finally the deletion of the file. While the window is open,
 * VerbatimWindowData holds the path, count and ranks, which the dialog procedure reads from there.
 * Options and edits replace the file, so each replacement is written first and the old file
 * deleted after, and the last path is handed back through ShowVerbatimWindow's reference.
 */
#include "analysis/text/verbatim/VerbatimWindow.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/verbatim/CharacteristicAnswers.h"
#include "analysis/text/verbatim/EnvironmentListing.h"
#include "analysis/text/verbatim/FullSelection.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>

namespace quorin
{

namespace
{

// Runs at opening and again after a confirmed reselection, so it has to set each control that
// depends on the state, including hiding what an earlier listing showed.
void InitVerbatimWindow(platform::HWND dialog)
{
    VerbatimWindowState& s = VerbatimWindowData();
    s.window = dialog;
    const int shown = LoadTextFileIntoDlgItem(dialog, VerbatimText, s.file, 0);
    std::array<int, 10> stops{60, 90, 150, 180, 240, 270, 330, 360, 420, 450};
    (void)platform::SendDlgItemMessage(dialog, VerbatimText, platform::EM_SETTABSTOPS, stops.size(),
                                       reinterpret_cast<platform::LPARAM>(stops.data()));
    // A negative result means the text did not fit whole; SaveEditedListing relies on this flag.
    s.cut = shown < 0;
    platform::ShowWindow(platform::GetDlgItem(dialog, VerbatimTooLong), s.cut ? platform::SW_SHOW : platform::SW_HIDE);
    const std::string count = FillPlaceholders(PaperText(477, "# réponses citées"), {std::to_string(s.listed)});
    (void)platform::SetDlgItemText(dialog, VerbatimCount, count.c_str());
    // The characteristic answers can be recoded; their count then gives way.
    platform::ShowWindow(platform::GetDlgItem(dialog, VerbatimRecode), s.characteristic ? platform::SW_SHOW : platform::SW_HIDE);
    platform::ShowWindow(platform::GetDlgItem(dialog, VerbatimCount), s.characteristic ? platform::SW_HIDE : platform::SW_SHOW);
}

VerbatimSelectionFacts WorkshopFacts()
{
    const WorkshopSession& w = Workshop();
    return {w.expressionMode, w.lexicon.markedCount, ExpressionCount()};
}

int SelectionContext(const VerbatimWindowState& s)
{
    return s.environment ? EnvironmentSelectionContext
           : s.characteristic ? CharacteristicSelectionContext
                              : FullSelectionContext;
}

// The cited elements and the answer of the observation the workshop shows.
std::string CurrentAnswerTransferText()
{
    const WorkshopSession& w = Workshop();
    std::string answer;
    // Without a reader, or when the read fails, the cited elements are still asked for, with an
    // empty answer.
    if (!w.source.read || !w.source.read(w.currentObservation, answer))
        answer.clear();
    return CitedElementsAndAnswerText(w.lexicon, Verbatim(), w.expressionMode, answer);
}

// The listing of the context (transferred straight away: the cited elements
// and the current answer) in a new result file; its path, empty when nothing could be written.
std::string WriteListing(SurveyDocument& doc, bool environment, int choice, VerbatimListing& listing)
{
    // The environment listing is given the choice itself and fills only the count, so
    // listing.ranks stays empty.
    if (environment)
        return WriteEnvironmentListing(doc, choice, &listing.listed);
    if (choice != TransferAsk)
        return WriteTemporaryResultFile(CurrentAnswerTransferText());
    return WriteWorkshopListing(doc, listing);
}

// "Options...": the selection again and, when confirmed, the file written and shown again.
void ReselectVerbatim(platform::HWND dialog)
{
    VerbatimWindowState& s = VerbatimWindowData();
    if (s.document == nullptr || !AskVerbatimSelection(SelectionContext(s), WorkshopFacts()))
        return;
    VerbatimListing listing;
    // TransferAsk asks for the complete listing, not just the current answer. On failure the
    // window keeps its present file and text, because nothing has been deleted yet.
    const std::string file = WriteListing(*s.document, s.environment, TransferAsk, listing);
    if (file.empty())
        return;
    (void)DeleteNamedFile(s.file);
    s.file = file;
    s.listed = listing.listed;
    s.ranks = std::move(listing.ranks);
    InitVerbatimWindow(dialog);
}

// The table or the index the workshop shows; empty in the other views.
std::string ShownTableText(SurveyDocument& doc)
{
    const int question = Workshop().lexicon.studiedQuestion;
    if (Workshop().frame == nullptr || question < 0 || question >= doc.QuestionCount())
        return std::string();
    const int stratum = doc.selection.currentStratum;
    return WorkshopViewResultText(GetQuestionName(doc, question), stratum != 0 ? StratumName(doc, stratum) : std::string());
}

// The text in a result file transferred with the choice, then deleted; 0 when it could not be written.
int TransferThroughFile(const std::string& text, int choice)
{
    // The returned 1 says that the file was written, not that the transfer succeeded.
    const std::string file = WriteTemporaryResultFile(text);
    if (file.empty())
        return 0;
    (void)TransferTextFile(file, choice);
    (void)DeleteNamedFile(file);
    return 1;
}

void TransferOpenOrNew(int choice)
{
    const VerbatimWindowState& s = VerbatimWindowData();
    if (s.window != nullptr && !s.file.empty())
        (void)TransferTextFile(s.file, choice);
    else
        (void)RunVerbatim(choice);
}

// "Transférer..." takes the listing as the user edited it; a listing shown
// cut keeps its file whole rather than lose what the window could not show.
void SaveEditedListing(platform::HWND dialog)
{
    VerbatimWindowState& s = VerbatimWindowData();
    if (s.cut || IsEditModified(dialog, VerbatimText) == 0)
        return;
    std::string text;
    (void)GetDlgItemString(dialog, VerbatimText, &text, GetDlgItemTextLength(dialog, VerbatimText) + 1);
    // If the edited text cannot be written, the previous file stays and is what the transfer
    // button sends.
    const std::string edited = WriteTemporaryResultFile(text);
    if (edited.empty())
        return;
    (void)DeleteNamedFile(s.file);
    // With the path replaced and the modified mark cleared, a second transfer reuses this file.
    s.file = edited;
    (void)SetEditModified(dialog, VerbatimText, false);
}

} // namespace

VerbatimWindowState& VerbatimWindowData()
{
    static VerbatimWindowState state;
    return state;
}

platform::INT_PTR VerbatimWindowProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitVerbatimWindow(dialog);
        return 1;
    }
    if (message == platform::WM_DESTROY)
    {
        // From here TransferOpenOrNew and WorkshopTransferText no longer take the window's file.
        VerbatimWindowData().window = nullptr;
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == VerbatimOptions)
    {
        ReselectVerbatim(dialog);
        return 1;
    }
    if (id == VerbatimTransfer)
    {
        SaveEditedListing(dialog);
        (void)TransferTextFile(VerbatimWindowData().file, TransferAsk);
        return 1;
    }
    // The button's id becomes ShowVerbatimWindow's result, which is how its caller can learn that
    // recoding was chosen; that button only counts for characteristic answers.
    if (id == platform::IDCANCEL || id == platform::IDOK || (id == VerbatimRecode && VerbatimWindowData().characteristic))
    {
        // EndDialog only marks the dialog to close, so the handle is dropped here, before
        // WM_DESTROY arrives.
        VerbatimWindowData().window = nullptr;
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

// Returns the path of the new file, which the caller must delete, or an empty string when no valid
// question is studied or writing fails.
std::string WriteWorkshopListing(SurveyDocument& doc, VerbatimListing& listing)
{
    WorkshopSession& w = Workshop();
    const int question = w.lexicon.studiedQuestion;
    if (question < 0 || question >= doc.QuestionCount())
        return std::string();
    VerbatimSource source = DocumentVerbatimSource(doc, question, Verbatim().groupingVariable);
    // "Seulement les éléments concernés" keeps the answers the navigation filter passes.
    source.expressionMode = w.expressionMode;
    source.filterText = CurrentFilterText(w.expressionMode);
    // The reader is copied into the function, so it does not depend on source staying alive, and
    // the workshop is fetched at each call to use its current lexicon and mode. An answer that
    // cannot be read fails the filter.
    source.passesFilter = [read = source.read](int i)
    {
        WorkshopSession& session = Workshop();
        std::string text;
        return read(i, text) &&
               MatchesObservationFilter(session.lexicon, Navigation(), i, text, session.expressionMode);
    };
    if (Verbatim().characteristicAnswers)
        MarkGroupsBySpecificWords(source, w.lexicon);
    return WriteTemporaryResultFile(VerbatimResultText(w.lexicon, Verbatim(), SimilarAnswerRules(), source, &listing));
}

// file and listing go in and come back: a reselection or an edit may have replaced them, so the
// caller must use, and delete, the path it finds in file afterwards, not the one it passed.
int ShowVerbatimWindow(SurveyDocument& doc, std::string& file, VerbatimListing& listing)
{
    VerbatimWindowState& s = VerbatimWindowData();
    s.file = file;
    s.listed = listing.listed;
    s.ranks = std::move(listing.ranks);
    s.characteristic = Verbatim().characteristicAnswers;
    // The two kinds exclude each other, characteristic answers winning.
    s.environment = !s.characteristic && ListingFromWordEnvironment();
    s.document = &doc;
    const int ended = static_cast<int>(RunModalDialog(VerbatimTemplate, VerbatimWindowProc));
    file = s.file;
    listing.listed = s.listed;
    listing.ranks = std::move(s.ranks);
    // Results are copied out first, then the state is reset: this drops the path and the document
    // pointer, so no later call takes them for an open window.
    s = VerbatimWindowState{};
    return ended;
}

// Returns 0 when the selection is cancelled or no file could be written, 1 otherwise; the
// transfer's own result is not reported.
int RunVerbatim(int choice)
{
    SurveyDocument& doc = TheSurvey();
    // A transfer while a table or the index is shown takes its text.
    if (choice != TransferAsk)
        if (const std::string shown = ShownTableText(doc); !shown.empty())
            return TransferThroughFile(shown, choice);
    const bool environment = ListingFromWordEnvironment();
    // Shown in the window, the listing is chosen first.
    if (choice == TransferAsk &&
        !AskVerbatimSelection(environment ? EnvironmentSelectionContext : FullSelectionContext, WorkshopFacts()))
        return 0;
    VerbatimListing listing;
    std::string file = WriteListing(doc, environment, choice, listing);
    if (file.empty())
        return 0;
    if (choice == TransferAsk)
        (void)ShowVerbatimWindow(doc, file, listing);
    else
        (void)TransferTextFile(file, choice);
    (void)DeleteNamedFile(file);
    return 1;
}

// Takes the first source that applies: the open window's file, the table or index on view, then a
// freshly written listing. Only this last file is deleted here, as the window still needs its own.
std::string WorkshopTransferText()
{
    const VerbatimWindowState& s = VerbatimWindowData();
    std::string text;
    if (s.window != nullptr && !s.file.empty())
        return ReadWholeFile(s.file, text) ? text : std::string();
    SurveyDocument& doc = TheSurvey();
    if (std::string shown = ShownTableText(doc); !shown.empty())
        return shown;
    // The workshop's text (what printing it prints) is the whole listing.
    VerbatimListing listing;
    const bool environment = ListingFromWordEnvironment();
    // WriteWorkshopListing is called directly because WriteListing, given a choice other than
    // TransferAsk, would return only the cited elements and the current answer.
    const std::string file =
        environment ? WriteListing(doc, true, TransferClipboard, listing) : WriteWorkshopListing(doc, listing);
    if (file.empty())
        return {};
    // A failed read gives an empty text rather than a partial one, and the file is deleted either
    // way.
    if (!ReadWholeFile(file, text))
        text.clear();
    (void)DeleteNamedFile(file);
    return text;
}

void CopyVerbatimToClipboard() { TransferOpenOrNew(TransferClipboard); }
void PutVerbatimInReport() { TransferOpenOrNew(TransferReport); }
void SaveVerbatim() { TransferOpenOrNew(TransferFile); }

} // namespace quorin
