#include "platform/net/Reactor.h"
#include "platform/net/Socket.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>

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
        ASSERT_EQ(platform::OpenListener("127.0.0.1", 0, listener), platform::ListenResult::Ok);
        port = platform::LocalPort(listener);
        ASSERT_GT(port, 0);
        client = platform::ConnectTo("127.0.0.1", port);
        ASSERT_GE(client, 0);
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
    EXPECT_EQ(platform::BytesWaiting(server), 3);
    char buffer[8];
    const platform::IoResult got = platform::ReceiveBytes(server, buffer, sizeof buffer);
    EXPECT_EQ(got.status, platform::IoStatus::Done);
    EXPECT_EQ(std::string(buffer, got.count), "abc");
    EXPECT_EQ(platform::ReceiveBytes(server, buffer, sizeof buffer).status, platform::IoStatus::WouldBlock);

    ASSERT_TRUE(reactor.SetInterest(server, platform::InterestWrite));
    EXPECT_EQ(reactor.Wait(1000), 1);
    EXPECT_EQ(recorder.writable, 1);

    ASSERT_TRUE(reactor.SetInterest(server, platform::InterestHangUp));
    platform::CloseSocket(client);
    client = -1;
    EXPECT_EQ(reactor.Wait(1000), 1);
    EXPECT_EQ(recorder.hangUps, 1);
    reactor.Remove(server);
    EXPECT_EQ(reactor.Wait(0), 0);
}

TEST_F(Loopback, WakeEndsAWait)
{
    platform::Reactor reactor;
    reactor.Wake();
    EXPECT_EQ(reactor.Wait(5000), 0); // returns at once, nothing dispatched
}

TEST(Listener, AddressInUseAndBadAddress)
{
    int first = -1;
    ASSERT_EQ(platform::OpenListener("127.0.0.1", 0, first), platform::ListenResult::Ok);
    int second = -1;
    EXPECT_EQ(platform::OpenListener("127.0.0.1", platform::LocalPort(first), second),
              platform::ListenResult::AddressInUse);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(platform::OpenListener("not an address", 0, second), platform::ListenResult::CannotCreate);
    int v6 = -1;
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
