#pragma once

#include <functional>
#include <string>

// "Rassembler / Fusionner": the observations of another copy of the open
// survey appended to its answers, or the companion merge program's ways of
// gathering or merging surveys.
struct QuestionRecord;

namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int AssembleCommand = 45; // "&Rassembler / Fusionner..."

// The last choice of the dialog: 0 append, 1 gather common variables, 2 merge.
int& AssembleMode();

// Whether an answer field of the other question fits the open survey's
// question: single and scale alike, multiple and ordered alike with the same
// number of answers, numbers of the same storage, codes of the same length,
// texts and dates alike.
bool QuestionsCompatible(const QuestionRecord& ours, const QuestionRecord& other);
// The check the append uses: the questionnaire designer's once it installs one.
std::function<bool(const QuestionRecord& ours, const QuestionRecord& other)>& QuestionCompatibility();

// Appends the observations of the survey whose answers file is path (asked
// for when path names no file). True when they were appended; otherwise the
// reason was shown and the open survey's files are as they were.
bool AppendObservationsFromSurvey(SurveyDocument& doc, const std::string& path);

// Command 45: IDD_131_RASSEMBLE, then the chosen way.
int ShowAssembleDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
