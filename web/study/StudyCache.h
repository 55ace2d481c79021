#pragma once

#include "web/study/ServedStudy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class StudyCache;

// A study held for one query (or one save): while a lease lives, the study
// is in use and no pass closes it, and the lease holds the study's lock,
// alone or shared. A lease held alone works the study by itself; shared
// leases are those of pages that change nothing of the study but what each
// keeps to its own thread (RespondentRecord, its own copy of a form sheet).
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
    bool IsShared() const { return shared.owns_lock(); }
    void Release();

private:
    friend class StudyCache;
    StudyLease(StudyCache* cache, ServedStudy* study, std::unique_lock<std::shared_mutex> held)
        : cache(cache), study(study), alone(std::move(held))
    {
    }
    StudyLease(StudyCache* cache, ServedStudy* study, std::shared_lock<std::shared_mutex> held)
        : cache(cache), study(study), shared(std::move(held))
    {
    }

    StudyCache* cache = nullptr;
    ServedStudy* study = nullptr;
    std::unique_lock<std::shared_mutex> alone;
    std::shared_lock<std::shared_mutex> shared;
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
    // another lease holds the study alone (or, for one alone, at all); a
    // lease waiting to hold it alone goes before shared ones asked after it.
    StudyLease Find(const std::string& file, std::int64_t now, bool shared = false);
    // Adds a study just opened and leases it.
    StudyLease Add(std::unique_ptr<ServedStudy> study, std::int64_t now);
    // The next pass closes the study (the close query).
    void MarkClosed(const ServedStudy* study);
    // Closes, through closer, the studies idle for more than idleMs or marked
    // closed, or all of them; a study in use is kept until a later pass.
    void CloseIdle(std::int64_t now, std::int64_t idleMs, bool all, const Closer& closer);
    // Saves the answers pending for more than saveMs without waiting for a
    // query; answers the files of the studies due that a query held, each
    // once until SaveWhenFree has saved it (a study busy at every pass would
    // else never be saved while the server runs).
    std::vector<std::string> SaveIdle(std::int64_t now, std::int64_t saveMs);
    // Waits to hold the open study of that file alone, before the queries
    // asked after it, and saves its answers; nothing when it is no longer open.
    void SaveWhenFree(const std::string& file);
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
        // SaveIdle found it held and handed it to SaveWhenFree.
        bool saveWaiting = false;
        int inUse = 0;
        // Held alone by the lease that works the study, shared by the leases
        // of pages that change nothing of it.
        std::shared_mutex work;
        // Taken on the way to work by every lease, and held by one that
        // waits to hold work alone: the steady flow of shared leases never
        // keeps it waiting.
        std::mutex turnstile;
    };
    void Release(ServedStudy* study);
    Entry* FindEntry(const ServedStudy* study);

    // Guards entries and every field of an entry.
    std::mutex lock;
    std::vector<std::unique_ptr<Entry>> entries;
};
