// The analysis program's start on the headless display with an empty
// settings folder, up to the start screen, and a second start's hand-over
// of its command line to the first. Prints both times.
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/QuorinStartup.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/SingleInstance.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "analysis/shell/ShellServices.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A fresh private folder for the settings and the runtime socket.
std::string FreshFolder()
{
    // mkdtemp writes the final name over the six X's, so the string must be writable and
    // afterwards holds the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(pattern + "/runtime");
    // The runtime folder is for its owner alone, as XDG_RUNTIME_DIR requires; the mode at creation
    // would depend on the umask.
    std::filesystem::permissions(pattern + "/runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // Changes the environment of the whole process, so it must run before the settings or socket
    // paths are looked up.
    setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
    return pattern;
}

void StartUpToTheStartScreen(benchmark::State& state)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    (void)platform::RegisterStandardControls();
    quorin::InstallShellServices();
    for (auto _ : state)
    {
        const std::string folder = FreshFolder();
        // All passes share one process, so settings and exit state left by the previous run are
        // reset to imitate a new start.
        quorin::CurrentSettings() = quorin::Settings();
        quorin::ResetExitState();
        const auto started = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point shown;
        // Set anew in each pass because it captures that pass's local. A default time point means
        // not shown yet, so only the first call takes the time and posts the command.
        quorin::Handlers().survey.runStartScreen = [&shown] {
            if (shown == std::chrono::steady_clock::time_point())
            {
                shown = std::chrono::steady_clock::now();
                (void)platform::PostMessage(quorin::MainWindow(), platform::WM_COMMAND, 9, 0);
            }
        };
        // Ending the program becomes a quit message, so that the benchmark process lives on for
        // the next pass.
        quorin::ProcessEnd() = [](int) { platform::PostQuitMessage(0); };
        (void)quorin::RunQuorin("");
        // Only the time up to the start screen counts; closing down and removing the folder stay
        // out.
        state.SetIterationTime(std::chrono::duration<double>(shown - started).count());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}
BENCHMARK(StartUpToTheStartScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void HandOverToTheFirstInstance(benchmark::State& state)
{
    const std::string folder = FreshFolder();
    quorin::InstanceChannel first;
    // The folder is new, so no other instance can hold the socket and the claim must give the
    // first role.
    if (first.Claim(quorin::InstanceSocketPath(), "") != quorin::InstanceRole::First)
        std::abort();
    std::atomic<int> received{0};
    first.StartListening([&received](const std::string&) { ++received; });
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::SendHandOver(quorin::InstanceSocketPath(), "/tmp/a.que"));
    // Closed before the count is read and before it goes out of scope: the listener holds a
    // reference to it, and the channel, declared earlier, would outlive it.
    first.Close();
    state.counters["received"] = received.load();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(HandOverToTheFirstInstance)->Unit(benchmark::kMillisecond);

} // namespace
