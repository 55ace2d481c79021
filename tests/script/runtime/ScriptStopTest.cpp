/*
 * Checks that a running script ends when told to: by a time budget, a cancel from another thread,
 * a line limit, or the budget installed as a service when the run has no stop of its own. A test
 * compiles a script, usually attaches a ScriptStop with SetStop, and compares the code that Run
 * returns. Loops far too long to finish show that a stop works, and short loops show that it does
 * not fire early.
 */
#include "script/runtime/ScriptStop.h"

#include "core/Service.h"

#include "core/ServerMode.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/ScriptSettings.h"
#include "tests/support/LoadStretch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

// Three nested loops of 9000: hours of work unless something stops them.
std::string NestedLoops()
{
    // Binary mode hands over the bytes unchanged. If the file cannot be opened, the text is simply
    // empty.
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/hostile/script-nested-loops-hang.bas",
                     std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The file begins with a control byte that the fuzzer left; the loops follow it.
    while (!text.empty() && static_cast<unsigned char>(text[0]) < 0x20)
        text.erase(0, 1);
    return text;
}

TEST(ScriptStop, TimeBudgetEndsALongRun)
{
    std::string text = NestedLoops();
    // An empty text would have nothing to stop, so a failed read is caught here and not as a wrong
    // return code later.
    ASSERT_NE(text.find("9000"), std::string::npos);
    TestBasic program;
    program.Compile(String(text.c_str()));
    // Built after the compilation, because the budget is counted from construction.
    ScriptStop stop(std::chrono::milliseconds(100));
    program.SetStop(&stop);
    RecordingVariables table;
    auto start = Clock::now();
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
    // Stopped at its budget, long before the loops' end.
    EXPECT_LT(Clock::now() - start, testsupport::Stretched(std::chrono::seconds(30)));
    EXPECT_FALSE(Basic::GetErrorText(BasicErrorStopped).IsEmpty());
}

TEST(ScriptStop, CancelFromAnotherThread)
{
    TestBasic program;
    program.Compile(String(NestedLoops().c_str()));
    ScriptStop stop;
    program.SetStop(&stop);
    RecordingVariables table;
    // The thread holds stop by reference, so it must be joined before stop goes out of scope.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.Cancel();
    });
    auto start = Clock::now();
    int error = program.Run(table, -1);
    canceller.join();
    EXPECT_EQ(error, BasicErrorStopped);
    EXPECT_TRUE(stop.IsCancelled());
    EXPECT_LT(Clock::now() - start, testsupport::Stretched(std::chrono::seconds(30)));
}

// A budget of zero or less means no time limit, so ShouldStop stays false and the 1000 passes run
// to their end.
TEST(ScriptStop, UnlimitedStopLetsShortRunsEnd)
{
    struct Case
    {
        int budgetMs;
        bool stops;
    } cases[] = {{0, false}, {-5, false}, {60000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.budgetMs);
        ScriptStop stop{std::chrono::milliseconds(c.budgetMs)};
        EXPECT_EQ(stop.ShouldStop(), c.stops);
        TestBasic program;
        // The byte E0 is à in the Western single-byte code pages. The space after it also ends the
        // hex escape, which would otherwise swallow the digits of 1000.
        program.Compile(String("n = 0\nPour i = 1 \xE0 1000\nn = n + 1\nSuivant\n"));
        program.SetStop(&stop);
        RecordingVariables table;
        EXPECT_EQ(program.Run(table, -1), 0);
    }
    // A budget that has run out stops the next run at its first line.
    ScriptStop spent{std::chrono::milliseconds(1)};
    // The clock started when the stop was built, so this sleep uses up the 1 ms before Run is
    // called.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TestBasic program;
    program.Compile(String("n = 1\n"));
    program.SetStop(&spent);
    RecordingVariables table;
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
}

// The 1000 passes need more than 500 lines, so both runs stop. With the limit set to 0 the same
// stop lets the script finish: reaching a limit leaves no lasting mark on it.
TEST(ScriptStop, LineLimitStopsAtTheSameLineEveryTime)
{
    ScriptStop stop;
    stop.SetLineLimit(500);
    TestBasic program;
    program.Compile(String("n = 0\nPour i = 1 \xE0 1000\nn = n + 1\nSuivant\n"));
    program.SetStop(&stop);
    RecordingVariables table;
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
    stop.SetLineLimit(0);
    EXPECT_EQ(program.Run(table, -1), 0);
}

TEST(ScriptStop, RequestBudgetDefaultsToTenSeconds)
{
    EXPECT_EQ(ScriptSettings::DefaultRequestScriptSeconds, 10);
    ScriptStop stop = MakeRequestScriptStop();
    EXPECT_FALSE(stop.ShouldStop());
}

// Settings of a test: a small cap on lines, no time limit.
class CappedSettings : public ScriptSettings
{
public:
    bool GroupThousands() const override { return false; }
    int GetRequestScriptSeconds() const override { return 0; }
    int GetScriptSeconds() const override { return 0; }
    unsigned long long GetScriptLineLimit() const override { return lines; }
    unsigned long long lines = 100000;
};

// A run that nobody gave a stop ends with its error once the budget the
// program installed at start-up is spent, in server mode and out of it.
TEST(ScriptStop, TheInstalledBudgetEndsARunGivenNoStop)
{
    CappedSettings settings;
    ScopedService<ScriptSettings> installedSettings(&settings);
    // Begins with no budget registered, so the check below shows that InstallScriptBudget supplied
    // one.
    ScopedService<ScriptBudget> none(nullptr);
    InstallScriptBudget();
    ASSERT_NE(Service<ScriptBudget>::Find(), nullptr);
    for (bool server : {false, true})
    {
        SCOPED_TRACE(server);
        SetServerMode(server);
        TestBasic program;
        program.Compile(String(NestedLoops().c_str()));
        RecordingVariables table;
        // No stop was set and both time settings are 0, so it is the cap of 100000 lines that ends
        // the loops.
        EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
    }
    // The mode is shared by the whole process, so it is put back for the tests that follow.
    SetServerMode(false);
    settings.lines = 0;
    TestBasic shortRun;
    shortRun.Compile(String("n = 0\nPour i = 1 \xE0 10\nn = n + 1\nSuivant\n"));
    RecordingVariables table;
    EXPECT_EQ(shortRun.Run(table, -1), 0) << "what fits the budget runs to its end";
}

// Out of server mode the longer budget applies; in it, the request's own.
TEST(ScriptStop, TheBudgetFollowsTheSettingsOfTheMode)
{
    CappedSettings settings;
    ScopedService<ScriptSettings> installedSettings(&settings);
    ScopedService<ScriptBudget> none(nullptr);
    InstallScriptBudget();
    const ScriptBudget* budget = Service<ScriptBudget>::Find();
    ASSERT_NE(budget, nullptr);
    class Timed : public CappedSettings
    {
    public:
        int GetRequestScriptSeconds() const override { return 7; }
        int GetScriptSeconds() const override { return 90; }
    } timed;
    // These settings arrive after the budget was installed, so reading 7 and 90 seconds shows that
    // Limits consults the current settings when called. The line cap is inherited from
    // CappedSettings.
    ScopedService<ScriptSettings> installedTimed(&timed);
    SetServerMode(true);
    EXPECT_EQ(budget->Limits().time, std::chrono::seconds(7));
    SetServerMode(false);
    EXPECT_EQ(budget->Limits().time, std::chrono::seconds(90));
    EXPECT_EQ(budget->Limits().lines, 100000u);
}

} // namespace
