#pragma once

#include <string>

// The title and comment of the survey-description result (a result of kind
// 0): what heads the automatic analysis's printed job and the plans' reports.
namespace quorin
{

struct SurveyDocument;

// The survey's title, an empty line, then "Cette enquête a été conçue et
// dépouillée à l'aide du logiciel Le Quorin.".
std::string SurveyDescriptionTitle(const SurveyDocument& doc);
// "L'enquête comporte # questions" and "L'échantillon total représente #
// observations", each on its line.
std::string SurveyDescriptionComment(const SurveyDocument& doc);

} // namespace quorin
