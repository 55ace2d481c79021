#pragma once

#include <string>
#include <vector>

// The comparison of the lexicon with a reference dictionary ("word count"
// lines): both lists normalised and merged word by word, each common word
// given a specificity indicator (ratio of frequencies or comparison of
// frequencies), and the listing of the remarkable words.
namespace quorin
{

class TextLexicon;

enum ComparisonBits
{
    KeepSignificantWords = 2,
    IgnoreRareTextWords = 4,
    LimitComparedWords = 8,
    SeparateByDirection = 16,
    ListTextOnlyWords = 32,
    ListReferenceOnlyWords = 64,
    ComparedMarkedWordsOnly = 128,
    CommonWordsBases = 256,
};

struct ComparisonOptions
{
    int bits = KeepSignificantWords | IgnoreRareTextWords | LimitComparedWords | SeparateByDirection | ComparedMarkedWordsOnly |
               CommonWordsBases;
    int indicator = 0; // 0 ratio of frequencies, 2 comparison of frequencies
    int minTextFrequency = 5;
    int listLimit = 20;
};
ComparisonOptions& ReferenceComparison();

inline constexpr double AbsentFromReference = 32767.0;

struct ComparedWord
{
    std::string word;
    long long text = 0;      // t
    long long reference = 0; // r
    double indicator = 0.0;  // v
};

struct ComparisonResult
{
    std::vector<ComparedWord> words; // the union, in merge order
    std::vector<int> kept;           // listed words, sorted
    long long textTotal = 0, referenceTotal = 0;
    long long common = 0, commonText = 0, commonReference = 0;
    double base1 = 0.0, base2 = 0.0; // N1, N2
    int textOnly = 0, referenceOnly = 0;
    bool proportionsUndefined = false; // a base is 0
};

// "word TAB count" lines, sorted by their word, without a final line break;
// a blank, ':', '=' or TAB separates the parts on reading.
std::string NormalizeDictionaryText(const std::string& text);
[[nodiscard]] bool NormalizeDictionaryFile(const std::string& path);
// The two files normalised and merged into output: counts of shared words
// added, comment lines (a quote first) left out.
[[nodiscard]] bool MergeDictionaryFiles(const std::string& first, const std::string& second,
                                        const std::string& output);
// Every word not deleted (with ComparedMarkedWordsOnly and some word marked, the
// marked ones) as "word TAB occurrences", normalised.
std::string LexiconAsDictionaryText(const TextLexicon& lexicon, int bits);
[[nodiscard]] bool WriteLexiconAsDictionary(const TextLexicon& lexicon, const std::string& path);
[[nodiscard]] bool AddLexiconToReferenceDictionary(const TextLexicon& lexicon, const std::string& reference);
[[nodiscard]] bool WriteLexiconToReferenceDictionary(const TextLexicon& lexicon, const std::string& reference);

// The indicator of one word: 32767 when p2 is 0, else p1 / p2 or the
// two-proportion statistic, negated when p2 > p1.
double ComparisonIndicator(int indicator, double p1, double p2, double n1, double n2);
// 100 - 100 (2 Phi(|v|) - 1).
double TwoSidedRisk(double v);
ComparisonResult CompareWordLists(const std::string& textList, const std::string& referenceList,
                                  const ComparisonOptions& options);
std::string FormatComparisonLine(const ComparisonResult& result, int word, const ComparisonOptions& options);
std::string FormatComparisonListing(const ComparisonResult& result, const ComparisonOptions& options);

} // namespace quorin
