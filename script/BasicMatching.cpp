/*
 * Keeps the matching routines in force behind one atomic pointer, null until set; replacing it
 * deletes nothing.
 */
#include "script/BasicMatching.h"

#include <atomic>

namespace
{
std::atomic<const BasicMatching*> installedMatching{nullptr};
} // namespace

BasicMatching::~BasicMatching() = default;

void SetBasicMatching(const BasicMatching* matching)
{
    installedMatching.store(matching);
}

const BasicMatching* GetBasicMatching()
{
    return installedMatching.load();
}
