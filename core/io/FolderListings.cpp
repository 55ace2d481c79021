#include "core/io/FolderListings.h"

#include "core/io/FileSystem.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace folderlistings
{

namespace
{

// A folder read this long after its last change is kept: any later change
// gets later times, the tick of a file system's clock being 10 ms at most.
constexpr long long SettledNanoseconds = 100000000LL;
// More folders than a server's studies and pages use; past it all are read again.
constexpr std::size_t MostFolders = 512;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// A name as the look-up compares it: lower case, accents aside.
std::string Folded(const char* name)
{
    const String folded = FromNativePath(name).ToLower();
    return std::string(folded.GetText(), static_cast<std::size_t>(folded.GetLength()));
}

struct Listing
{
    dev_t device = 0;
    ino_t inode = 0;
    long long changed = 0;
    long long statusChanged = 0;
    // Folded name to the smallest entry name in byte order of that fold.
    std::unordered_map<std::string, std::string> names;

    bool Describes(const struct stat& info) const
    {
        return device == info.st_dev && inode == info.st_ino && changed == Nanoseconds(info.st_mtim) &&
               statusChanged == Nanoseconds(info.st_ctim);
    }
};

struct Kept
{
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const Listing>> folders;
};

Kept& Listings()
{
    static Kept kept;
    return kept;
}

std::atomic<long> foldersRead{0};

// The folder's entries read from the disk now; null when it cannot be read.
std::shared_ptr<Listing> ReadListing(const std::string& folder, const struct stat& info)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return nullptr;
    foldersRead.fetch_add(1, std::memory_order_relaxed);
    auto listing = std::make_shared<Listing>();
    listing->device = info.st_dev;
    listing->inode = info.st_ino;
    listing->changed = Nanoseconds(info.st_mtim);
    listing->statusChanged = Nanoseconds(info.st_ctim);
    while (const dirent* entry = readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        std::string& best = listing->names[Folded(entry->d_name)];
        if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0)
            best = entry->d_name;
    }
    closedir(dir);
    return listing;
}

// Whether a listing read at readAt may stand for the folder until its times change.
bool Settled(const struct stat& info, long long readAt)
{
    const long long last = std::max(Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim));
    return readAt - last >= SettledNanoseconds;
}

std::shared_ptr<const Listing> ListingOf(const std::string& folder, const struct stat& info)
{
    Kept& kept = Listings();
    {
        std::lock_guard<std::mutex> guard(kept.lock);
        const auto found = kept.folders.find(folder);
        if (found != kept.folders.end() && found->second->Describes(info))
            return found->second;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::shared_ptr<const Listing> listing = ReadListing(folder, info);
    std::lock_guard<std::mutex> guard(kept.lock);
    if (!listing || !Settled(info, Nanoseconds(now)))
    {
        kept.folders.erase(folder);
        return listing;
    }
    if (kept.folders.size() >= MostFolders)
        kept.folders.clear();
    kept.folders[folder] = listing;
    return listing;
}

} // namespace

std::string FindIgnoringCase(const std::string& folder, const struct stat& info, const std::string& name)
{
    const std::shared_ptr<const Listing> listing = ListingOf(folder, info);
    if (!listing)
        return {};
    const auto found = listing->names.find(Folded(name.c_str()));
    return found == listing->names.end() ? std::string() : found->second;
}

long FoldersRead() { return foldersRead.load(std::memory_order_relaxed); }

} // namespace folderlistings
