#pragma once

#include "analysis/text/workshop/ButtonRows.h"

#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/concordance/RelativeLexicons.h"
#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/tables/LexicalTable.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

// The text workshop ("Atelier lexical"): a frame holding the lexicon pane
// and the concordance pane over the lexicon of the studied text question.
// One workshop at a time; its view is remembered for the program run.
namespace quorin
{

struct SurveyDocument;

enum WorkshopView
{
    ObservationsView = 0,
    CorpusView = 1,
    EnvironmentView = 2,
    LexicalTableView = 3,
    SpecificWordsView = 4,
    ContextSummaryView = 5,
    IndexView = 6,
};

// Pane sizes of the frame's layout at opening: the lexicon column's width,
// the illustration panel's and the coding panel's heights (the splitters change them).
inline constexpr int WorkshopLexiconListWidth = 200;
inline constexpr int WorkshopIllustrationHeight = 100;
inline constexpr int WorkshopCodingPanelHeight = 220;

// Control ids inside the panes.
inline constexpr int LexiconListId = 3;
inline constexpr int MarkedLineId = 17;
inline constexpr int AnswerTextId = 14;
inline constexpr int LexiconSummaryId = 27;
inline constexpr int ObservationPanelId = 28;
// The two status panels' height above the marked-words line.
inline constexpr int WorkshopStatusHeight = 88;
inline constexpr int IllustrationPanelId = 10;
inline constexpr int ActiveLineId = 32;
inline constexpr int ConcordanceListId = 3;
inline constexpr int ConcordanceHeaderId = 27;
inline constexpr int ConcordanceModeButton = 43; // "Concordance"
inline constexpr int ConcordanceTransferButton = 22; // "Transférer": the environment's verbatim
inline constexpr int RelativeModeButton = 44;    // "Lexiques relatifs"
inline constexpr int RelativeListId = 58;        // 58 + slot, headers 68 + slot, footers 78 + slot
inline constexpr int RelativeHeaderId = 68;
inline constexpr int RelativeFooterId = 78;

// Where the answers come from: the document, or a test corpus.
struct WorkshopSource
{
    int observationCount = 0;
    SelectedAnswerReader read;
    std::string questionnairePath; // the lexicon file goes beside it
    std::string variable;          // the studied question's name
    std::string surveyPath;
    // The table views' criterion over the same answers; false when there is none.
    std::function<bool(LexicalTableSource&)> criterionTable;
    // The values of the illustrative variables of an observation ("" none chosen).
    std::function<std::string(int observation)> illustration;
};

struct WorkshopSession
{
    WorkshopSource source;
    TextLexicon lexicon;
    Concordance concordance;
    RelativeLexicons relative;
    int view = ObservationsView;
    bool expressionMode = false; // "Lexique :" on "Expressions"
    int corpusFragment = 0;      // the corpus view's fragment
    bool contentAnalysisMode = false;
    platform::HWND frame = nullptr;
    platform::HWND lexiconPane = nullptr;
    platform::HWND concordancePane = nullptr;
    int currentObservation = 0;
    // The lexicon column's width, changed by dragging its border.
    int lexiconPaneWidth = WorkshopLexiconListWidth;
    // The illustration panel's height (0 while it is hidden) and the coding panel's.
    int illustrationHeight = WorkshopIllustrationHeight;
    int codingPanelHeight = WorkshopCodingPanelHeight;
    int concordanceMode = 0; // 0 the concordance, 1 the relative lexicons
    bool relativeStale = true;
    // The relative lists' word column in dialog units: as wide as their
    // longest word, widened or narrowed by F5 / Shift+F5.
    int relativeWordColumn = 0;
    int relativeColumnWidening = 0;
    bool helpPushed = false;
    // Whether the saved lexicon is taken up again: -1 asks, 0 builds afresh,
    // 1 resumes (the choice of "Atelier lexical", used by the next opening).
    int resumeChoice = -1;
    // For the next opening without a saved lexicon: "Options par défaut" was
    // unticked, the construction options are asked before the build.
    bool constructionAsked = false;
    // The items of the last word menu opened over the answer text.
    std::vector<WordMenuItem> lastWordMenu;
    // What closing opens in the workshop's place: -1 nothing (set at each
    // opening), 1 the table of counts returnTable built from the text.
    int returnKind = -1;
    std::string returnTable;
    // Told when the frame opens and closes (the coding panel's hooks follow it).
    std::function<void()> onOpened;
    std::function<void()> onClosed;
};

WorkshopSession& Workshop();
platform::HWND TextWorkshopWindow();
// A visible control of a pane (placed by the layout).
// The command buttons under the lexicon list laid out across a column of
// that width: each as wide as the longest label it shows in any view (never
// less than a sixth of the column), rows filled in order.
std::vector<ButtonPlace> CommandButtonPlaces(int columnWidth);
// The height under the lexicon list with that many rows of command buttons
// (the marked-words and active-word lines, the rows, the mark buttons).
int WorkshopSummaryHeightFor(int commandRows);

platform::HWND CreateWorkshopControl(platform::HWND pane, const char* className, int id, unsigned style,
                                     const std::string& text = std::string());

// Builds the lexicon (reusing the question's lexicon file when the user
// agrees), asks before a lexicon too large for the list; false when the
// workshop is not to open.
[[nodiscard]] bool PrepareWorkshopLexicon(WorkshopSource source, bool ctrlDown);
// The frame over the prepared lexicon; null when it was not prepared.
platform::HWND CreateTextWorkshop(WorkshopSource source, bool ctrlDown, bool contentAnalysis = false);
// The studied question of the document; a question that is not a text
// question opens nothing.
platform::HWND CreateTextWorkshop(SurveyDocument& doc, int question, bool contentAnalysis = false);
WorkshopSource DocumentWorkshopSource(SurveyDocument& doc, int question);

// Saves the lexicon file, frees the work data and destroys the frame; then
// opens the analysis window on the table handed over (returnKind 1).
void CloseTextWorkshop();
// Ctrl on "Regrouper" in word mode: the marked words (all listed words when
// none is marked), at most 255, with their occurrences become a table of
// counts headed "Mots\tNb.Cit.", analysed once the workshop has closed.
std::string WordCountTableText(const TextLexicon& lexicon);
void AnalyseWordsAsCountTable();
// "Analyser" in a table view: the shown table (its column titles, then its
// rows, cells joined by TAB) as a table of counts; empty without a table.
std::string ShownTableCountText();
// Closes the workshop (once the click is over) on the table of counts,
// which the analysis window then opens.
void AnalyseAsCountTable(const std::string& table);
void ShowWorkshopView(int view);
// The panes fitted to the frame's client area.
void LayOutTextWorkshop();
// The lexicon pane right of the lexicon column, in its client pixels: the
// coding panel on top when it is open (codingBottom its lower edge, -1 when
// it has no splitter), the answer text, the illustration panel at the
// bottom while it is shown (illustrationTop, else -1).
struct WorkshopArea
{
    int left = 0;
    int width = 0;
    int top = 0;
    int bottom = 0;
    int answerTop = 0;
    int answerBottom = 0;
    int illustrationTop = -1;
    int codingBottom = -1;
};
WorkshopArea WorkshopRightArea();
// The lexicon list, the marked-words lines and the answer text filled again.
void RefreshLexiconPane();
// The illustration panel filled with the current observation's values.
void ShowIllustrationText();
// The lexicon summary and the current-observation panel written again.
void ShowLexiconStatus();
// The selection changed: the lexicon is built again, view 0 shown.
void RefreshWorkshopSelection();
// The concordance of the word (its group text for a group head), shown in
// the environment view.
void ShowWordEnvironment(int word);
// The concordance of a typed pole (a word, or "label=word=..."), shown in
// the environment view; a pole without a word character changes nothing.
void ShowPoleEnvironment(const std::string& pole);
// The concordance list, its header and options filled again from the settings.
void RefreshConcordancePane();
// "word\tocc" rows of the lexicon list in display order, at most the row limit.
std::string FormatListedWord(const TextLexicon& lexicon, int position);
std::string WorkshopTitle();
// Without a saved lexicon, whether its construction options are asked
// first: the user unticked "Options par défaut" (asked), or the selected
// answers hold more than LongTextCharacters characters.
inline constexpr long long LongTextCharacters = 5000000;
bool ConstructionOptionsDue(bool asked, const WorkshopSource& source);
// Escape (back to the observations, then closing) and F12 (the next sort order).
void HandleWorkshopKey(int virtualKey);
// 0 the concordance list, 1 the relative lexicons of the active slots
// (counted again when a search was made since).
void SetConcordanceMode(int mode);

} // namespace quorin
