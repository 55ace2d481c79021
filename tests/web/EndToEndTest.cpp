#include "web/http/Connection.h"
#include "web/http/HTTPRequest.h"
#include "web/http/HTTPServer.h"

#include "platform/net/Socket.h"
#include "tests/support/LoadStretch.h"
#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

// Generated pages wait at "/gate" until the test opens it, so that other
// requests pile up in the queue meanwhile.
class GateServer : public HTTPServer
{
public:
    bool HandleQuery(HTTPRequest& request, const std::string&) override
    {
        {
            std::unique_lock<std::mutex> guard(mutex);
            served.push_back(request.path);
            condition.notify_all();
            if (request.path == "/gate")
                condition.wait_for(guard, testsupport::Stretched(std::chrono::seconds(30)), [&] { return open; });
        }
        request.WriteStatusLine(200);
        request.EndHead();
        if (request.path == "/big")
            for (int i = 0; i < 100000; ++i)
                request.WriteText(std::string(1, static_cast<char>('a' + i % 26)));
        else
            request.WriteText(request.path);
        return true;
    }

    // Keyed by file, as a server whose pages of one file must not overlap.
    std::string WorkKey(const HTTPRequest& request) const override { return keyed ? request.file : std::string(); }
    bool keyed = false;
    // The pages asked with "shared=1" may go beside each other.
    bool SharesWorkKey(const HTTPRequest& request) const override { return request.GetParameterText("shared") == "1"; }

    void Open()
    {
        std::lock_guard<std::mutex> guard(mutex);
        open = true;
        condition.notify_all();
    }

    std::vector<std::string> Served()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return served;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    std::vector<std::string> served;
    bool open = false;
};

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Configure(server);
        server.SetClock(&clock);
        server.bindAddress = "127.0.0.1";
        server.port = 0;
        ASSERT_EQ(server.Start(), HTTPServer::StartOk);
        port = server.ListeningPort();
        ASSERT_GT(port, 0);
    }

    int Connect()
    {
        const int fd = platform::ConnectTo("127.0.0.1", port);
        EXPECT_GE(fd, 0);
        return fd;
    }

    // Runs the loop on this thread until the condition holds (bounded by a
    // limit that stretches with the load).
    template <typename Condition>
    bool PollUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
        while (std::chrono::steady_clock::now() < end)
        {
            if (condition())
                return true;
            server.Poll(10);
        }
        return condition();
    }

    std::string Exchange(const std::string& bytes)
    {
        const std::size_t before = Exchanges();
        const std::size_t open = server.OpenRequestCount();
        const int fd = Connect();
        EXPECT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        EXPECT_TRUE(PollUntil([&] { return Exchanges() > before; }));
        // The reply is sent in the pass that arms it; the server then shuts the
        // socket for writing and waits for this side to close.
        server.Poll(0);
        const std::string reply = ReadUntilClosed(fd);
        platform::CloseSocket(fd);
        EXPECT_TRUE(PollUntil([&] { return server.OpenRequestCount() <= open; }));
        return reply;
    }

    // Sends a plain GET of that path on a new connection, left open.
    int Ask(const std::string& path)
    {
        const int fd = Connect();
        const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
        EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        return fd;
    }

    // Connections whose request waits for a worker of generated pages.
    int GeneratedPagesWaiting()
    {
        int waiting = 0;
        server.VisitConnections([&](const Connection& connection) {
            waiting += !connection.IsReceiving() && connection.Exchange().queue == HTTPRequest::QueueGenerated ? 1 : 0;
        });
        return waiting;
    }

    // The server answers each page with its own path at the reply's end.
    void ExpectAnswered(int fd, const std::string& path)
    {
        const std::string reply = ReadUntilClosed(fd);
        ASSERT_GE(reply.size(), path.size());
        EXPECT_EQ(reply.substr(reply.size() - path.size()), path);
    }

    // The server again on a new port, with that many workers of generated pages.
    void RestartWithPageWorkers(int workers)
    {
        server.Stop();
        server.pageWorkers = workers;
        ASSERT_EQ(server.Start(), HTTPServer::StartOk);
        port = server.ListeningPort();
    }

    std::size_t Exchanges()
    {
        std::lock_guard<std::mutex> guard(server.lock);
        return server.statTimes.size();
    }

    SiteTree site;
    FakeClock clock;
    GateServer server;
    int port = 0;
};

