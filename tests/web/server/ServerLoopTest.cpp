/*
 * Runs RunServerLoop inside the test process against a real HTTPSServer on a loopback port. Tests
 * that serve put the loop on a second thread, send it signals or daemon events, wait for a status
 * message or a host counter, and then probe the port with a plain request. The recording host and
 * the message recorder are filled by the loop's thread while the test reads them, so they use
 * locks and atomics. A start that fails returns at once, so those cases call the loop directly;
 * the last tests check message texts and the service name without a server.
 */
#include "web/server/ServerLoop.h"

#include "platform/net/Socket.h"
#include "platform/sys/DaemonSignals.h"
#include "platform/sys/ServiceStatus.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/server/TlsTestSupport.h"
#include "web/server/HTTPSServer.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

namespace
{

// The counters are atomic because tests read them while the loop still runs. The two lists are
// read without the lock, which holds only because the loop has been joined by then or ran on the
// test's own thread.
class RecordingHost : public ServerLoopHost
{
public:
    void OnServerStarted() override { ++starts; }
    void CloseStudies() override { ++closes; }
    void ShowMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> hold(lock);
        shown.push_back(text);
    }
    void ReportEvent(const std::string& name, const std::string& text) override
    {
        std::lock_guard<std::mutex> hold(lock);
        // Name and text are joined so that one comparison checks both, as in "Talvek8080|"
        // followed by the message.
        logged.push_back(name + "|" + text);
    }

    std::mutex lock;
    std::vector<std::string> shown;
    std::vector<std::string> logged;
    std::atomic<int> starts{0};
    std::atomic<int> closes{0};
};

// The messages a service status sends, kept for the test.
class Messages
{
public:
    // The returned function keeps a pointer to this object, so the object must outlive the
    // ServiceStatus that was given it. The text is copied because a string_view does not own what
    // it shows.
    platform::ServiceStatus::Sender Sender()
    {
        return [this](std::string_view message) {
            std::lock_guard<std::mutex> hold(lock);
            sent.emplace_back(message);
            return true;
        };
    }
    // Counts messages that hold part, not occurrences: a message holding it twice counts once.
    int Count(const std::string& part)
    {
        std::lock_guard<std::mutex> hold(lock);
        int count = 0;
        for (const std::string& message : sent)
            count += message.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    // Counts from the start of the run, so a repeated state needs a higher count: waiting for a
    // second "READY=1" with count 1 would return at once on the first.
    bool WaitFor(const std::string& part, int count)
    {
        return testsupport::WaitUntil([&] { return Count(part) >= count; });
    }
    // Hands out a copy made under the lock, so the caller can walk it while messages still arrive.
    std::vector<std::string> All()
    {
        std::lock_guard<std::mutex> hold(lock);
        return sent;
    }

private:
    std::mutex lock;
    std::vector<std::string> sent;
};

class ServerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Write("Pages/index.htm", "<p>ok</p>");
        site.Configure(server);
        server.bindAddress = "127.0.0.1";
        // The port is settled before anything starts because the service name and the expected
        // error texts are built from it.
        port = FreeLoopbackPort();
        ASSERT_GT(port, 0);
        server.port = port;
        options.name = platform::ServiceNameForPort(port);
        options.passMs = 20;
    }

    std::string Get() { return PlainExchange(port, "GET / HTTP/1.0\r\n\r\n"); }

    SiteTree site;
    HTTPSServer server;
    RecordingHost host;
    Messages messages;
    // Its events and status pointers are set to locals of a test body, so the loop has to be
    // joined before that body returns.
    ServerLoopOptions options;
    int port = 0;
};

