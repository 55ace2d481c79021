/*
 * Checks two things that let several threads serve one port: listeners that share the port and
 * each get some of the connections, and a count per address whose limit holds when threads add at
 * the same time. The listener test queues all its connections first and only then accepts on both
 * sides.
 */
#include "web/http/AddressCounts.h"

#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// Returns a connected descriptor that the caller must close, or -1 when the connection fails.
int ConnectSharedListenerTest(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Accepts on fd until nothing has come for a while; the number accepted.
int AcceptAllSharedListenerTest(int fd)
{
    int accepted = 0;
    for (;;)
    {
        pollfd wait{fd, POLLIN, 0};
        // 200 ms without a connection, or a poll error, ends the count.
        if (::poll(&wait, 1, 200) <= 0)
            return accepted;
        std::string peer;
        const int client = platform::AcceptConnection(fd, peer);
        // A failed accept is not counted; the loop goes back to waiting.
        if (client < 0)
            continue;
        platform::CloseSocket(client);
        ++accepted;
    }
}

} // namespace

TEST(SharedListener, TwoListenersOnOnePortBothTakeConnections)
{
    int first = -1;
    // Port 0 lets the kernel choose a free one, which is read back so that the second listener can
    // ask for the same.
    ASSERT_EQ(platform::OpenListener("127.0.0.1", 0, first, true), platform::ListenResult::Ok);
    const int port = platform::LocalPort(first);
    int second = -1;
    ASSERT_EQ(platform::OpenListener("127.0.0.1", port, second, true), platform::ListenResult::Ok);
    // A listener that does not share the port is still refused.
    int unshared = -1;
    EXPECT_EQ(platform::OpenListener("127.0.0.1", port, unshared), platform::ListenResult::AddressInUse);

    std::vector<int> clients;
    // The kernel completes these connections while they wait in the listeners' queues, so nobody
    // needs to be accepting yet.
    for (int i = 0; i < 64; ++i)
    {
        const int client = ConnectSharedListenerTest(port);
        ASSERT_GE(client, 0);
        clients.push_back(client);
    }
    int countFirst = 0;
    int countSecond = 0;
    // Both sides are drained at once. The thread writes countSecond, which is read only after the
    // join.
    std::thread other([&] { countSecond = AcceptAllSharedListenerTest(second); });
    countFirst = AcceptAllSharedListenerTest(first);
    other.join();
    EXPECT_EQ(countFirst + countSecond, 64);
    // The kernel spreads connections by their addresses: 64 ports never all land on one side.
    EXPECT_GT(countFirst, 0);
    EXPECT_GT(countSecond, 0);
    for (int client : clients)
        ::close(client);
    platform::CloseSocket(first);
    platform::CloseSocket(second);
}

TEST(AddressCounts, LimitHoldsAcrossThreadsAndFreesOnRemove)
{
    AddressCounts counts;
    constexpr std::size_t limit = 10;
    std::vector<std::thread> reactors;
    // One slot per thread, sized before they start, so each writes its own element and no lock is
    // needed.
    std::vector<int> taken(4, 0);
    for (int r = 0; r < 4; ++r)
        reactors.emplace_back([&, r] {
            for (int i = 0; i < 100; ++i)
                taken[static_cast<std::size_t>(r)] += counts.TryAdd("10.0.0.1", limit) ? 1 : 0;
        });
    for (std::thread& reactor : reactors)
        reactor.join();
    // Four threads make 400 attempts in all and exactly 10 may succeed; a check and an add done as
    // separate steps could let more through.
    EXPECT_EQ(taken[0] + taken[1] + taken[2] + taken[3], static_cast<int>(limit));
    EXPECT_EQ(counts.Count("10.0.0.1"), limit);
    // Another address has its own limit.
    EXPECT_TRUE(counts.TryAdd("10.0.0.2", limit));
    // One removal frees one place: the count goes from 10 to 9, the next add fills it and the one
    // after is refused.
    counts.Remove("10.0.0.1");
    EXPECT_EQ(counts.Count("10.0.0.1"), limit - 1);
    EXPECT_TRUE(counts.TryAdd("10.0.0.1", limit));
    EXPECT_FALSE(counts.TryAdd("10.0.0.1", limit));
    // A limit of zero refuses and leaves nothing behind.
    EXPECT_FALSE(counts.TryAdd("10.0.0.3", 0));
    EXPECT_EQ(counts.Count("10.0.0.3"), 0u);
    // Forgetting an address never counted changes nothing.
    counts.Remove("10.0.0.4");
    EXPECT_EQ(counts.Count("10.0.0.4"), 0u);
}