TEST_F(EndToEnd, StaticFileAndBrokenRequests)
{
    site.Write("Pages/index.htm", "<p>hello</p>");
    EXPECT_EQ(Exchange("GET / HTTP/1.0\r\n\r\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
    const std::string broken[] = {
        "GET /a%00b HTTP/1.0\r\n\r\n",
        "GET /../../etc/passwd HTTP/1.0\r\n\r\n",
        "GET / HTTP/1.0\r\nX: " + std::string(70 * 1024, 'x'),
    };
    for (const std::string& request : broken)
    {
        SCOPED_TRACE(request.substr(0, 30));
        const std::string reply = Exchange(request);
        ASSERT_GE(reply.size(), 30u);
        EXPECT_EQ(reply.substr(0, 26), "HTTP/1.0 400 Bad request\r\n");
        EXPECT_EQ(reply.substr(reply.size() - 4), "\r\n\r\n");
    }
}

TEST_F(EndToEnd, IdleConnectionIsClosedAfter300Seconds)
{
    const int fd = Connect();
    ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 1; }));
    clock.milliseconds += HTTPServer::ReceiveTimeLimitMs;
    server.Poll(0);
    EXPECT_EQ(server.OpenRequestCount(), 1u);
    clock.milliseconds += 1;
    server.Poll(0);
    EXPECT_EQ(server.OpenRequestCount(), 0u);
    EXPECT_EQ(ReadUntilClosed(fd), "");
    platform::CloseSocket(fd);
}

TEST_F(EndToEnd, RequestsOfOneQueueAreServedInOrder)
{
    // One worker of generated pages: its queue is served in order.
    ASSERT_NO_FATAL_FAILURE(RestartWithPageWorkers(1));
    for (const char* study : {"Etudes/gate.qvnx", "Etudes/a.qvnx", "Etudes/b.qvnx"})
        site.Write(study, "<study/>");
    const int gate = Ask("/gate");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    const int a = Ask("/a");
    ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 2; }));
    const int b = Ask("/b");
    // Both wait in the queue of generated pages behind the gate.
    ASSERT_TRUE(PollUntil([&] { return GeneratedPagesWaiting() == 3; }));
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 3; }));
    server.Poll(0);
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/gate", "/a", "/b"}));
    ExpectAnswered(a, "/a");
    for (int fd : {gate, a, b})
        platform::CloseSocket(fd);
}

// Several workers of generated pages: a page that waits holds its worker
// only, and the next one is answered meanwhile.
TEST_F(EndToEnd, APageThatWaitsHoldsOnlyItsOwnWorker)
{
    ASSERT_NO_FATAL_FAILURE(RestartWithPageWorkers(2));
    for (const char* study : {"Etudes/gate.qvnx", "Etudes/a.qvnx"})
        site.Write(study, "<study/>");
    const int gate = Ask("/gate");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    const int a = Ask("/a");
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; })) << "the second page waited for the gate";
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/gate", "/a"}));
    server.Poll(0);
    ExpectAnswered(a, "/a");
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 2; }));
    for (int fd : {gate, a})
        platform::CloseSocket(fd);
}

// A second page of the file at the gate waits for the first without holding
// a worker: the free worker answers the next file's page meanwhile, and the
// pages of the gate's file are served in order once it opens.
TEST_F(EndToEnd, APageOfABusyKeyLeavesItsWorkerToTheNextKey)
{
    server.keyed = true;
    ASSERT_NO_FATAL_FAILURE(RestartWithPageWorkers(2));
    for (const char* study : {"Etudes/gate.qvnx", "Etudes/a.qvnx"})
        site.Write(study, "<study/>");
    const int gate = Ask("/gate");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    const int again = Ask("/gate?n=2");
    ASSERT_TRUE(PollUntil([&] { return GeneratedPagesWaiting() == 2; }));
    const int a = Ask("/a");
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; })) << "the free worker waited on the gate's file";
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/gate", "/a"}));
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 3; }));
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/gate", "/a", "/gate"}));
    for (int fd : {gate, again, a})
        platform::CloseSocket(fd);
}

