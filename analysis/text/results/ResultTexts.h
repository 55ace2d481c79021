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
std::vector<std::pair<std::string, int>> TakeTableWords(TextLexicon& lexicon, int maxWords, int minFrequency);
// C times "  \tNb" joined by TABs.
std::string WordTableHeader();
// The words run down the columns: row r, column c holds word c x rows + r;
// a missing cell is " \t   ".
std::string WordTableRows(const std::vector<std::pair<std::string, int>>& words);
// Kind 1: the title, the header row and the table.
std::string WordListResultText(TextLexicon& lexicon, const std::string& questionName, int maxWords, int minFrequency);
// Kind 3: the title, the header and the lines of the result file, every ':' a TAB.
std::string SegmentsResultText(const std::string& questionName, const SegmentSearchResult& result,
                               bool toolWordsIgnored, const std::string& lines);

} // namespace quorin
