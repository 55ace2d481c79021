#pragma once

#include <vector>

// The answer files of a survey with observations rewritten in a new order of
// its questions.
namespace quorin
{

struct SurveyDocument;

// order[new place] = the question's current index. The open answers and the
// answers file (with its header for the new order) are written beside the old
// ones and replaced as a set; the question table itself is left to the caller.
// False, both files as they were, when either could not be read or written.
[[nodiscard]] bool ReorderAnswerFiles(SurveyDocument& doc, const std::vector<int>& order);

} // namespace quorin
