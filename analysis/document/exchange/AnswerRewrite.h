#pragma once

#include <functional>
#include <vector>

// The answers file rewritten into a new record layout, shared by the tools
// that change the questions of a survey holding answers.
namespace quorin
{

struct SurveyDocument;

// Where a question's field was in the old records.
struct AnswerFieldPlace
{
    int offset = 0;
    int width = 0;
    int kind = 0; // TypeNombre, to convert numbers stored another way
};

// Rewrites every record from the old field places (one per question of the
// current layout, in its order) into the current layout, a record at a time,
// through a replacement of the answers file whose header carries the current
// signature. complete, when given, fills what the old records do not hold
// (questions beyond the old ones) in each new record. False, the file as it
// was, when it could not be read or written.
[[nodiscard]] bool RewriteAnswersLayout(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& old,
                                        int oldRecordSize,
                                        const std::function<void(unsigned char* record)>& complete = {});

} // namespace quorin
