// One respondent's pages as the study server builds them, on one thread and
// without sockets: the entry page of the 30-question screen form of three
// pages, then each page posted back and answered with the next page or, for
// the last, the after-save page. The journal entry of the save is written;
// waiting for the disk is the server's reply gate, not part of the page.
// Each iteration is one respondent (four pages). Counters: the processor
// time of a page (µs, this thread's, the server's side only: the client's
// making of the post is not counted) and pages per second. The thread runs
// on the first of BENCH_SERVER_CORES (default 0); the label gives the load.
// A respondent whose last page does not thank is a failure, and fails the
// program (exit 1).
#include "bench/support/BenchCores.h"
#include "bench/support/BenchFailures.h"
#include "core/text/StdString.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "tests/web/study/RespondentSite.h"
#include "web/http/HTTPRequest.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace
{

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::unique_ptr<respondents::RespondentSite>& KeptSite()
{
    static std::unique_ptr<respondents::RespondentSite> site;
    return site;
}

respondents::RespondentSite& Site()
{
    if (!KeptSite())
        KeptSite() = std::make_unique<respondents::RespondentSite>(1, respondents::FormShape{});
    return *KeptSite();
}

// The server stops before the program's statics (the studies' services) go.
void StopServer() { KeptSite().reset(); }

// Stored observations up to count (with a key each), and as many used references.
void Prefill(respondents::RespondentSite& site, int count)
{
    Study& document = site.Document(0);
    DBase& survey = *document.database;
    Question* key = survey.FindQuestionBySystemKind(SystemKindKey);
    while (survey.GetRecordCount() < count)
    {
        const int o = survey.InsertRecord(survey.GetRecordCount());
        key->SetValueText(o, FromStdString("PF" + std::to_string(o)), -1);
        for (int q = 1; q <= site.shape.questions; q += 3)
            survey.FindQuestion(FromStdString("Q" + std::to_string(q)))->SetValueText(o, "deux", -1);
        (void)document.MarkSeen(FromStdString("R" + std::to_string(o)));
    }
}

// The body of the reply to the request bytes, served as a worker serves it;
// the processor time of that is added to used.
std::string Serve(respondents::RespondentSite& site, const std::string& bytes, bool& ok, double& used)
{
    const double start = ThreadSeconds();
    const struct Count
    {
        double start;
        double& used;
        ~Count() { used += ThreadSeconds() - start; }
    } count{start, used};
    HTTPRequest request(site.server, static_cast<Connection*>(nullptr));
    request.clientAddress = "127.0.0.1";
    ok = request.AddReceived(bytes);
    if (!ok)
        return {};
    site.server.ServeInline(request);
    ok = request.status == 200;
    const std::size_t body = request.reply.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : request.reply.substr(body + 4);
}

void BM_RespondentPages(benchmark::State& state)
{
    (void)benchcores::PinThread({benchcores::FromEnvironment("BENCH_SERVER_CORES", "0").front()});
    respondents::RespondentSite& site = Site();
    Prefill(site, static_cast<int>(state.range(0)));
    const std::string path = site.StudyPath(0);
    int respondent = 0;
    long pages = 0;
    long failures = 0;
    std::size_t bytes = 0;
    double used = 0;
    for (auto _ : state)
    {
        bool ok = false;
        std::string page = Serve(site, respondents::EntryRequest(path), ok, used);
        ++pages;
        for (int p = 0; p < site.shape.pages && ok; ++p)
        {
            page = Serve(site, respondents::PagePost(path, page, respondent, site.shape), ok, used);
            bytes += page.size();
            ++pages;
        }
        failures += ok && page.find("Merci !") != std::string::npos ? 0 : 1;
        ++respondent;
    }
    state.counters["cpu_us_per_page"] = pages ? used * 1e6 / static_cast<double>(pages) : 0;
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = pages ? static_cast<double>(bytes) / static_cast<double>(pages) : 0;
    state.counters["failures"] = static_cast<double>(failures);
    benchfailures::Add(failures);
    state.SetLabel("observations " + std::to_string(site.Document(0).database->GetRecordCount()) + ", core " +
                   std::to_string(benchcores::FromEnvironment("BENCH_SERVER_CORES", "0").front()) + ", " +
                   benchcores::LoadText());
}
// The empty study first: it only grows.
BENCHMARK(BM_RespondentPages)->ArgName("observations")->Arg(0)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return benchfailures::Main(argc, argv, StopServer); }