TEST_F(ServerLoopTest, PauseContinueAndStop)
{
    platform::DaemonSignals events;
    // The handlers must be in place before the first raise: the default action of SIGUSR1, SIGUSR2
    // and SIGTERM would end the whole test process.
    ASSERT_TRUE(events.Install(true));
    platform::ServiceStatus status(options.name, port, messages.Sender());
    options.events = &events;
    options.status = &status;
    // Written by the loop's thread and read only after join, which orders the two accesses;
    // starting at -1, a 0 can only come from the loop.
    int result = -1;
    std::thread loop([&] { result = RunServerLoop(server, host, options); });

    ASSERT_TRUE(messages.WaitFor("READY=1", 1));
    // rfind with position 0 can match only at the start, so this is a "begins with" test that does
    // not scan the reply.
    EXPECT_EQ(Get().rfind("HTTP/1.0 200 OK", 0), 0u);

    std::raise(SIGUSR1);
    EXPECT_TRUE(messages.WaitFor("STATUS=En pause", 1));
    // PlainExchange gives "<refused>" when it cannot connect, so a pause has to close the
    // listening socket and not merely leave clients waiting. This must be done by the time the
    // pause is announced.
    EXPECT_EQ(Get(), "<refused>");
    EXPECT_EQ(host.closes.load(), 1);

    std::raise(SIGUSR2);
    EXPECT_TRUE(messages.WaitFor("READY=1", 2));
    EXPECT_EQ(Get().rfind("HTTP/1.0 200 OK", 0), 0u) << "listening again on the same port";
    EXPECT_EQ(host.starts.load(), 2);

    std::raise(SIGTERM);
    loop.join();
    EXPECT_EQ(result, 0);
    // One close came from the pause and one from this stop, since the server had started again in
    // between.
    EXPECT_EQ(host.closes.load(), 2);
    EXPECT_EQ(status.State(), platform::ServiceState::Stopped);
    EXPECT_EQ(status.ExitCode(), 0);
    const std::vector<std::string> sent = messages.All();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind("STATUS=Arr\xC3\xAAt\xC3\xA9", 0), 0u) << sent.back();
    EXPECT_EQ(messages.Count("STOPPING=1"), 2) << "the pending state, then the state again";
    EXPECT_TRUE(host.logged.empty());
}

// The pause has already closed the studies, so the stop must neither close them again nor pass
// through a new start: one start, one close and one "READY=1" for the whole run.
TEST_F(ServerLoopTest, StopWhilePausedDoesNotStartAgain)
{
    platform::DaemonSignals events;
    ASSERT_TRUE(events.Install(true));
    platform::ServiceStatus status(options.name, port, messages.Sender());
    options.events = &events;
    options.status = &status;
    int result = -1;
    std::thread loop([&] { result = RunServerLoop(server, host, options); });
    ASSERT_TRUE(messages.WaitFor("READY=1", 1));
    platform::DaemonSignals::Raise(platform::DaemonEvent::Pause);
    ASSERT_TRUE(messages.WaitFor("STATUS=En pause", 1));
    platform::DaemonSignals::Raise(platform::DaemonEvent::Stop);
    loop.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.starts.load(), 1);
    EXPECT_EQ(host.closes.load(), 1);
    EXPECT_EQ(messages.Count("READY=1"), 1);
}

TEST_F(ServerLoopTest, ForegroundStopsOnItsStopEvent)
{
    platform::DaemonSignals events;
    ASSERT_TRUE(events.Install(false));
    // With no name and no status set there is no "READY=1" to wait for, so the wait below watches
    // the host's start counter instead.
    options.name.clear();
    options.events = &events;
    int result = -1;
    std::thread loop([&] { result = RunServerLoop(server, host, options); });
    (void)testsupport::WaitUntil([&] { return host.starts.load() != 0; });
    EXPECT_EQ(Get().rfind("HTTP/1.0 200 OK", 0), 0u);
    std::raise(SIGINT);
    loop.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.closes.load(), 1);
    EXPECT_EQ(Get(), "<refused>");
}

