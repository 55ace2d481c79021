#pragma once

#include "analysis/document/DocumentFiles.h"

#include <functional>
#include <vector>

// The answer files of a survey with observations rewritten in a new order of
// its questions.
namespace quorin
{

struct SurveyDocument;

// The new answer files, written beside the old ones and not yet in place.
struct PreparedReorder
{
    FileReplacement texts; // open only when the texts change places
    FileReplacement answers;
    bool textsRewritten = false;
};

// order[new place] = the question's current index. Writes the open answers
// and the answers file (with its header for the new order) beside the old
// ones, the question table as it still is. False, nothing in place changed,
// when either could not be read or written.
[[nodiscard]] bool PrepareAnswerReorder(SurveyDocument& doc, const std::vector<int>& order, PreparedReorder& prepared);
// Puts the prepared files in place with the questionnaire that
// writeQuestionnaire writes (the table in its new order by then) as one set;
// without it, the answer files alone. False when the set could not be
// placed: the files before are all in place again.
[[nodiscard]] bool PlaceAnswerReorder(SurveyDocument& doc, PreparedReorder& prepared,
                                      const std::function<bool()>& writeQuestionnaire);
// Both steps for the answer files alone; the question table is left to the caller.
[[nodiscard]] bool ReorderAnswerFiles(SurveyDocument& doc, const std::vector<int>& order);

} // namespace quorin
