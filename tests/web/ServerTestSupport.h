#pragma once

#include "web/http/HTTPServer.h"
#include "web/http/ServerClock.h"

#include <atomic>
#include <cstdint>
#include <string>

// A clock the test moves by hand.
class FakeClock : public ServerClock
{
public:
    std::int64_t Milliseconds() const override { return milliseconds; }
    std::int64_t UnixSeconds() const override { return seconds; }

    std::atomic<std::int64_t> milliseconds{1000};
    std::atomic<std::int64_t> seconds{1278000000};
};

// A fresh folder tree under the temporary folder (or a folder given),
// removed at the end: root/Pages, root/Etudes, root/Modules, root/Logs.
class SiteTree
{
public:
    SiteTree();
    explicit SiteTree(const std::string& parent);
    ~SiteTree();
    SiteTree(const SiteTree&) = delete;
    SiteTree& operator=(const SiteTree&) = delete;

    std::string Path(const std::string& relative) const { return root + "/" + relative; }
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetModified(const std::string& relative, std::int64_t unixSeconds) const;
    // Points a server's folders at this tree.
    void Configure(HTTPServer& server) const;

    std::string root;
};

// Bytes read from a connected socket until the peer closes it (at most a few seconds).
std::string ReadUntilClosed(int fd);
