// Throughput and latency of the embedded server on 127.0.0.1: a 2 KB static
// page and a 1 KB upload, each exchange on its own connection (HTTP/1.0, no
// keep-alive), from several client threads at once.
#include "platform/net/Socket.h"
#include "web/http/HTTPServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace
{

// Times whole HTTP exchanges over loopback against a server living in the same process. One
// instance, built on first use, serves both benchmarks and all client threads, while its loop
// polls on a thread of its own. Each exchange connects, sends, reads until the connection ends and
// checks the status line; Run collects the times and failures of its own thread. Shutdown must end
// and join the loop before the server is stopped and its folder removed.
class BenchServer
{
public:
    BenchServer()
    {
        // mkdtemp overwrites the six X characters in place, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "webbenchXXXXXX").string();
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root + "/Pages/u");
        std::ofstream(root + "/Pages/page.htm", std::ios::binary) << std::string(2048, 'x');
        server.programFolder = root;
        server.pagesFolder = root + "/Pages";
        server.studiesFolder = root + "/Etudes";
        server.modulesFolder = root + "/Modules";
        // A clear password from an older file: the transport is measured, not the hash.
        server.users = {"u"};
        server.passwords = {"p"};
        server.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free port; the actual number is read back after Start. If
        // Start fails, port stays -1 and no thread is made.
        server.port = 0;
        if (server.Start() == HTTPServer::StartOk)
        {
            port = server.ListeningPort();
            loop = std::thread([this] {
                while (running)
                    server.Poll(100);
            });
        }
    }
    ~BenchServer()
    {
        // The flag is cleared before the wake-up, so a loop that wakes sees it and leaves instead
        // of entering another pass.
        running = false;
        server.WakeLoop();
        if (loop.joinable())
            loop.join();
        server.Stop();
        // With an error code, remove_all reports a failed removal without throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    HTTPServer server;
    std::string root;
    int port = -1;
    std::atomic<bool> running{true};
    std::thread loop;
};

BenchServer& Server()
{
    // Initialisation of a local static is thread-safe: when several clients arrive together, one
    // builds the server and the others wait.
    static BenchServer instance;
    return instance;
}

// One exchange; false when the reply is not a 200.
bool Exchange(int port, const std::string& request)
{
    const int fd = platform::ConnectTo("127.0.0.1", port);
    if (fd < 0)
        return false;
    // A short send counts as a failure. MSG_NOSIGNAL turns a connection closed by the peer into an
    // error return rather than a signal that would end the process.
    bool ok = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    std::string reply;
    char buffer[8192];
    // Without keep-alive, the server's close marks the end of the reply, so reading goes on until
    // recv returns 0 or an error.
    while (ok)
    {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    platform::CloseSocket(fd);
    return ok && reply.compare(0, 15, "HTTP/1.0 200 OK") == 0;
}

void Run(benchmark::State& state, const std::string& request)
{
    const int port = Server().port;
    if (port <= 0)
    {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> latencies;
    std::int64_t failures = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        failures += Exchange(port, request) ? 0 : 1;
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    std::sort(latencies.begin(), latencies.end());
    // The index is truncated: with 8 sorted samples, p50 reads index 3 (from 3.5) and p99 index 6
    // (from 6.93).
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    // Averaged over threads, this is the mean of each thread's percentile, not the percentile of
    // all samples together. The failures counter has no such flag and is summed.
    state.counters["p50_us"] = benchmark::Counter(percentile(0.50), benchmark::Counter::kAvgThreads);
    state.counters["p90_us"] = benchmark::Counter(percentile(0.90), benchmark::Counter::kAvgThreads);
    state.counters["p99_us"] = benchmark::Counter(percentile(0.99), benchmark::Counter::kAvgThreads);
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

void StaticPage(benchmark::State& state) { Run(state, "GET /page.htm HTTP/1.0\r\n\r\n"); }

void Upload(benchmark::State& state)
{
    // The zero byte is added as a character because a C string literal would end there. The body
    // is 9 + 1 + 1024 = 1034 bytes, and its start matches the user and password set on the server.
    const std::string body = std::string("u:p:pages") + '\0' + std::string(1024, 'y');
    Run(state, "PUT /u/bench.txt HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

} // namespace

BENCHMARK(StaticPage)->Threads(1)->Threads(8)->Threads(32)->UseRealTime();
BENCHMARK(Upload)->Threads(1)->Threads(8)->UseRealTime();
