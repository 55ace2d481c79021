#include "XvfbServer.h"
#include "tests/support/LoadStretch.h"
#include "tests/support/ProcessStacks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{

// A private folder for the settings and the runtime socket of the started programs.
class QuorinProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-program-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/runtime");
        std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        environment = {"XDG_CONFIG_HOME=" + root + "/config", "XDG_RUNTIME_DIR=" + root + "/runtime",
                       "HOME=" + root, "PATH=/usr/bin:/bin",
                       // Its temporary folder in the test's, not the system's.
                       "TMPDIR=" + root};
        // A sanitized build's program reports as the run asks (make test-asan leaves leaks out).
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
    }
    void TearDown() override
    {
        for (pid_t pid : started)
            if (WaitFor(pid, 0) == -1)
            {
                kill(pid, SIGKILL);
                (void)WaitFor(pid, 30000);
            }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    pid_t Start(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv{program.data()};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        // What the program prints goes to files of the test's folder.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (root + "/stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (root + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        started.push_back(pid);
        return pid;
    }
    // The program run from a folder of the test's own: a copy of it beside links
    // to what lies beside the built one, and a copy of the settings file the
    // programs share there, which other tests' programs write as they end.
    void UseOwnProgramFolder()
    {
        const std::filesystem::path built(QUORIN_PROGRAM);
        const std::filesystem::path folder = root + "/program";
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(built.parent_path()))
        {
            const std::filesystem::path target = folder / entry.path().filename();
            if (entry.path() == built || entry.path().filename() == "Talvek.ini")
                std::filesystem::copy_file(entry.path(), target);
            else
                std::filesystem::create_symlink(entry.path(), target);
        }
        program = (folder / built.filename()).string();
    }
    std::string ProgramFolder() const { return std::filesystem::path(program).parent_path().string(); }
    // The started programs use a private X server of their own; false when none can be started.
    bool UseDisplay()
    {
        std::string reason;
        if (!display.Start({}, &reason))
        {
            ADD_FAILURE() << reason;
            return false;
        }
        environment.push_back("DISPLAY=" + display.Name());
        return true;
    }
    // The sample survey copied into the test's folder; its questionnaire's path.
    std::string CopySample()
    {
        for (const char* extension : {".que", ".rep", ".ouv", ".hyp"})
        {
            const std::string source = std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension;
            if (std::filesystem::exists(source))
                std::filesystem::copy_file(source, root + "/enquete" + extension);
        }
        return root + "/enquete.que";
    }
    // The exit status, or -1 when the process had not ended within the time
    // (stretched by the load); a process that should have ended by then fails
    // the test with its threads' stacks.
    int WaitFor(pid_t pid, int milliseconds)
    {
        int status = 0;
        const bool ended = testsupport::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                                  std::chrono::milliseconds(milliseconds));
        if (ended)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (milliseconds > 0)
            ADD_FAILURE() << "the program did not end within its wait; " << testsupport::ProcessStacks(pid);
        return -1;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool WaitForFile(const std::string& path)
    {
        (void)testsupport::WaitUntil([&] { return std::filesystem::exists(path); });
        return std::filesystem::exists(path);
    }

    std::string root;
    std::string program = QUORIN_PROGRAM;
    std::vector<std::string> environment;
    std::vector<pid_t> started; // ended at tear-down when still running
    XvfbServer display;         // declared last: stopped once the programs are gone
};

TEST_F(QuorinProgramTest, SecondStartHandsOverAndEndsWithoutTouchingTheSettings)
{
    ASSERT_TRUE(UseDisplay());
    ASSERT_NO_THROW(UseOwnProgramFolder());
    const pid_t first = Start({});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForFile(root + "/runtime/quorin.sock"));
    // The first writes its settings after making the socket: wait until both files stay as they are.
    const std::string userIni = root + "/config/Quorin/Quorin.ini";
    std::string last;
    for (int i = 0; i < 40; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string user = Read(userIni);
        const std::string now = user + Read(ProgramFolder() + "/Talvek.ini");
        // Its own settings file too: the shared Talvek.ini alone may already stand still.
        if (!user.empty() && now == last)
            break;
        last = now;
    }
    // Both programs share the Talvek.ini beside them when that folder may be written.
    const std::string besideProgram = ProgramFolder() + "/Talvek.ini";
    const std::string talvekIni = std::filesystem::exists(besideProgram) ? besideProgram : root + "/config/Quorin/Talvek.ini";
    ASSERT_TRUE(std::filesystem::exists(talvekIni));
    const std::string before = Read(talvekIni);
    const std::string quorinIniBefore = Read(root + "/config/Quorin/Quorin.ini");

    const std::string file = root + "/a.que";
    std::ofstream(file) << "Q";
    const pid_t second = Start({file});
    EXPECT_EQ(WaitFor(second, 30000), 0);
    EXPECT_EQ(Read(talvekIni), before);
    EXPECT_EQ(Read(root + "/config/Quorin/Quorin.ini"), quorinIniBefore);
    // The first is still running; it is ended here.
    EXPECT_EQ(WaitFor(first, 0), -1);
    kill(first, SIGTERM);
    EXPECT_NE(WaitFor(first, 30000), -1);
    started.clear();
}

} // namespace

