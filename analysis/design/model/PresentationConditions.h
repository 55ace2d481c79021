#pragma once

struct QuestionRecord;

// The presentation conditions of questions: a question is asked only when
// its condition (the Restriction record) holds.
namespace quorin
{

struct SurveyDocument;

inline constexpr int PresentationConditionBit = 0x40;

// The question has a condition every part of which reads as a condition.
bool IsRestrictionActive(const SurveyDocument& doc, const QuestionRecord& question);
bool AnyQuestionHasCondition(const SurveyDocument& doc);
// The destination gets its own copy of the source's condition, or none.
void CopyPresentationCondition(QuestionRecord& destination, const QuestionRecord& source);
// The profile dialog on the question's condition (a new one when it has
// none); a condition left empty goes. True when the dialog ended with OK.
bool EditPresentationCondition(SurveyDocument& doc, QuestionRecord& question);
// "Définir des conditions...": the condition of the first selected question,
// copied to the other selected ones.
void EditConditionsOfSelection(SurveyDocument& doc);

} // namespace quorin
