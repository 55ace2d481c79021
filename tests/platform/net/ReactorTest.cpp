/*
 * Checks the reactor and the socket helpers over real loopback connections and socket pairs. A
 * Recorder counts the callbacks, and the result of Wait tells an event, counted as 1, from a mere
 * wake, which gives 0. Loopback provides a connected client and server, while WakeWatch adds a
 * watchdog thread for tests that wait without a time limit. The listener test at the end uses
 * neither fixture and looks at the results of opening.
 */
#include "platform/net/Reactor.h"
#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

struct Recorder : platform::ReactorHandler
{
    void OnReadable() override { ++readable; }
    void OnWritable() override { ++writable; }
    void OnHangUp() override { ++hangUps; }
    int readable = 0;
    int writable = 0;
    int hangUps = 0;
};

class Loopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, so the real number has to be asked for
        // afterwards.
        ASSERT_EQ(platform::OpenListener("127.0.0.1", 0, listener), platform::ListenResult::Ok);
        port = platform::LocalPort(listener);
        ASSERT_GT(port, 0);
        client = platform::ConnectTo("127.0.0.1", port);
        ASSERT_GE(client, 0);
        // The connection may not be ready for accepting at once, and then the result is negative.
        // A reactor with no sockets serves as the pause: 100 tries of 10 ms make about a second.
        for (int i = 0; i < 100 && server < 0; ++i)
        {
            server = platform::AcceptConnection(listener, peer);
            if (server < 0)
                reactorForWait.Wait(10);
        }
        ASSERT_GE(server, 0);
    }
    void TearDown() override
    {
        platform::CloseSocket(client);
        platform::CloseSocket(server);
        platform::CloseSocket(listener);
    }

    platform::Reactor reactorForWait;
    int listener = -1;
    int port = 0;
    int client = -1;
    int server = -1;
    std::string peer;
};

TEST_F(Loopback, PeerAddressAndData)
{
    EXPECT_EQ(peer, "127.0.0.1");
    ASSERT_EQ(send(client, "abc", 3, 0), 3);
    platform::Reactor reactor;
    Recorder recorder;
    ASSERT_TRUE(reactor.Add(server, &recorder, platform::InterestRead | platform::InterestHangUp));
    EXPECT_FALSE(reactor.Add(server, &recorder, platform::InterestRead)); // once only
    EXPECT_EQ(reactor.Wait(1000), 1);
    EXPECT_EQ(recorder.readable, 1);
    // The handler only counts and reads nothing, so the three bytes are still waiting after the
    // dispatch.
    EXPECT_EQ(platform::BytesWaiting(server), 3);
    char buffer[8];
    const platform::IoResult got = platform::ReceiveBytes(server, buffer, sizeof buffer);
    EXPECT_EQ(got.status, platform::IoStatus::Done);
    EXPECT_EQ(std::string(buffer, got.count), "abc");
    // The socket does not block: once emptied, it answers WouldBlock where a blocking one would
    // hang the test.
    EXPECT_EQ(platform::ReceiveBytes(server, buffer, sizeof buffer).status, platform::IoStatus::WouldBlock);

    // This replaces the read interest. A connected socket with room in its send buffer is writable
    // at once, so the wait ends with one dispatch.
    ASSERT_TRUE(reactor.SetInterest(server, platform::InterestWrite));
    EXPECT_EQ(reactor.Wait(1000), 1);
    EXPECT_EQ(recorder.writable, 1);

    // The write interest is dropped first, because the socket could otherwise still report itself
    // writable along with the hang-up.
    ASSERT_TRUE(reactor.SetInterest(server, platform::InterestHangUp));
    platform::CloseSocket(client);
    // Without this, TearDown would close the same number again, and by then it could belong to
    // another descriptor.
    client = -1;
    EXPECT_EQ(reactor.Wait(1000), 1);
    EXPECT_EQ(recorder.hangUps, 1);
    reactor.Remove(server);
    // The peer is still gone, but a removed socket is no longer reported.
    EXPECT_EQ(reactor.Wait(0), 0);
}

