// New observations through the new-observation entry on a survey of 20
// questions (check boxes, a scale, a numeric field, a key question): each
// started, answered, handed to the test hook library (AvantSaisie and
// ApresSaisie, record built and applied) and its record bytes appended to an
// answers file; then again in telephone-interview mode with every tenth key
// already present (a merge). The answers are set through the survey, not
// typed through the question objects, and nothing is painted. Prints
// observations per second and the time of the last 10,000 against the first
// 10,000. Target: 5,000 observations per second or more on one core, the
// last 10,000 no slower than the first.
#include "forms/dialogs/NewObservationEntry.h"
#include "forms/hooks/HookLibrary.h"

#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/KnownFolders.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int Observations = 1000000;
constexpr int Window = 10000;

struct EntrySurvey
{
    EntrySurvey()
    {
        key = studytest::AddQuestion(survey, TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
        for (int i = 0; i < 16; ++i)
            checks.push_back(studytest::AddQuestion(survey, TypeMultiple, ("c" + std::to_string(i)).c_str(),
                                                    "a;b;c;d;e", 3));
        scale = studytest::AddQuestion(survey, TypeScale, "echelle", "1;2;3;4;5");
        numeric = studytest::AddQuestion(survey, TypeNumeric, "n");
        studytest::AddQuestion(survey, TypeText, "commentaire");
    }
    Survey survey;
    Question* key = nullptr;
    Question* scale = nullptr;
    Question* numeric = nullptr;
    std::vector<Question*> checks;
};

void RunEntries(benchmark::State& state, bool interview)
{
    platform::SetProgramFolder(HOOK_PROGRAM_FOLDER);
    HookLibrary hooks;
    if (!hooks.Load("TestHook.dll"))
    {
        state.SkipWithError("the test hook library is not built");
        return;
    }
    // The library counts its calls for the keys it writes: from zero for each run.
    platform::DynamicLibrary counters;
    if (counters.Load("TestHook.dll") == platform::LibraryError::None)
        counters.GetFunction<void (*)()>("TestHookReset")();
    for (auto _ : state)
    {
        EntrySurvey s;
        std::FILE* answers = std::tmpfile();
        std::string bytes;
        using Clock = std::chrono::steady_clock;
        Clock::duration first{};
        Clock::duration last{};
        Clock::time_point windowStart = Clock::now();
        const Clock::time_point start = windowStart;
        // The hook writes each key; every tenth names an observation entered before.
        NewObservationEntry entry(s.survey, &hooks, "/etude/enquete.que", "autokey:cle;set:n=7", interview);
        for (int o = 0; o < Observations; ++o)
        {
            if (entry.Start() != NewObservationEntry::Outcome::Go)
                break;
            const int current = entry.GetCurrent();
            for (std::size_t i = 0; i < s.checks.size(); ++i)
                s.checks[i]->SetClosedAnswer(current, static_cast<int>((o + i) % 5) + 1, 0);
            s.scale->SetClosedAnswer(current, o % 5 + 1, 0);
            if (entry.CallHook(HookLibrary::AfterEntry) != NewObservationEntry::Outcome::Go)
                break;
            entry.Saved();
            bytes.clear();
            s.survey.WriteRecord(bytes, current);
            std::fwrite(bytes.data(), 1, bytes.size(), answers);
            if ((o + 1) % Window == 0)
            {
                const Clock::time_point now = Clock::now();
                if (o + 1 == Window)
                    first = now - windowStart;
                last = now - windowStart;
                windowStart = now;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::fclose(answers);
        state.counters["observations_per_second"] = Observations / seconds;
        state.counters["last_over_first_10000"] =
            std::chrono::duration<double>(last).count() / std::chrono::duration<double>(first).count();
        state.counters["survey_observations"] = s.survey.GetRecordCount();
    }
    platform::SetProgramFolder("");
}

void BM_NewObservations(benchmark::State& state) { RunEntries(state, false); }
void BM_NewObservationsInterview(benchmark::State& state) { RunEntries(state, true); }

} // namespace

BENCHMARK(BM_NewObservations)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_NewObservationsInterview)->Iterations(1)->Unit(benchmark::kSecond);
