#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The lexical results window ("Résultat de l'analyse lexicale"): one result
// of the text workshop on the studied text question over the selection,
// asked, computed and shown as a list view (tabular kinds) or as a text
// (verbatim kinds), with its transfer, its options again and the workshop.
namespace quorin
{

class TextLexicon;
struct SurveyDocument;

enum LexicalResultKind : int
{
    WordListResult = 1,
    VerbatimResult = 2,
    SegmentsResult = 3,
    CategoryWordsResult = 4,
    CrossTableResult = 11,
    CategorySummaryResult = 12,
    CharacteristicAnswersResult = 13,
    SpecificWordsResult = 14,
};

inline constexpr const char* LexicalResultTemplate = "IDD_205_VISURESLEX";
inline constexpr int ResultListView = 101;
inline constexpr int ResultTextField = 102;
inline constexpr int ResultCaption = 200;
inline constexpr int ResultTransferButton = 5;
inline constexpr int ResultOptionsButton = 6;
inline constexpr int ResultOtherButton = 7;
inline constexpr int ResultWorkshopButton = 8;
inline constexpr std::size_t VerbatimShownLimit = 15000;

// The panel's settings, kept for the run of the program.
struct LexicalResultSettings
{
    int maxWords = 50;
    int minFrequency = -1; // set when first shown: the mean occurrences per word plus 1
    bool groupByRoot = true;
    int rootLength = 6;
    int contextVariable = -1;
    bool firstUse = true;
    // "Verbes, noms, adjectifs": the categories shown (in the order of
    // GrammaticalCategories) and whether the lemmatiser is to run again.
    bool categories[5] = {true, true, true, false, false};
    bool relemmatise = false;
    // "Utiliser le texte lemmatisé": the words, segments and context results
    // read the question's lemmatised text variable.
    bool useLemmatised = false;
};

LexicalResultSettings& LexicalResultOptions();
// The kind of the next window (the panel button's number less 2000).
int& TextResultsMode();
// The lexicon the results are computed on.
TextLexicon& ResultsLexicon();

// The options of a kind, asked by the dialogs ("IDD_205_LEXIQUES",
// "IDD_205_TABLEX", "IDD_205_SEGREP"); false when cancelled. A test puts its
// own answer in place.
using ResultOptionsAsker = std::function<bool(const char* templateName)>;
ResultOptionsAsker& AskResultOptions();
bool RunResultOptionsDialog(const char* templateName);

// Creates the window modeless over the main window and computes the kind;
// null when the options were cancelled or the computation failed.
platform::HWND OpenLexicalResultWindow();
platform::HWND LexicalResultWindow();
// Destroys the window and frees its result text (Escape does the same).
void CloseLexicalResultWindow();
// "Verbes, noms, adjectifs" (kind 4) and the question's categorised
// lemmatised text it reads ("_LC", -1 while there is none).
inline constexpr const char* CategoryOptionsTemplate = "IDD_205_CATSYNT";
int CategorisedVariable(const SurveyDocument& doc, int question);
// The question's lemmatised text variable ("_L"), -1 when it does not exist.
int LemmatisedVariable(const SurveyDocument& doc, int question);
// The lexicon of the studied question over the selection, sorted by
// occurrences; false when it could not be built.
bool PrepareResultsLexicon(SurveyDocument& doc, int question);
// The kind's computation into the result text and its temporary file; 0 when
// cancelled or failed.
int ComputeLexicalResult();
const std::string& LexicalResultText();
const std::string& LexicalResultFile();

// The output transfer of the result file (choices 4 and 3); a copy under a name.
void CopyLexicalResultToClipboard();
void PutLexicalResultInReport();
void SaveLexicalResult(const std::string& path);

// F5/F6 widen the columns by 5, with Shift they narrow; with Ctrl the step is 1.
void ApplyResultFunctionKey(platform::HWND window, int command, bool ctrl);
// Moves or stretches the controls by their id ranges after a change of size.
void ArrangeByIdRanges(platform::HWND window, int dx, int dy);

} // namespace quorin
