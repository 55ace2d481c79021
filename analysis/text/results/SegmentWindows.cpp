/*
 * Runs the repeated segments search as a loop of two modal dialogs: the options, then the results,
 * and the options again when another search is asked for. The options dialog changes the segment
 * settings and the lexicon's tool-word switch, and a changed switch has the lexicon rebuilt before
 * the search. The results live in a file that the second dialog shows, edits, sorts and hands on
 * to a transfer, the expression list or a new linked variable. That file is deleted at the end of
 * each round, so whatever reads it must run before.
 */
#include "analysis/text/results/SegmentWindows.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/variables/LinkedSegments.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

using platform::HWND;

bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }
void Check(HWND dialog, int id, bool on) { (void)CheckDlgItem(dialog, id, on ? 1 : 0); }

// A field that cannot be read gives 0. Unlike a count, a negative number is passed on as it is.
int ReadNumber(HWND dialog, int id)
{
    bool translated = false;
    const unsigned value = platform::GetDlgItemInt(dialog, id, &translated, true);
    return translated ? static_cast<int>(value) : 0;
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened reads as
// an empty text.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lexicon roots of the blank-separated words, absent and deleted ones skipped, the first 5.
std::vector<int> LookUpWords(const TextLexicon& lexicon, const std::string& field)
{
    std::vector<int> found;
    std::istringstream words(field);
    std::string word;
    // The size is tested before a word is read, and the limit counts words found, not words typed:
    // of seven words with two unknown, the other five are kept. A word typed twice takes two
    // places.
    while (found.size() < 5 && words >> word)
        if (const int root = lexicon.FindWord(word.c_str()); root >= 0)
            found.push_back(root);
    return found;
}

// The reverse of LookUpWords: the indices become blank-separated words again, so the field can be
// read back the same way.
std::string WordsField(const TextLexicon& lexicon, const std::vector<int>& words)
{
    std::string field;
    for (const int w : words)
        field += (field.empty() ? "" : " ") + GetWordOwnText(&lexicon, w);
    return field;
}

constexpr int ExpertControls[] = {6, 7, 8, 9, 10, 11, 12};

// Pointers only, to objects the caller of the dialog owns; they need to live just as long as the
// modal run.
struct OptionsState
{
    TextLexicon* lexicon = nullptr;
    SegmentSettings* settings = nullptr;
};

void ShowExpert(HWND dialog, bool shown)
{
    for (const int id : ExpertControls)
        (void)ShowDlgItemIf(dialog, id, shown);
    // Hidden conditions must not go on acting: the emptied fields read back as no marked words and
    // no required or excluded words. Showing the controls again does not bring the old values
    // back.
    if (!shown)
        for (const int id : {6, 9, 12})
            (void)platform::SetDlgItemText(dialog, id, "");
}

// Reads box 20 from the dialog, so that box must be set first. The choice about tool words at the
// ends makes sense only while tool words are kept, and the marked-word count only when the lexicon
// has marked words.
void ShowOptionState(HWND dialog, const TextLexicon& lexicon)
{
    (void)EnableDlgItemIf(dialog, 15, !Checked(dialog, 20));
    (void)EnableDlgItemIf(dialog, 6, lexicon.markedCount != 0);
    SetDlgItemString(dialog, 14, QuasiSegmentWarning(lexicon));
}

// Only fills the controls and leaves the settings alone. A minimum frequency above 99 is shown as
// 99, and that is then what OK reads.
void SetOptionFields(HWND dialog, const TextLexicon& lexicon, const SegmentSettings& s)
{
    (void)platform::SetDlgItemInt(dialog, 3, s.minLength, true);
    (void)platform::SetDlgItemInt(dialog, 4, s.maxLength, true);
    (void)platform::SetDlgItemInt(dialog, 5, std::min(s.minFrequency, 99), true);
    // A minimum of 0 marked words shows as an empty field, which ReadNumber turns back into 0.
    if (s.minMarked > 0)
        (void)platform::SetDlgItemInt(dialog, 6, s.minMarked, true);
    else
        (void)platform::SetDlgItemText(dialog, 6, "");
    SetDlgItemString(dialog, 9, WordsField(lexicon, s.required));
    SetDlgItemString(dialog, 12, WordsField(lexicon, s.excluded));
    Check(dialog, 15, s.noToolWordAtEnds);
    Check(dialog, 20, lexicon.options.ignoreToolWords);
    Check(dialog, 18, false);
    (void)ShowDlgItemIf(dialog, 18, false);
}

void ReadOptionFields(HWND dialog, const TextLexicon& lexicon, SegmentSettings& s)
{
    s.minLength = ReadNumber(dialog, 3);
    s.maxLength = ReadNumber(dialog, 4);
    s.minFrequency = ReadNumber(dialog, 5);
    s.minMarked = ReadNumber(dialog, 6);
    std::string words;
    (void)GetDlgItemString(dialog, 9, &words, 4096);
    s.required = LookUpWords(lexicon, words);
    (void)GetDlgItemString(dialog, 12, &words, 4096);
    s.excluded = LookUpWords(lexicon, words);
    s.noToolWordAtEnds = Checked(dialog, 15);
    // Called last, once all the typed values are stored, so that it sees the complete set.
    s.Clamp();
}

platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer to the state is kept in the dialog itself, as later messages no longer carry
        // it.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& o = *reinterpret_cast<OptionsState*>(lParam);
        SetOptionFields(dialog, *o.lexicon, *o.settings);
        // Must follow SetOptionFields: outside expert mode it empties the fields that have just
        // been filled.
        ShowExpert(dialog, Prefs().expert != 0);
        ShowOptionState(dialog, *o.lexicon);
        return 1;
    }
    // Messages can arrive before WM_INITDIALOG has stored the pointer; it is still null then and
    // they are left to the default handling.
    auto* o = reinterpret_cast<OptionsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || o == nullptr)
        return 0;
    switch (static_cast<int>(wParam & 0xFFFF))
    {
    case 13:
        // The mode is a preference, so it takes effect at once and does not depend on OK.
        Prefs().expert = Prefs().expert != 0 ? 0 : 1;
        ShowExpert(dialog, Prefs().expert != 0);
        return 1;
    case 16:
    {
        // A scratch copy that only feeds the fields: the real settings change when OK reads those
        // fields back. Members not set here keep their defaults, so the word conditions are not
        // carried over.
        SegmentSettings widest;
        widest.minLength = 2;
        widest.maxLength = SegmentLengthBound;
        widest.minFrequency = 2;
        widest.noToolWordAtEnds = false;
        widest.displayOrder = o->settings->displayOrder;
        o->lexicon->options.ignoreToolWords = false;
        SetOptionFields(dialog, *o->lexicon, widest);
        ShowOptionState(dialog, *o->lexicon);
        return 1;
    }
    case 20:
        // The switch is the lexicon's own option: the search rebuilds the lexicon with it.
        o->lexicon->options.ignoreToolWords = Checked(dialog, 20);
        // The warning and the state of box 15 both follow from the switch that has just changed.
        ShowOptionState(dialog, *o->lexicon);
        return 1;
    case platform::IDOK:
        ReadOptionFields(dialog, *o->lexicon, *o->settings);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// The result is not const because sorting reorders its segments and rewrites its file. Whether the
// text is editable is settled once, when the dialog opens.
struct ResultsState
{
    const TextLexicon* lexicon = nullptr;
    const SegmentSource* source = nullptr;
    SegmentSearchResult* result = nullptr;
    bool editable = true;
};

void LoadResultEdit(HWND dialog, const ResultsState& s)
{
    const std::string text = ReadWholeFile(s.result->resultFile);
    SetDlgItemString(dialog, 4, text);
}

// The edit's changes go back to the result file before it is handed on.
void SaveResultEdit(HWND dialog, const ResultsState& s)
{
    // A text too long to edit is shown read-only, and its file stays as the search or the last
    // sort wrote it.
    if (!s.editable)
        return;
    // The buffer is twice the limit, which leaves room for text added while editing.
    std::string text;
    (void)GetDlgItemString(dialog, 4, &text, static_cast<int>(SegmentEditLimit) * 2);
    (void)ReplaceFileDurably(s.result->resultFile, text);
}

platform::INT_PTR OrderProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const int order = *reinterpret_cast<int*>(lParam);
        // Buttons 7, 8 and 9 stand for the orders 1, 2 and 3. With none of them ticked, OK leaves
        // the order as it was.
        for (int k = 1; k <= 3; k++)
            Check(dialog, 6 + k, order == k);
        return 1;
    }
    auto* order = reinterpret_cast<int*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || order == nullptr)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
        for (int k = 1; k <= 3; k++)
            if (Checked(dialog, 6 + k))
                *order = k;
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return id == platform::IDOK || id == platform::IDCANCEL ? 1 : 0;
}

