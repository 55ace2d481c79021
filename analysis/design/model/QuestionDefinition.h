#pragma once

#include <string>

struct QuestionRecord;

// The rules of the question definition: the name made from the label, the
// validation codes of a defined question, the type changes that answers
// forbid, the copy of characteristics between questions and the question
// appended for "Autre, précisez".
namespace quorin
{

struct SurveyDocument;

// How the question dialog edits: the stored question (-1 for one not in the
// table yet), the open questionnaire is a library, the caller appends it.
struct QuestionEditMode
{
    int index = -1;
    bool libraryMode = false;
    bool appendMode = false;
};

inline constexpr int MaxLabelChars = 510;
inline constexpr int MaxNameChars = 40;
inline constexpr int MaxMultipleAnswers = 255;
inline constexpr int MaxOrderedAnswers = 15;

// Outside library mode an empty name takes a label of fewer than 40
// characters; '.' becomes '_'; a name still empty, or made of digits only,
// becomes "Q" and the question count + 1 (not in library mode).
void MakeVariableFromLabel(const SurveyDocument& doc, QuestionRecord& working, bool libraryMode);
// 0 when the working question may be stored, else its code (1, 2, 4, 5, 10,
// 12, 16, 18, 19); may fill the label or the name, normalises the categories.
int ValidateQuestionDefinition(SurveyDocument& doc, QuestionRecord& working, const QuestionEditMode& mode);
// The text of a validation code, as the error line shows it.
std::string ValidationMessage(int code);
// True when answers exist (outside append mode) and the new type needs another storage.
bool CheckTypeChangeWithAnswers(const SurveyDocument& doc, int oldType, int newType, bool appendMode);
// Whether the two records hold the same question, every stored field compared.
bool CompareQuestionRecords(const QuestionRecord& a, const QuestionRecord& b);
// One of the first NbModalites category attribute words is set.
bool CategoriesHaveAttributes(const SurveyDocument& doc, int q);
// The count line under the categories: "# modalités", with the characters
// past 500, and " - valeurs associées" when the question has scores.
std::string CategoryCountLine(const QuestionRecord& working, const std::string& typed);
// Parts: 1 type and categories, 2 category values, 4 entry controls, 8 the presentation condition.
void CopyQuestionCharacteristics(const QuestionRecord& source, QuestionRecord& destination, int parts);
// A text question "Si '<last category>', précisez :" appended for question q
// after the designer agreed; without agreement q loses bit 0x02. True when appended.
bool AddOtherSpecifyQuestion(SurveyDocument& doc, int q);

} // namespace quorin
