#pragma once

// Tools of the data management that rewrite the open survey's questions
// after an import.
namespace quorin
{

struct SurveyDocument;

// Every numeric question stored as a float or double whose answers are all
// whole numbers becomes a 32-bit integer question; the answers and the
// questionnaire are saved, the answers rewritten a record at a time. False
// when the answers file could not be rewritten (it is then as it was).
bool NarrowWholeNumberQuestions(SurveyDocument& doc);
// Category values equal to the category numbers (1, 2, ...) are cleared to
// "not given"; sets Modified.
void DropDefaultCategoryValues(SurveyDocument& doc);
// A new survey's questionnaire written under the name already in the
// document (no dialog); false when it could not be written.
bool WriteNewSurveyQuestionnaire(SurveyDocument& doc);

} // namespace quorin