TEST_F(ServerLoopTest, FailedStartsReportTheirResult)
{
    int busy = -1;
    // This listener stays open through all the cases, the certificate one too. That case still
    // expects 4 and not 2, so the certificate has to be checked before the port is opened.
    ASSERT_EQ(platform::OpenListener("127.0.0.1", port, busy), platform::ListenResult::Ok);
    const std::string portText = std::to_string(port);
    struct Case
    {
        const char* name;
        bool service;
        bool certificate;
        int expected;
        std::string text;
    };
    const Case cases[] = {
        {"busy port, service", true, false, 2,
         "D\xC3\xA9marrage du serveur impossible (le port " + portText + " est d\xC3\xA9j\xC3\xA0 utilis\xC3\xA9)."},
        {"busy port, foreground", false, false, 2,
         "D\xC3\xA9marrage du serveur impossible (le port " + portText + " est d\xC3\xA9j\xC3\xA0 utilis\xC3\xA9)."},
        {"missing certificate, service", true, true, 4,
         "D\xC3\xA9marrage du serveur impossible (probl\xC3\xA8me d'acc\xC3\xA8s au certificat)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingHost caseHost;
        Messages sent;
        platform::ServiceStatus status(options.name, port, sent.Sender());
        ServerLoopOptions caseOptions = options;
        // The status pointer decides where the failure text goes: with one it is expected in
        // ReportEvent and as the exit code, without one in ShowMessage alone.
        caseOptions.status = c.service ? &status : nullptr;
        // The server is shared by the cases, so the path is set each time, and an empty one clears
        // what a former case left.
        server.certificateFile = c.certificate ? site.Path("absent.pem") : std::string();
        EXPECT_EQ(RunServerLoop(server, caseHost, caseOptions), c.expected);
        EXPECT_EQ(caseHost.starts.load(), 0);
        if (c.service)
        {
            ASSERT_EQ(caseHost.logged.size(), 1u);
            EXPECT_EQ(caseHost.logged[0], options.name + "|" + c.text);
            EXPECT_TRUE(caseHost.shown.empty());
            EXPECT_EQ(status.State(), platform::ServiceState::Stopped);
            EXPECT_EQ(status.ExitCode(), c.expected);
            EXPECT_EQ(sent.Count("STATUS=Arr\xC3\xAAt\xC3\xA9"), 1);
        }
        else
        {
            ASSERT_EQ(caseHost.shown.size(), 1u);
            EXPECT_EQ(caseHost.shown[0], c.text);
            EXPECT_TRUE(caseHost.logged.empty());
        }
    }
    platform::CloseSocket(busy);
}

TEST(StartFailureMessageTest, TextsOfEveryResult)
{
    // Some literals are split after an escape because \x takes every hex digit that follows:
    // without the split, the "a" of "ation" would join \xA9. The name pair is passed for each
    // result but shows up only in the text of 6.
    const std::pair<int, std::string> cases[] = {
        {1, "cr\xC3\xA9" "ation socket impossible"},
        {2, "le port 8080 est d\xC3\xA9j\xC3\xA0 utilis\xC3\xA9"},
        {3, "acc\xC3\xA8s au port 8080 impossible"},
        {4, "probl\xC3\xA8me d'acc\xC3\xA8s au certificat"},
        {5, "probl\xC3\xA8me d'acc\xC3\xA8s \xC3\xA0 la cl\xC3\xA9 priv\xC3\xA9" "e"},
        {6, "les comptes \xC2\xAB a \xC2\xBB et \xC2\xAB A \xC2\xBB ne diff\xC3\xA8rent que par la casse "
            "ou les accents : renommer l'un d'eux"},
    };
    for (const auto& [result, reason] : cases)
    {
        SCOPED_TRACE(result);
        EXPECT_EQ(StartFailureMessage(result, 8080, "\xC2\xAB a \xC2\xBB et \xC2\xAB A \xC2\xBB"),
                  "D\xC3\xA9marrage du serveur impossible (" + reason + ").");
    }
}

TEST(ServiceNameTest, PortFollowsTheName) { EXPECT_EQ(platform::ServiceNameForPort(8080), "Talvek8080"); }

} // namespace