void SortResults(HWND dialog, ResultsState& s)
{
    // The dialog works on a copy, so cancelling changes neither the stored order nor the list.
    int order = SegmentOptions().displayOrder;
    if (RunModalDialog(SegmentOrderTemplate, OrderProc, reinterpret_cast<platform::LPARAM>(&order)) != platform::IDOK)
        return;
    SegmentOptions().displayOrder = order;
    // The file is written again from the segments, not from the edit control, so the control must
    // be reloaded afterwards and text typed in it is replaced.
    SortSegments(*s.lexicon, s.result->segments, order);
    (void)WriteSegmentFile(*s.lexicon, *s.source, *s.result, s.result->resultFile);
    LoadResultEdit(dialog, s);
}

platform::INT_PTR ResultsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<ResultsState*>(lParam);
        SetDlgItemString(dialog, 11, s.result->header);
        // With a count of 1, the message takes this value as the distance between all tab stops,
        // in dialog units.
        int tabStop = 200;
        (void)platform::SendMessage(platform::GetDlgItem(dialog, 4), platform::EM_SETTABSTOPS, 1,
                                    reinterpret_cast<platform::LPARAM>(&tabStop));
        // Decided before the text is loaded and before any button can call SaveResultEdit, which
        // depends on it.
        s.editable = GetFileLength(s.result->resultFile) <= SegmentEditLimit;
        if (!s.editable)
            (void)SetEditReadOnly(dialog, 4, true);
        (void)ShowDlgItemIf(dialog, 13, !s.editable);
        LoadResultEdit(dialog, s);
        // Linked segments need the segments as they stand in the text: not with the tool words ignored.
        (void)EnableDlgItemIf(dialog, SegmentRecodeButton, !s.lexicon->options.ignoreToolWords);
        (void)EnableDlgItemIf(dialog, SegmentListButton, Service<ExpressionList>::Find() != nullptr);
        return 1;
    }
    auto* s = reinterpret_cast<ResultsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id)
    {
    case SegmentCloseButton:
    case platform::IDCANCEL:
    // Escape and the system close give the same end code as the close button, so the caller has a
    // single case to test.
    case SegmentOtherButton: platform::EndDialog(dialog, id == platform::IDCANCEL ? SegmentCloseButton : id); return 1;
    case SegmentTransferButton:
        // The transfer works on the file, so the edit is saved first. The dialog stays open
        // afterwards.
        SaveResultEdit(dialog, *s);
        (void)TransferTextFile(s->result->resultFile, TransferAsk);
        return 1;
    case SegmentListButton:
        SaveResultEdit(dialog, *s);
        // The dialog closes only when the segments were copied; a refused warning returns to the
        // results.
        if (CopySegmentsToExpressions(*s->lexicon, s->result->resultFile, s->result->quasiSegments))
            platform::EndDialog(dialog, SegmentListButton);
        return 1;
    case SegmentSortButton: SortResults(dialog, *s); return 1;
    case SegmentRecodeButton:
        // The caller makes the variable from the file as edited.
        SaveResultEdit(dialog, *s);
        platform::EndDialog(dialog, SegmentRecodeButton);
        return 1;
    default: return 0;
    }
}

