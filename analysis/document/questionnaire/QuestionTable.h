#pragma once

#include <memory>

struct QuestionRecord;

// The questionnaire in memory: question records, their answer fields and the
// structure signature that identifies the record layout in the answers file.
namespace quorin
{

struct SurveyDocument;

void SetQuestionDefaults(QuestionRecord& record);
// A new record with the defaults (and a code length of 49).
std::unique_ptr<QuestionRecord> InitQuestion();
// The whole record with its own copies of every owned text and of the
// restriction (bit 64 of Attributs set when one is copied); Id 0.
void CopyQuestion(const QuestionRecord& source, QuestionRecord& target);
void ComputeFieldWidth(QuestionRecord& record);

// Each of these drops the answer caches and the engine counts first.
// A copy of the question template at the end; returns 1.
int AppendQuestion(SurveyDocument& doc);
// A copy of question i at the end, with a name unique in the survey.
void AppendQuestionCopy(SurveyDocument& doc, int i);
// A default question at i; an i outside 0..count means the end.
void InsertQuestion(SurveyDocument& doc, int i);
void FreeQuestions(SurveyDocument& doc);

// Where the structure's parts and groups start, for everything that walks the
// questionnaire with its titles (the designer, the translation editor, the
// spell check).
// Last part whose first question is q; -1 when none.
int FindPartStartingAt(const SurveyDocument& doc, int q);
// The group whose first member is q; -1 when none.
int FindGroupStartingAt(const SurveyDocument& doc, int q);

void CountQuestionTypes(SurveyDocument& doc);
// FirstSlot of each question and the slot count; MaxReponses becomes 1 for
// every question other than types 2 and 3.
void NumberAnswerSlots(SurveyDocument& doc);
void BuildStructureSignature(SurveyDocument& doc);
// RecordOffset and width of each question, RecordSize and TextReserve.
void AssignRecordOffsets(SurveyDocument& doc);

} // namespace quorin
