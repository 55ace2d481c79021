#include "survey/hooks/LanguageCodes.h"

#include <atomic>

namespace
{

// Installed at start-up, read by every thread afterwards.
std::atomic<const LanguageCodes*> installed{nullptr};

} // namespace

void SetLanguageCodes(const LanguageCodes* codes)
{
    installed.store(codes);
}

const LanguageCodes* GetLanguageCodes()
{
    return installed.load();
}
