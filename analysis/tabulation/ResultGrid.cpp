#include "analysis/tabulation/ResultGrid.h"

#include <mutex>
#include <new>
#include <utility>

namespace quorin
{

namespace
{

// A few tables' worth: more would hold memory that nothing asks for again.
constexpr std::size_t KeptStorageCount = 24;

struct StoragePool
{
    std::mutex mutex;
    std::vector<std::pair<void*, std::size_t>> kept;
};

// Never destroyed: grids of static tables are freed after it at exit.
StoragePool& Pool()
{
    static StoragePool* pool = new StoragePool;
    return *pool;
}

} // namespace

void* TakeGridStorage(std::size_t bytes)
{
    StoragePool& pool = Pool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        for (std::size_t i = pool.kept.size(); i-- > 0;)
            if (pool.kept[i].second == bytes)
            {
                void* storage = pool.kept[i].first;
                pool.kept.erase(pool.kept.begin() + static_cast<std::ptrdiff_t>(i));
                return storage;
            }
    }
    return ::operator new(bytes);
}

void KeepGridStorage(void* storage, std::size_t bytes)
{
    if (!storage)
        return;
    StoragePool& pool = Pool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (pool.kept.size() < KeptStorageCount)
        {
            pool.kept.emplace_back(storage, bytes);
            return;
        }
    }
    ::operator delete(storage);
}

} // namespace quorin
