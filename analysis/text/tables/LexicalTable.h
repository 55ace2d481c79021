#pragma once

#include "analysis/text/lexicon/LexiconBuild.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The lexical cross table: the lexicon's listed words crossed with the
// categories of a closed question (the criterion), with row and column
// percentages, the specificity index of each cell, the specific words of each
// category and the notes that describe the table.
namespace quorin
{

class TextLexicon;

inline constexpr double ExclusiveSpecificity = 320.0;
inline constexpr double UndefinedSpecificity = 321.0;

enum LexicalTableKind : int
{
    ValuesTable = 0,
    SpecificWordsList = 1,
    CategorySummary = 2,
};

// Bits of LexicalTableSettings::options ([PARAMETRES] optionsspeclex).
enum LexicalTableOption : int
{
    ShowValue = 0x1,
    WholeLexiconBase = 0x2,
    IncludeExclusiveWords = 0x4,
    IncludeWordsCommonToAll = 0x8,
    IncludeWordsCommonToSome = 0x10,
    UseSpecificityThreshold = 0x20,
    LimitWordsPerCategory = 0x40,
    MarkedWordsOnly = 0x100,
    UseFrequencyThreshold = 0x200,
    KeepNegative = 0x400,
    KeepPositive = 0x800,
    ShowCount = 0x1000,
};

// Value kinds of the values table.
enum LexicalValueKind : int
{
    CountValues = 1,
    RowPercentValues = 2,
    ColumnPercentValues = 4,
    SpecificityValues = 8,
};

// Kept for the run of the program. The specificity threshold is the retained
// level of the ratio scale (0) of the significance settings.
struct LexicalTableSettings
{
    int valueKind = CountValues;
    int options = 0x191D;
    int frequencyThreshold = 5;
    int frequencyThresholdScope = 2; // 0 every category, 1 at least one, 2 all together
    int wordsPerCategory = 20;       // [PARAMETRES] nbmaxspec
    bool chooseCategories = false;   // [PARAMETRES] expert
    int answerScoreMethod = 0;       // [PARAMETRES] methodedecalculspecifreponse
    int specificWordsOrder = 0;      // 0 lexicon order, 1 decreasing specificity
    bool Has(int bit) const { return (options & bit) != 0; }
};

LexicalTableSettings& LexicalTableOptions();

// What the counting pass reads: the studied question's answers over the
// selection and the criterion's category codes.
struct LexicalTableSource
{
    int observationCount = 0;
    SelectedAnswerReader read;
    // The criterion's answer slots of an observation (0 in a later slot is empty).
    std::function<void(int observation, std::vector<int>& codes)> criterionCodes;
    int categoryCount = 0;            // NbModalites of the criterion
    std::vector<int> categoryCounts;  // observations per category 0..NbModalites
    std::function<std::string(int category)> categoryLabel;
    std::string criterionName;
    // The expression rows (list items: each with its variants, and maybe its
    // count), counted when the table's rows are not the lexicon's words.
    std::vector<std::string> expressions;
};

// Category-exclusion bits.
inline constexpr unsigned char CategoryHasNoObservation = 1;
inline constexpr unsigned char CategoryLeftOut = 2;

struct LexicalTable
{
    int criterion = -1;
    int tableKind = ValuesTable;
    bool rowsAreWords = true;
    int rowCount = 0;
    int categoryCount = 0; // NbModalites; T is categoryCount + 1
    int activeCategoryCount = 0;
    bool countsValid = false;
    bool selectionAsked = false;
    bool markedOnly = false;
    std::vector<unsigned char> categoryExcluded;
    // [c][r] for c = 0..T; entries rowCount and rowCount + 1 hold the counted
    // and the occurrence totals.
    std::vector<std::vector<std::int32_t>> wordCounts;
    std::vector<std::vector<double>> rowSpecificity;
    std::vector<std::vector<std::int32_t>> sortedRows;
    std::vector<std::vector<char>> rowExcluded;
    std::vector<char> shownWord; // by word number
    std::vector<char> shownRow;  // by row, words and expressions alike
    std::vector<std::string> rowLabels; // the expression rows' texts (with their variants)
    std::vector<int> respondents; // by category, entry 1 of the category statistics
    std::vector<std::string> categoryLabels;
    std::string criterionName;

    int Total() const { return categoryCount + 1; }
    bool Excluded(int c) const { return categoryExcluded[static_cast<std::size_t>(c)] != 0; }
    std::int32_t Count(int c, int r) const { return wordCounts[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
    std::int32_t& CountedTotal(int c) { return wordCounts[static_cast<std::size_t>(c)][static_cast<std::size_t>(rowCount)]; }
    std::int32_t CountedTotal(int c) const { return Count(c, rowCount); }
    std::int32_t& OccurrenceTotal(int c) { return wordCounts[static_cast<std::size_t>(c)][static_cast<std::size_t>(rowCount) + 1]; }
    std::int32_t OccurrenceTotal(int c) const { return Count(c, rowCount + 1); }
    double Specificity(int c, int r) const { return rowSpecificity[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
    bool RowExcluded(int c, int r) const { return rowExcluded[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != 0; }
    int SortedRow(int c, int k) const { return sortedRows[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]; }
};

LexicalTable& CurrentLexicalTable();

// Allocation and counting pass over the selected observations (wait dialog
// "Construction du tableau lexical croisé").
void CountLexicalTable(LexicalTable& table, const TextLexicon& lexicon, const LexicalTableSource& source);
// The selection step: specificities, row exclusions, orders and shown words.
void SelectTableRows(LexicalTable& table, const TextLexicon& lexicon, const LexicalTableSettings& settings);
// Counting (when the counts are not valid), totals, marked-only and selection.
void ComputeLexicalTable(LexicalTable& table, const TextLexicon& lexicon, const LexicalTableSource& source,
                         const LexicalTableSettings& settings);
void FreeLexicalTable(LexicalTable& table);

double LexicalSpecificity(const LexicalTable& table, int row, int category, bool wholeLexiconBase);
// The threshold test of the ratio scale: 0.5 and 2.0 weigh alike.
bool PassesSpecificityThreshold(double value);
std::string FormatSpecificity(double value);

// The header line of the current kind (cells joined by TAB).
std::string FormatTableHeader(const LexicalTable& table, const LexicalTableSettings& settings);
// The number of presented lines of the current kind.
int PresentedRowCount(const LexicalTable& table, const TextLexicon& lexicon, const LexicalTableSettings& settings);
// Line k of the presentation; TAB-separated for the list view, else padded
// to the column widths.
std::string FormatTableRow(const LexicalTable& table, const TextLexicon& lexicon,
                           const LexicalTableSettings& settings, int k, bool forList);
std::string LexicalTableNotes(const LexicalTable& table, const LexicalTableSettings& settings);
// The rows shown (words or expressions).
int ShownWordCount(const LexicalTable& table);

// The characteristic-answer score of one answer with its criterion codes.
double CharacteristicAnswerScore(const LexicalTable& table, const TextLexicon& lexicon, const std::string& text,
                                 const std::vector<int>& codes, int method);
// Marks the shown words of one category (-1 every one); whether any is marked.
bool MarkShownWordsInLexicon(LexicalTable& table, TextLexicon& lexicon, const LexicalTableSettings& settings,
                             int category);

} // namespace quorin
