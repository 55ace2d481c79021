#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// The open connections of each client address, shared by every reactor of the
// server so that the per-address limit holds across them. Any thread.
class AddressCounts
{
public:
    // Counts one more connection of peer; false (nothing counted) when peer
    // already has limit of them.
    [[nodiscard]] bool TryAdd(const std::string& peer, std::size_t limit);
    // Forgets one connection of peer (one that TryAdd counted).
    void Remove(const std::string& peer);
    std::size_t Count(const std::string& peer) const;

private:
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::size_t> counts;
};
