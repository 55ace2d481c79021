#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// What the expertise asks of the data tools (the quota definition and the
// sampling aid): empty slots leave the quota block out and grey their buttons.
namespace quorin
{

struct QuotaComparison
{
    std::string deviations; // one line per cell off its quota, empty when none
    int meanDeviation = 0;  // in percent
    int largestDeviation = 0;
};

struct ExpertiseNeighbours
{
    std::function<bool()> hasQuotaDefinition;
    // The quota definition as text, each '§' a line break to come.
    std::function<std::string()> describeQuotas;
    std::function<QuotaComparison()> compareWithQuotas;
    std::function<void(int mode)> editQuotaDefinition;
    std::function<void()> samplingHelp;
};
ExpertiseNeighbours& ExpertiseServices();

} // namespace quorin
