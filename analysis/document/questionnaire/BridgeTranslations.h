#pragma once

#include "analysis/document/questionnaire/TranslationEditor.h"

#include <string>
#include <vector>

// The texts of the main program's study that the translation editor shows
// beside the questionnaire's, exchanged with the companion library through
// two files of this run's temporary folder (private to the user, deleted
// after each exchange). Without the library there are none.
namespace quorin
{

struct SurveyDocument;

// The study the library is told of: the questionnaire path with ".hyp".
std::string BridgeStudyFile(const SurveyDocument& doc);
// The library's reply read line by line: after its header line, each line
// holds one text in every language of the languages file (column i is
// language i); the reference is the questionnaire language's column, entry
// k's translation its language's column, a missing column an empty text.
// At most MaximumExtraTexts.
std::vector<ExtraText> ParseBridgeTexts(const SurveyDocument& doc, const std::string& reply);
// The file sent back: the questionnaire language's code and the entries'
// codes, then one line per extra text (reference, then its translations),
// each separated by tabs, line breaks in a text written "^p".
std::string FormatBridgeTranslations(const SurveyDocument& doc, const std::vector<ExtraText>& extras);

std::vector<ExtraText> GetExtraTextsFromBridge(const SurveyDocument& doc);
// 1 when the library took the file; 0 without a library or extra texts.
int SendTranslationsToBridge(const SurveyDocument& doc, const std::vector<ExtraText>& extras);

} // namespace quorin
