#pragma once

#include <string>

// The two texts that describe the open survey: the structure report (its
// questionnaire, routings, cross tables, strata, analyses and file sizes)
// and the tab-separated listing of its questions.
namespace quorin
{

struct SurveyDocument;

// Appends the structure report to a text file; false when it could not be written.
[[nodiscard]] bool WriteSurveyStructure(const SurveyDocument& doc, const std::string& path);
// The report as it is appended (CR LF line ends).
std::string BuildSurveyStructure(const SurveyDocument& doc);
// Writes the questionnaire as a tab-separated listing (the file is replaced).
[[nodiscard]] bool WriteQuestionnaireListing(const SurveyDocument& doc, const std::string& path);
// The listing's line of column titles, without its line end.
std::string QuestionListingHeader();
// One question's line of that listing, without its line end.
std::string BuildQuestionListingLine(const SurveyDocument& doc, int q);
// The common beginning of two texts; when their first characters differ but
// their last agree, the common part from where their common ending starts;
// empty when they neither begin nor end alike.
std::string CommonLabelPart(const std::string& first, const std::string& second);

} // namespace quorin
