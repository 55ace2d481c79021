#pragma once

#include <string>

#include <cstddef>

// Character weights of Windows-1252 text. Two texts compare equal when the
// weights of their bytes are equal. FullFoldTable always folds case and
// accents; SearchFoldTable folds what BuildFoldingTables was last asked to
// (the text-analysis preferences), and drives the folded search and comparison.
namespace quorin
{

struct FoldTable
{
    unsigned char weights[256];
};

// The weights for the two switches (true keeps the difference).
FoldTable MakeFoldTable(bool caseSensitive, bool accentSensitive);

const FoldTable& FullFoldTable();
const FoldTable& SearchFoldTable();
// Rebuilds the search table; both switches off at start.
void BuildFoldingTables(bool caseSensitive, bool accentSensitive);

inline int CompareFoldedChars(const FoldTable& table, unsigned char a, unsigned char b)
{
    return static_cast<int>(table.weights[a]) - static_cast<int>(table.weights[b]);
}
int CompareFoldedChars(unsigned char a, unsigned char b);
// -1, 0 or 1 in dictionary order of the weights; a prefix sorts first.
int CompareFolded(const char* a, const char* b);
// Texts of one length whose characters weigh the same once case and accents
// are folded (FullFoldTable).
bool SameFoldedText(const std::string& a, const std::string& b);
// 0 when the first n characters have equal weights.
int CompareFoldedN(const char* a, const char* b, std::size_t n);
// The upper case (A-Z only) of the character whose code is the weight of c.
unsigned char FoldCharUpper(unsigned char c);

} // namespace quorin
