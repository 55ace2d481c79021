#pragma once

#include "analysis/document/questionnaire/QuestionTable.h"

// The parts of the questionnaire (titrerec): which part a question lies in,
// copies and the freeing of the part table.
struct titrerec;

namespace quorin
{

struct SurveyDocument;

// Last part whose first question is at or before q; -1 when none.
int FindPartContaining(const SurveyDocument& doc, int q);
// Questions of part p (to the next part's start or the end); -1 past the last part.
int PartQuestionCount(const SurveyDocument& doc, int p);
// 1 when both questions lie in the same part.
int IsSamePart(const SurveyDocument& doc, int q1, int q2);
// The first question after part p's last (the next part's start, cut to the count).
int PartEnd(const SurveyDocument& doc, int p);
// The whole record, the target getting its own copies of the source's texts.
void CopyPart(const titrerec& source, titrerec& target);
void FreeParts(SurveyDocument& doc);

} // namespace quorin
