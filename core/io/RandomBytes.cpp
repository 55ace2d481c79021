#include "core/io/RandomBytes.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <sys/random.h>

namespace
{

struct RandomPool
{
    unsigned char bytes[256];
    std::size_t left = 0;
    unsigned generation = 0;
};

// Counts forks, so that a child never hands out its parent's bytes (getpid
// per draw would cost the system call the pool saves).
std::atomic<unsigned> forks{1};

unsigned ForkGeneration()
{
    static std::once_flag registered;
    std::call_once(registered, [] { (void)pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }); });
    return forks.load(std::memory_order_relaxed);
}

bool Refill(RandomPool& pool, unsigned generation)
{
    std::size_t filled = 0;
    while (filled < sizeof pool.bytes)
    {
        const ssize_t got = getrandom(pool.bytes + filled, sizeof pool.bytes - filled, 0);
        if (got > 0)
            filled += static_cast<std::size_t>(got);
        else if (got < 0 && errno != EINTR)
            return false;
    }
    pool.left = sizeof pool.bytes;
    pool.generation = generation;
    return true;
}

} // namespace

bool FillRandomBytes(void* target, std::size_t size)
{
    thread_local RandomPool pool;
    const unsigned generation = ForkGeneration();
    if (pool.generation != generation)
        pool.left = 0;
    unsigned char* out = static_cast<unsigned char*>(target);
    while (size > 0)
    {
        if (pool.left == 0 && !Refill(pool, generation))
            return false;
        const std::size_t take = size < pool.left ? size : pool.left;
        unsigned char* from = pool.bytes + sizeof pool.bytes - pool.left;
        std::memcpy(out, from, take);
        // A byte handed out is not kept where a later reader of memory finds it.
        std::memset(from, 0, take);
        pool.left -= take;
        out += take;
        size -= take;
    }
    return true;
}
