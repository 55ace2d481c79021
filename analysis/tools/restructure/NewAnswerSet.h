#pragma once

#include <string>

// The answers of the open survey replaced whole: a current header, the
// records and, when the survey has text questions, the open answers, placed
// as one set through temporary files beside them.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

// records holds count whole records (without the file header); texts the
// open answers of those records. The observation count becomes count. False,
// the files before left in place, when the set could not be written.
[[nodiscard]] bool WriteNewAnswerSet(SurveyDocument& doc, const std::string& records, int count,
                                     const std::string& texts);

} // namespace tools

} // namespace quorin
