#pragma once

#include <string>
#include <utility>
#include <vector>

// The texts of the lexical results window: a caption line, a header row and
// TAB-separated rows ended by CR LF, as the list view is filled from them.
namespace quorin
{

class TextLexicon;
struct SegmentSearchResult;

inline constexpr int WordTableColumns = 5;

// The words of the lexicon in display order, down to the minimum frequency
// and up to the maximum (0 none); every '#' removed; each taken word flagged.
std::vector<std::pair<std::string, int>> TakeTableWords(TextLexicon& lexicon, int maxWords, int minFrequency,
                                                        const std::string& categories = std::string());
// C times "  \tNb" joined by TABs.
std::string WordTableHeader();
// The words run down the columns: row r, column c holds word c x rows + r;
// a missing cell is " \t   ".
std::string WordTableRows(const std::vector<std::pair<std::string, int>>& words);
// Kind 1: the title, the header row and the table.
// The grammatical categories of "Verbes, noms, adjectifs", in their order:
// the label and the category letters their words end with ("_V").
struct GrammaticalCategory
{
    int text;
    const char* label;
    const char* letters;
};
inline constexpr GrammaticalCategory GrammaticalCategories[] = {
    {865, "Verbes :", "V"},           {866, "Noms :", "N"}, {867, "Adjectifs :", "A"},
    {868, "Mots grammaticaux :", "BG"}, {869, "Mots inconnus :", "PI"},
};
inline constexpr int GrammaticalCategoryCount = 5;
// The main words of each ticked category of a categorised text's lexicon
// under their label, the category letter cut off.
std::string CategoryWordsResultText(TextLexicon& lexicon, const std::string& questionName,
                                    const bool (&ticked)[GrammaticalCategoryCount], int maxWords, int minFrequency);
// lemmatised: the words are those of the question's lemmatised text.
std::string WordListResultText(TextLexicon& lexicon, const std::string& questionName, int maxWords, int minFrequency,
                               bool lemmatised = false);
// Kind 3: the title, the header and the lines of the result file, every ':' a TAB.
std::string SegmentsResultText(const std::string& questionName, const SegmentSearchResult& result,
                               bool toolWordsIgnored, const std::string& lines);

} // namespace quorin
