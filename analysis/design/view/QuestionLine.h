#pragma once

#include <string>

// The texts of a question as the questionnaire view shows and copies them.
namespace quorin
{

struct SurveyDocument;

// "%d\t%s\t%s" (number, type tag, name), a tab, the label, a tab, the
// categories of a closed question (CR and LF as '§'), a tab, the most answers
// of a multiple question, CR LF.
std::string FormatQuestionLine(const SurveyDocument& doc, int q);
// "%*d. %s": the number right-aligned on the digits of the question count, then the name.
std::string QuestionNumberText(const SurveyDocument& doc, int q);
// The bitmap of the question's type (10001 to 10013), 0 for none.
int QuestionTypeIcon(const SurveyDocument& doc, int q);
// Whether the question's type has categories (closed single, multiple, ordered, scale).
bool IsClosedType(int type);

} // namespace quorin
