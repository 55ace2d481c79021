#include "script/runtime/ScriptStop.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/ScriptSettings.h"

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
    ASSERT_NE(text.find("9000"), std::string::npos);
    TestBasic program;
    program.Compile(String(text.c_str()));
    ScriptStop stop(std::chrono::milliseconds(100));
    program.SetStop(&stop);
    RecordingVariables table;
    auto start = Clock::now();
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(Basic::GetErrorText(BasicErrorStopped).IsEmpty());
}

TEST(ScriptStop, CancelFromAnotherThread)
{
    TestBasic program;
    program.Compile(String(NestedLoops().c_str()));
    ScriptStop stop;
    program.SetStop(&stop);
    RecordingVariables table;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.Cancel();
    });
    auto start = Clock::now();
    int error = program.Run(table, -1);
    canceller.join();
    EXPECT_EQ(error, BasicErrorStopped);
    EXPECT_TRUE(stop.IsCancelled());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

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
        program.Compile(String("n = 0\nPour i = 1 \xE0 1000\nn = n + 1\nSuivant\n"));
        program.SetStop(&stop);
        RecordingVariables table;
        EXPECT_EQ(program.Run(table, -1), 0);
    }
    // A budget that has run out stops the next run at its first line.
    ScriptStop spent{std::chrono::milliseconds(1)};
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TestBasic program;
    program.Compile(String("n = 1\n"));
    program.SetStop(&spent);
    RecordingVariables table;
    EXPECT_EQ(program.Run(table, -1), BasicErrorStopped);
}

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

} // namespace
