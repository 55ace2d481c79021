/*
 * Checks that state messages reach the datagram socket named in NOTIFY_SOCKET, and that nothing is
 * claimed to be sent when that name is unusable. Each case sets the variable for one scope and
 * compares the result with what a local receiver got, for a socket in the file system and for an
 * abstract one.
 */
#include "platform/sys/SupervisorNotify.h"

#include "tests/platform/sys/SysTestFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// A datagram socket bound to a path or an abstract name; the messages it got.
class Receiver
{
public:
    explicit Receiver(const std::string& name)
    {
        // Non-blocking, so Next() gives an empty string when nothing has arrived instead of
        // hanging the test.
        fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.data(), name.size());
        // The length covers only the bytes of the name. In an abstract name every byte up to the
        // length counts, so padding zeros would make it a different address.
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
        // Linux marks an abstract name by a leading zero byte; "@" is its written form.
        if (name[0] == '@')
            address.sun_path[0] = '\0';
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    }
    ~Receiver() { ::close(fd); }
    std::string Next()
    {
        char buffer[1024];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    int fd;
    bool bound = false;
};

TEST(SupervisorNotifyTest, SendsToPathAndAbstractSockets)
{
    SysTestFolder folder;
    // Abstract names are not tied to a folder, so the process id keeps two runs at the same time
    // apart.
    const std::string names[] = {folder.Path() + "/notify", "@suite-notify-test-" + std::to_string(::getpid())};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        Receiver receiver(name);
        ASSERT_TRUE(receiver.bound);
        ScopedEnvironment socket("NOTIFY_SOCKET", name.c_str());
        EXPECT_TRUE(platform::HasSupervisor());
        EXPECT_TRUE(platform::NotifySupervisor("READY=1\nSTATUS=ok"));
        EXPECT_EQ(receiver.Next(), "READY=1\nSTATUS=ok");
    }
}

TEST(SupervisorNotifyTest, NothingIsSentWithoutAUsableSocket)
{
    SysTestFolder folder;
    // Unset, empty, not absolute, and an abstract marker with no name after it: none counts as a
    // supervisor.
    const char* values[] = {nullptr, "", "relative/name", "@"};
    for (const char* value : values)
    {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnvironment socket("NOTIFY_SOCKET", value);
        EXPECT_FALSE(platform::HasSupervisor());
        EXPECT_FALSE(platform::NotifySupervisor("READY=1"));
    }
    // A named socket that nobody listens on: the send fails, quietly.
    const std::string absent = folder.Path() + "/absent";
    ScopedEnvironment socket("NOTIFY_SOCKET", absent.c_str());
    EXPECT_FALSE(platform::NotifySupervisor("READY=1"));
}

} // namespace