// Pages of one key that share it go side by side; one that does not waits
// for them, and those that share it behind it wait for it in turn, while a
// free worker answers another key's page.
TEST_F(EndToEnd, SharedPagesOfAKeyGoTogetherAndOneAloneKeepsItsTurn)
{
    server.keyed = true;
    ASSERT_NO_FATAL_FAILURE(RestartWithPageWorkers(3));
    for (const char* study : {"Etudes/gate.qvnx", "Etudes/a.qvnx"})
        site.Write(study, "<study/>");
    const int first = Ask("/gate?shared=1");
    const int second = Ask("/gate?shared=1&n=2");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 2; })) << "shared pages of a key went one by one";
    // Counted while they wait and while they are worked.
    const int alone = Ask("/gate?n=3");
    ASSERT_TRUE(PollUntil([&] { return GeneratedPagesWaiting() == 3; }));
    const int behind = Ask("/gate?shared=1&n=4");
    ASSERT_TRUE(PollUntil([&] { return GeneratedPagesWaiting() == 4; }));
    const int a = Ask("/a");
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; })) << "the free worker was kept from the other key";
    EXPECT_EQ(server.Served().size(), 3u) << "a page went before the one alone of its key";
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 5; }));
    EXPECT_EQ(server.Served(), (std::vector<std::string>{"/gate", "/gate", "/a", "/gate", "/gate"}));
    for (int fd : {first, second, alone, behind, a})
        platform::CloseSocket(fd);
}

TEST_F(EndToEnd, PortInUseAndRestart)
{
    HTTPServer other;
    other.bindAddress = "127.0.0.1";
    other.port = port;
    const int result = other.Start();
    EXPECT_TRUE(result == HTTPServer::StartAddressInUse || result == HTTPServer::StartCannotCreate) << result;
    EXPECT_FALSE(other.IsStarted());
    // Starting again closes the first listening socket before making the next.
    server.port = port;
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    EXPECT_EQ(server.ListeningPort(), port);
    server.Stop();
    EXPECT_FALSE(server.IsStarted());
    EXPECT_LT(platform::ConnectTo("127.0.0.1", port), 0);
    // A restart that fails leaves the server stopped, and it still ends cleanly.
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    HTTPServer holder;
    holder.bindAddress = "127.0.0.1";
    holder.port = 0;
    ASSERT_EQ(holder.Start(), HTTPServer::StartOk);
    server.port = holder.ListeningPort();
    EXPECT_NE(server.Start(), HTTPServer::StartOk);
    EXPECT_FALSE(server.IsStarted());
}

TEST_F(EndToEnd, PeerGoneWhileInAWorkersHands)
{
    site.Write("Etudes/gate.qvnx", "<study/>");
    const int gate = Ask("/gate");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    platform::CloseSocket(gate);
    for (int i = 0; i < 5; ++i)
        server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 1u); // kept while the worker has it
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 0; }));
    EXPECT_EQ(Exchanges(), 1u);
}

TEST_F(EndToEnd, LargeReplyToASlowReaderArrivesWholeAndInOrder)
{
    site.Write("Etudes/big.qvnx", "<study/>");
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_GT(send(fd, "GET /big HTTP/1.0\r\n\r\n", 21, MSG_NOSIGNAL), 0);
    std::string reply;
    char buffer[1024];
    bool ended = false;
    for (int i = 0; i < 20000 && !ended; ++i)
    {
        server.Poll(1);
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        ended = n == 0;
    }
    EXPECT_TRUE(ended);
    platform::CloseSocket(fd);
    const std::size_t bodyStart = reply.find("\r\n\r\n");
    ASSERT_NE(bodyStart, std::string::npos);
    const std::string body = reply.substr(bodyStart + 4);
    ASSERT_EQ(body.size(), 100000u);
    bool ordered = true;
    for (std::size_t i = 0; i < body.size(); ++i)
        ordered = ordered && body[i] == static_cast<char>('a' + i % 26);
    EXPECT_TRUE(ordered);
}

TEST_F(EndToEnd, AtTheLimitTheOldestIdleConnectionMakesRoom)
{
    server.maxConnections = 2;
    const int first = Connect();
    ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 1; }));
    clock.milliseconds += 10;
    const int second = Connect();
    ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 2; }));
    clock.milliseconds += 10;
    // A third closes the first, the oldest idle one, and is served.
    site.Write("Pages/index.htm", "x");
    const std::string reply = Exchange("GET /index.htm HTTP/1.0\r\n\r\n");
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.0 200 OK");
    EXPECT_EQ(ReadUntilClosed(first), "");
    EXPECT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 1; }));
    platform::CloseSocket(first);
    platform::CloseSocket(second);
}

TEST_F(EndToEnd, AtTheLimitWithNoIdleConnectionTheNewOneIsRefused)
{
    server.maxConnections = 1;
    site.Write("Etudes/gate.qvnx", "<study/>");
    const int gate = Ask("/gate");
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    const int second = Connect();
    for (int i = 0; i < 5; ++i)
        server.Poll(10);
    EXPECT_EQ(server.OpenRequestCount(), 1u);
    EXPECT_EQ(ReadUntilClosed(second), "");
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; }));
    platform::CloseSocket(second);
    platform::CloseSocket(gate);
}

