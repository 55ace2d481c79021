// Queries served on several threads at once, as the page workers serve them.
#include "tests/web/study/StudyServerFixture.h"

#include "html/ParameterList.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ServedStudy.h"
#include "web/study/QueryTable.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using ParallelQueries = StudyServerTest;

// The interface language as the program switches it, with a count of the
// switches made.
class SwitchedTranslations : public QueryTranslations
{
public:
    std::string GetLanguageCode() const override
    {
        std::lock_guard<std::mutex> guard(lock);
        return current;
    }
    void LoadTranslations(const std::string& language) override
    {
        std::lock_guard<std::mutex> guard(lock);
        current = language;
        ++switches;
    }
    std::string GetLanguageName(const std::string& code) const override { return code; }
    std::string GetPageDirection() const override { return {}; }

    mutable std::mutex lock;
    std::string current = "FR";
    int switches = 0;
};

// Queries in French and in English on four threads over two studies: each
// one runs with its own language loaded from its start to its end, and its
// own query fields.
TEST_F(ParallelQueries, EachQueryKeepsItsLanguageAndItsFieldsToItsEnd)
{
    site.Write("Etudes/autre.hyp", "STUDY");
    SwitchedTranslations translations;
    ScopedService<QueryTranslations> installedTranslations(&translations);
    std::atomic<int> wrong{0};
    server.SetCommand(QueryConsult, [&](Server& s) {
        const std::string language = s.context.lang;
        const std::string marker = s.request->GetParameterText("marker");
        for (int i = 0; i < 20; ++i)
        {
            std::this_thread::yield();
            if (!EqualFolded(translations.GetLanguageCode(), language) || s.context.lang != language
                || s.request->GetParameterText("marker") != marker)
                ++wrong;
        }
        return "ok " + marker;
    });
    constexpr int Threads = 4;
    constexpr int Queries = 100;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            const std::string language = t % 2 == 0 ? "FR" : "EN";
            const std::string file = t < 2 ? "etude.hyp" : "autre.hyp";
            for (int q = 0; q < Queries; ++q)
            {
                const std::string marker = std::to_string(t) + "-" + std::to_string(q);
                // As Get, without the fixture's shared last status.
                HTTPRequest request(server, -1);
                request.clientAddress = "127.0.0.1";
                if (!request.AddReceived("GET /" + file + "?query=consult&lang=" + language + "&marker=" + marker +
                                         " HTTP/1.0\r\n\r\n"))
                    continue;
                server.ServeInline(request);
                if (Body(request.reply) == "ok " + marker)
                    ++answered;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(answered, Threads * Queries);
    EXPECT_GE(translations.switches, 1);
}

} // namespace
