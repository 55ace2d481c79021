/*
 * Runs a server with two reactors on a loopback port and checks that connections are shared
 * between them and that the limit per address holds over both together. SetUp only configures the
 * server; a test sets its limits and writes its pages, then calls StartServer, which starts the
 * server and a thread turning Poll. The test's own thread plays the clients with real sockets.
 * What the server counts changes on other threads, so final states are waited for with WaitFor
 * instead of being read once.
 */
#include "web/http/HTTPServer.h"

#include "platform/net/Socket.h"
#include "tests/support/LoadStretch.h"
#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

// A server of two reactors; the first one's loop runs on a thread of the test.
class TwoReactors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Configure(server);
        server.bindAddress = "127.0.0.1";
        server.port = 0;
        server.reactorCount = 2;
    }

    // Kept apart from SetUp so that a test can still change limits beforehand. The thread starts
    // only once Start has succeeded; a failed ASSERT leaves it unstarted, which TearDown allows
    // for.
    void StartServer()
    {
        ASSERT_EQ(server.Start(), HTTPServer::StartOk);
        port = server.ListeningPort();
        ASSERT_GT(port, 0);
        loop = std::thread([this] {
            while (!stopping)
                server.Poll(10);
        });
    }

    void TearDown() override
    {
        // The flag is set before the wake-up, so the loop sees it as soon as Poll returns. The
        // thread is joined before Stop, so that Poll is not running while the server shuts down,
        // and before its destructor, which would end the program if it were still joinable.
        stopping = true;
        if (loop.joinable())
        {
            server.WakeLoop();
            loop.join();
        }
        server.Stop();
    }

    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        return testsupport::WaitUntil(condition);
    }

    SiteTree site;
    HTTPServer server;
    std::thread loop;
    // Atomic because the test's thread sets it while the loop thread reads it.
    std::atomic<bool> stopping{false};
    int port = 0;
};

} // namespace

TEST_F(TwoReactors, StaticGetsAreSpreadAndEachIsAnsweredWhole)
{
    const std::string page(2048, 'x');
    site.Write("Pages/page.htm", page);
    StartServer();
    std::vector<int> clients;
    // All 64 clients connect and send before any reply is read, so that many connections are open
    // side by side.
    for (int i = 0; i < 64; ++i)
    {
        const int fd = platform::ConnectTo("127.0.0.1", port);
        ASSERT_GE(fd, 0);
        const std::string request = "GET /page.htm HTTP/1.0\r\n\r\n";
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        clients.push_back(fd);
    }
    for (int fd : clients)
    {
        const std::string reply = ReadUntilClosed(fd);
        // The status line is 15 characters and its CR LF two more, hence 17.
        EXPECT_EQ(reply.substr(0, 17), "HTTP/1.0 200 OK\r\n");
        ASSERT_GE(reply.size(), page.size());
        EXPECT_EQ(reply.substr(reply.size() - page.size()), page);
        platform::CloseSocket(fd);
    }
    const std::vector<std::size_t> accepted = server.AcceptedPerReactor();
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0] + accepted[1], 64u);
    // How the 64 are divided is left open; each reactor only has to have taken some.
    EXPECT_GT(accepted[0], 0u);
    EXPECT_GT(accepted[1], 0u);
    EXPECT_TRUE(WaitFor([&] { return server.OpenRequestCount() == 0; }));
}

TEST_F(TwoReactors, PerAddressLimitHoldsAcrossReactors)
{
    // Set before the start, with both reactors sharing this one allowance of 6.
    server.maxConnectionsPerAddress = 6;
    site.Write("Pages/page.htm", "y");
    StartServer();
    // Idle connections only: each new one past the limit either closes an
    // idle one of its reactor or is refused, never passing the limit.
    std::vector<int> clients;
    // The highest number seen during the run, from the count per address and from a walk over the
    // connections, so that a passing excess is caught as well.
    std::size_t most = 0;
    for (int i = 0; i < 40; ++i)
    {
        const int fd = platform::ConnectTo("127.0.0.1", port);
        ASSERT_GE(fd, 0);
        clients.push_back(fd);
        // Gives the reactors a moment to accept or refuse the client before the counts are
        // sampled.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        most = std::max(most, server.AddressConnectionCount("127.0.0.1"));
        std::size_t open = 0;
        server.VisitConnections([&](const auto&) { ++open; });
        most = std::max(most, open);
    }
    // Every client past the limit sees its connection closed, evicted or refused.
    const auto stillOpen = [&] {
        std::size_t open = 0;
        for (int fd : clients)
        {
            pollfd wait{fd, POLLIN, 0};
            // With no waiting time, 0 means that nothing is pending and the connection is still
            // open. No request was sent, so a readable socket here means an end or an error.
            open += ::poll(&wait, 1, 0) == 0 ? 1 : 0;
        }
        return open;
    };
    EXPECT_TRUE(WaitFor([&] { return stillOpen() <= 6u; }));
    EXPECT_LE(most, 6u);
    EXPECT_LE(server.OpenRequestCount(), 6u);
    ASSERT_FALSE(server.AcceptedPerReactor().empty());
    // More than 6 must have been accepted in all, otherwise the limit was never put to the test.
    EXPECT_GT(server.AcceptedPerReactor()[0] + server.AcceptedPerReactor()[1], 6u);
    for (int fd : clients)
        platform::CloseSocket(fd);
    EXPECT_TRUE(WaitFor([&] { return server.OpenRequestCount() == 0; }));
    // Freed across both reactors: the address is served again.
    const int fd = platform::ConnectTo("127.0.0.1", port);
    ASSERT_GE(fd, 0);
    // 26 is the length of the request: 22 characters of request line and the two CR LF pairs.
    ASSERT_GT(send(fd, "GET /page.htm HTTP/1.0\r\n\r\n", 26, MSG_NOSIGNAL), 0);
    EXPECT_EQ(ReadUntilClosed(fd).substr(0, 15), "HTTP/1.0 200 OK");
    platform::CloseSocket(fd);
}
