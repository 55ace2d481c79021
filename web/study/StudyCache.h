#pragma once

#include "web/study/ServedStudy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class StudyCache;

// A study held for one query (or one save): while a lease lives, the study
// is in use and no pass closes it, and the lease holds the study's lock: one
// query or save works a study at a time.
class StudyLease
{
public:
    StudyLease() = default;
    StudyLease(StudyLease&& other) noexcept;
    StudyLease& operator=(StudyLease&& other) noexcept;
    StudyLease(const StudyLease&) = delete;
    StudyLease& operator=(const StudyLease&) = delete;
    ~StudyLease();

    explicit operator bool() const { return study != nullptr; }
    ServedStudy* Get() const { return study; }
    ServedStudy* operator->() const { return study; }
    void Release();

private:
    friend class StudyCache;
    StudyLease(StudyCache* cache, ServedStudy* study, std::unique_lock<std::mutex> held)
        : cache(cache), study(study), held(std::move(held))
    {
    }

    StudyCache* cache = nullptr;
    ServedStudy* study = nullptr;
    std::unique_lock<std::mutex> held;
};

// The open studies of the server. Every field of the list is guarded by
// `lock`; a study's own calls run outside it, on a leased study.
class StudyCache
{
public:
    using Closer = std::function<void(ServedStudy& study)>;

    // The open study whose study, data-source or answers file is file
    // (without regard to case or accents), leased and its last access set to
    // now (unless a close is pending); an empty lease when none. Waits while
    // another lease holds the study.
    StudyLease Find(const std::string& file, std::int64_t now);
    // Adds a study just opened and leases it.
    StudyLease Add(std::unique_ptr<ServedStudy> study, std::int64_t now);
    // The next pass closes the study (the close query).
    void MarkClosed(const ServedStudy* study);
    // Closes, through closer, the studies idle for more than idleMs or marked
    // closed, or all of them; a study in use is kept until a later pass.
    void CloseIdle(std::int64_t now, std::int64_t idleMs, bool all, const Closer& closer);
    // Saves the answers pending for more than saveMs; a study a query holds
    // now is left to a later pass.
    void SaveIdle(std::int64_t now, std::int64_t saveMs);
    std::size_t Count();
    bool IsOpen(const ServedStudy* study);

private:
    friend class StudyLease;
    struct Entry
    {
        std::unique_ptr<ServedStudy> study;
        std::string files[3];
        std::int64_t lastAccess = 0;
        bool closeRequested = false;
        int inUse = 0;
        // Held by the lease that works the study.
        std::mutex work;
    };
    void Release(ServedStudy* study);
    Entry* FindEntry(const ServedStudy* study);

    // Guards entries and every field of an entry.
    std::mutex lock;
    std::vector<std::unique_ptr<Entry>> entries;
};
