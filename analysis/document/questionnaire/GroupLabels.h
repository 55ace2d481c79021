#pragma once

#include "analysis/document/questionnaire/GroupedLabels.h"

#include <string>

// The group a question belongs to, read from the code every question
// carries (family x 1000 + group index; 0 or -1 in no group), and the parts
// of a grouped question's label, which the tables title their rows with.
namespace quorin
{

struct SurveyDocument;

inline constexpr int NumericGroupKind = 3000;

int GetGroupCode(const SurveyDocument& doc, int q);
// -1 outside the table or in no group; else 2000, 3000 or 5000.
int GetGroupFamily(const SurveyDocument& doc, int q);
int GetGroupIndex(const SurveyDocument& doc, int q);

// The heading, item and third part of q's label (of label when q is in no group).
LabelParts SplitQuestionLabel(const SurveyDocument& doc, int q, const std::string& label);
// The title of a row that stands for question q: its name, or, while the
// preference "aveclibelle" is on, the item part of its label.
std::string QuestionRowTitle(const SurveyDocument& doc, int q);

} // namespace quorin
