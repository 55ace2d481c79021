// The analysis program's text lookup: LoadScreenString through a translation
// table of 5,000 entries (exact hit, accent-folded hit, miss) and the
// translation of a dialog of 150 controls. Targets on one core: a million
// lookups a second or more, a dialog translated in under 2 ms.
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Benchmarks text lookup and dialog translation against a French to English table generated in the
// temporary folder. Each benchmark calls UseEnglish before its timed loop, so writing, resetting
// and loading the table stay out of the measured time. The three lookup cases share Lookup and
// differ only in the source text they pass; the dialog case builds its windows once and puts their
// texts back between rounds.
constexpr int Entries = 5000;

// A program folder holding QuorinEN.txt with 5,000 entries; the last one
// holds the accented key that the folded lookup finds.
const std::string& ProgramFolder()
{
    // A function-local static runs the lambda once per process, so all benchmarks share one file.
    // The stream closes as the lambda returns, so the table is complete on disk before a caller
    // can load it.
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() / "quorin-bench-texts").string();
        std::filesystem::create_directories(path);
        // Binary mode keeps the written \r\n and the single-byte accented letters exactly as they
        // are.
        std::ofstream table(path + "/QuorinEN.txt", std::ios::binary);
        table << "Traductions\r\n";
        // Numbers 0 to 4998, so that the accented key below is entry 5,000. The literal is split
        // after \xE7 because a hex escape takes in all hex digits that follow, and the a of "ais"
        // is one.
        for (int i = 0; i < Entries - 1; i++)
            table << "\"Texte fran\xE7" "ais num\xE9ro " << i << "\"\tEnglish text number " << i << "\r\n";
        table << "\"R\xE9sum\xE9 final\"\tFinal summary\r\n";
        return path;
    }();
    return folder;
}

void UseEnglish()
{
    // Both folder settings must name the generated folder before the table is loaded, and the
    // reset comes before the language is chosen so that it cannot undo the choice.
    quorin::Paths().programFolder = ProgramFolder();
    platform::SetProgramFolder(ProgramFolder());
    quorin::ResetLanguages();
    quorin::Languages().screenLanguage = 1;
    quorin::LoadTranslationTable(1, "Quorin");
}

void Lookup(benchmark::State& state, const std::string& source)
{
    UseEnglish();
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::LookupTranslation(source, 1, "Quorin"));
    state.SetItemsProcessed(state.iterations());
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LookupExactHit(benchmark::State& state) { Lookup(state, "Texte fran\xE7" "ais num\xE9ro 2500"); }
// The key was written with \xE9 twice, so this unaccented spelling cannot match it byte for byte.
void BM_LookupFoldedHit(benchmark::State& state) { Lookup(state, "Resume final"); }
void BM_LookupMiss(benchmark::State& state) { Lookup(state, "Un texte absent de la table"); }

void BM_LoadScreenString(benchmark::State& state)
{
    UseEnglish();
    for (auto _ : state)
        benchmark::DoNotOptimize(quorin::LoadScreenString(94));
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TranslateDialog150(benchmark::State& state)
{
    UseEnglish();
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    if (!platform::RegisterStandardControls())
    {
        // SkipWithError does not leave the function, so the return is needed to keep windows from
        // being created.
        state.SkipWithError("controls");
        return;
    }
    platform::HWND dialog = platform::CreateWindowEx(0, "Static", "Texte fran\xE7" "ais num\xE9ro 1", platform::WS_POPUP,
                                                     0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    // Control i shows text number i * 30, from 0 to 4470, which stays below the last numbered
    // entry, 4998. Its identifier is 100 + i, by which the timed loop finds it again.
    for (int i = 0; i < 150; i++)
        platform::CreateWindowEx(0, "Static", ("Texte fran\xE7" "ais num\xE9ro " + std::to_string(i * 30)).c_str(),
                                 platform::WS_CHILD | platform::WS_VISIBLE, 0, i * 4, 200, 4, dialog,
                                 reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(100 + i)), nullptr, nullptr);
    for (auto _ : state)
    {
        // Putting the texts back is setup; with the clock paused, only TranslateDialog is
        // measured.
        state.PauseTiming();
        // French texts again, so that every round translates all 150.
        for (int i = 0; i < 150; i++)
            platform::SetWindowText(platform::GetDlgItem(dialog, 100 + i), ("Texte fran\xE7" "ais num\xE9ro " + std::to_string(i * 30)).c_str());
        state.ResumeTiming();
        quorin::TranslateDialog(dialog);
    }
    platform::DestroyWindow(dialog);
}

} // namespace

BENCHMARK(BM_LookupExactHit);
BENCHMARK(BM_LookupFoldedHit);
BENCHMARK(BM_LookupMiss);
BENCHMARK(BM_LoadScreenString);
// In microseconds, the 2 ms target reads as 2000.
BENCHMARK(BM_TranslateDialog150)->Unit(benchmark::kMicrosecond);