TEST_F(EndToEnd, SlowHeadAndStalledBodyAreAnswered400AtTheirDeadlines)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        std::int64_t deadlineMs;
    };
    const Case cases[] = {
        {"head begun, never ended", "GET /index.htm HT", server.headDeadlineMs},
        {"body announced, never sent", "PUT /u/f.txt HTTP/1.0\r\nContent-Length: 10\r\n\r\n", server.bodyIdleMs},
        {"body stopped half-way", "POST /f.htm HTTP/1.0\r\nContent-Length: 10\r\n\r\nabc", server.bodyIdleMs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int fd = Connect();
        ASSERT_GT(send(fd, c.bytes, std::string(c.bytes).size(), MSG_NOSIGNAL), 0);
        ASSERT_TRUE(PollUntil([&] {
            bool begun = false;
            server.VisitConnections([&](const Connection& connection) { begun = connection.Exchange().ReceivedAnything(); });
            return server.OpenRequestCount() == 1 && begun;
        }));
        clock.milliseconds += c.deadlineMs;
        server.Poll(0);
        EXPECT_EQ(Exchanges(), 0u);
        clock.milliseconds += 1;
        ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; }));
        server.Poll(0);
        EXPECT_EQ(ReadUntilClosed(fd).substr(0, 26), "HTTP/1.0 400 Bad request\r\n");
        platform::CloseSocket(fd);
        ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 0; }));
        std::lock_guard<std::mutex> guard(server.lock);
        server.statTimes.clear();
    }
}

TEST_F(EndToEnd, ReplyToAnUploadIsNeverFollowedByAReset)
{
    server.users = {"u"};
    server.passwords = {"p"};
    const std::string body = std::string("u:p:pages") + '\0' + "content";
    // Bytes past the announced body stay unread: closing over them would reset.
    const std::string bytes = "PUT /u/f.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body + std::string(200000, 'z');
    const int fd = Connect();
    std::thread client([&] { (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; }));
    std::string reply;
    int error = 0;
    char buffer[4096];
    for (int i = 0; i < 2000; ++i)
    {
        server.Poll(1);
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
        {
            error = errno;
            break;
        }
    }
    client.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(reply.substr(0, 17), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(reply.substr(reply.size() - 4), "\r\n\r\n");
    EXPECT_TRUE(site.Read("Pages/u/f.txt") == "content") << site.Read("Pages/u/f.txt").size() << " bytes";
    platform::CloseSocket(fd);
    EXPECT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 0; }));
}

// Runs the server loop on a thread of its own for tests with many clients.
class LoopThread
{
public:
    explicit LoopThread(HTTPServer& server) : thread([this, &server] {
        while (!stop)
            server.Poll(5);
    })
    {
    }
    ~LoopThread()
    {
        stop = true;
        thread.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

TEST_F(EndToEnd, NormalClientIsServedPastAFloodOfIdleAndSlowConnections)
{
    constexpr rlim_t Needed = 12000;
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < Needed && files.rlim_max >= Needed)
    {
        files.rlim_cur = Needed;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < Needed)
        GTEST_SKIP() << "needs " << Needed << " file descriptors";
    site.Write("Pages/index.htm", "hello");
    struct Case
    {
        const char* name;
        std::size_t perAddress;
    };
    // Every client here shares one address: the first limit met is that of
    // the address, the second the global one.
    const Case cases[] = {{"per-address limit", 256}, {"global limit", 100000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.maxConnectionsPerAddress = c.perAddress;
        server.maxConnections = 4096;
        std::vector<int> flood;
        {
            LoopThread loop(server);
            for (int i = 0; i < 5000; ++i)
                flood.push_back(Connect());
            for (int i = 0; i < 200; ++i)
            {
                flood.push_back(Connect());
                (void)send(flood.back(), "GET /index.htm HT", 17, MSG_NOSIGNAL);
            }
            const int fd = Connect();
            ASSERT_GT(send(fd, "GET /index.htm HTTP/1.0\r\n\r\n", 28, MSG_NOSIGNAL), 0);
            const std::string reply = ReadUntilClosed(fd);
            platform::CloseSocket(fd);
            EXPECT_EQ(reply.substr(0, 15), "HTTP/1.0 200 OK");
            // Served ahead of the flood, not after its connections timed out:
            // the server's clock stands still here, so none can time out, and
            // the flood still holds every place but the one made for this client.
            const std::size_t places = std::min<std::size_t>(c.perAddress, 4096);
            EXPECT_GE(server.OpenRequestCount() + 1, places);
            EXPECT_LE(server.OpenRequestCount(), places + 1);
        }
        for (int fd : flood)
            platform::CloseSocket(fd);
        ASSERT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 0; }));
    }
}

} // namespace

