#pragma once

#include <string>
#include <vector>

// The expression list of the text workshop: phrases with variants
// separated by '=', found in the answers through the phrase matcher of the
// word settings, counted, sorted, merged and used as a navigation filter.
namespace quorin
{

// Marks of a searched text, one byte per character.
inline constexpr unsigned char PlainMark = 246;
inline constexpr unsigned char LineEndMark = 245; // CR, LF and '*'
inline constexpr unsigned char DisplayedMark = 251;
inline constexpr unsigned char FoundMark = 255;

enum ExpressionFlags
{
    StopAtFirst = 1,
    CountOnly = 2,
    CurrentAnswerOnly = 4,
    ResetMarks = 16,
    MarkFound = 32,
    MarkDisplayed = 64,
};

// The texts searched: the corpus texts and the current answer, each with
// its marks (resized to the text by a reset).
struct ExpressionTexts
{
    std::vector<std::string> corpus;
    std::vector<std::string> corpusMarks;
    std::string answer;
    std::string answerMarks;
};

struct ExpressionListState
{
    std::vector<std::string> items; // "expression" or "expression : count"
    std::vector<char> selected;
    int sortOrder = 0; // 1 by decreasing count, else alphabetical
    int filter = 1;    // 0 every observation, 1 holding one, 2 holding none
    ExpressionTexts texts;
};
ExpressionListState& Expressions();

// Occurrences of every variant of the expression in the searched texts by the flags.
int CountExpression(const std::string& expression, int flags);
// The same over one text and its marks.
int CountExpressionIn(const std::string& text, std::string& marks, const std::string& expression, int flags);

// The item up to its first ':' (or its first TAB, '=' or ':'), without the
// separators at both ends.
std::string ExpressionItemText(const std::string& item, bool firstVariantOnly);
std::string GetExpressionText(int index, bool firstVariantOnly);
// Every item's text without its count, as the lexicon file keeps them.
std::vector<std::string> SavedExpressionTexts();
bool ExpressionHasCount(int index);
bool IsExpressionSelected(int index);
int ExpressionCount();
int SelectedExpressionCount();
// Adds an item unless one is equal to it (letter case ignored); true when added.
bool AddExpression(const std::string& text);

// Counts the items without a count (index -1) or one item: "text : n".
void CountExpressions(int index);
// Every item back to its text, or with recount followed by a fresh count.
void StripOrRecountAll(bool recount);
void SortExpressions();
bool PassesExpressionFilter();
// Every occurrence of every expression of the list written in capitals.
void UppercaseExpressions(std::string& answer);
// The edited variants cut at '=', stripped at both ends, joined again; a
// part over 255 characters ends the normalisation.
std::string NormaliseVariants(const std::string& edited);

} // namespace quorin
