/*
 * Checks that one running program serves later starts, which hand it their command line over a
 * Unix socket. The first tests use InstanceChannel inside the test process: where the socket
 * lives, who becomes first, what is handed over and how a leftover socket is treated. The last one
 * forks two real processes and follows them through a log file and their exit codes. The fixture
 * gives each test its own XDG_RUNTIME_DIR, so it cannot meet a program running on the same
 * machine.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/QuorinStartup.h"
#include "analysis/shell/app/SingleInstance.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/settings/StartupSettings.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "tests/support/LoadStretch.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

class SingleInstanceTest : public AppFixture
{
protected:
    // The runtime folder gets mode 0700 because the socket path falls back to another place when
    // others may enter it.
    void SetUp() override
    {
        AppFixture::SetUp();
        runtime = Path("runtime");
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // An unset variable is remembered as an empty text, which TearDown turns back into unset.
        savedRuntime = old != nullptr ? old : "";
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        if (savedRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        AppFixture::TearDown();
    }
    bool WaitForFile(const std::string& path)
    {
        return testsupport::WaitUntil([&] { return std::filesystem::exists(path); });
    }
    std::string runtime;
    std::string savedRuntime;
};

TEST_F(SingleInstanceTest, SocketLivesInAPrivateRuntimeFolder)
{
    EXPECT_EQ(quorin::InstanceSocketPath(), runtime + "/quorin.sock");
    // A runtime folder others may enter is not used: the settings folder's own is.
    ::chmod(runtime.c_str(), 0755);
    // The path is asked for again after the mode change, so the choice is made on each call. The
    // call also creates the run folder, with mode 0700, as the checks below show.
    const std::string fallback = quorin::InstanceSocketPath();
    EXPECT_EQ(fallback, settingsFolder + "/run/quorin.sock");
    struct stat info{};
    ASSERT_EQ(::stat((settingsFolder + "/run").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceTest, SecondClaimHandsItsCommandLineOver)
{
    const std::string socket = quorin::InstanceSocketPath();
    quorin::InstanceChannel first;
    ASSERT_EQ(first.Claim(socket, ""), quorin::InstanceRole::First);
    struct stat info{};
    ASSERT_EQ(::stat(socket.c_str(), &info), 0);
    // No permission bit for group or others: only the owner can connect to the socket.
    EXPECT_EQ(info.st_mode & 0077, 0u);
    std::vector<std::string> received;
    // The callback can run on the listening side while the test goes on, so the list is filled
    // under a lock.
    std::mutex lock;
    first.StartListening([&](const std::string& text) {
        std::lock_guard guard(lock);
        received.push_back(text);
    });
    quorin::InstanceChannel second;
    EXPECT_EQ(second.Claim(socket, "/tmp/a b.que"), quorin::InstanceRole::Second);
    // An empty command line is a message too: a start without a file must still reach the first
    // instance.
    EXPECT_TRUE(quorin::SendHandOver(socket, ""));
    // Closing comes before the comparison: both texts must have been delivered by then, and the
    // list is read without the lock. Close also removes the socket file.
    first.Close();
    EXPECT_EQ(received, (std::vector<std::string>{"/tmp/a b.que", ""}));
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST_F(SingleInstanceTest, LeftoverSocketDoesNotStopTheNextStart)
{
    const std::string socket = quorin::InstanceSocketPath();
    {
        // A dead instance's socket: bound, then its process went away without removing it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, and the copy stops one byte short of the end, so the path always ends in a
        // null byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(std::filesystem::exists(socket));
    quorin::InstanceChannel next;
    // The file is there but nobody answers behind it, so the claim must take the place over
    // instead of reporting a second instance.
    EXPECT_EQ(next.Claim(socket, ""), quorin::InstanceRole::First);
}

// Two real processes: the first runs the program with recording survey
// operations, the second hands it a file and ends.
TEST_F(SingleInstanceTest, SecondProcessMakesTheFirstReopen)
{
    const std::string file = WriteFile("surveys/a.que", "Q");
    // The log is a file because the forked process has its own copy of memory: a vector filled
    // there would never be seen by the test.
    const std::string log = Path("calls.txt");
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child leaves through _exit on every path. A normal return would carry on with the rest
    // of the test run in a second process.
    if (first == 0)
    {
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        quorin::SurveyOperations& survey = quorin::Handlers().survey;
        // Called once the start-up is done: no start screen comes back while a survey counts as open.
        survey.isSurveyOpen = [] { return true; };
        // Writes the "ready" line the parent waits for, which marks the end of the start-up.
        survey.runStartScreen = [log] { std::ofstream(log, std::ios::app) << "ready\n"; };
        survey.closeSurvey = [log] {
            std::ofstream(log, std::ios::app) << "CloseSurvey\n";
            return 1;
        };
        survey.openSurvey = [log](const std::string& path) {
            std::ofstream(log, std::ios::app) << "OpenSurvey " << path << "\n";
            return 1;
        };
        quorin::ProcessEnd() = [](int code) { ::_exit(code); };
        const quorin::StartOutcome outcome = quorin::RunQuorin("");
        ::_exit(outcome == quorin::StartOutcome::Ran ? 0 : 3);
    }
    // The socket alone is not enough: the second process is started only after the log says the
    // first has finished starting, so the two start-ups cannot mix.
    ASSERT_TRUE(WaitForFile(runtime + "/quorin.sock"));
    (void)testsupport::WaitUntil([&] { return !ReadFile(log).empty(); });
    ASSERT_EQ(ReadFile(log), "ready\n");
    // The parent never starts the program itself, so it selects the settings files just to learn
    // their paths and take a copy before the second process runs.
    quorin::SelectSettingsFiles(false);
    const std::string talvekIni = quorin::Paths().talvekIniPath;
    const std::string quorinIni = quorin::Paths().quorinIniPath;
    const std::string talvekBefore = ReadFile(talvekIni);
    const std::string quorinIniBefore = ReadFile(quorinIni);
    const auto talvekTime = std::filesystem::last_write_time(talvekIni);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0)
    {
        // The path is passed in quotes, as on a real command line. Exit code 0 means handed over;
        // 4 stands for another outcome.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ::_exit(quorin::RunQuorin("\"" + file + "\"") == quorin::StartOutcome::HandedOver ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(talvekBefore.empty());
    EXPECT_EQ(ReadFile(talvekIni), talvekBefore);
    // The time is compared besides the content, since a rewrite with the same bytes would leave
    // the content equal.
    EXPECT_EQ(std::filesystem::last_write_time(talvekIni), talvekTime);
    EXPECT_EQ(ReadFile(quorinIni), quorinIniBefore);

    (void)testsupport::WaitUntil([&] { return ReadFile(log).find("OpenSurvey") != std::string::npos; });
    // The first instance stays until it is told to go; it is ended here.
    ::kill(first, SIGKILL);
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    // The open survey is closed before the handed one is opened, and the path arrives without its
    // quotes.
    EXPECT_EQ(ReadFile(log), "ready\nCloseSurvey\nOpenSurvey " + file + "\n");
}

} // namespace
