#pragma once

#include <string>

struct QuestionRecord;

// The questionnaire designer's small services on one question that loading
// and the older forms need: category labels, display formats and their kinds.
namespace quorin
{

struct SurveyDocument;

inline constexpr int MaxCategoryCount = 255;
inline constexpr int MaxCategoriesLength = 10000;

// The categories text rebuilt as "label ; label ; ... label ;": CR and TAB
// separate labels, LF is dropped, empty pieces between separators are
// skipped, a piece of blanks becomes "???", at most the first 255 labels of
// at most 511 characters are kept, and a label equal (ignoring case) to one
// before it gets a '_' until it differs. When the text would pass 10,000
// characters (marks included) every label is cut to a common length and 1
// is returned, else 0. The count of labels goes to count when given.
int NormalizeCategoryLabels(std::string& text, int* count);
// The same, giving the count (loading and the older forms).
int NormalizeCategoryLabels(std::string& text);
// Number of labels the text names before any is dropped.
int CountCategoryPieces(const std::string& text);
// A closed question's categories checked and normalised into the record:
// 4 for an empty text outside library mode, 12 (count kept) for more than
// 255 labels, else 0 with NbModalites set.
int CheckCategories(QuestionRecord& record, bool libraryMode);
// The format kind of a question: code questions 0 without format, 12 "mail"
// in any case, 11 a run of '#' (fixedLength its length), else 13; date
// questions 0 with dateFormatIndex 1 to 5 from the mask (d and y read as j
// and a, case ignored); others 0.
int ClassifyFormat(const QuestionRecord& record, int& fixedLength, int& dateFormatIndex);
// The Format text a date question takes from its format index; code and
// numeric questions keep theirs; every other question and images lose it.
void SetDateFormatText(QuestionRecord& record, int dateFormatIndex);
// Every question's Format set again from its own format index, as the save
// writes it: date masks in their canonical form, stray formats dropped.
void RefreshAllFormats(SurveyDocument& doc);
// A coded answer trimmed in place; with a fixed length its length must match.
bool CheckFixedCodeLength(int fixedLength, std::string& text);
// Whether the edited question keeps the answer storage of the stored one;
// countsChanged tells when what was counted changes (categories of a closed
// multiple question reordered, numeric bounds).
bool IsCompatibleQuestionEdit(const QuestionRecord& stored, const QuestionRecord& edited, bool& countsChanged);
// The "Réponse obligatoire" bit, only while entry controls are on and the
// entry checks are not suspended.
int IsAnswerRequired(const QuestionRecord& record, bool entryControlsActive, bool checksSuspended);
// The mask kind (1 to 5) that a date format names; 1 when it names none.
int DateMaskKind(const char* format);
// Code questions: 0 without format, 12 "Mail", 13 a pattern, else 11 with the
// code length fixed to the format's; date questions: the mask kind; others 0.
int DeriveFormatKind(QuestionRecord& record);

} // namespace quorin
