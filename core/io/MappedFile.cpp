#include "core/io/MappedFile.h"

#include "core/io/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// What the SIGBUS handler knows of one live mapping. The handler may run on
// any thread at any time, so the table is fixed and read with atomics only.
// A mapping is published with its end first and its start last, and
// withdrawn start first: a start of 0 means a free or half-written entry.
struct LiveMapping
{
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};

constexpr int liveMappingCount = 512;
LiveMapping liveMappings[liveMappingCount];
std::uintptr_t pageSize = 4096;
struct sigaction previousAction;
std::once_flag handlerInstalled;

void PassOn(int signal, siginfo_t* info, void* context)
{
    if (previousAction.sa_flags & SA_SIGINFO)
    {
        previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN)
    {
        previousAction.sa_handler(signal);
        return;
    }
    // The default action ends the process; the signal stays blocked until
    // this handler returns, then the raised one is delivered.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (LiveMapping& mapping : liveMappings)
    {
        const std::uintptr_t start = mapping.start.load(std::memory_order_acquire);
        if (start == 0 || address < start || address >= mapping.end.load(std::memory_order_relaxed))
            continue;
        // Zero pages from the faulting page to the end of the mapping; the
        // faulting read is then repeated and reads zeros.
        const std::uintptr_t from = address & ~(pageSize - 1);
        const std::uintptr_t end = mapping.end.load(std::memory_order_relaxed);
        void* zeros = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            break;
        mapping.cut.store(true, std::memory_order_relaxed);
        return;
    }
    PassOn(signal, info, context);
}

void InstallHandler()
{
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
}

int TakeEntry()
{
    for (int i = 0; i < liveMappingCount; ++i)
    {
        bool expected = false;
        if (liveMappings[i].taken.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

std::uintptr_t PageDown(std::uintptr_t address)
{
    return address & ~(pageSize - 1);
}

std::uintptr_t PageUp(std::uintptr_t address)
{
    return (address + pageSize - 1) & ~(pageSize - 1);
}
} // namespace

MappedFile::~MappedFile()
{
    Close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)),
      slot(std::exchange(other.slot, -1))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
        slot = std::exchange(other.slot, -1);
    }
    return *this;
}

int MappedFile::Open(const String& path)
{
    Close();
    const int descriptor = open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = Map(descriptor);
    close(descriptor);
    return error;
}

int MappedFile::Map(int descriptor)
{
    Close();
    std::call_once(handlerInstalled, InstallHandler);
    struct stat info;
    if (fstat(descriptor, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    const int entry = TakeEntry();
    if (entry < 0)
        return EMFILE;
    LiveMapping& mapping = liveMappings[entry];
    mapping.cut.store(false, std::memory_order_relaxed);
    const auto length = static_cast<std::size_t>(info.st_size);
    if (length > 0)
    {
        void* address = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (address == MAP_FAILED)
        {
            const int error = errno;
            mapping.taken.store(false);
            return error;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(address);
        mapping.end.store(PageUp(start + length), std::memory_order_relaxed);
        mapping.start.store(start, std::memory_order_release);
        data = static_cast<const std::uint8_t*>(address);
    }
    size = length;
    slot = entry;
    return 0;
}

void MappedFile::Close()
{
    if (slot < 0)
        return;
    LiveMapping& mapping = liveMappings[slot];
    mapping.start.store(0, std::memory_order_release);
    if (data)
        munmap(const_cast<std::uint8_t*>(data), size);
    mapping.end.store(0, std::memory_order_relaxed);
    mapping.taken.store(false, std::memory_order_release);
    data = nullptr;
    size = 0;
    slot = -1;
}

bool MappedFile::IsCut() const
{
    return slot >= 0 && liveMappings[slot].cut.load(std::memory_order_relaxed);
}

void MappedFile::FaultIn(std::size_t offset, std::size_t length) const
{
    if (!data || offset >= size)
        return;
    const auto base = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = PageDown(base + offset);
    const std::uintptr_t to = PageUp(base + offset + std::min(length, size - offset));
    auto* address = reinterpret_cast<void*>(from);
    // A range past a cut end fails with EFAULT rather than raising SIGBUS;
    // the handler then deals with those pages when they are read.
    if (madvise(address, to - from, MADV_POPULATE_READ) != 0 && errno == EINVAL)
        madvise(address, to - from, MADV_WILLNEED);
}

void MappedFile::Release(std::size_t offset, std::size_t length) const
{
    if (!data || offset >= size)
        return;
    const auto base = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t from = PageUp(base + offset);
    // The last page belongs wholly to the range when the range reaches the end.
    const std::uintptr_t to =
        length >= size - offset ? PageUp(base + size) : PageDown(base + offset + length);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}