namespace
{

TEST_F(QuorinProgramTest, ClosingTheStartScreenEndsTheProgramWithItsSettingsSaved)
{
    ASSERT_TRUE(UseDisplay());
    const pid_t program = Start({});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitForFile(root + "/runtime/quorin.sock"));
    const std::string userIni = root + "/config/Quorin/Quorin.ini";
    // The start-up writes the settings once, before the start screen waits.
    ASSERT_TRUE(WaitForFile(userIni));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A termination request closes the start screen as its Cancel would: the
    // program quits through command 9 and its exit.
    kill(program, SIGTERM);
    EXPECT_EQ(WaitFor(program, 30000), 0);
    started.clear();
    const std::string settings = Read(userIni);
    EXPECT_NE(settings.find("[MAINWINDOW]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root + "/runtime/quorin.sock"));
}

} // namespace

namespace
{

// Opened on a survey, the program ends on SIGTERM through its main window's
// close, whatever modeless window of it is in front.
TEST_F(QuorinProgramTest, ATerminationRequestEndsTheProgramOpenOnASurvey)
{
    const pid_t program = Start({CopySample()});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitForFile(root + "/runtime/quorin.sock"));
    ASSERT_TRUE(WaitForFile(root + "/config/Quorin/Quorin.ini"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(WaitFor(program, 0), -1) << "the program still runs on its survey";
    kill(program, SIGTERM);
    const int status = WaitFor(program, 30000);
    EXPECT_EQ(status, 0);
    if (status != -1)
        started.clear(); // ended: nothing left for the tear-down to stop
    EXPECT_FALSE(std::filesystem::exists(root + "/runtime/quorin.sock"));
}

} // namespace

namespace
{

// Asked for its usage the program prints it and ends at once, before any
// display is looked for (here there is none to find).
TEST_F(QuorinProgramTest, HelpPrintsTheUsageAndEndsWithoutADisplay)
{
    for (const char* asked : {"--help", "-h"})
    {
        SCOPED_TRACE(asked);
        const pid_t program = Start({asked});
        ASSERT_GT(program, 0);
        const int status = WaitFor(program, 30000);
        if (status != -1)
            started.clear();
        EXPECT_EQ(status, 0);
        const std::string usage = Read(root + "/stdout");
        EXPECT_EQ(usage.rfind("Usage : quorin ", 0), 0u) << usage;
        EXPECT_NE(usage.find("-stade3"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(root + "/runtime/quorin.sock")) << "it did not start as the instance";
        EXPECT_FALSE(std::filesystem::exists(root + "/config/Quorin/Quorin.ini"));
    }
}

// With no display and nothing named to open the start screen could only
// wait for a user who cannot see it: the program says why and fails.
TEST_F(QuorinProgramTest, WithoutADisplayOrASurveyTheProgramSaysItNeedsADisplay)
{
    const std::vector<std::vector<std::string>> cases = {{}, {"-stade3"}, {root + "/absent.que"}};
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments.empty() ? std::string("no argument") : arguments[0]);
        const pid_t program = Start(arguments);
        ASSERT_GT(program, 0);
        const int status = WaitFor(program, 30000);
        if (status != -1)
            started.clear();
        EXPECT_NE(status, -1) << "the program must not wait";
        EXPECT_NE(status, 0);
        // In French, as its usage and the other program's messages are.
        EXPECT_NE(Read(root + "/stderr").find("quorin : aucun \xC3\xA9" "cran n'est disponible"), std::string::npos)
            << Read(root + "/stderr");
        EXPECT_FALSE(std::filesystem::exists(root + "/runtime/quorin.sock"));
    }
}

// Opened and closed without a change the survey's files stay as they were,
// byte for byte, and its lock goes with it.
TEST_F(QuorinProgramTest, ASurveyOpenedAndClosedUnchangedIsNotWrittenAndLeavesNoLock)
{
    const std::string questionnaire = CopySample();
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_regular_file())
            before.emplace_back(entry.path().filename().string(), Read(entry.path().string()));
    ASSERT_FALSE(before.empty());
    const pid_t program = Start({questionnaire});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitForFile(root + "/runtime/quorin.sock"));
    ASSERT_TRUE(WaitForFile(root + "/config/Quorin/Quorin.ini"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(WaitFor(program, 0), -1) << "the program still runs on its survey";
    kill(program, SIGTERM);
    const int status = WaitFor(program, 30000);
    if (status != -1)
        started.clear();
    ASSERT_EQ(status, 0);
    for (const auto& [name, content] : before)
        EXPECT_TRUE(Read(root + "/" + name) == content) << name << " was rewritten";
    EXPECT_FALSE(std::filesystem::exists(root + "/enquete.lck"));
}

} // namespace
