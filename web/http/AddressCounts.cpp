/*
 * Keeps one mutex-guarded count per address; TryAdd tests the limit and increments under the same
 * lock, so two threads cannot both take the last place.
 */
#include "web/http/AddressCounts.h"

bool AddressCounts::TryAdd(const std::string& peer, std::size_t limit)
{
    std::lock_guard<std::mutex> guard(mutex);
    std::size_t& count = counts[peer];
    if (count >= limit)
    {
        // An address with none left must not stay in the table.
        if (count == 0)
            counts.erase(peer);
        return false;
    }
    ++count;
    return true;
}

void AddressCounts::Remove(const std::string& peer)
{
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = counts.find(peer);
    if (found == counts.end())
        return;
    // Dropping an address at zero keeps the table as small as the set of addresses connected now.
    if (--found->second == 0)
        counts.erase(found);
}

std::size_t AddressCounts::Count(const std::string& peer) const
{
    std::lock_guard<std::mutex> guard(mutex);
    const auto found = counts.find(peer);
    return found == counts.end() ? 0 : found->second;
}
