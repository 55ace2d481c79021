#pragma once

#include <functional>
#include <string>
#include <vector>

// The workshop's "Index": for each marked word (else each listed word, or
// each expression), the numbers of the observations whose answer holds it,
// on lines of a size fitted to the number of observations.
namespace quorin
{

class TextLexicon;

inline constexpr int IndexEntryLimit = 1000;

struct WordIndexData
{
    std::vector<int> words;               // the entries' word numbers (word mode)
    std::vector<std::string> expressions; // the entries (expression mode)
    std::vector<std::string> lines;
    std::vector<char> closed; // a line that reached its size
    int lineSize = 0;
};
WordIndexData& TheWordIndex();

// L' = min(L, observations + 100), L from 5,000 down by 100 until the
// entries take fewer than 100 blocks of 32,000 bytes.
int IndexLineSize(int entries, int observations);
// Builds the index over the selected answers the reader gives (false for an
// observation outside the selection).
void BuildWordIndex(const TextLexicon& lexicon, int observationCount,
                    const std::function<bool(int, std::string&)>& read, bool expressionMode);
std::string GetIndexLine(int i);
// The lines of the entries that are not empty.
std::vector<std::string> WordIndexLines();

} // namespace quorin
