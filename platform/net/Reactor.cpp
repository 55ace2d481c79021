/*
 * Turns epoll readiness into handler calls on one thread, with an eventfd in the same epoll set so
 * that other threads can interrupt the wait. Add gives each descriptor a token and stores it both
 * in the entries table and in the kernel's event data; Wait calls a handler only while the two
 * still agree. Notification is level-triggered: input a handler leaves unread is reported again by
 * the next Wait.
 */
#include "platform/net/Reactor.h"

#include <cerrno>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{

namespace
{

// Descriptors ready beyond this number stay ready in the kernel and come with a later Wait.
constexpr int MaxEvents = 256;

// The epoll data packs the descriptor with a token, so that a notification for
// a descriptor removed (and maybe reused) earlier in the same batch is dropped.
std::uint64_t Pack(int fd, std::uint64_t token)
{
    return (token << 32) | static_cast<std::uint32_t>(fd);
}

// The kernel reports EPOLLERR and EPOLLHUP unasked, so even InterestNone can lead to OnReadable or
// OnHangUp.
std::uint32_t EventsOf(unsigned interest)
{
    std::uint32_t events = 0;
    if (interest & InterestRead)
        events |= EPOLLIN;
    if (interest & InterestWrite)
        events |= EPOLLOUT;
    if (interest & InterestHangUp)
        events |= EPOLLRDHUP;
    return events;
}

} // namespace

Reactor::Reactor()
{
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd >= 0 && wakeFd >= 0)
    {
        epoll_event event{};
        event.events = EPOLLIN;
        // Token 0 is kept for the wake descriptor; Add never gives it out.
        event.data.u64 = Pack(wakeFd, 0);
        if (epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &event) != 0)
        {
            // Without its registration Wake could not end a Wait, so IsValid is made to answer
            // false.
            close(wakeFd);
            wakeFd = -1;
        }
    }
}

Reactor::~Reactor()
{
    if (wakeFd >= 0)
        close(wakeFd);
    if (epollFd >= 0)
        close(epollFd);
}

bool Reactor::Add(int fd, ReactorHandler* handler, unsigned interest)
{
    if (fd < 0 || handler == nullptr || entries.count(fd) != 0)
        return false;
    // Only 32 bits fit beside the descriptor, and a token that wraps to 0 becomes 1. Reusing
    // descriptor 7 after token 5 gives another token, so an old event for 7 finds no match.
    const std::uint64_t token = nextToken++ & 0xFFFFFFFFu;
    epoll_event event{};
    event.events = EventsOf(interest);
    event.data.u64 = Pack(fd, token == 0 ? 1 : token);
    if (epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    entries[fd] = Entry{handler, token == 0 ? 1 : token};
    return true;
}

bool Reactor::SetInterest(int fd, unsigned interest)
{
    auto found = entries.find(fd);
    if (found == entries.end())
        return false;
    epoll_event event{};
    event.events = EventsOf(interest);
    event.data.u64 = Pack(fd, found->second.token);
    return epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &event) == 0;
}

void Reactor::Remove(int fd)
{
    auto found = entries.find(fd);
    if (found == entries.end())
        return;
    epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
    entries.erase(found);
}

void Reactor::Forget(int fd) { entries.erase(fd); }

int Reactor::Wait(int timeoutMs)
{
    epoll_event events[MaxEvents];
    int n = epoll_wait(epollFd, events, MaxEvents, timeoutMs);
    // A signal counts as a Wait with nothing ready, not as a failure.
    if (n < 0)
        return errno == EINTR ? 0 : -1;
    int dispatched = 0;
    for (int i = 0; i < n; ++i)
    {
        const int fd = static_cast<int>(events[i].data.u64 & 0xFFFFFFFFu);
        const std::uint64_t token = events[i].data.u64 >> 32;
        if (fd == wakeFd && token == 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t r = read(wakeFd, &count, sizeof count);
            // After the read: a Wake from here on writes again.
            wakePending.store(false);
            // Wakes are not counted, so a Wait ended by Wake alone returns 0.
            continue;
        }
        const std::uint32_t ready = events[i].events;
        // Each step looks the entry up again: the previous one may have removed it.
        auto entryOf = [&]() -> ReactorHandler* {
            auto found = entries.find(fd);
            return found != entries.end() && found->second.token == token ? found->second.handler : nullptr;
        };
        // Input goes before hang-up, so the handler can read the last data first. An error also
        // arrives as OnReadable, where the next receive can report it.
        if (ready & (EPOLLIN | EPOLLERR))
            if (ReactorHandler* handler = entryOf())
                handler->OnReadable();
        if (ready & (EPOLLRDHUP | EPOLLHUP))
            if (ReactorHandler* handler = entryOf())
                handler->OnHangUp();
        if (ready & EPOLLOUT)
            if (ReactorHandler* handler = entryOf())
                handler->OnWritable();
        ++dispatched;
    }
    return dispatched;
}

void Reactor::Wake()
{
    if (wakePending.exchange(true))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = write(wakeFd, &one, sizeof one);
}

} // namespace platform
