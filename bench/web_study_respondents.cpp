// Respondents of one study over 127.0.0.1, played as a browser plays them:
// each asks for the entry page, posts every page back with its hidden fields
// and answers (the last one saves) and must be thanked, every exchange on its
// own connection (keepalive 0) or all of a respondent's on one kept
// connection (keepalive 1). A page that stores answers goes once their
// journal entry is on disk, as in a real run.
//  - BM_SampleStudy: the demo's sample study, served from its files as a
//    real run serves it (three pages, "Merci de votre participation !"),
//    grown to `observations` stored observations before the run;
//  - BM_RoutedStudy: a 30-question form of three pages whose closed
//    questions jump, whose text questions are shown on a condition, with
//    `observations` stored observations (and as many used references).
// The rate must not depend on the observations.
// The server's threads run on BENCH_SERVER_CORES (default 0,1), the clients
// on BENCH_CLIENT_CORES (default 2-5), with BENCH_PAGE_WORKERS page workers
// (default one per server core); the label gives the cores and the load.
// BENCH_SERVER_PORT names a study server already serving the sample study on
// 127.0.0.1 (talvek in server mode, its process BENCH_SERVER_PID for its
// processor time): BM_SampleStudy then plays against it instead of its own.
// BENCH_TALVEK=1 has BM_SampleStudy start the real talvek program instead, on
// the server's cores, as the study server of the same sample (grown to the
// observations, with the site's pages), and play against it: what the
// program adds over the server alone.
// Counters: thanked respondents a second, the server's processor time per
// thanked respondent (server_cpu_ms_per_respondent) and the cores' worth it
// used (server_cores_used), latencies, and failures: an exchange that was not
// answered 200 or a last page without the thanks. Any failure fails the
// program (exit 1).
#include "bench/support/BenchCores.h"
#include "bench/support/BenchFailures.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/web/study/RespondentSite.h"
#include "tests/web/server/SampleStudyServer.h"
#include "tests/web/study/SampleSite.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int Clients = 64;

// What the clients play on a site: its port, its path, its pages and thanks.
struct Play
{
    int port = -1;
    std::string path;
    std::string entry;
    int pages = 3;
    std::string thanks;
    std::string (*post)(const Play& play, const std::string& page, int respondent) = nullptr;
    respondents::FormShape shape;
};

// The server's threads on the server's cores: made there, the caller's cores kept.
template <class Make> auto OnServerCores(const std::vector<int>& serverCores, Make make)
{
    const std::vector<int> callerCores = benchcores::ThreadCores();
    (void)benchcores::PinThread(serverCores);
    auto made = make();
    (void)benchcores::PinThread(callerCores);
    return made;
}

int PageWorkers(const std::vector<int>& serverCores)
{
    const char* workers = std::getenv("BENCH_PAGE_WORKERS");
    return workers != nullptr && std::atoi(workers) > 0 ? std::atoi(workers) : static_cast<int>(serverCores.size());
}

// One site at a time, the sample's or the routed form's: the services a site installs are the process's.
struct Bench
{
    std::vector<int> serverCores = benchcores::FromEnvironment("BENCH_SERVER_CORES", "0,1");
    std::unique_ptr<respondents::SampleSite> sample;
    std::unique_ptr<respondents::RespondentSite> routed;
    // The real program serving the sample, when BENCH_TALVEK asks for it.
    std::unique_ptr<SampleStudyServer> program;
    int programObservations = 0;
    int observations = -1;
    bool started = false;
    Play play;
    std::mutex lock;

    void Drop()
    {
        if (program)
        {
            // A program that ended under its respondents says how.
            if (!program->Running())
                std::fprintf(stderr, "talvek ended during the run (%s): %.2000s\n", program->Ending().c_str(),
                             program->Errors().c_str());
            (void)program->Stop(60);
            program.reset();
            outsidePort = outsidePid = 0;
        }
        sample.reset();
        routed.reset();
        observations = -1;
    }

    // The outside server named by the environment, if any.
    int outsidePort = std::getenv("BENCH_SERVER_PORT") ? std::atoi(std::getenv("BENCH_SERVER_PORT")) : 0;
    int outsidePid = std::getenv("BENCH_SERVER_PID") ? std::atoi(std::getenv("BENCH_SERVER_PID")) : 0;
    const bool realProgram = std::getenv("BENCH_TALVEK") != nullptr && std::atoi(std::getenv("BENCH_TALVEK")) != 0;

