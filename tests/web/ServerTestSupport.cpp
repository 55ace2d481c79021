/*
 * Gives the web tests a throwaway folder tree on disk and a bounded way to read a socket to its
 * end. A SiteTree makes its folders when built and deletes them all when destroyed, so it must
 * outlive any server still using them.
 */
#include "tests/web/ServerTestSupport.h"

#include "tests/support/LoadStretch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

SiteTree::SiteTree() : SiteTree(std::string()) {}

SiteTree::SiteTree(const std::string& parent)
{
    const std::filesystem::path under = parent.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(parent);
    std::filesystem::create_directories(under);
    // mkdtemp writes the unique name over the six X in place, so it needs a writable string and a
    // parent folder that already exists.
    std::string pattern = (under / "webtestXXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const char* folder : {"Pages", "Etudes", "Modules", "Logs"})
        std::filesystem::create_directories(Path(folder));
}

SiteTree::~SiteTree()
{
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void SiteTree::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends and accented bytes exactly as the test gave them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string SiteTree::Read(const std::string& relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool SiteTree::Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }

void SiteTree::SetModified(const std::string& relative, std::int64_t unixSeconds) const
{
    utimbuf times{static_cast<time_t>(unixSeconds), static_cast<time_t>(unixSeconds)};
    utime(Path(relative).c_str(), &times);
}

void SiteTree::Configure(HTTPServer& server) const
{
    server.programFolder = root;
    server.pagesFolder = Path("Pages");
    server.studiesFolder = Path("Etudes");
    server.modulesFolder = Path("Modules");
}

std::string ReadUntilClosed(int fd)
{
    // A guard against a server that never closes, not a measure of speed.
    const auto wait = testsupport::Stretched(std::chrono::seconds(30));
    // Splits milliseconds into seconds and microseconds: 30500 becomes 30 and 500000.
    timeval limit{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string text;
    char buffer[4096];
    for (int i = 0; i < 100000; ++i)
    {
        // The time limit applies to each recv, not to the whole read. A close, an error and a
        // timeout all end the loop, and the caller gets what had arrived.
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}
