#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>

// Readiness notifications of the sockets owned by one thread (the server loop):
// the stand-in for window-message socket notifications. Only the owning thread
// calls Add, SetInterest, Remove and Wait; any thread may call Wake.
namespace platform
{

class ReactorHandler
{
public:
    virtual ~ReactorHandler() = default;
    virtual void OnReadable() = 0;
    virtual void OnWritable() = 0;
    // The peer hung up (or half-closed); readable data may still be waiting.
    virtual void OnHangUp() = 0;
};

enum Interest : unsigned
{
    InterestNone = 0,
    InterestRead = 1,
    InterestWrite = 2,
    InterestHangUp = 4,
};

class Reactor
{
public:
    Reactor();
    ~Reactor();
    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;

    bool IsValid() const { return epollFd >= 0 && wakeFd >= 0; }

    // The handler is not owned; it must stay alive until Remove.
    [[nodiscard]] bool Add(int fd, ReactorHandler* handler, unsigned interest);
    [[nodiscard]] bool SetInterest(int fd, unsigned interest);
    // Call before closing the socket. A handler removed during a Wait gets no
    // further notification of that Wait.
    void Remove(int fd);
    // Remove for a socket closed at once after, by its only descriptor: the
    // close takes it out of the kernel's set, one call less.
    void Forget(int fd);

    // Waits up to timeoutMs (-1: no limit) and dispatches what is ready.
    // Returns the number of notifications dispatched, -1 on failure.
    int Wait(int timeoutMs);

    // Ends the current or next Wait early. Wakes that come while one is
    // pending end the same Wait: the descriptor is written once for them all.
    void Wake();

private:
    struct Entry
    {
        ReactorHandler* handler;
        std::uint64_t token;
    };

    int epollFd = -1;
    int wakeFd = -1;
    std::uint64_t nextToken = 1;
    // Set by the Wake that writes wakeFd, cleared by the Wait that has read it;
    // the owner looks at its work after every Wait, so a Wake that found it set
    // is seen by that look.
    std::atomic<bool> wakePending{false};
    std::unordered_map<int, Entry> entries;
};

} // namespace platform
