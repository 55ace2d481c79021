#pragma once

// "Recodage d'après le lexique des mots": the choice of the variable to make
// from the workshop's lexicon of the studied question, made at once; or the
// main lexical variables, or the explanation of the thematic analysis.
#include <functional>
#include <string>

namespace quorin
{

struct SurveyDocument;

inline constexpr const char* RecodingTemplate = "IDD_200_RECLEX";

enum RecodingControl
{
    RecodeClosedRadio = 11,
    RecodeYesNoRadio = 12,
    RecodeMarkedRadio = 16,
    RecodeTextRadio = 15,
    RecodeReducedRadio = 14,
    RecodeLinkedRadio = 26,
    RecodeMainWordsRadio = 31,
    RecodeSplitSeparatorsRadio = 27,
    RecodeSplitWordsRadio = 28,
    RecodeMeasuresRadio = 10,
    RecodeOccurrencesRadio = 21,
    RecodeIntensityRadio = 22,
    RecodeBanalityRadio = 20,
    RecodeLengthRadio = 25,
    RecodeRichnessRadio = 30,
    RecodeEachWordCombo = 45,
    RecodeImportantCount = 8,
    RecodeImportantCounts = 39,
    RecodeImportantLabel = 34,
    RecodeSeparatorsEdit = 7,
    RecodeSplitCountEdit = 29,
    RecodeSplitWordsLabel = 38,
    RecodeNoMarkNote = 19,
    RecodeFilterText = 32,
    RecodeMainVariablesButton = 37,
    RecodeThemesButton = 40,
};

// The dialog for the workshop's studied question, then its outcome; the
// index of the variable created, else -1.
int RecodeByLexicon(SurveyDocument& doc);

// The change of statistical unit that makes a survey of the pieces of a text
// question's answers (at the separators, or every wordCount words when it is
// above 0); installed by the program, true when the new survey is open.
using AnswerSplitter = std::function<bool(SurveyDocument& doc, int question, const std::string& separators,
                                          int wordCount)>;
AnswerSplitter& TextAnswerSplitter();
// The question asked before a split: it names the two numeric variables the
// change of statistical unit appends to the new survey.
inline constexpr const char* SplitQuestionText =
    "Une nouvelle enqu\xEAte va \xEAtre g\xE9n\xE9r\xE9" "e. Les variables num\xE9riques suppl\xE9mentaires "
    "'INDICE' et 'ORIGINE' indiqueront le rang et la provenance de chaque partie fractionn\xE9" "e.";
// Asks first, then splits the question's answers into the new survey; false
// when declined, when no splitter is installed or when the split failed.
bool SplitAnswersIntoSurvey(SurveyDocument& doc, int question, const std::string& separators, int wordCount);

} // namespace quorin
