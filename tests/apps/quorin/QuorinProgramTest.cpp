#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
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
                       "HOME=" + root, "PATH=/usr/bin:/bin"};
    }
    void TearDown() override
    {
        for (pid_t pid : started)
            if (WaitFor(pid, 0) == -1)
            {
                kill(pid, SIGKILL);
                (void)WaitFor(pid, 5000);
            }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    pid_t Start(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv{const_cast<char*>(QUORIN_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, QUORIN_PROGRAM, nullptr, nullptr, argv.data(), envp.data()), 0);
        started.push_back(pid);
        return pid;
    }
    // The exit status, or -1 when the process had not ended within the time.
    int WaitFor(pid_t pid, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += 10)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool WaitForFile(const std::string& path)
    {
        for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(path);
    }

    std::string root;
    std::vector<std::string> environment;
    std::vector<pid_t> started; // ended at tear-down when still running
};

TEST_F(QuorinProgramTest, SecondStartHandsOverAndEndsWithoutTouchingTheSettings)
{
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
        const std::string now = user + Read(std::filesystem::path(QUORIN_PROGRAM).parent_path().string() + "/Talvek.ini");
        // Its own settings file too: the shared Talvek.ini alone may already stand still.
        if (!user.empty() && now == last)
            break;
        last = now;
    }
    // Both programs share the Talvek.ini beside them when that folder may be written.
    const std::string besideProgram = std::filesystem::path(QUORIN_PROGRAM).parent_path().string() + "/Talvek.ini";
    const std::string talvekIni = std::filesystem::exists(besideProgram) ? besideProgram : root + "/config/Quorin/Talvek.ini";
    ASSERT_TRUE(std::filesystem::exists(talvekIni));
    const std::string before = Read(talvekIni);
    const std::string quorinIniBefore = Read(root + "/config/Quorin/Quorin.ini");

    const std::string file = root + "/a.que";
    std::ofstream(file) << "Q";
    const pid_t second = Start({file});
    EXPECT_EQ(WaitFor(second, 10000), 0);
    EXPECT_EQ(Read(talvekIni), before);
    EXPECT_EQ(Read(root + "/config/Quorin/Quorin.ini"), quorinIniBefore);
    // The first is still running; it is ended here.
    EXPECT_EQ(WaitFor(first, 0), -1);
    kill(first, SIGTERM);
    EXPECT_NE(WaitFor(first, 10000), -1);
    started.clear();
}

} // namespace

namespace
{

TEST_F(QuorinProgramTest, ClosingTheStartScreenEndsTheProgramWithItsSettingsSaved)
{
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
    EXPECT_EQ(WaitFor(program, 10000), 0);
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
    for (const char* extension : {".que", ".rep", ".ouv"})
    {
        const std::string source = std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension;
        if (std::filesystem::exists(source))
            std::filesystem::copy_file(source, root + "/enquete" + extension);
    }
    const pid_t program = Start({root + "/enquete.que"});
    ASSERT_GT(program, 0);
    ASSERT_TRUE(WaitForFile(root + "/runtime/quorin.sock"));
    ASSERT_TRUE(WaitForFile(root + "/config/Quorin/Quorin.ini"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(WaitFor(program, 0), -1) << "the program still runs on its survey";
    kill(program, SIGTERM);
    const int status = WaitFor(program, 10000);
    EXPECT_EQ(status, 0);
    if (status != -1)
        started.clear(); // ended: nothing left for the tear-down to stop
    EXPECT_FALSE(std::filesystem::exists(root + "/runtime/quorin.sock"));
}

} // namespace
