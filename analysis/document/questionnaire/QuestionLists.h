#pragma once

#include <string>
#include <vector>

struct QuestionRecord;

// Question-type predicates, the type filters of question lists and combos,
// how a question is written in lists and messages, and valid unique names.
// Lists are kept as a model (their lines and selection) that the dialogs
// show in their list boxes and combos.
namespace quorin
{

struct SurveyDocument;

struct QuestionListSwitches
{
    bool dichotomousOnly = false;
    bool excludeTimeQuestions = false;
    bool hideHiddenQuestions = false;
    bool showHiddenAnyway = false;
    bool questionNumbering = false;
    bool listNumbering = false;
    bool listTypeTags = false;
    bool scaleAsSingle = false;
    // Question combos accept typed text; question combos have no tab stop.
    bool editableCombos = false;
    bool combosWithoutTabStop = false;
    // By list kind (0 list boxes, 1 combos): the flag of type n at n.
    bool typeFilter[2][9] = {{false, true, true, true, true, true, true, true, true},
                             {false, true, true, true, true, true, true, true, true}};
};
QuestionListSwitches& ListSwitches();
// The flag of type n from bit n - 1 of the mask.
void SetQuestionTypeFilter(int kind, unsigned mask);
// The mask of every type but text (type 6).
inline constexpr unsigned AllButTextQuestionTypes = ~(1u << 5);
void SaveQuestionTypeFilters();
void RestoreQuestionTypeFilters();

// Predicates: 0 for an index outside the questionnaire.
int IsValidQuestionIndex(const SurveyDocument& doc, int q);
int IsClosedQuestion(const SurveyDocument& doc, int q);
int IsSingleOrScaleQuestion(const SurveyDocument& doc, int q);
// Type 5, and type 1 while single questions count as scales.
int IsScaleQuestion(const SurveyDocument& doc, int q);
int IsMultipleQuestion(const SurveyDocument& doc, int q);
int IsNumericQuestion(const SurveyDocument& doc, int q);
int IsDecimalNumericQuestion(const SurveyDocument& doc, int q);
int IsTextQuestion(const SurveyDocument& doc, int q);
int IsDateQuestion(const SurveyDocument& doc, int q);
int IsTimeQuestion(const SurveyDocument& doc, int q);

// The two-letter tag of a question type ("FU" ... "OD"), "??" for another.
const char* QuestionTypeTag(int type);
std::string GetQuestionName(const SurveyDocument& doc, int q);
std::string GetQuestionListLabel(const SurveyDocument& doc, int q);

int IsQuestionListed(const SurveyDocument& doc, int kind, int q);
// The questions a list of that kind shows, in order.
std::vector<int> ListedQuestions(const SurveyDocument& doc, int kind);
// The same under a type mask for that kind, the filters left as they were.
std::vector<int> ListedQuestionsOfTypes(const SurveyDocument& doc, int kind, unsigned mask);
int QuestionFromListPosition(const SurveyDocument& doc, int position);

struct QuestionList
{
    std::vector<std::string> lines;
    std::vector<bool> selected;
};
void FillQuestionList(const SurveyDocument& doc, QuestionList& list);
// Commands 1 all, 2 none, 4 invert, 8 first selected (-1 none), 16 delete
// the selected lines; the selected count, except for 8.
int ApplyListSelectionCommand(QuestionList& list, int command);
// "1 élément sélectionné", "3 éléments sélectionnés".
std::string SelectionCountText(int count);
// Selects every question of the table when each is a listed question;
// otherwise selects nothing and sets the count to 0.
void SelectQuestionsInList(const SurveyDocument& doc, QuestionList& list, const std::vector<int>& questions,
                           int& count);
// Visible rows of a question combo.
int QuestionComboRows(const SurveyDocument& doc);

// The spreadsheet entry grid of the data tools: one question or all of them.
struct GridHeaderSettings
{
    bool allQuestions = true;      // GridAllQuestions
    int columnWidth = 8;           // GridColumnWidth
    bool fixedClosedWidth = false; // GridFixedClosedWidth
    int currentQuestion = 0;
};
// The grid's header line: each question's list label padded and cut to its
// column's width, then a tab; at most about 32,000 characters.
std::string BuildGridHeaderLine(const SurveyDocument& doc, const GridHeaderSettings& grid);
// The width in characters of question q's column.
int GridColumnWidthOf(const SurveyDocument& doc, int q, const GridHeaderSettings& grid);

int FindQuestionByName(const SurveyDocument& doc, const std::string& name);
std::string MakeDefaultQuestionName(const SurveyDocument& doc);
// Gives the record a valid name that no other question of the survey bears.
void MakeQuestionNameUnique(const SurveyDocument& doc, QuestionRecord& record);

} // namespace quorin
