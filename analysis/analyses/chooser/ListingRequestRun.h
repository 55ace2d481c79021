#pragma once

#include <vector>

// The listing companion started on a request file for some questions: the
// request is written in this run's temporary folder (never beside the
// survey), its path handed to the program in its argument vector, and the
// file removed when the program ends.
namespace quorin
{

struct SurveyDocument;

// 1 when the program ran; 0 when it or the request file could not be made.
int RunListingRequest(SurveyDocument& doc, const std::vector<int>& questions);

} // namespace quorin