TEST_F(EndToEnd, ClientThatHalfClosesAfterSendingGetsItsReply)
{
    site.Write("Etudes/gate.qvnx", "<study/>");
    const int fd = Ask("/gate");
    ASSERT_EQ(shutdown(fd, SHUT_WR), 0);
    // The end of the client's side reaches the server while the worker holds the request.
    ASSERT_TRUE(PollUntil([&] { return server.Served().size() == 1; }));
    for (int i = 0; i < 20; ++i)
        server.Poll(5);
    EXPECT_EQ(server.OpenRequestCount(), 1u);
    server.Open();
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1; }));
    server.Poll(0);
    const std::string reply = ReadUntilClosed(fd);
    EXPECT_EQ(reply.substr(0, 17), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(reply.substr(reply.size() - 5), "/gate");
    platform::CloseSocket(fd);
    EXPECT_TRUE(PollUntil([&] { return server.OpenRequestCount() == 0; }));
}

TEST_F(EndToEnd, StopClosesEveryOpenConnection)
{
    site.Write("Pages/index.htm", "0123456789");
    const int idle = Connect();
    const int partial = Connect();
    const int answered = Connect();
    ASSERT_GT(send(partial, "GET /index.htm HT", 17, MSG_NOSIGNAL), 0);
    ASSERT_GT(send(answered, "GET /index.htm HTTP/1.0\r\n\r\n", 27, MSG_NOSIGNAL), 0);
    ASSERT_TRUE(PollUntil([&] { return Exchanges() == 1 && server.OpenRequestCount() == 3; }));
    server.Stop();
    EXPECT_EQ(server.OpenRequestCount(), 0u);
    // Nobody is left waiting: every client hears the close, a finished reply first.
    EXPECT_EQ(ReadUntilClosed(idle), "");
    EXPECT_EQ(ReadUntilClosed(partial), "");
    const std::string reply = ReadUntilClosed(answered);
    EXPECT_EQ(reply.substr(0, 17), "HTTP/1.0 200 OK\r\n");
    EXPECT_EQ(reply.substr(reply.size() - 10), "0123456789");
    for (int fd : {idle, partial, answered})
        platform::CloseSocket(fd);
    // Started again, the server serves new clients.
    ASSERT_EQ(server.Start(), HTTPServer::StartOk);
    port = server.ListeningPort();
    EXPECT_EQ(Exchange("GET /index.htm HTTP/1.0\r\n\r\n").substr(0, 17), "HTTP/1.0 200 OK\r\n");
}

TEST_F(EndToEnd, StaticFilesComeFromTheCacheUntilTheyChange)
{
    struct Case
    {
        const char* name;
        std::size_t size; // below and above what the cache keeps in memory
    };
    const Case cases[] = {{"empty", 0}, {"small", 2048}, {"large", StaticFileCache::InMemoryBytes * 3 + 17}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string content(c.size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>('a' + i % 26);
        site.Write("Pages/f.htm", content);
        site.SetModified("Pages/f.htm", 1277000000);
        for (int round = 0; round < 2; ++round)
        {
            const std::string reply = Exchange("GET /f.htm HTTP/1.0\r\n\r\n");
            const std::size_t end = reply.find("\r\n\r\n");
            ASSERT_NE(end, std::string::npos);
            EXPECT_NE(reply.find("Content-length: " + std::to_string(c.size) + "\r\n"), std::string::npos);
            EXPECT_TRUE(reply.substr(end + 4) == content) << reply.size() - end - 4 << " bytes of body";
        }
        EXPECT_GE(server.FileCache().Count(), 1u);
        // Changed on disk with the same size: served new at once.
        std::string changed = content;
        if (!changed.empty())
            changed[0] = 'Z';
        site.Write("Pages/f.htm", changed);
        const std::string reply = Exchange("GET /f.htm HTTP/1.0\r\n\r\n");
        ASSERT_NE(reply.find("\r\n\r\n"), std::string::npos);
        EXPECT_TRUE(reply.substr(reply.find("\r\n\r\n") + 4) == changed);
        // A head only, as before.
        const std::string head = Exchange("HEAD /f.htm HTTP/1.0\r\n\r\n");
        EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
        EXPECT_EQ(head.find("\r\n\r\n"), head.size() - 4);
    }
}