// "Recoder (relier)": the reduced text with the segments linked, then the
// text workshop on it in place of the analysis windows.
void LinkSegmentsIntoNewVariable(SurveyDocument& doc, int question, TextLexicon& lexicon, const std::string& file)
{
    // Nothing is closed until the variable exists, so a failure leaves the windows as they were.
    const int created = CreateLinkedSegmentsVariable(doc, question, lexicon, file);
    if (created < 0)
        return;
    CloseLexicalResultWindow();
    CloseActiveView();
    (void)CreateTextWorkshop(doc, created);
}

} // namespace

// Empty when the lexicon gives true segments, so callers can show the result without a test of
// their own. Deleted or grouped words select the wider first sentence, even when tool words are
// ignored too.
std::string QuasiSegmentWarning(const TextLexicon& lexicon)
{
    if (!GivesQuasiSegments(lexicon))
        return std::string();
    const bool changedWords = std::any_of(lexicon.words.begin(), lexicon.words.end(),
                                          [](const LexiconWord& w) { return w.deleted || w.isGroup; });
    return FrenchText(changedWords ? "Des mots ont été ignorés, supprimés ou regroupés."
                                   : "Les mots-outils ont été ignorés.") +
           FrenchText(" Le calcul donnera des quasi-segments qui peuvent ne pas se retrouver tels quels dans le texte.") +
           "\r\n" +
           FrenchText("Exemple : '...Mettre de côté'..., '...Mettre sur le côté...', '...Mettre à côté...' donnent le "
                      "même quasi-segment 'Mettre côté'.") +
           "\r\n" + FrenchText("Mais l'expression 'Mettre côté' n'existe pas en tant que telle dans le texte.");
}

