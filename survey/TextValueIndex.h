#pragma once

#include "survey/answers/ValueStore.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class String;

// The observations of each text of one question's store, as a lookup of a
// value compares them (decoded from UTF-8, case folded): built at the first
// lookup, kept up to date by the changes its owner reports, and built again
// after any other change of the store (its version tells). A lookup of a
// respondent's key then costs the same whatever the count of observations.
class TextValueIndex
{
public:
    TextValueIndex() = default;
    TextValueIndex(const TextValueIndex&) = delete;
    TextValueIndex& operator=(const TextValueIndex&) = delete;

    // The first observation other than except whose text is text; -1 none.
    int Find(const ValueStore& values, const String& text, int except);

    // The owner's changes, each reported around it: Before gives what After
    // needs; After keeps the index current when it was before.
    struct Mark
    {
        bool current = false;
        std::string previous;
    };
    Mark BeforeStore(const ValueStore& values, int o);
    void AfterStore(const ValueStore& values, int o, Mark mark);
    bool BeforeAppend(const ValueStore& values);
    void AfterAppend(const ValueStore& values, bool wasCurrent);
    Mark BeforeRemoveLast(const ValueStore& values, int o);
    void AfterRemoveLast(const ValueStore& values, int o, Mark mark);

    // The text as the index keys it.
    static std::string KeyOf(std::string_view bytes);

private:
    void Build(const ValueStore& values);
    void Add(const std::string& key, int o);
    void Drop(const std::string& key, int o);

    // Guards every field: lookups are const for the question's callers.
    std::mutex lock;
    std::atomic<bool> built{false};
    std::uint64_t version = 0;
    // Each key's observations in increasing order.
    std::unordered_map<std::string, std::vector<int>> records;
};
