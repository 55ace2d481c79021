// The talvek server freshly started on the sample study and met at once by
// its first respondents, as when a study is announced: several page workers
// lay out the pages of one study side by side from the first request on.
// Whatever the number, the server lives through it and every submission it
// thanked for is stored, once.
#include "tests/web/server/SampleStudyServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#ifdef TALVEK_PROGRAM

namespace
{

constexpr int BurstStarts = 20;
// Bounds, not timings: a loaded machine (or a sanitizer) makes the server
// slow, and a dead server closes every connection at once.
constexpr int BurstStartSeconds = 120;
constexpr int BurstReplySeconds = 120;

struct BurstCase
{
    const char* name;
    int respondents;
};

class FirstRespondents : public ::testing::TestWithParam<BurstCase>
{
};

// The text a respondent writes in the open question: its own, in the table.
std::string Mark(int respondents, int start, int respondent)
{
    return "N" + std::to_string(respondents) + "S" + std::to_string(start) + "R" + std::to_string(respondent) + "X";
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_P(FirstRespondents, NeverKillTheServerAndEachThankedSubmissionIsStoredOnce)
{
    const int respondents = GetParam().respondents;
    SampleStudyServer server(std::string(SUITE_OUTPUT_DIR) + "/first-respondents");
    for (int start = 1; start <= BurstStarts; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        server.CopySampleStudy();
        ASSERT_TRUE(server.Start(BurstStartSeconds)) << server.Ending() << "\n" << server.Errors();
        // Every respondent waits for the others, then all ask at once.
        std::atomic<int> ready{0};
        std::vector<char> thanked(static_cast<std::size_t>(respondents), 0);
        std::vector<std::thread> clients;
        for (int r = 0; r < respondents; ++r)
            clients.emplace_back([&, r] {
                ready.fetch_add(1);
                while (ready.load() < respondents)
                    std::this_thread::yield();
                const bool thanks = SampleRespondent(server.port, Mark(respondents, start, r), BurstReplySeconds);
                thanked[static_cast<std::size_t>(r)] = thanks ? 1 : 0;
            });
        for (std::thread& client : clients)
            client.join();
        ASSERT_TRUE(server.Running()) << "the server died: " << server.Ending() << "\n" << server.Errors();
        const std::string table = server.ObservationsTable(BurstReplySeconds);
        ASSERT_FALSE(table.empty()) << server.Errors();
        for (int r = 0; r < respondents; ++r)
        {
            const std::string mark = Mark(respondents, start, r);
            EXPECT_TRUE(thanked[static_cast<std::size_t>(r)]) << mark << " was not thanked";
            if (thanked[static_cast<std::size_t>(r)])
            {
                EXPECT_EQ(Occurrences(table, mark), 1) << mark << " was thanked";
            }
        }
        // A clean stop: nothing the server found wrong on its way out (a
        // sanitizer's report makes its exit status other than 0).
        EXPECT_EQ(server.Stop(BurstStartSeconds), 0) << server.Errors();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(, FirstRespondents,
                         ::testing::Values(BurstCase{"Two", 2}, BurstCase{"Ten", 10}, BurstCase{"Forty", 40}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

} // namespace

#endif
