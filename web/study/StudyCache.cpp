/*
 * Keeps the open studies in a list and lends them out as leases, each joining a use count to the
 * study's own lock. A query gets its lease from Find or Add, and the lease's release lowers the
 * count that CloseIdle checks before it removes an entry. The list's `lock` covers lookups and
 * counts, while waits for a study and the saving and closing happen after it is let go, so a long
 * query on one study does not hold up the others. Since a thread may take `lock` while holding a
 * study's work, no thread may wait for work while holding `lock`.
 */
#include "web/study/StudyCache.h"

#include "web/http/requests/RequestParser.h"

StudyLease::StudyLease(StudyLease&& other) noexcept
    : cache(other.cache), study(other.study), alone(std::move(other.alone)), shared(std::move(other.shared))
{
    // The source is emptied so that only one of the two leases lowers the use count.
    other.cache = nullptr;
    other.study = nullptr;
}

StudyLease& StudyLease::operator=(StudyLease&& other) noexcept
{
    if (this != &other)
    {
        // The study held so far gives back its lock and count before its pointers are overwritten;
        // otherwise it would stay in use and never be closed.
        Release();
        cache = other.cache;
        study = other.study;
        alone = std::move(other.alone);
        shared = std::move(other.shared);
        other.cache = nullptr;
        other.study = nullptr;
    }
    return *this;
}

StudyLease::~StudyLease() { Release(); }

void StudyLease::Release()
{
    // The study's lock goes first: the count still keeps the entry.
    if (alone.owns_lock())
        alone.unlock();
    if (shared.owns_lock())
        shared.unlock();
    // The lock objects forget the entry's mutex before the count drops, because another thread may
    // destroy the entry right after that.
    alone = {};
    shared = {};
    if (cache != nullptr && study != nullptr)
        cache->Release(study);
    // Cleared pointers make a second call do nothing, as when the destructor follows an explicit
    // Release.
    cache = nullptr;
    study = nullptr;
}

StudyLease StudyCache::Find(const std::string& file, std::int64_t now, bool shared)
{
    Entry* found = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::unique_ptr<Entry>& entry : entries)
            for (const std::string& name : entry->files)
                if (found == nullptr && !name.empty() && EqualFolded(name, file))
                    found = entry.get();
        if (found == nullptr)
            return {};
        if (!found->closeRequested)
            found->lastAccess = now;
        ++found->inUse;
    }
    // Counted in use, the entry stays while the study's current query ends.
    std::unique_lock<std::mutex> turn(found->turnstile);
    // The turnstile is held until work is obtained. If A shares the study and B wants it alone, B
    // waits here with the turnstile, and a later shared request C queues behind B instead of
    // joining A.
    if (shared)
        return StudyLease(this, found->study.get(), std::shared_lock<std::shared_mutex>(found->work));
    return StudyLease(this, found->study.get(), std::unique_lock<std::shared_mutex>(found->work));
}

// The study must not be null. Its three file names are copied once, before the pointer is moved,
// so Find can compare names without calling into a study that another thread is working.
StudyLease StudyCache::Add(std::unique_ptr<ServedStudy> study, std::int64_t now)
{
    auto entry = std::make_unique<Entry>();
    entry->files[0] = study->GetFile();
    entry->files[1] = study->GetDataSourceFile();
    entry->files[2] = study->GetAnswersFile();
    entry->lastAccess = now;
    entry->inUse = 1;
    entry->study = std::move(study);
    ServedStudy* added = entry->study.get();
    // Locked before the entry joins the list, so no other query gets in ahead of the caller. The
    // mutex is new, so this does not wait.
    std::unique_lock<std::shared_mutex> held(entry->work);
    std::lock_guard<std::mutex> guard(lock);
    entries.push_back(std::move(entry));
    return StudyLease(this, added, std::move(held));
}

void StudyCache::MarkClosed(const ServedStudy* study)
{
    std::lock_guard<std::mutex> guard(lock);
    if (Entry* entry = FindEntry(study))
        entry->closeRequested = true;
}

