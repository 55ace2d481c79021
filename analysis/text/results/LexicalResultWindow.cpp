/*
 * Computes one lexical result for the current text question and shows it in a single modeless
 * window laid over the main one. Opening the window or pressing its options button runs the
 * computation: options are asked, the studied text is chosen, the shared lexicon is rebuilt, and
 * the result is written as one text. That text feeds either a list view or a text field, and a
 * temporary file holding it feeds the clipboard, the report and saving. The kind of result must be
 * set in TextResultsMode() before the window is opened. The settings, lexicon and window state are
 * function statics, so choices last from one result to the next.
 */
#include "analysis/text/results/LexicalResultWindow.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lemma/LemmatiserExchange.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/ResultTexts.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/CharacteristicAnswers.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimSelection.h"
#include "analysis/text/variables/LexicalNames.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/workshop/LexicalSummary.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <fstream>
#include <sstream>

namespace quorin
{

namespace
{

using platform::HWND;

// What the one result window shows: its text, the temporary file with the same text for transfers,
// and the client size at the last layout, from which the next resize takes its differences.
struct ResultWindowState
{
    HWND window = nullptr;
    std::string text;
    std::string file;
    platform::Rect lastClient{};
};

ResultWindowState& State()
{
    static ResultWindowState state;
    return state;
}

// Posted by "Atelier...": the window closes, then the workshop opens on the studied question.
constexpr platform::UINT ResultWorkshopMessage = platform::WM_USER + 205;

// These kinds go to the list view; the others are shown as running text.
bool TabularKind(int kind)
{
    return kind == WordListResult || kind == SegmentsResult || kind == CategoryWordsResult || kind == CrossTableResult ||
           kind == CategorySummaryResult || kind == SpecificWordsResult;
}

// Binary mode keeps the carriage returns as they were written. A file that cannot be opened gives
// an empty string.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The previous temporary file is deleted before a new one is written, so this state refers to one
// file at a time. An empty text leaves no file name, which the transfer functions take as nothing
// to send.
void ReplaceResultFile(const std::string& text)
{
    ResultWindowState& s = State();
    if (!s.file.empty())
        (void)DeleteNamedFile(s.file);
    s.file.clear();
    if (!text.empty())
        s.file = WriteTemporaryResultFile(text);
}

} // namespace

// The variable is found by its built name alone, with no stored link to the question, so renaming
// either one breaks the match. A result below 0 means there is none.
int LexicalTextVariable(const SurveyDocument& doc, int question, int nameKind)
{
    if (question < 0 || question >= doc.QuestionCount())
        return -1;
    std::string name;
    BuildLexicalVariableName(doc, question, nameKind, "", &name, nullptr);
    return FindQuestionByName(doc, name);
}

int CategorisedVariable(const SurveyDocument& doc, int question)
{
    return LexicalTextVariable(doc, question, NameCategorised);
}

int LemmatisedVariable(const SurveyDocument& doc, int question)
{
    return LexicalTextVariable(doc, question, NameLemmatised);
}

// Rebuilds the shared lexicon on the given question, sorted by occurrences. It must run before any
// result text is made, since they all read this lexicon.
bool PrepareResultsLexicon(SurveyDocument& doc, int question)
{
    TextLexicon& lexicon = ResultsLexicon();
    lexicon.studiedQuestion = question;
    lexicon.options.sortOrder = OccurrenceOrder;
    if (!BuildDocumentLexicon(lexicon, doc))
        return false;
    lexicon.Sort(1);
    LexicalResultSettings& o = LexicalResultOptions();
    // A negative minimum means not yet chosen. It becomes the mean number of occurrences per
    // listed word, cut to an integer, plus one: 100 occurrences over 8 words give 12 + 1 = 13, and
    // an empty list gives 2 + 1 = 3. The value is stored in the settings, so later results keep it
    // instead of computing it again.
    if (o.minFrequency < 0)
    {
        long long occurrences = 0;
        for (int k = 0; k < lexicon.listedCount; k++)
            occurrences += lexicon.words[static_cast<std::size_t>(lexicon.displayOrder[static_cast<std::size_t>(k)])].occurrences;
        o.minFrequency = (lexicon.listedCount > 0 ? static_cast<int>(occurrences / lexicon.listedCount) : 2) + 1;
    }
    return true;
}

namespace
{

// The context variable: the previous choice when it is closed, else the first closed question.
int ContextVariable(const SurveyDocument& doc)
{
    // The fallback is written back to the settings, so the next result starts from the same
    // variable; -1 means that the survey has no closed question.
    LexicalResultSettings& o = LexicalResultOptions();
    if (IsClosedQuestion(doc, o.contextVariable) == 0)
    {
        const std::vector<int> closed = ClosedQuestions(doc);
        o.contextVariable = closed.empty() ? -1 : closed.front();
    }
    return o.contextVariable;
}

// Counts the observations for which the reader returns true. Without a reader the loop does not
// start and the count is 0.
int SelectedCount(const LexicalTableSource& source)
{
    int selected = 0;
    std::string text;
    for (int i = 0; i < source.observationCount && source.read; i++)
        selected += source.read(i, text) ? 1 : 0;
    return selected;
}

// illustrative: the question whose lemmatised text is studied, -1 none.
std::string TableResult(SurveyDocument& doc, int question, int kind, int illustrative)
{
    const int criterion = ContextVariable(doc);
    if (criterion < 0)
    {
        ShowShellMessage(0, "Pas de variable fermée ; impossible de construire un tableau lexical.", {});
        return std::string();
    }
    LexicalTable& table = CurrentLexicalTable();
    table.criterion = criterion;
    // The characteristic answers also take the specific words table, because their groups are
    // marked from those words further down.
    table.tableKind = kind == CrossTableResult        ? ValuesTable
                      : kind == CategorySummaryResult ? CategorySummary
                                                      : SpecificWordsList;
    // The table is shared between calls, so counts made for another criterion or lexicon are
    // declared invalid before it is computed.
    table.countsValid = false;
    const LexicalTableSource source = DocumentTableSource(doc, question, criterion);
    ComputeLexicalTable(table, ResultsLexicon(), source, LexicalTableOptions());
    if (kind == CategorySummaryResult)
        ComputeCategorySummary(table, ResultsLexicon(), source.categoryCounts, SelectedCount(source));
    if (kind != CharacteristicAnswersResult)
        return LexicalTableResultText(table, ResultsLexicon(), LexicalTableOptions(), GetQuestionName(doc, question));
    // A copy: the presets for characteristic answers must not overwrite the choices kept for the
    // verbatim listing.
    VerbatimSettings settings = Verbatim();
    PresetCharacteristicAnswers(settings, criterion);
    // Over the lemmatised text the answers are illustrated by the question as written.
    settings.illustrativeVariable = illustrative;
    if (illustrative >= 0)
        Marking().illustrateByVariables = true;
    VerbatimSource verbatim = DocumentVerbatimSource(doc, question, criterion);
    MarkGroupsBySpecificWords(verbatim, ResultsLexicon());
    return VerbatimResultText(ResultsLexicon(), settings, SimilarAnswerRules(), verbatim, nullptr);
}

std::string SegmentsResultOf(SurveyDocument& doc, int question, const std::string& name)
{
    SegmentSettings settings = SegmentOptions();
    // A segment found once is not repeated, so the minimum is never below 2: a setting of 1
    // becomes 2, while 13 stays 13. The settings are a copy, so the stored ones do not change.
    settings.minFrequency = std::max(2, LexicalResultOptions().minFrequency);
    TextLexicon& lexicon = ResultsLexicon();
    const SegmentSource source = DocumentSegmentSource(doc, question, 2);
    const SegmentSearchResult result = SearchRepeatedSegments(lexicon, source, settings);
    if (!result.Listed())
        return std::string();
    // The search hands its lines over in a file, which has to be read before it is deleted.
    const std::string lines = ReadTextFile(result.resultFile);
    (void)DeleteNamedFile(result.resultFile);
    return SegmentsResultText(name, result, lexicon.options.ignoreToolWords, lines);
}

// The short selection of the results window: the answers of the marked words, upper-cased and cut.
std::string VerbatimListingResult(SurveyDocument& doc, int question)
{
    // A reference, unlike the copy taken for characteristic answers: the words and choices set
    // here stay in the shared settings.
    VerbatimSettings& v = Verbatim();
    const ShortSelectionChoices& choices = LastShortSelection();
    v.panelWords = choices.words;
    // The words are marked before anything else because both the accepted selection and the filter
    // below depend on the marks.
    const int marked = MarkPanelWords(ResultsLexicon(), v);
    AcceptShortSelection(v, choices, marked);
    VerbatimSource source = DocumentVerbatimSource(doc, question, v.groupingVariable);
    if (v.navigationFilter == 1)
    {
        // The reader is copied into the filter, so the filter does not refer back to the source
        // that holds it. An answer passes when it contains at least one marked word.
        const SelectedAnswerReader read = source.read;
        source.passesFilter = [read](int i)
        {
            std::string text;
            (void)read(i, text);
            return ComputeAnswerMeasures(ResultsLexicon(), text).markedWords > 0;
        };
    }
    return VerbatimResultText(ResultsLexicon(), v, SimilarAnswerRules(), source, nullptr);
}

// The plain words sharing their first rootLength characters grouped under
// the first of them in alphabetical order; then sorted by occurrences again.
void GroupByRoot(TextLexicon& lexicon, int rootLength)
{
    // Alphabetical order puts words with the same root side by side, the shortest first: with a
    // length of 4, "chant", "chanter" and "chanteur" meet under "chant". The sort must be
    // ascending for this, so the user's direction is saved here and put back at the end.
    const bool descending = lexicon.options.sortDescending;
    lexicon.options.sortOrder = AlphabeticalOrder;
    lexicon.options.sortDescending = false;
    lexicon.Sort(1);
    if (GroupWordsByRoot(lexicon, rootLength) > 0)
        RefreshAfterGrouping(lexicon);
    lexicon.options.sortOrder = OccurrenceOrder;
    lexicon.options.sortDescending = descending;
    lexicon.Sort(1);
}

// The question's lemmatised ("_L") or categorised ("_LC") variable, made by
// the lemmatiser when it is missing or a new run was asked (the old one
// deleted first); -1 when it could not be made.
int LemmatisedTextOf(SurveyDocument& doc, int question, int nameKind, int lemmaOptions)
{
    LexicalResultSettings& o = LexicalResultOptions();
    int made = LexicalTextVariable(doc, question, nameKind);
    // A new run replaces the old variable, which must go first because the new one takes the same
    // name. If the deletion fails the request stays set, so the next attempt tries it again.
    if (made >= 0 && o.relemmatise)
    {
        std::string name;
        BuildLexicalVariableName(doc, question, nameKind, "", &name, nullptr);
        if (!DeleteVariablesNamed(doc, {name}))
            return -1;
        made = -1;
    }
    // The request holds for one run; without this reset each later result would start the
    // lemmatiser again.
    o.relemmatise = false;
    return made >= 0 ? made : LemmatiseQuestion(doc, question, lemmaOptions);
}

const char* OptionsTemplate(int kind)
{
    switch (kind)
    {
    case SegmentsResult: return "IDD_205_SEGREP";
    case CategoryWordsResult: return CategoryOptionsTemplate;
    case VerbatimResult: return ShortSelectionTemplate;
    default: return "IDD_205_LEXIQUES";
    }
}

// Expects a caption line, then line breaks, then the body; for tables the body starts with a
// header line whose tabs give the number of columns.
void ShowResult(HWND window, int kind)
{
    const std::string& text = State().text;
    HWND list = platform::GetDlgItem(window, ResultListView);
    HWND field = platform::GetDlgItem(window, ResultTextField);
    if (TabularKind(kind))
    {
        platform::ShowWindow(field, platform::SW_HIDE);
        // The first line after the caption that is not empty is taken as the header. Two tabs in
        // it make three columns, and a text without a header counts as one column.
        const int columns = [&]
        {
            const std::size_t firstEnd = text.find('\r');
            const std::size_t header = firstEnd == std::string::npos ? std::string::npos : text.find_first_not_of("\r\n", firstEnd);
            const std::size_t end = header == std::string::npos ? std::string::npos : text.find('\r', header);
            const std::string line = header == std::string::npos ? std::string() : text.substr(header, end - header);
            return static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1;
        }();
        std::vector<int> formats(static_cast<std::size_t>(columns), platform::LVCFMT_RIGHT);
        std::vector<int> widths(static_cast<std::size_t>(columns), 0);
        // Cross tables and category summaries have one label column followed by figures. The other
        // lists repeat pairs of label and figure, so columns 0, 2, 4 are aligned left and 1, 3, 5
        // right.
        const bool firstOnly = kind == CrossTableResult || kind == CategorySummaryResult;
        for (int c = 0; c < columns; c++)
            if (firstOnly ? c == 0 : c % 2 == 0)
            {
                formats[static_cast<std::size_t>(c)] = platform::LVCFMT_LEFT;
                widths[static_cast<std::size_t>(c)] = -1;
            }
        (void)FillListViewFromText(platform::GetDlgItem(window, ResultCaption), list, text, &formats,
                                   FitColumnsToContentAndHeader, true);
        FitListViewColumns(list, widths);
        return;
    }
    platform::ShowWindow(list, platform::SW_HIDE);
    const std::size_t firstEnd = text.find("\r\n");
    const std::string caption = text.substr(0, firstEnd);
    std::string rest = firstEnd == std::string::npos ? std::string() : text.substr(firstEnd);
    // Drops the blank lines between caption and body. When nothing but line breaks is left, the
    // whole rest is erased.
    rest.erase(0, rest.find_first_not_of("\r\n") == std::string::npos ? rest.size() : rest.find_first_not_of("\r\n"));
    // Only the display is cut; the stored text and the result file keep every line.
    if (rest.size() > VerbatimShownLimit)
        rest = rest.substr(0, VerbatimShownLimit) + "\r\n...";
    platform::SetDlgItemText(window, ResultCaption, caption.c_str());
    platform::SetDlgItemText(window, ResultTextField, rest.c_str());
    platform::ShowWindow(field, platform::SW_SHOW);
}

// The computation, on opening and on "Options..": on failure the window closes.
bool Recompute(HWND window)
{
    ShowWaitCursor();
    // Refusing an options dialog also returns 0, so cancelling counts as a failure for the
    // callers.
    const int done = ComputeLexicalResult();
    RestoreCursor();
    if (done == 0)
        return false;
    ShowResult(window, TextResultsMode());
    return true;
}

void FillMainClientArea(HWND window)
{
    // The fallback size when there is no main window, and also the minimum: a main client area of
    // 1000 by 300 gives a window of 1000 by 415.
    platform::Rect area{0, 0, 630, 415};
    if (MainWindow() != nullptr)
        (void)platform::GetClientRect(MainWindow(), &area);
    const int width = std::max(630, area.Width());
    const int height = std::max(415, area.Height());
    (void)platform::MoveWindow(window, 0, 0, width, height, true);
}

// Leaves the result file in place, so copying, reporting and saving still work once the window is
// closed. The handle is cleared so that nobody uses a destroyed window.
void CloseResultWindow(HWND window)
{
    ResultWindowState& s = State();
    (void)platform::DestroyWindow(window);
    s.window = nullptr;
    s.text.clear();
    s.text.shrink_to_fit();
}

platform::INT_PTR ResultWindowProc(HWND window, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ResultWindowState& s = State();
    switch (message)
    {
    case platform::WM_INITDIALOG:
        s.window = window;
        platform::ShowWindow(platform::GetDlgItem(window, ResultListView), platform::SW_HIDE);
        platform::ShowWindow(platform::GetDlgItem(window, ResultTextField), platform::SW_HIDE);
        (void)platform::GetClientRect(window, &s.lastClient);
        return 1;
    case platform::WM_SIZE:
    {
        platform::Rect client{};
        (void)platform::GetClientRect(window, &client);
        // A width of 0 means that no size has been recorded yet; there is no difference to apply,
        // and the size is just stored for the next time.
        if (s.lastClient.Width() > 0)
            ArrangeByIdRanges(window, client.Width() - s.lastClient.Width(), client.Height() - s.lastClient.Height());
        s.lastClient = client;
        return 1;
    }
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_F5 || wParam == platform::VK_F6)
        {
            ApplyResultFunctionKey(window, ReadFunctionKeyCommand(), (platform::GetKeyState(platform::VK_CONTROL) & 0x8000) != 0);
            return 1;
        }
        return 0;
    case platform::WM_CLOSE:
        CloseResultWindow(window);
        return 1;
    case ResultWorkshopMessage:
    {
        // This is the text that was really studied, which may be the lemmatised variable and not
        // the question chosen by the user.
        const int question = ResultsLexicon().studiedQuestion;
        CloseResultWindow(window);
        (void)CreateTextWorkshop(TheSurvey(), question);
        return 1;
    }
    case platform::WM_COMMAND:
        break;
    default:
        return 0;
    }
    // The low 16 bits of wParam carry the control's identifier.
    switch (static_cast<int>(wParam & 0xFFFF))
    {
    // The window goes once its button is done with the click (destroyed
    // inside it, the button would keep the mouse and the panel's next click be lost).
    case platform::IDCANCEL:
    case ResultOtherButton:
        (void)platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
        return 1;
    case ResultTransferButton:
        if (!s.file.empty())
            (void)TransferTextFile(s.file, TransferAsk);
        return 1;
    case ResultOptionsButton:
        // The segments' own options lead on to their result window; the list stays as it is.
        if (TextResultsMode() == SegmentsResult)
        {
            (void)RunRepeatedSegments(TheSurvey(), ResultsLexicon().studiedQuestion);
            return 1;
        }
        if (!Recompute(window))
            CloseResultWindow(window);
        return 1;
    case ResultWorkshopButton:
        (void)platform::PostMessage(window, ResultWorkshopMessage, 0, 0);
        return 1;
    default:
        return 0;
    }
}

} // namespace