    // The real talvek started on the server's cores over the sample grown to wanted observations.
    void StartProgram(int wanted)
    {
        Drop();
        const auto grown = std::make_unique<respondents::SampleSite>(wanted);
        auto server = std::make_unique<SampleStudyServer>(std::filesystem::temp_directory_path().string());
        const std::filesystem::path source = std::filesystem::path(SUITE_SOURCE_DIR) / "data" / "site";
        const auto copying = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::error_code failed;
        for (const char* folder : {"Pages", "Modules"})
            std::filesystem::copy(source / folder, server->site.Path(std::string("root/") + folder), copying, failed);
        std::filesystem::create_directories(server->site.Path("root/Etudes"), failed);
        for (const char* name : {"enquete.hyp", "enquete.que", "enquete.rep", "enquete.ouv"})
            std::filesystem::copy_file(grown->site.Path(std::string("Etudes/") + name),
                                       server->site.Path(std::string("root/Etudes/") + name),
                                       std::filesystem::copy_options::overwrite_existing, failed);
        // Spawned from a thread on the server's cores, the program keeps them.
        started = !failed && OnServerCores(serverCores, [&] { return server->Start(60); });
        observations = wanted;
        programObservations = grown->Observations();
        outsidePort = server->port;
        program = std::move(server);
        outsidePid = program->Pid();
    }

    void Sample(int wanted)
    {
        if (realProgram && (!program || observations != wanted))
            StartProgram(wanted);
        if (outsidePort > 0)
        {
            if (!program)
            {
                Drop();
                started = true;
            }
            play = Play{outsidePort, respondents::SampleSite::StudyPath(),
                        "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n", 3, respondents::SampleThanks,
                        [](const Play& p, const std::string& page, int) { return respondents::SamplePagePost(p.path, page); },
                        {}};
            return;
        }
        if (sample && observations == wanted)
            return;
        Drop();
        sample = OnServerCores(serverCores, [&] {
            auto site = std::make_unique<respondents::SampleSite>(wanted);
            started = site->Start(PageWorkers(serverCores));
            return site;
        });
        observations = wanted;
        play = Play{sample->port, respondents::SampleSite::StudyPath(),
                    "GET /enquete.hyp?query=input&form=Questionnaire HTTP/1.0\r\n\r\n", 3, respondents::SampleThanks,
                    [](const Play& p, const std::string& page, int) { return respondents::SamplePagePost(p.path, page); },
                    {}};
    }

    void Routed(int wanted)
    {
        respondents::FormShape shape;
        shape.routed = true;
        if (routed && observations == wanted)
            return;
        if (!routed || observations > wanted)
        {
            Drop();
            routed = OnServerCores(serverCores, [&] {
                auto site = std::make_unique<respondents::RespondentSite>(1, shape);
                started = site->Start(PageWorkers(serverCores));
                return site;
            });
        }
        PrefillRouted(wanted);
        observations = wanted;
        play = Play{routed->port, routed->StudyPath(0), respondents::EntryRequest(routed->StudyPath(0)), shape.pages,
                    "Merci !",
                    [](const Play& p, const std::string& page, int respondent) {
                        return respondents::PagePost(p.path, page, respondent, p.shape);
                    },
                    shape};
    }

    // Stored observations up to count (with a key each), and as many used references.
    void PrefillRouted(int count)
    {
        Study& document = routed->Document(0);
        DBase& survey = *document.database;
        Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
        while (survey.GetRecordCount() < count)
        {
            const int o = survey.InsertRecord(survey.GetRecordCount());
            key->SetValueText(o, FromStdString("PF" + std::to_string(o)), -1);
            for (int q = 1; q <= routed->shape.questions; q += 3)
                survey.FindQuestion(FromStdString("Q" + std::to_string(q)))->SetValueText(o, "deux", -1);
            (void)document.MarkSeen(FromStdString("R" + std::to_string(o)));
        }
    }

