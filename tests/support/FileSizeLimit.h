#pragma once

// While one lives, the system refuses to let this process make a file grow
// past the given size: a write past it fails as on a full disk, so a test can
// see what a writer leaves behind when its write breaks off.

#include <csignal>
#include <sys/resource.h>

namespace testsupport
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previous = std::signal(SIGXFSZ, SIG_IGN);
        held = getrlimit(RLIMIT_FSIZE, &saved) == 0;
        rlimit small = saved;
        small.rlim_cur = bytes;
        held = held && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (held)
            (void)setrlimit(RLIMIT_FSIZE, &saved);
        (void)std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test then proves nothing).
    bool Holds() const { return held; }

private:
    rlimit saved{};
    bool held = false;
    void (*previous)(int) = SIG_DFL;
};
} // namespace testsupport
