#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Search and in-place edits of Windows-1252 texts. "Folded" operations compare
// through SearchFoldTable (Folding.h); "exact" ones compare bytes.
namespace quorin
{

// The first occurrence of part in text by folded weights, or null. An empty
// part is found only at the start of an empty text.
const char* FindTextFolded(const char* text, const char* part);
// Non-overlapping occurrences.
int CountOccurrences(const char* text, const char* part, bool exact);

// Replaces every occurrence of old by replacement; the number replaced. With a
// non-zero limit a result longer than limit changes nothing and gives 0.
int ReplaceText(std::string& text, const char* old, const char* replacement, std::size_t limit, bool exact);
// Drops the blank runs (space, tab, CR, LF) at both ends and makes each inner
// run one character: a space in single-line mode, else CR LF when the run holds
// a line break, a tab when it holds a tab, a space otherwise.
void CollapseWhitespace(std::string& text, bool singleLine);
// Removes leading (flag 1) and trailing (flag 2) CR, LF, spaces and no-break
// spaces; 1 when leading ones went, plus the number of trailing ones removed.
int TrimBlanks(std::string& text, int flags);
void DropTrailingChars(std::string& text, std::size_t minimum, std::size_t n);
void PadWithSpaces(std::string& text, std::size_t width);
void TrimTrailingSet(std::string& text, const char* characters);
// Within the first length characters (-1: all).
void ReplaceChars(std::string& text, int length, const char* characters, char replacement);
std::size_t RemoveChars(std::string& text, const char* characters);
int CountChar(const char* text, char c);
void NulsToSpaces(char* bytes, std::size_t n);
// Sorts the lines (empty ones dropped) by the folded text after the column-th
// tab (0: the whole line), joined by CR LF.
void SortLines(std::string& text, int column, bool ascending);
// '#' a digit, '?' any character, "[a-z...]" a set, '$' a word boundary, '*'
// a skip before the next element; other characters are literal.
int MatchPattern(const char* text, const char* pattern, bool fold);

// The parts of the text cut at each separator, empty ones kept: n separators
// give n + 1 parts (an empty text one empty part).
std::vector<std::string> SplitText(const std::string& text, char separator);
// The non-empty runs of the text between characters of the set.
std::vector<std::string> SplitSkippingEmpty(const std::string& text, std::string_view separators);

bool IsBlankOrEnd(char c);
bool ContainsDigit(const char* text);
bool IsDateTimeChar(char c);
bool IsWildcardFree(char c);
// Not one of the separators of the open-answers file ('*', '|', tab).
bool IsStorableTextChar(char c);

} // namespace quorin