    // The server's processor seconds so far: its threads on the server's cores, or the outside process.
    double ServerSeconds() const
    {
        if (outsidePort <= 0)
            return benchcores::ThreadSecondsOn(serverCores);
        std::ifstream stat("/proc/" + std::to_string(outsidePid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        double ticks = 0;
        for (int f = 3; f <= 15 && fields >> field; ++f)
            if (f >= 14)
                ticks += std::atof(field.c_str());
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    int Observations() const
    {
        return program ? programObservations : sample ? sample->Observations() : routed ? routed->Document(0).database->GetRecordCount() : 0;
    }
    int Workers() const { return sample ? sample->server.pageWorkers : routed ? routed->server.pageWorkers : 0; }
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

std::atomic<long> thankedSoFar{0};

void Respondents(benchmark::State& state, bool sample)
{
    Bench& bench = TheBench();
    Play play;
    bool started = false;
    {
        // The first client makes the site of this run, the others wait for it.
        // Each copies what it plays under the lock: a later client's call
        // assigns the play again (a copy made meanwhile read freed texts and
        // sent their bytes, which the server rightly refused).
        std::lock_guard<std::mutex> guard(bench.lock);
        if (sample)
            bench.Sample(static_cast<int>(state.range(0)));
        else
            bench.Routed(static_cast<int>(state.range(0)));
        play = bench.play;
        started = bench.started;
    }
    const std::vector<int> clientCores = benchcores::FromEnvironment("BENCH_CLIENT_CORES", "2-5");
    (void)benchcores::PinThread(clientCores);
    if (!started)
    {
        state.SkipWithError("the server did not start");
        return;
    }
    if (state.thread_index() == 0 && bench.program)
        state.SetLabel("talvek (process " + std::to_string(bench.outsidePid) + "), observations at start " +
                       std::to_string(bench.Observations()) + ", server cores " + benchcores::Text(bench.serverCores) +
                       ", client cores " + benchcores::Text(clientCores) + ", " + benchcores::LoadText());
    else if (state.thread_index() == 0 && bench.outsidePort > 0)
        state.SetLabel("outside server on port " + std::to_string(bench.outsidePort) + ", client cores " +
                       benchcores::Text(clientCores) + ", " + benchcores::LoadText());
    else if (state.thread_index() == 0)
        state.SetLabel("observations at start " + std::to_string(bench.Observations()) + ", server cores " +
                       benchcores::Text(bench.serverCores) + ", " + std::to_string(bench.Workers()) +
                       " page workers, client cores " + benchcores::Text(clientCores) + ", " + benchcores::LoadText());
    respondents::RespondentLink link(play.port, state.range(1) != 0);
    double serverSeconds = 0;
    long thankedAtStart = 0;
    std::chrono::steady_clock::time_point loopStart;
    std::vector<double> latencies;
    std::int64_t failures = 0;
    std::int64_t pages = 0;
    std::int64_t thanked = 0;
    int respondent = static_cast<int>(state.thread_index()) * 1000000;
    for (auto _ : state)
    {
        if (state.thread_index() == 0 && serverSeconds == 0)
        {
            serverSeconds = bench.ServerSeconds();
            thankedAtStart = thankedSoFar.load();
            loopStart = std::chrono::steady_clock::now();
        }
        bool ok = false;
        const auto timed = [&](const std::string& request) {
            const auto start = std::chrono::steady_clock::now();
            std::string body = link.Exchange(request, ok);
            latencies.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++pages;
            return body;
        };
        std::string page = timed(play.entry);
        for (int p = 0; p < play.pages && ok; ++p)
            page = timed(play.post(play, page, respondent));
        if (ok && page.find(play.thanks) != std::string::npos)
        {
            ++thanked;
            thankedSoFar.fetch_add(1);
        }
        else
        {
            ++failures;
            // The first failure of a run says what came instead of the thanks.
            if (failures == 1)
                std::fprintf(stderr, "respondent %d not thanked (%s%s): %.600s\n", respondent,
                             ok ? "the last page has no thanks" : "an exchange was answered ",
                             ok ? "" : link.LastStatus().empty() ? "nothing" : link.LastStatus().c_str(),
                             page.c_str() + std::min(page.size(), page.find("<body") == std::string::npos ? 0 : page.find("<body")));
        }
        ++respondent;
    }
    if (state.thread_index() == 0)
    {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
        const double used = bench.ServerSeconds() - serverSeconds;
        const long thankedInLoop = thankedSoFar.load() - thankedAtStart;
        state.counters["server_cores_used"] = wall > 0 ? used / wall : 0;
        state.counters["server_cpu_ms_per_respondent"] =
            thankedInLoop > 0 ? used * 1000 / static_cast<double>(thankedInLoop) : 0;
    }
    benchfailures::Add(failures);
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["thanked_per_s"] = benchmark::Counter(static_cast<double>(thanked), benchmark::Counter::kIsRate);
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = benchmark::Counter(percentile(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(percentile(0.99), benchmark::Counter::kAvgThreads);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

void BM_SampleStudy(benchmark::State& state) { Respondents(state, true); }
void BM_RoutedStudy(benchmark::State& state) { Respondents(state, false); }

// Small studies first: the routed one only grows.
void RespondentRuns(benchmark::internal::Benchmark* runs)
{
    runs->ArgNames({"observations", "keepalive"})
        ->Args({0, 0})
        ->Args({0, 1})
        ->Args({100000, 0})
        ->Args({100000, 1})
        ->Threads(Clients)
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SampleStudy)->Apply(RespondentRuns);
BENCHMARK(BM_RoutedStudy)->Apply(RespondentRuns);

// The servers stop before the program's statics (the studies' services) go.
void StopServers() { TheBench().Drop(); }

} // namespace

int main(int argc, char** argv) { return benchfailures::Main(argc, argv, StopServers); }
