#pragma once

// The files of a survey an import makes new, placed so that it is there whole
// or not at all.
namespace quorin
{

struct SurveyDocument;
class FileReplacement;

// The answers file (and the open answers, texts not null) of a survey made
// new under the document's names, placed before its questionnaire: the
// answers header is written whole first (count, version), nothing is
// rewritten in place after, and the survey is there only once its
// questionnaire is, so that an import killed at any step leaves the new
// survey whole or no survey of that name. A file of those names that
// appeared since the import began is not overwritten (the user is told).
// False, none of the new files in place, when any could not be placed.
[[nodiscard]] bool PlaceNewSurvey(SurveyDocument& doc, FileReplacement* texts, FileReplacement& answers);

} // namespace quorin
