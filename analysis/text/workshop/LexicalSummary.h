#pragma once

#include <array>
#include <string>
#include <vector>

// The workshop's "Bilan par contexte": per category of the lexical cross
// table, the figures of its vocabulary, the intersection of the categories'
// vocabularies and the overlap of their corpora; and the plain-text
// figures of the whole lexicon.
namespace quorin
{

class TextLexicon;
struct LexicalTable;

inline constexpr int SummaryEntryCount = 15;
inline constexpr int SummaryIntersectionTitle = 14;
inline constexpr int SummaryOverlapTitle = 15;
inline constexpr int SummaryOverlapRows = 100;       // 100 + i
inline constexpr int SummaryIntersectionRows = 1000; // 1000 + i
inline constexpr int SummaryBlankRow = -1;
inline constexpr int SummaryHeaderRow = -2;

struct CategorySummaryData
{
    std::vector<std::array<double, SummaryEntryCount>> stats; // [c], c = 0..T
    std::vector<std::vector<int>> intersection;               // rows present in both i and j
    std::vector<std::vector<double>> overlap;                 // occurrences in j of the rows present in i
    int commonWordCount = 0;
};
CategorySummaryData& TheCategorySummary();

// Fills the figures from the counted table; categoryCounts are the
// criterion's observations per category, selected the selected observations.
void ComputeCategorySummary(const LexicalTable& table, const TextLexicon& lexicon,
                            const std::vector<int>& categoryCounts, int selected);
// The rows of the summary in their order (blank lines as -1).
std::vector<int> SummaryRowOrder(const LexicalTable& table);
std::string GetSummaryRowLabel(const LexicalTable& table, int row);
// The label and one cell per category not excluded and the total, joined by TABs.
std::string FormatSummaryRow(const LexicalTable& table, const TextLexicon& lexicon, int row);
// One line per figure of the lexicon.
std::string LexiconFiguresText(const TextLexicon& lexicon, int selected);

} // namespace quorin