TEST_F(Loopback, WakeEndsAWait)
{
    platform::Reactor reactor;
    // Given before the wait begins, so the reactor has to keep the wake until then.
    reactor.Wake();
    EXPECT_EQ(reactor.Wait(5000), 0); // returns at once, nothing dispatched
}

// A socket pair watched by the reactor; while a test runs, a watchdog makes
// the pair readable if the test has not finished by a generous limit, so that
// a lost wake fails the test (a Wait that dispatched) instead of hanging it.
class WakeWatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ASSERT_TRUE(reactor.Add(pair[0], &recorder, platform::InterestRead));
        watchdog = std::thread([this] {
            // The predicate is checked before sleeping as well, so a test that finished before
            // this thread got here is not missed.
            std::unique_lock<std::mutex> hold(lock);
            if (!finished.wait_for(hold, std::chrono::seconds(60), [this] { return done; }))
                (void)!write(pair[1], "x", 1);
        });
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        finished.notify_all();
        // Joined before the descriptors are closed, so the watchdog cannot write to a closed or
        // reused number.
        watchdog.join();
        reactor.Remove(pair[0]);
        close(pair[0]);
        close(pair[1]);
    }

    platform::Reactor reactor;
    Recorder recorder;
    int pair[2] = {-1, -1};
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog;
};

TEST_F(WakeWatch, WakesWhilePendingEndOneWaitAndTheNextWakeStillWakes)
{
    // One round would not be enough: if Wait left the wake state wrongly set, later wakes could be
    // swallowed. The wait would then last until the watchdog's byte and return 1.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        reactor.Wake();
        reactor.Wake();
        reactor.Wake();
        ASSERT_EQ(reactor.Wait(-1), 0);
    }
    EXPECT_EQ(recorder.readable, 0);
}

TEST_F(WakeWatch, NoWakeIsLostAmongThreads)
{
    constexpr int Threads = 4;
    constexpr int Wakes = 3000;
    std::atomic<int> posted{0};
    std::vector<std::thread> wakers;
    for (int t = 0; t < Threads; ++t)
        wakers.emplace_back([&] {
            for (int i = 0; i < Wakes; ++i)
            {
                // Counted before the wake. The other way round, the owner could wake, read the old
                // count and sleep again with no wake to follow.
                posted.fetch_add(1);
                reactor.Wake();
            }
        });
    // The owner's loop: wait, then look at the work; every post is followed by
    // a wake, so the loop ends without the watchdog's byte.
    int seen = 0;
    // The second condition ends the loop once the watchdog's byte has been reported, so the
    // threads are still joined and the checks below report the failure. One wait may cover many
    // posts, so there can be far fewer turns than the 4 * 3000 = 12000 wakes.
    while (seen < Threads * Wakes && recorder.readable == 0)
    {
        ASSERT_GE(reactor.Wait(-1), 0);
        seen = posted.load();
    }
    for (std::thread& waker : wakers)
        waker.join();
    EXPECT_EQ(seen, Threads * Wakes);
    EXPECT_EQ(recorder.readable, 0);
}

TEST(Listener, AddressInUseAndBadAddress)
{
    int first = -1;
    ASSERT_EQ(platform::OpenListener("127.0.0.1", 0, first), platform::ListenResult::Ok);
    int second = -1;
    EXPECT_EQ(platform::OpenListener("127.0.0.1", platform::LocalPort(first), second),
              platform::ListenResult::AddressInUse);
    // A failed open leaves the caller's variable as it was.
    EXPECT_EQ(second, -1);
    EXPECT_EQ(platform::OpenListener("not an address", 0, second), platform::ListenResult::CannotCreate);
    int v6 = -1;
    // A host may have no IPv6 loopback; this part is then passed over.
    if (platform::OpenListener("::1", 0, v6) == platform::ListenResult::Ok)
    {
        const int client = platform::ConnectTo("::1", platform::LocalPort(v6));
        EXPECT_GE(client, 0);
        platform::CloseSocket(client);
        platform::CloseSocket(v6);
    }
    platform::CloseSocket(first);
}

} // namespace
