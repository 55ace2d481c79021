#pragma once

#include "analysis/document/exchange/TextComputations.h"

#include <string>
#include <vector>

// The per-observation values of the lexical variables: measures and closed
// categories on the marked words, and the modified texts.
namespace quorin
{

class TextLexicon;
struct NavigationSettings;

// What a lexical variable holds (its source, kept in the variable's
// working[TextSourceSlot] while it is computed).
enum RecodeKind
{
    RecodeYesNo = 1,
    RecodeMarkedCategories = 3,
    RecodeOccurrences = 4,
    RecodeBanality = 5,
    RecodeReducedText = 6,
    RecodeLinkedText = 7,
    RecodeWordIntensity = 9,
    RecodeIntensity = 10,
    RecodeWordOccurrences = 11,
    RecodeLemmatisedText = 12,
    RecodeLength = 13,
    RecodeRichness = 14,
    RecodeLexiconText = 15,
    RecodeMainWordsText = 16,
    RecodeCategoryText = 17,
    RecodeMainWordCategories = 18,
    RecodeMainMeasures = 19,
};

// The slots of QuestionRecord::working that a text-analysis variable uses
// while it is computed: its source kind, a number (word, theme, measure) and
// the question whose answers it reads.
inline constexpr int TextSourceSlot = 0;
inline constexpr int TextNumberSlot = 1;
inline constexpr int TextQuestionSlot = 2;

struct RecodingState
{
    int importantWordCount = 20;
    bool importantWordCounts = false;
    int splitWordCount = 20;
    int maxCategories = 255;
    bool repeatedWords = false;
    bool tooManyCategories = false;
    bool categoriesOverflow = false;
    int mostCategoriesUsed = 1;
    // In expression mode: the expressions recoded (each with its variants),
    // category k + 1 being expressions[k].
    std::vector<std::string> expressions;
};
RecodingState& Recoding();

// The number slot of a variable recoded from the expression list.
inline constexpr int RecodeFromExpressions = -1;

// Expression mode, kinds 1 (1 when one of the recoded expressions occurs,
// else 2), 3 (the number of each one that occurs, once) and 4 (their
// occurrences, missing when none occurs).
TextComputedValue ComputeExpressionCategories(int kind, const std::string& answer);
// Expression mode, kinds 6 (the stretches covered by the expressions of the
// list, " / " between them) and 7 (the whole answer, the separators inside a
// covered stretch made '_').
std::string BuildExpressionText(const TextLexicon& lexicon, int kind, const std::string& answer);

// Numbers the listed words 1, 2, ... in display order (the marked ones when
// any is marked) into their answerFlags, every other word 0; at most limit.
int NumberListedWords(TextLexicon& lexicon, int limit);

// The value of a measure or closed kind for one answer; measure is the name
// kind of kind 19 (10 banality, 11 length, 12 richness), the word number of 9 and 11.
TextComputedValue ComputeLexicalMeasure(const TextLexicon& lexicon, NavigationSettings& navigation, int kind,
                                        int number, int observation, const std::string& answer);
// The texts of kinds 6, 7, 15 and 16.
std::string LinkMarkedWords(const TextLexicon& lexicon, const std::string& answer);
std::string BuildTransformedText(const TextLexicon& lexicon, int kind, int observation, const std::string& answer);
std::string BuildMainWordsText(const TextLexicon& lexicon, const std::string& answer);
// The text of one category of a categorised lemmatised answer (words
// "lemma_X"), for the name kind of the variable: 1 verbs, 2 nouns, 3
// adjectives, 6 unknown words and proper nouns (each word after a blank),
// 7 the lemmatised text and 9 the reduced text (the separators kept).
std::string BuildCategoryText(const std::string& categorised, int nameKind);
// Runs of blanks made one blank, leading and trailing ones removed.
std::string CollapseBlanks(const std::string& text);

} // namespace quorin