LexicalResultSettings& LexicalResultOptions()
{
    static LexicalResultSettings settings;
    return settings;
}

int& TextResultsMode()
{
    static int mode = 0;
    return mode;
}

TextLexicon& ResultsLexicon()
{
    static TextLexicon lexicon;
    return lexicon;
}

// Returned by reference so that a caller can put another asker in place of the dialogs. An asker
// that returns false stops the computation.
ResultOptionsAsker& AskResultOptions()
{
    static ResultOptionsAsker asker = RunResultOptionsDialog;
    return asker;
}

HWND LexicalResultWindow() { return State().window; }

void CloseLexicalResultWindow()
{
    if (State().window != nullptr)
        CloseResultWindow(State().window);
}
const std::string& LexicalResultText() { return State().text; }
const std::string& LexicalResultFile() { return State().file; }

// Returns 1 when a new result is stored and 0 otherwise. The text is emptied at the start, whereas
// the file is replaced only on success. Only questions of type 6 are accepted.
int ComputeLexicalResult()
{
    SurveyDocument& doc = TheSurvey();
    const int kind = TextResultsMode();
    const int question = CurrentQuestion();
    State().text.clear();
    if (question < 0 || question >= doc.QuestionCount() || doc.Question(question).Type != 6)
        return 0;
    // Two separate ranges of kinds are handled; a kind between or outside them gets the message
    // and no result.
    if ((kind < WordListResult || kind > CategoryWordsResult) && (kind < CrossTableResult || kind > SpecificWordsResult))
    {
        ShowShellMessage(13273, "La fonction est en cours d'implémentation.", {});
        return 0;
    }
    LexicalResultSettings& o = LexicalResultOptions();
    // Starting values for the first word or table result, set before its dialog opens and only
    // once, so the user's later choices are kept. Segments and verbatim listings do not use up
    // this first time.
    if (o.firstUse && kind != SegmentsResult && kind != VerbatimResult)
    {
        ResultsLexicon().options.ignoreToolWords = true;
        o.groupByRoot = false;
        o.firstUse = false;
    }
    if (kind == VerbatimResult)
    {
        ResultsLexicon().options.ignoreToolWords = true;
        ResultsLexicon().options.ignoreWordsWithDigits = true;
    }
    if (const char* options = OptionsTemplate(kind); options != nullptr && !AskResultOptions()(options))
        return 0;
    // The kinds with a context variable ask twice, first for the lexicon and then for the table.
    // Refusing either one stops before the lexicon is rebuilt.
    if (kind >= CrossTableResult && !AskResultOptions()("IDD_205_TABLEX"))
        return 0;
    // The main words by category read the categorised lemmatised text, the
    // other results the lemmatised text when asked: it becomes the studied question.
    const bool lemmatised = o.useLemmatised && kind != CategoryWordsResult && kind != VerbatimResult;
    const int studied = kind == CategoryWordsResult ? LemmatisedTextOf(doc, question, NameCategorised, LemmaCategories)
                        : lemmatised            ? LemmatisedTextOf(doc, question, NameLemmatised, LemmaCompoundWords)
                                                : question;
    if (studied < 0 || !PrepareResultsLexicon(doc, studied))
        return 0;
    // The options of the lexicon (kind 1, and the context kinds that reuse them) may group the words by root.
    if (o.groupByRoot && (kind == WordListResult || kind >= CrossTableResult))
        GroupByRoot(ResultsLexicon(), o.rootLength);
    // The title keeps the name of the question chosen by the user, even when its lemmatised
    // variable is the text being studied.
    const std::string name = GetQuestionName(doc, question);
    std::string text;
    switch (kind)
    {
    case CategoryWordsResult:
        text = CategoryWordsResultText(ResultsLexicon(), name, o.categories, o.maxWords, o.minFrequency);
        break;
    case WordListResult:
        text = WordListResultText(ResultsLexicon(), name, o.maxWords, o.minFrequency, lemmatised);
        break;
    case SegmentsResult: text = SegmentsResultOf(doc, studied, name); break;
    case VerbatimResult: text = VerbatimListingResult(doc, question); break;
    default: text = TableResult(doc, studied, kind, lemmatised ? question : -1); break;
    }
    // The result builders report failure through an empty text, for instance when there is no
    // closed variable or no segment listed.
    if (text.empty())
        return 0;
    State().text = text;
    ReplaceResultFile(text);
    return 1;
}

