// The main of every test binary. Besides running the tests it
// - names the test that was running when the binary stops on a signal (an
//   abort for a service not installed, a crash): ctest runs a binary in a few
//   parts, and the lines GoogleTest printed last may still sit in the buffer
//   of standard output that the signal throws away;
// - answers what the data engine would ask a person with a failure of the
//   running test, for the tests that installed no prompts of their own;
// - points $TMPDIR at a folder of this process under the build folder, so
//   that nothing a test or the code under test writes as a temporary lands
//   in the system's folder, where parallel runs and other users meet.
#include "core/Service.h"
#include "core/UserPrompts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{

// Written between tests by the main thread, read by the signal handler.
char runningTest[512];

class RunningTestNote : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(), test.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { runningTest[0] = '\0'; }
};

constexpr int stopSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[sizeof stopSignals / sizeof stopSignals[0]];

void Write(const char* text) { (void)!write(STDERR_FILENO, text, std::strlen(text)); }

const char* SignalName(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGABRT: return "SIGABRT (an abort)";
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "?";
    }
}

// Only async-signal-safe calls; then the action installed before (a binary's
// own guard) or the default one runs when the signal is raised again.
void NameTheRunningTest(int signalNumber)
{
    Write("\ntest binary stopped by signal ");
    Write(SignalName(signalNumber));
    if (runningTest[0] != '\0')
    {
        Write(" during the test ");
        Write(runningTest);
    }
    else
        Write(" outside the tests");
    Write("\n");
    for (size_t i = 0; i < std::size(stopSignals); ++i)
        if (stopSignals[i] == signalNumber)
            sigaction(signalNumber, &previousActions[i], nullptr);
    raise(signalNumber);
}

void NameTheTestOnSignals()
{
    for (size_t i = 0; i < std::size(stopSignals); ++i)
    {
        struct sigaction action{};
        action.sa_handler = NameTheRunningTest;
        sigemptyset(&action.sa_mask);
        sigaction(stopSignals[i], &action, &previousActions[i]);
    }
}

// A question or message of the data engine that no test asked for: a failure
// of the test that reached it, which the run then goes past.
class FailingPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool) override
    {
        ADD_FAILURE() << "the program asked: " << text.GetText();
        return false;
    }
    void ShowError(const String& text) override { ADD_FAILURE() << "the program showed the error: " << text.GetText(); }
    void ShowWarning(const String& text) override
    {
        ADD_FAILURE() << "the program showed the warning: " << text.GetText();
    }
};

FailingPrompts failingPrompts;

std::string temporaryFolder;

void RemoveTemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(temporaryFolder, ignored);
}

// <build>/tmp/XXXXXX, removed when the binary ends normally.
// A binary started by a test of another (a death test's child, a program a
// test runs) keeps the folder it was given.
void UseTemporaryFolderOfTheBuild()
{
    // Short: a Unix socket's path made under it has at most 107 bytes.
    const std::filesystem::path base = std::filesystem::path(SUITE_BUILD_DIR) / "tmp";
    const char* given = std::getenv("TMPDIR");
    if (given && std::string(given).rfind(base.string() + "/", 0) == 0)
        return;
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string pattern = (base / "XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "no temporary folder under %s: %s\n", base.c_str(), std::strerror(errno));
        std::exit(2);
    }
    temporaryFolder = pattern;
    setenv("TMPDIR", temporaryFolder.c_str(), 1);
    std::atexit(RemoveTemporaryFolder);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    NameTheTestOnSignals();
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTestNote);
    if (!Service<UserPrompts>::IsInstalled())
        Service<UserPrompts>::Install(&failingPrompts);
    UseTemporaryFolderOfTheBuild();
    return RUN_ALL_TESTS();
}
