// The talvek program in server mode, run as a process on 127.0.0.1 the way a
// supervisor runs it: settings found through $XDG_CONFIG_HOME, readiness on
// $NOTIFY_SOCKET, signals for stop, pause and continue.
#include "platform/net/Socket.h"
#include "tests/web/ServerTestSupport.h"
#include "tests/web/server/SampleStudyServer.h"
#include "tests/web/server/TlsTestSupport.h"

#include "core/text/String.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef TALVEK_PROGRAM

extern char** environ;

namespace
{

// The supervisor's end of the notify socket.
class NotifyListener
{
public:
    // Binding creates the socket's file, so the listener must exist before the server is started
    // with its path. The outcome is kept in bound for the tests to assert, as the fatal ASSERT
    // macros cannot be used in a constructor.
    explicit NotifyListener(const std::string& path) : path(path)
    {
        fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds, so the zeroed address keeps its final
        // zero.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~NotifyListener() { ::close(fd); }

    // Reads messages until one holds part (at most half a minute, stretched
    // by the load); true when one came.
    bool WaitFor(const std::string& part)
    {
        // Each message is taken off the socket once, so a later call sees only what came after the
        // last match. That is why a second wait for "READY=1" after a pause needs no count.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::Stretched(std::chrono::seconds(30));
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd entry{fd, POLLIN, 0};
            // Waits in slices of 100 ms so that the deadline is looked at even when nothing
            // arrives.
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            char buffer[4096];
            // The socket is a datagram one: each read gives one whole message, never two joined
            // together.
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                continue;
            // Messages that do not match are kept too, so a test can check what came before the
            // one it waited for.
            received.emplace_back(buffer, static_cast<std::size_t>(n));
            if (received.back().find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string path;
    int fd = -1;
    bool bound = false;
    std::vector<std::string> received;
};

class TalvekServerProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        site.Write("root/Pages/index.htm", "<p>ok</p>");
        // Makes the log folder exist from the start. A name such as ".keep" has no extension for
        // std::filesystem, so it is not counted among the ".log" files later.
        site.Write("root/Logs/.keep", "");
        port = FreeLoopbackPort();
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        // Still positive only when a test left early, for instance at a failed assertion. WaitExit
        // sets it to -1 once the process is reaped, so a number the system may have given to
        // another process is not killed here.
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Settings in Windows-1252 with CR LF lines, as the other programs write them.
    void WriteSettings(const std::string& version, const std::string& server)
    {
        // The version text lands in [Version] and the server text at the end of [Serveur], so each
        // must bring its own CR LF after every line.
        site.Write("config/Quorin/Talvek.ini", "[Version]\r\n" + version + "\r\n[Serveur]\r\nIP=127.0.0.1\r\nPort="
                                                   + std::to_string(port) + "\r\n" + server);
    }

    void Start(bool withNotify = true)
    {
        std::vector<std::string> environment;
        if (withNotify)
            environment.push_back("NOTIFY_SOCKET=" + notify.path);
        pid = SpawnTalvekServer(site, environment);
        // A failed ASSERT in a helper returns from the helper alone; the test that called it goes
        // on.
        ASSERT_GT(pid, 0);
    }

    // The exit status, or -1 when the process did not end within a few seconds.
    int WaitExit()
    {
        // A thousand looks 10 ms apart give the process about ten seconds. WNOHANG makes waitpid
        // return 0 while it still runs, so the loop never blocks on it.
        for (int i = 0; i < 1000; ++i)
        {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                // A death by signal is told apart from an exit status by adding 128: SIGKILL,
                // which is 9, gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    std::string Get() { return PlainExchange(port, "GET / HTTP/1.0\r\n\r\n"); }
    std::string Errors() const { return site.Read("stderr.txt"); }

    SiteTree site;
    // Members are initialized in the order they are declared, so site must stay above this one,
    // whose path comes from it.
    NotifyListener notify{site.Path("notify.sock")};
    pid_t pid = -1;
    int port = 0;
};

TEST_F(TalvekServerProcessTest, ReadyPauseContinueStop)
{
    ASSERT_TRUE(notify.bound);
    WriteSettings("Serveur=1\r\nServeur98=0\r\n", "");
    Start();
    ASSERT_TRUE(notify.WaitFor("READY=1")) << Errors();
    ASSERT_FALSE(notify.received.empty());
    // WaitFor stored everything it read on the way to "READY=1", so the front is the very first
    // message the server sent.
    EXPECT_NE(notify.received.front().find("STATUS="), std::string::npos) << "start pending comes first";
    // Ready only once listening: the first connection after it is served.
    EXPECT_EQ(Get().rfind("HTTP/1.0 200 OK\r\n", 0), 0u);

    ::kill(pid, SIGUSR1);
    ASSERT_TRUE(notify.WaitFor("STATUS=En pause"));
    EXPECT_EQ(Get(), "<refused>");

    ::kill(pid, SIGUSR2);
    // The first "READY=1" was already taken off the socket, so this one can only come from the
    // continue.
    ASSERT_TRUE(notify.WaitFor("READY=1"));
    EXPECT_EQ(Get().rfind("HTTP/1.0 200 OK\r\n", 0), 0u);

    ::kill(pid, SIGTERM);
    EXPECT_TRUE(notify.WaitFor("STOPPING=1"));
    EXPECT_EQ(WaitExit(), 0) << Errors();
    // The traffic of the run went to the server root's log folder.
    int logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(site.Path("root/Logs")))
        logs += entry.path().extension() == ".log" ? 1 : 0;
    // One file for the whole run, although the server stopped listening and started again in
    // between.
    EXPECT_EQ(logs, 1);
}

TEST_F(TalvekServerProcessTest, ProcessIDIsWrittenWhileServingAndRemovedAtAStop)
{
    ASSERT_TRUE(notify.bound);
    WriteSettings("Serveur=1\r\nServeur98=0\r\n", "Inconnue=garde\r\n; un commentaire\r\n");
    Start();
    ASSERT_TRUE(notify.WaitFor("READY=1")) << Errors();
    // Read right after "READY=1", so the process number has to be in the file before readiness is
    // announced.
    const std::string running = site.Read("config/Quorin/Talvek.ini");
    // The line ends are part of the search, so that process 123 is not found in a line holding
    // 1234.
    EXPECT_NE(running.find("\r\nProcessID=" + std::to_string(pid) + "\r\n"), std::string::npos) << running;

    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(), 0) << Errors();
    const std::string stopped = site.Read("config/Quorin/Talvek.ini");
    EXPECT_EQ(stopped.find("ProcessID"), std::string::npos) << stopped;
    // The server rewrites a file that others write too: a key it does not know, a comment line and
    // the port must survive both the adding and the removal of ProcessID.
    for (const char* kept : {"Inconnue=garde\r\n", "; un commentaire\r\n", "Port="})
        EXPECT_NE(stopped.find(kept), std::string::npos) << kept;
}

TEST_F(TalvekServerProcessTest, FailedStartsExitWithTheirResultAndText)
{
    // The settings are in Windows-1252, where \xE9 is an accented e, while the texts expected back
    // are UTF-8 and spell it \xC3\xA9. The literal is split because the "c" that follows is a hex
    // digit.
    const std::string secure = "S\xE9" "curis\xE9=1\r\n";
    ASSERT_TRUE(WriteTestPem(site.Path("root/server.pem"), {"juste"}));
    site.Write("root/wrong.txt", "faux\n");
    // The packed text is held in a named String while its characters are copied out by pointer and
    // length.
    const std::string packedRight = [] {
        const String packed = String("juste").ToBase36Groups();
        return std::string(packed.GetText(), static_cast<std::size_t>(packed.GetLength()));
    }();
    const std::string portText = std::to_string(port);
    struct Case
    {
        const char* name;
        std::string server;
        bool holdPort;
        int expected;
        std::string text;
    };
    // The key file is encrypted with "juste", so "faux" gives 5. In the override case the setting
    // holds the right phrase and the file the wrong one, so a 5 there shows that the file won. The
    // texts are searched as parts of the error output, which is why the account cases may stop
    // before the end of the sentence.
    const Case cases[] = {
        {"busy port", "", true, 2, "(le port " + portText + " est d\xC3\xA9j\xC3\xA0 utilis\xC3\xA9)."},
        {"missing certificate", secure + "Certificat=absent.pem\r\n", false, 4,
         "(probl\xC3\xA8me d'acc\xC3\xA8s au certificat)."},
        {"wrong pass phrase", secure + "Certificat=server.pem\r\nMotDePasse=" + String("faux").ToBase36Groups().GetText()
                                  + "\r\n",
         false, 5, "(probl\xC3\xA8me d'acc\xC3\xA8s \xC3\xA0 la cl\xC3\xA9 priv\xC3\xA9" "e)."},
        {"pass phrase file overrides the setting",
         secure + "Certificat=server.pem\r\nMotDePasse=" + packedRight + "\r\nFichierMotDePasse=wrong.txt\r\n", false,
         5, "(probl\xC3\xA8me d'acc\xC3\xA8s \xC3\xA0 la cl\xC3\xA9 priv\xC3\xA9" "e)."},
        // An upload finds its account without regard to case or accents:
        // the second of these could never upload, so neither is served.
        {"accounts differing only in case", "Utilisateur1=alice\r\nUtilisateur2=bob\r\nUtilisateur3=Alice\r\n", false,
         6, "(les comptes \xC2\xAB alice \xC2\xBB et \xC2\xAB Alice \xC2\xBB ne diff\xC3\xA8rent que par la casse"},
        {"accounts differing only in accents", "Utilisateur1=\xC9lise\r\nUtilisateur2=elise\r\n", false, 6,
         "(les comptes \xC2\xAB \xC3\x89lise \xC2\xBB et \xC2\xAB elise \xC2\xBB ne diff\xC3\xA8rent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int busy = -1;
        if (c.holdPort)
        {
            ASSERT_EQ(platform::OpenListener("127.0.0.1", port, busy), platform::ListenResult::Ok);
        }
        WriteSettings("Serveur=1\r\nServeur98=0\r\n", c.server);
        Start();
        EXPECT_EQ(WaitExit(), c.expected);
        EXPECT_NE(Errors().find("Talvek" + portText + ": D\xC3\xA9marrage du serveur impossible " + c.text),
                  std::string::npos)
            << Errors();
        // Can be read after the process has ended, because datagrams already sent stay queued in
        // the listener's socket.
        EXPECT_TRUE(notify.WaitFor("EXIT_STATUS=" + std::to_string(c.expected)));
        if (busy >= 0)
            platform::CloseSocket(busy);
    }
}

TEST_F(TalvekServerProcessTest, ServesHttpsWithTheDecodedPassPhrase)
{
    ASSERT_TRUE(WriteTestPem(site.Path("root/server.pem"), {"juste"}));
    const String packed = String("juste").ToBase36Groups();
    // The packed phrase is the only one given, so the reply below needs the server to unpack it to
    // "juste" before it opens the key.
    WriteSettings("Serveur=1\r\n", "S\xE9" "curis\xE9=1\r\nCertificat=server.pem\r\nMotDePasse="
                                        + std::string(packed.GetText()) + "\r\n");
    Start();
    ASSERT_TRUE(notify.WaitFor("READY=1")) << Errors();
    EXPECT_EQ(TlsExchange(port, "GET / HTTP/1.0\r\n\r\n").rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(), 0);
}

TEST_F(TalvekServerProcessTest, ForegroundModePrintsItsFailureAndStopsOnSigint)
{
    int busy = -1;
    ASSERT_EQ(platform::OpenListener("127.0.0.1", port, busy), platform::ListenResult::Ok);
    WriteSettings("Serveur=1\r\nServeur98=1\r\n", "");
    Start(false);
    EXPECT_EQ(WaitExit(), 2);
    EXPECT_NE(Errors().find("D\xC3\xA9marrage du serveur impossible (le port " + std::to_string(port)), std::string::npos)
        << Errors();
    // Released before the second start, which needs the same port.
    platform::CloseSocket(busy);

    Start(false);
    std::string reply;
    // Without a notify socket, readiness is found by asking: up to 300 requests with 10 ms after
    // each refusal, so about three seconds of waiting, ending at the first 200 reply.
    for (int i = 0; i < 300 && reply.rfind("HTTP/1.0 200", 0) != 0; ++i)
    {
        reply = Get();
        if (reply == "<refused>")
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(reply.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    ::kill(pid, SIGINT);
    EXPECT_EQ(WaitExit(), 0) << "answers are saved on the way out, not lost to the signal";
}

TEST_F(TalvekServerProcessTest, SettingsWithoutServerModeAreRefused)
{
    WriteSettings("Serveur=0\r\n", "");
    Start();
    // A status of its own, apart from the start results 2, 4, 5 and 6 expected above, so a
    // supervisor can tell refused settings from a failed start.
    EXPECT_EQ(WaitExit(), 78);
    EXPECT_NE(Errors().find("mode serveur"), std::string::npos) << Errors();
}

} // namespace

#endif