HWND OpenLexicalResultWindow()
{
    if (State().window != nullptr)
        CloseResultWindow(State().window);
    // One analysis view at a time: the results take the place of the active one.
    CloseActiveView();
    // The dialog procedure stores the handle in the state while the dialog is being initialised,
    // and hides both views until a result is ready.
    HWND window = CreateModelessDialog(LexicalResultTemplate, ResultWindowProc, 0, MainWindow());
    if (window == nullptr)
        return nullptr;
    // The window must exist first because the result is written into its controls. On failure it
    // is destroyed and the caller gets null.
    if (!Recompute(window))
    {
        CloseResultWindow(window);
        return nullptr;
    }
    // The move changes the size, and the resulting WM_SIZE spreads the controls over the new area.
    FillMainClientArea(window);
    platform::ShowWindow(window, platform::SW_SHOW);
    return window;
}

void CopyLexicalResultToClipboard()
{
    if (!State().file.empty())
        (void)TransferTextFile(State().file, TransferClipboard);
}

void PutLexicalResultInReport()
{
    if (!State().file.empty())
        (void)TransferTextFile(State().file, TransferReport);
}

void SaveLexicalResult(const std::string& path)
{
    if (State().file.empty())
        return;
    // An empty path leaves the choice of destination to the transfer; a given path is written
    // directly.
    if (path.empty())
        (void)TransferTextFile(State().file, TransferFile);
    else
        (void)CopyFileOver(path, State().file);
}

