#pragma once

#include "analysis/shell/dialogs/WindowHelpers.h"

// The sample a window's caption names: the current stratum (or the whole
// sample), the observations selected, and whether a filter or the marks
// narrow them.
namespace quorin
{

struct SurveyDocument;

// The survey's sample now; the selected count is the counts' own.
SampleDescription CurrentSample(const SurveyDocument& doc);

} // namespace quorin
