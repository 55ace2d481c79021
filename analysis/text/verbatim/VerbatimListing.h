#pragma once

#include "analysis/text/lexicon/LexiconBuild.h"
#include "analysis/text/tables/LexicalTable.h"

#include <functional>
#include <string>
#include <vector>

// The verbatim listing: the answers of the studied text question with their
// numbers, lexical measures and illustrative values, grouped by the
// categories of a closed question, ordered, limited, merged when similar and
// cut to the pieces that hold a marked word.
namespace quorin
{

class TextLexicon;
struct SimilarityRules;
struct VerbatimSettings;

// Where the listing reads the survey.
struct VerbatimSource
{
    int observationCount = 0;
    SelectedAnswerReader read;
    std::string questionName;
    std::string questionLabel;
    // The current stratum's name, empty when the whole sample is analysed.
    std::string stratumName;
    // The grouping question, when it is a closed one: its codes, categories and name.
    std::function<void(int observation, std::vector<int>& codes)> groupingCodes;
    int groupingCategoryCount = 0;
    std::function<std::string(int category)> groupingLabel;
    std::string groupingName;
    // The illustrative variable's value (32767 missing) and text.
    std::function<double(int observation)> illustrativeValue;
    std::function<std::string(int observation)> illustrativeText;
    // The navigation filter of 0x1000 (every observation passes when empty) and its wording.
    std::function<bool(int observation)> passesFilter;
    std::string filterText;
    std::string profileText;
    // The grouping question as a lexical-table criterion (key 5 scores).
    LexicalTableSource groupingTable;
    // The characteristic answers: marks the specific words of a group's
    // category in the lexicon; false skips the group (none can be marked).
    std::function<bool(int category)> markGroupWords;
    // The workshop's expression mode: the cited elements are the expressions,
    // the only measure their count, and the upper-casing theirs.
    bool expressionMode = false;
};

// The measures of one answer.
struct AnswerMeasures
{
    int words = 0;       // M
    int markedWords = 0; // MM
    double banality = 0; // B
    double intensity = -1; // I
};

AnswerMeasures ComputeAnswerMeasures(const TextLexicon& lexicon, const std::string& text);
// The occurrences in the answer of the expressions of the list: only the
// selected ones while the expression filter keeps the answers holding one.
int AnswerExpressionCount(const std::string& text);
// The answer reduced to its pieces holding a marked word, joined by " / ".
std::string CutToMarkedPieces(const TextLexicon& lexicon, const std::string& text, int environmentLimit);
// Every marked accepted word of the text in upper case.
void UpperCaseMarkedWords(const TextLexicon& lexicon, std::string& text);

struct VerbatimListing
{
    std::string text;
    int listed = 0;
    std::vector<int> ranks; // per observation, 32767 when not listed
};

VerbatimListing ListVerbatimAnswers(const TextLexicon& lexicon, const VerbatimSettings& settings,
                                    const SimilarityRules& rules, const VerbatimSource& source);

} // namespace quorin
