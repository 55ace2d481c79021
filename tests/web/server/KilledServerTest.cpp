// The talvek server killed (SIGKILL) while respondents submit the sample
// study's form, then started again: every submission that got its thank-you
// page is among the study's answers.
#include "tests/web/server/SampleStudyServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef TALVEK_PROGRAM

namespace
{

constexpr int KilledRespondents = 400;
constexpr int KilledClients = 16;
constexpr int KilledTrials = 10;
constexpr int KilledStartSeconds = 5;
constexpr int KilledReplySeconds = 5;
constexpr int KilledStopSeconds = 60;

class KilledServerTest : public ::testing::Test
{
protected:
    void TearDown() override { server.Kill(); }

    SampleStudyServer server{std::string(SUITE_OUTPUT_DIR) + "/killed-server"};
};

TEST_F(KilledServerTest, EverySubmissionThankedBeforeAKillIsStored)
{
    std::mt19937 random(std::random_device{}());
    for (int trial = 1; trial <= KilledTrials; ++trial)
    {
        SCOPED_TRACE(trial);
        server.CopySampleStudy();
        ASSERT_TRUE(server.Start(KilledStartSeconds));
        std::atomic<int> next{0};
        std::mutex lock;
        std::vector<std::string> thanked;
        std::vector<std::thread> clients;
        for (int c = 0; c < KilledClients; ++c)
            clients.emplace_back([&, c] {
                for (int n = next++; n < KilledRespondents; n = next++)
                {
                    const std::string mark = "T" + std::to_string(trial) + "R" + std::to_string(n) + "X";
                    if (SampleRespondent(server.port, mark, KilledReplySeconds))
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        thanked.push_back(mark);
                    }
                }
            });
        // The kill comes at a random moment of the run: once a random number
        // of respondents were thanked, give or take a few milliseconds.
        const std::size_t before = std::uniform_int_distribution<std::size_t>(1, KilledRespondents * 3 / 4)(random);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                if (thanked.size() >= before || next >= KilledRespondents)
                    break;
            }
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        server.Kill();
        for (std::thread& client : clients)
            client.join();
        // The lock file the killed server left is no concern of this test.
        std::filesystem::remove(server.site.Path("root/Etudes/enquete.lck"));

        ASSERT_TRUE(server.Start(KilledStartSeconds));
        const std::string table = server.ObservationsTable(KilledReplySeconds);
        (void)server.Stop(KilledStopSeconds);
        ASSERT_FALSE(table.empty());
        int stored = 0;
        for (const std::string& mark : thanked)
        {
            const bool found = table.find(mark) != std::string::npos;
            stored += found ? 1 : 0;
            EXPECT_TRUE(found) << mark << " was thanked but is not stored";
        }
        std::printf("trial %d: %zu submissions thanked before the kill, %d of them stored after the restart\n", trial,
                    thanked.size(), stored);
    }
}

} // namespace

#endif
