#pragma once

// The repair of the answers file that follows a count which met category
// codes outside their questions' ranges.
namespace quorin
{

struct SurveyDocument;

// Every stored code of a closed question above its category count becomes 0
// (no answer), in every record; the file is replaced whole only when codes
// changed, and left as it was when the new one cannot be written. The number
// of codes corrected, or -1 when the file could not be read or replaced.
int RepairAnswerCodes(SurveyDocument& doc);

} // namespace quorin
