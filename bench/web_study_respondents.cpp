// Respondents over 127.0.0.1: a 30-question screen form of three pages; each
// respondent asks for the entry page, posts the three pages (the last one
// saves) and reads the after-save page, every exchange on its own connection
// (keepalive 0) or all of a client's on one kept connection (keepalive 1). A
// page that stores answers goes once their journal entry is on disk, as in a
// real run. Each study holds `observations` stored observations (and as many
// references already used) before the run: the rate must not depend on them.
// The clients share `studies` studies (client i answers study i mod studies):
// pages of different studies are built side by side, those of one study one
// after the other.
// The server's threads run on BENCH_SERVER_CORES (default 0,1), the clients
// on BENCH_CLIENT_CORES (default 2-5), with BENCH_PAGE_WORKERS page workers
// (default one per server core); the label gives the cores and the load,
// server_cores_used the processor time the server's threads took per second.
#include "bench/support/BenchCores.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/web/study/RespondentSite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int Clients = 64;

// The site of a count of studies, made once: its threads all on the server's cores.
class BenchSite
{
public:
    explicit BenchSite(int studies)
    {
        const std::vector<int> callerCores = benchcores::ThreadCores();
        serverCores = benchcores::FromEnvironment("BENCH_SERVER_CORES", "0,1");
        (void)benchcores::PinThread(serverCores);
        site = std::make_unique<respondents::RespondentSite>(studies, respondents::FormShape{});
        // One page worker per server core unless BENCH_PAGE_WORKERS says otherwise.
        const char* workers = std::getenv("BENCH_PAGE_WORKERS");
        const int count = workers != nullptr && std::atoi(workers) > 0 ? std::atoi(workers)
                                                                         : static_cast<int>(serverCores.size());
        started = site->Start(count);
        (void)benchcores::PinThread(callerCores);
    }

    // Stored observations up to count in each study (with a key each), and as many used references.
    void Prefill(int count)
    {
        for (int s = 0; s < site->StudyCount(); ++s)
        {
            Study& document = site->Document(s);
            DBase& survey = *document.database;
            Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
            while (survey.GetRecordCount() < count)
            {
                const int o = survey.InsertRecord(survey.GetRecordCount());
                key->SetValueText(o, FromStdString("PF" + std::to_string(o)), -1);
                for (int q = 1; q <= site->shape.questions; q += 3)
                    survey.FindQuestion(FromStdString("Q" + std::to_string(q)))->SetValueText(o, "deux", -1);
                (void)document.MarkSeen(FromStdString("R" + std::to_string(o)));
            }
        }
    }
    int Observations() const { return site->Document(0).database->GetRecordCount(); }

    std::unique_ptr<respondents::RespondentSite> site;
    std::vector<int> serverCores;
    bool started = false;
};

// One site at a time: the services a site installs are the process's.
BenchSite& SiteOf(int studies)
{
    static std::unique_ptr<BenchSite> site;
    static int count = 0;
    if (!site || count != studies)
    {
        site.reset();
        site = std::make_unique<BenchSite>(studies);
        count = studies;
    }
    return *site;
}

void BM_Respondents(benchmark::State& state)
{
    static std::mutex siteLock;
    BenchSite* bench = nullptr;
    {
        std::lock_guard<std::mutex> guard(siteLock);
        bench = &SiteOf(static_cast<int>(state.range(2)));
    }
    if (!bench->started)
    {
        state.SkipWithError("the server did not start");
        return;
    }
    respondents::RespondentSite& site = *bench->site;
    const std::vector<int> clientCores = benchcores::FromEnvironment("BENCH_CLIENT_CORES", "2-5");
    (void)benchcores::PinThread(clientCores);
    if (state.thread_index() == 0)
    {
        bench->Prefill(static_cast<int>(state.range(0)));
        state.SetLabel("observations at start " + std::to_string(bench->Observations()) + ", server cores " +
                       benchcores::Text(bench->serverCores) + ", " +
                       std::to_string(site.server.pageWorkers) + " page workers, client cores " +
                       benchcores::Text(clientCores) + ", " + benchcores::LoadText());
    }
    respondents::RespondentLink link(site.port, state.range(1) != 0);
    // The server's processor use over the measured loop, read by the first client.
    double serverSeconds = 0;
    std::chrono::steady_clock::time_point loopStart;
    const std::string path = site.StudyPath(static_cast<int>(state.thread_index()) % site.StudyCount());
    std::vector<double> latencies;
    std::int64_t failures = 0;
    std::int64_t pages = 0;
    int respondent = static_cast<int>(state.thread_index()) * 1000000;
    for (auto _ : state)
    {
        if (state.thread_index() == 0 && serverSeconds == 0)
        {
            serverSeconds = benchcores::ThreadSecondsOn(bench->serverCores);
            loopStart = std::chrono::steady_clock::now();
        }
        bool ok = false;
        const auto timed = [&](const std::string& request) {
            const auto start = std::chrono::steady_clock::now();
            std::string body = link.Exchange(request, ok);
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++pages;
            failures += ok ? 0 : 1;
            return body;
        };
        std::string page = timed(respondents::EntryRequest(path));
        for (int p = 0; p < site.shape.pages && ok; ++p)
            page = timed(respondents::PagePost(path, page, respondent, site.shape));
        ++respondent;
    }
    if (state.thread_index() == 0)
    {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
        const double used = benchcores::ThreadSecondsOn(bench->serverCores) - serverSeconds;
        // Cores' worth of processor time the server used (of its server cores).
        state.counters["server_cores_used"] = wall > 0 ? used / wall : 0;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["forms_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = benchmark::Counter(percentile(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p90_us"] = benchmark::Counter(percentile(0.90), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(percentile(0.99), benchmark::Counter::kAvgThreads);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}
// Small studies first: they only grow. The sites of one and of four studies one after the other.
BENCHMARK(BM_Respondents)
    ->ArgNames({"observations", "keepalive", "studies"})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 1})
    ->Args({0, 0, 4})
    ->Args({0, 1, 4})
    ->Args({100000, 0, 4})
    ->Args({100000, 1, 4})
    ->Threads(Clients)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