bool AskSegmentSearchOptions(TextLexicon& lexicon, SegmentSettings& settings)
{
    OptionsState state{&lexicon, &settings};
    return RunModalDialog(SegmentOptionsTemplate, OptionsProc, reinterpret_cast<platform::LPARAM>(&state)) ==
           platform::IDOK;
}

// Gives back the id of the button that ended the dialog, which tells RunRepeatedSegments how to go
// on.
int ShowSegmentResults(const TextLexicon& lexicon, const SegmentSource& source, SegmentSearchResult& result)
{
    ResultsState state{&lexicon, &source, &result};
    return static_cast<int>(
        RunModalDialog(SegmentResultsTemplate, ResultsProc, reinterpret_cast<platform::LPARAM>(&state)));
}

bool CopySegmentsToExpressions(const TextLexicon& lexicon, const std::string& resultFile, bool quasi)
{
    ExpressionList* list = Service<ExpressionList>::Find();
    if (list == nullptr)
        return false;
    // The warning comes before the list is touched: refusing it returns false with the expressions
    // unchanged.
    if (quasi)
    {
        Messages().questionBuffer = QuasiSegmentWarning(lexicon) + "\r\n" + FrenchText("Continuer cependant ?");
        if (AskYesNo(-2) != 1)
            return false;
    }
    // An empty list needs no question. With any answer but yes, the segments are added after the
    // expressions already there.
    if (list->Count() > 0)
    {
        Messages().questionBuffer =
            FrenchText("Voulez-vous reinitialiser la liste des expressions avant d'y copier ces segments ?");
        if (AskYesNo(-2) == 1)
            list->Clear();
    }
    std::string text = ReadWholeFile(resultFile);
    // Only the first SegmentBlockBytes(0) bytes are used. The minimum keeps resize from padding a
    // shorter text with zero bytes.
    text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(SegmentBlockBytes(0))));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // getline leaves the CR of each CR LF. It goes before the test for emptiness, otherwise a
        // blank line would be added as an expression.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            list->Add(line);
    }
    return true;
}

int RunRepeatedSegments(SurveyDocument& doc, int question)
{
    // Works on the lexicon shared with the results window, with that window's own preparation as
    // the rebuild.
    return RunRepeatedSegments(doc, question, ResultsLexicon(), [&doc, question] { return PrepareResultsLexicon(doc, question); });
}

// Returns 1 once a result has been shown, even if a later round is cancelled or finds nothing, and
// 0 otherwise. The rebuild must fill the same lexicon that is passed in, since the search uses it
// right after.
int RunRepeatedSegments(SurveyDocument& doc, int question, TextLexicon& lexicon, const std::function<bool()>& rebuild)
{
    int shown = 0;
    for (;;)
    {
        // Read before the dialog opens, because the dialog writes the switch straight into the
        // lexicon.
        const bool ignoredBefore = lexicon.options.ignoreToolWords;
        if (!AskSegmentSearchOptions(lexicon, SegmentOptions()))
            return shown;
        // A changed tool-word switch rebuilds the lexicon before the search.
        if ((lexicon.options.ignoreToolWords != ignoredBefore || lexicon.studiedQuestion != question) && !rebuild())
            return shown;
        // Built after a possible rebuild, so the source and the lexicon go together in the search.
        const SegmentSource source = DocumentSegmentSource(doc, question, 2);
        SegmentSearchResult result = SearchRepeatedSegments(lexicon, source, SegmentOptions());
        // A search that lists nothing ends the loop without asking again; a file it may have made
        // is still removed.
        if (!result.Listed())
        {
            if (!result.resultFile.empty())
                (void)DeleteNamedFile(result.resultFile);
            return shown;
        }
        shown = 1;
        const int end = ShowSegmentResults(lexicon, source, result);
        // A copy to the expression list is the one ending that leaves no trace in the lexical log.
        if (end != SegmentListButton)
            AppendToLexicalLog(FillPlaceholders(FrenchText("Segments répétés de '#' :"), {GetQuestionName(doc, question)}),
                               result.resultFile, LexicalLogPath(doc.surveyFileName));
        // Reads the file as edited, so it has to come before the deletion that follows.
        if (end == SegmentRecodeButton)
            LinkSegmentsIntoNewVariable(doc, question, lexicon, result.resultFile);
        (void)DeleteNamedFile(result.resultFile);
        // Only the button for another search goes round again; the options dialog then opens on
        // the settings just used.
        if (end != SegmentOtherButton)
            return shown;
    }
}

} // namespace quorin
