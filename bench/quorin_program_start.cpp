// The analysis program's own start, from exec to its first painted screen,
// on a private headless X server: without a survey (the start screen) and
// with the sample survey named on the command line (its main window), and
// with the 1 M-observation survey of the side-by-side benchmark (written once
// per run). The program says it has painted through the descriptor in
// $QUORIN_PAINTED_FD. The program runs on the cores the bench is given
// (taskset); the label prints them and the load.
#include "bench/compare/SyntheticSurvey.h"
#include "bench/support/BenchCores.h"
#include "core/io/File.h"
#include "survey/Survey.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

// Reads one line from fd within the time given; false on end or time-out.
bool ReadLine(int fd, std::string* line, int milliseconds)
{
    line->clear();
    char c = 0;
    while (true)
    {
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, milliseconds) <= 0 || read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        *line += c;
    }
}

pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i)
    {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server without a screen, so that no user display is touched.
struct PrivateDisplay
{
    pid_t server = -1;
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                       &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        const bool ready = server > 0 && ReadLine(fds[0], &number, 10000) && !number.empty();
        close(fds[0]);
        if (ready)
            setenv("DISPLAY", (":" + number).c_str(), 1);
        return ready;
    }
    ~PrivateDisplay() { Stop(server); }
};

fs::path FreshTemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quorin-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// Fresh settings and runtime folders, and a copy of the sample survey.
struct FreshFolders
{
    fs::path root;
    FreshFolders()
    {
        root = FreshTemporaryFolder();
        fs::create_directories(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::copy(QUORIN_SAMPLES, root / "survey", fs::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    }
    ~FreshFolders()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Processor seconds the process has used so far: on a shared machine the
// wall time also counts the waits for the processor, this does not.
double ProcessorSeconds(pid_t pid)
{
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr)
        return 0;
    char text[1024] = {};
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const char* fields = std::strrchr(text, ')'); // the name may hold spaces
    unsigned long user = 0, system = 0;
    if (length == 0 || fields == nullptr ||
        std::sscanf(fields + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct StartTimes
{
    double wall = -1; // negative when the program did not report within 30 s
    double processor = 0;
};

// One start: from the spawn to the line "painted".
StartTimes TimeOneStart(const std::vector<std::string>& arguments)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    setenv("QUORIN_PAINTED_FD", std::to_string(fds[1]).c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto started = std::chrono::steady_clock::now();
    const pid_t program = Spawn(arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    unsetenv("QUORIN_PAINTED_FD");
    std::string line;
    const bool painted = program > 0 && ReadLine(fds[0], &line, 30000) && line == "painted";
    const auto ended = std::chrono::steady_clock::now();
    StartTimes times;
    times.processor = program > 0 ? ProcessorSeconds(program) : 0;
    if (painted)
        times.wall = std::chrono::duration<double>(ended - started).count();
    close(fds[0]);
    Stop(program);
    return times;
}

// The side-by-side benchmark's survey of a million observations, written
// once: its questionnaire, answers and open answers files.
struct LargeSurvey
{
    fs::path folder;
    LargeSurvey()
    {
        folder = FreshTemporaryFolder();
        const auto survey = synthetic::MakeSurvey(1000000, synthetic::Shape::Uniform);
        if (!survey->WriteQuestionnaireFile(File((folder / "survey.que").string().c_str()), true))
            folder.clear();
    }
    ~LargeSurvey()
    {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }
};

// The program built with the bench, or another build of it named in
// $BENCH_QUORIN_PROGRAM (to set two builds side by side).
std::string Program()
{
    const char* other = std::getenv("BENCH_QUORIN_PROGRAM");
    return other != nullptr && *other != 0 ? other : QUORIN_PROGRAM;
}

// The survey a start opens: none, the sample or the large one.
enum class Opened
{
    Nothing,
    Sample,
    Million
};

void StartToFirstPaint(benchmark::State& state, Opened opened)
{
    const LargeSurvey* large = nullptr;
    if (opened == Opened::Million)
    {
        static const LargeSurvey written; // at the first use, removed at the end of the run
        large = &written;
    }
    if (large != nullptr && large->folder.empty())
    {
        state.SkipWithError("the large survey could not be written");
        return;
    }
    state.SetLabel("cores " + benchcores::Text(benchcores::ThreadCores()) + ", " + benchcores::LoadText());

    PrivateDisplay display;
    if (!display.Start())
    {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    double processor = 0;
    for (auto _ : state)
    {
        const FreshFolders folders; // every start as the first one of a new user
        std::vector<std::string> arguments = {Program()};
        if (opened == Opened::Sample)
            arguments.push_back((folders.root / "survey" / "enquete.que").string());
        if (opened == Opened::Million)
            arguments.push_back((large->folder / "survey.que").string());
        const StartTimes times = TimeOneStart(arguments);
        if (times.wall < 0)
        {
            state.SkipWithError("quorin did not report its first painted screen");
            return;
        }
        state.SetIterationTime(times.wall);
        processor += times.processor;
    }
    // Mean processor time of the program itself (10 ms steps of the kernel's count).
    state.counters["program_cpu_ms"] = benchmark::Counter(processor * 1000, benchmark::Counter::kAvgIterations);
}

void WithoutSurvey(benchmark::State& state) { StartToFirstPaint(state, Opened::Nothing); }
void WithSampleSurvey(benchmark::State& state) { StartToFirstPaint(state, Opened::Sample); }
void WithMillionObservations(benchmark::State& state) { StartToFirstPaint(state, Opened::Million); }

BENCHMARK(WithoutSurvey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(WithSampleSurvey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(WithMillionObservations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
