#pragma once

#include <vector>

class Question;

// The profile dialog's controls and the kinds of questions its conditions
// tell apart (shared by its two source files).
namespace profiledialog {

enum Control
{
    NameEdit = 3,
    TypeCombo = 4,
    GroupBox = 5,
    AndRadio = 6,
    OrRadio = 7,
    QuestionCombo = 8,
    IsRadio = 9,
    IsNotRadio = 10,
    OperatorCombo = 11,
    WholeWordCheck = 12,
    RankLabel = 13,
    RankCombo = 14,
    SingleList = 15,
    MultipleList = 16,
    ValueEdit = 17,
    TextEdit = 18,
    ValuesHint = 19,
    WordsHint = 20,
    AddButton = 21,
    RemoveButton = 22,
    ExpressionEdit = 23,
    MessageLine = 24,
    ConditionsList = 25,
    HelpCategories = 26,
    HelpItems = 27,
    HelpItemCategories = 28,
    SyntaxText = 29,
    HelpText = 30,
};

// Every question type.
constexpr unsigned AnyQuestionType = 0xFF;

enum class QuestionKind
{
    None,
    Closed,
    Numeric,
    Date,
    Text,
};

QuestionKind KindOf(const Question* question);
// The operator list of a kind in its order: tokens, the first entry of the
// numeric, date and text kinds being the "NonRéponse" entry (its token).
std::vector<int> OperatorEntries(QuestionKind kind);

} // namespace profiledialog