void StudyCache::CloseIdle(std::int64_t now, std::int64_t idleMs, bool all, const Closer& closer)
{
    std::vector<std::unique_ptr<ServedStudy>> closing;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (auto it = entries.begin(); it != entries.end();)
        {
            Entry& entry = **it;
            // The limit itself is not yet idle: with idleMs 60000 and a last access at 100000, the
            // study is due at 160001 but not at 160000.
            const bool due = all || entry.closeRequested || now - entry.lastAccess > idleMs;
            if (due && entry.inUse == 0)
            {
                // With a count of zero no thread holds or awaits the entry's mutexes, since a
                // lease is counted before it waits. The entry can go at once, while the study
                // lives on in closing until its closer has run.
                closing.push_back(std::move(entry.study));
                it = entries.erase(it);
            }
            else
                ++it;
        }
    }
    // Out of the list, so no query can reach them: closed without the lock.
    for (std::unique_ptr<ServedStudy>& study : closing)
        closer(*study);
}

std::vector<std::string> StudyCache::SaveIdle(std::int64_t now, std::int64_t saveMs)
{
    // Declared outside the locked block because a lease that ends takes `lock` again, and that
    // mutex is not recursive.
    std::vector<StudyLease> due;
    std::vector<std::string> busy;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::unique_ptr<Entry>& entry : entries)
        {
            const std::int64_t since = entry->study->PendingAnswersSince();
            // Zero means nothing is pending. With saveMs 5000 and answers pending since 1000, the
            // save is due from 6001 on.
            if (since == 0 || now - since <= saveMs || entry->saveWaiting)
                continue;
            // The pass never waits for a query: a study held now is saved
            // by whoever can wait for it.
            std::unique_lock<std::shared_mutex> held(entry->work, std::try_to_lock);
            // Waiting here could also lock up for good: SaveWhenFree takes `lock` while it holds
            // work.
            if (!held.owns_lock())
            {
                entry->saveWaiting = true;
                busy.push_back(entry->files[0]);
                continue;
            }
            ++entry->inUse;
            due.push_back(StudyLease(this, entry->study.get(), std::move(held)));
        }
    }
    for (StudyLease& lease : due)
        (void)lease->SaveAnswers(false);
    return busy;
}

// The name is compared exactly, unlike in Find, because it is meant to be one that SaveIdle
// returned from the same field.
void StudyCache::SaveWhenFree(const std::string& file)
{
    Entry* found = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::unique_ptr<Entry>& entry : entries)
            if (found == nullptr && entry->files[0] == file)
                found = entry.get();
        if (found == nullptr)
            return;
        // Counted in use, the entry stays while the study's queries end.
        ++found->inUse;
    }
    // Declared outside the next block so that it outlives the turnstile: later queries may move up
    // to work, but they wait there until the save is done.
    StudyLease lease;
    {
        // Through the turnstile: queries asked after it wait for the save.
        std::unique_lock<std::mutex> turn(found->turnstile);
        lease = StudyLease(this, found->study.get(), std::unique_lock<std::shared_mutex>(found->work));
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        found->saveWaiting = false;
    }
    (void)lease->SaveAnswers(false);
}

std::size_t StudyCache::Count()
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

bool StudyCache::IsOpen(const ServedStudy* study)
{
    std::lock_guard<std::mutex> guard(lock);
    return FindEntry(study) != nullptr;
}

void StudyCache::Release(ServedStudy* study)
{
    std::lock_guard<std::mutex> guard(lock);
    if (Entry* entry = FindEntry(study))
        --entry->inUse;
}

// The caller must already hold `lock`. Only addresses are compared, so IsOpen can be asked about a
// study that has since been destroyed.
StudyCache::Entry* StudyCache::FindEntry(const ServedStudy* study)
{
    for (const std::unique_ptr<Entry>& entry : entries)
        if (entry->study.get() == study)
            return entry.get();
    return nullptr;
}
