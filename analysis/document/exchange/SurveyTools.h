#pragma once

#include <functional>
#include <string>

struct QuestionRecord;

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
// Each closed multiple question (question, or every one for -1) keeps as
// many answer slots as the largest number of answers one observation gave
// (at least 1); the answers are rewritten a record at a time and the
// questionnaire saved. With -1 the user is asked first (12076), and when no
// question has an unused slot only the message buffer says so (13315).
// 1 when questions were simplified.
int SimplifyMultipleQuestions(SurveyDocument& doc, int question);
// The computation of a new variable that gives it its answers.
inline constexpr int DurationComputation = 29; // TheDurationSettings()
// The new-variable template (the document's question template) becomes the
// last question and is computed over every observation (another kind leaves
// its answers empty); the answers are rewritten a record at a time and the
// questionnaire saved. False when the answers could not be rewritten (the
// question is then removed again) or the questionnaire not saved.
bool AppendNewVariable(SurveyDocument& doc, int computationKind);
// The same, a numeric new variable taking the value that the analysis which
// asked for it computes from each observation's record (in the new layout)
// and its number; always by the rewrite, not the pipeline.
using NewVariableValue = std::function<double(const unsigned char* record, int observation)>;
bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableValue& value);
// The program's variable pipeline, installed at start-up by the data tools:
// the template appended under its own name and computed by the kind; false
// when nothing was added. While it is empty the rewrite above stands in.
std::function<bool(SurveyDocument& doc, int computationKind)>& NewVariablePipeline();
// The answer of the new variable for one observation (in file order), written
// by its maker into the variable's field of the record.
using NewVariableFiller = std::function<void(int observation, unsigned char* field, const QuestionRecord& variable)>;
// The same with the answers given by fill (computationKind then only names the source).
bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableFiller& fill);
// The text of a new open text variable for one observation (in file order).
using NewVariableText = std::function<std::string(int observation)>;
// The same for an open text variable (a template of type 6): every
// observation's texts are kept and its text for the new variable follows them
// (the open answers file's separators and tabs become blanks, at most
// answer_layout::LongestText characters); the open answers file and the
// answers file are replaced as one set, both or neither.
bool AppendNewVariable(SurveyDocument& doc, int computationKind, const NewVariableText& text);
// A new survey's questionnaire written under the name already in the
// document (no dialog); false when it could not be written.
bool WriteNewSurveyQuestionnaire(SurveyDocument& doc);
// The version WriteNewSurveyQuestionnaire would write it with now.
int NewSurveyFileVersion(SurveyDocument& doc);
// Opens the survey of that file in the mode given, closing the open one
// first under its own name (so that its lock goes with it); false when the
// open survey refused to close or the file did not open.
bool OpenSurveyFile(SurveyDocument& doc, const std::string& path, int mode);
// The same in OpenKeepStage mode, the program brought back to the stage it
// showed before (closing the survey leaves the stage, and its menus with it).
bool ReopenSurveyInItsStage(SurveyDocument& doc, const std::string& path);
// An imported survey's names: the questionnaire at target, its folder and
// name, its answer files beside it; unmodified, its state refreshed.
void NameImportedSurvey(SurveyDocument& doc, const std::string& target);

} // namespace quorin
