#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The dialogs of the lexical cross table: its criterion (and categories),
// the values of the values table, the order and the values of the specific
// words, and the selection of the presented words. Each returns true when
// confirmed; a change that needs a new counting pass clears countsValid,
// and the caller computes the table again.
namespace quorin
{

struct LexicalTable;
struct LexicalTableSettings;

inline constexpr const char* CriterionTemplate = "IDD_200_CRITTABLEX";
inline constexpr const char* CriterionCategoriesTemplate = "IDD_200_CRITTABLEX1";
inline constexpr const char* TableValuesTemplate = "IDD_200_TOTTABLEX";
inline constexpr const char* SpecificOrderTemplate = "IDD_200_CLATABLEX";
inline constexpr const char* SpecificValuesTemplate = "IDD_200_TOTMOTSPEC";
inline constexpr const char* SelectWordsTemplate = "IDD_200_SELECTTABLEX";

// Controls of the values dialogs: the four value radios (counts, row and
// column percentages, index), the whole-lexicon base box, and the two
// boxes of the specific words' values.
enum TableValueControl : int
{
    CountsRadio = 3,
    RowPercentRadio = 4,
    ColumnPercentRadio = 5,
    IndexRadio = 6,
    WholeLexiconBox = 7,
    ShowCountBox = 3,
    ShowValueBox = 4,
    LexiconOrderRadio = 3,
    SpecificityOrderRadio = 4,
};
// The criterion dialog: its question combo, category list, "0", "@" and "O+"
// (which closes it with SwitchTemplateCode for the other template).
inline constexpr int CriterionCombo = 3;
inline constexpr int CriterionCategoryList = 5;
inline constexpr int ClearCategoriesButton = 6;
inline constexpr int AllCategoriesButton = 7;
inline constexpr int SwitchTemplateButton = 23;
inline constexpr int SwitchTemplateCode = 23;

// What the criterion dialog offers: the closed questions (names shown),
// each one's category labels (0 first) and which ones are empty.
struct CriterionChoices
{
    std::vector<int> questions;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> labels;
};

bool ChooseTableCriterion(LexicalTable& table, LexicalTableSettings& settings, const CriterionChoices& choices);
bool ChooseTableValues(LexicalTable& table, LexicalTableSettings& settings);
bool ChooseSpecificWordsOrder(LexicalTableSettings& settings);
bool ChooseSpecificWordsValues(LexicalTable& table, LexicalTableSettings& settings);
// markedCount: the lexicon's marked words (the marked-only box needs one).
bool SelectTableWordsDialog(LexicalTable& table, LexicalTableSettings& settings, int markedCount);

} // namespace quorin