void ApplyResultFunctionKey(HWND window, int command, bool ctrl)
{
    // Commands 3 and 5 widen, 2 and 4 narrow, others do nothing. Command 3 alone adds 5 to the
    // columns; command 4 with Ctrl takes 1 away.
    const int step = ctrl ? 1 : 5;
    const int change = command == 3 || command == 5 ? step : command == 2 || command == 4 ? -step : 0;
    if (change != 0)
        WidenListViewColumns(platform::GetDlgItem(window, ResultListView), change);
}

// The hundreds of a control's identifier say how it follows the window: 1 grows both ways, 2 in
// width, 3 in height, 4 moves right, 5 moves down, 6 moves both ways. With dx = 40, control 250
// becomes 40 wider and control 410 shifts 40 to the right. Other identifiers stay put, so a new
// control must be numbered to suit its place.
void ArrangeByIdRanges(HWND window, int dx, int dy)
{
    struct Shift
    {
        HWND window;
        int dx;
        int dy;
    };
    Shift shift{window, dx, dy};
    // The enumeration ends before the call returns, so passing the address of a local is enough.
    platform::EnumChildWindows(
        window,
        [](HWND child, platform::LPARAM data) -> platform::BOOL
        {
            const Shift& s = *reinterpret_cast<const Shift*>(data);
            // The enumeration also reaches the children of controls, such as a list view's header;
            // those belong to their own parent and are passed over. Returning 1 carries on to the
            // next window.
            if (platform::GetParent(child) != s.window)
                return 1;
            const int range = platform::GetDlgCtrlID(child) / 100;
            if (range < 1 || range > 6)
                return 1;
            platform::Rect r{};
            (void)platform::GetWindowRect(child, &r);
            // Window rectangles are in screen coordinates, but a child is moved in its parent's
            // client coordinates.
            platform::Point corner{r.left, r.top};
            (void)platform::ScreenToClient(s.window, &corner);
            const bool wider = range == 1 || range == 2;
            const bool taller = range == 1 || range == 3;
            const bool right = range == 4 || range == 6;
            const bool down = range == 5 || range == 6;
            (void)platform::MoveWindow(child, corner.x + (right ? s.dx : 0), corner.y + (down ? s.dy : 0),
                                       r.Width() + (wider ? s.dx : 0), r.Height() + (taller ? s.dy : 0), true);
            return 1;
        },
        reinterpret_cast<platform::LPARAM>(&shift));
}

} // namespace quorin
