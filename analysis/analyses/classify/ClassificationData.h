#pragma once

#include "analysis/analyses/classify/MovingCentres.h"

#include <vector>

// The criteria values of the classification read from the open survey's
// answers in one pass over the selected observations.
namespace quorin
{

class PassProgress;
struct SurveyDocument;

// A numeric or scale criterion gives its value (missing at 32767), any
// other its first category (missing when 0); with a partition question, its
// first category per observation. False when the pass was stopped.
[[nodiscard]] bool ReadClassificationData(SurveyDocument& doc, const std::vector<int>& criteria, int partitionQuestion,
                                          ClassificationData& data, PassProgress* progress = nullptr);
// The value of a criterion in an answer record.
double CriterionValue(const SurveyDocument& doc, int question, const unsigned char* record);

} // namespace quorin
