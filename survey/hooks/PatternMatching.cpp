#include "survey/hooks/PatternMatching.h"

#include <atomic>

namespace
{

// Installed at start-up, read by every thread afterwards.
std::atomic<const PatternMatching*> installed{nullptr};

} // namespace

void SetPatternMatching(const PatternMatching* matching)
{
    installed.store(matching);
}

const PatternMatching* GetPatternMatching()
{
    return installed.load();
}
