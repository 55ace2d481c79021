// New observations entered headless through the new-observation form on a
// 20-question screen form (16 check-box questions, a scale, a numeric field,
// a comment, and the key question that the hook writes): each started, its check boxes and scale
// answered by typed characters through the question objects (TypeKey), the
// numeric field set, checked, handed to the test hook library (AvantSaisie
// and ApresSaisie, record built and applied) and its record bytes appended
// to an answers file; then again in telephone-interview mode with every
// tenth key already present. Nothing is painted. Prints observations per
// second and the time of the last 10,000 against the first 10,000, both in
// wall-clock time and in the process's CPU time (the machine may be shared:
// the load average at the start is printed too). Target: 5,000 observations
// per second or more on one core, the last 10,000 no slower than the first.
#include "bench/support/BenchStudySettings.h"
#include "forms/dialogs/FormAppendDialog.h"
#include "forms/question/InputObject.h"
#include "forms/question/QuestionObjectServices.h"

#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Display.h"
#include "platform/win/Windows.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/Sheet.h"
#include "sheets/SheetServices.h"
#include "shell/app/ProgramValues.h"
#include "study/StudySettings.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The process's CPU time in seconds.
double EntryDialogCpuSeconds()
{
    timespec now{};
    (void)clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The one-minute load average of the machine, -1 when unknown.
double EntryDialogLoad()
{
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r"))
    {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    return load;
}

constexpr int EntryDialogObservations = 1000000;
constexpr int EntryDialogWindow = 10000;

class EntryDialogSheetSettings : public SheetSettings
{
public:
    bool UsesSmoothing() const override { return false; }
    int GetLastFormNumber() const override { return 128; }
    void SetLastFormNumber(int) override {}
    int GetJpegQuality() const override { return 80; }
};

class EntryDialogPictograms : public PictogramSets
{
public:
    std::vector<String> FindPictogramSet(const String&) const override { return {}; }
};

// The form's loop runs inside the dialog's start-up, as its commands would.
class EntryDialogDriver : public FormAppendDialog
{
public:
    using FormAppendDialog::FormAppendDialog;
    std::function<void(EntryDialogDriver&)> run;
    int Record() const { return record; }

protected:
    bool OnInitDialog() override
    {
        const bool result = FormAppendDialog::OnInitDialog();
        if (run)
            run(*this);
        EndDialog(2);
        return result;
    }
};

struct EntryDialogForm
{
    EntryDialogForm()
    {
        StartDrawingObjects(96);
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        (void)platform::RegisterStandardControls();
        resources::RegisterSuiteResources();
        RegisterQuestionObjectKinds();
        InstallSheetObjectRoles();
        sheet = std::make_unique<Sheet>(nullptr);
        sheet->kind = 5;
        sheet->pageCount = 1;
        sheet->afterSaving = 1;
        sheet->confirmChanges = false;
        sheet->inputLibrary = "TestHook.dll";
        sheet->inputLibraryOptions = "autokey:cle;set:n=7";
        key = studytest::AddQuestion(survey, TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
        for (int i = 0; i < 16; ++i)
            typed.push_back(AddObject(studytest::AddQuestion(survey, TypeMultiple, ("c" + std::to_string(i)).c_str(),
                                                             "a;b;c;d;e", 3), i));
        typed.push_back(AddObject(studytest::AddQuestion(survey, TypeScale, "echelle", "1;2;3;4;5"), 16));
        numeric = studytest::AddQuestion(survey, TypeNumeric, "n");
        (void)AddObject(numeric, 17);
        (void)AddObject(studytest::AddQuestion(survey, TypeText, "commentaire"), 18);
    }
    ~EntryDialogForm()
    {
        sheet.reset();
        StopDrawingObjects();
    }
    InputObject* AddObject(Question* question, int place)
    {
        auto made = std::make_unique<InputObject>(sheet.get());
        InputObject* object = made.get();
        sheet->AttachObject(std::move(made));
        object->survey = &survey;
        object->AddName(question->GetName());
        object->rect = {10 + 400 * (place % 2), 10 + 50 * (place / 2), 390 + 400 * (place % 2), 55 + 50 * (place / 2)};
        object->trackRect = object->rect;
        object->Recompute();
        return object;
    }

    BenchStudySettings studySettings{true};
    ScopedService<StudySettings> studyService{&studySettings};
    EntryDialogSheetSettings sheetSettings;
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    EntryDialogPictograms pictograms;
    ScopedService<PictogramSets> pictogramService{&pictograms};
    Survey survey;
    std::unique_ptr<Sheet> sheet;
    Question* key = nullptr;
    Question* numeric = nullptr;
    std::vector<InputObject*> typed;
};

void RunEntryDialog(benchmark::State& state, bool interview)
{
    // A program folder of the benchmark's own, the test hook under both
    // names: the form's and the telephone interview's library.
    const std::filesystem::path folder = std::filesystem::path(HOOK_PROGRAM_FOLDER).parent_path() / "entrydialogbench";
    const std::filesystem::path hook = std::filesystem::path(HOOK_PROGRAM_FOLDER) / "Modules" / "TestHook.so";
    std::error_code failed;
    std::filesystem::create_directories(folder / "Modules", failed);
    for (const char* name : {"TestHook.so", "Brevlo.so"})
        std::filesystem::copy_file(hook, folder / "Modules" / name, std::filesystem::copy_options::overwrite_existing,
                                   failed);
    if (failed)
    {
        state.SkipWithError("the test hook library could not be copied");
        return;
    }
    platform::SetProgramFolder(folder.string());
    for (auto _ : state)
    {
        EntryDialogForm form;
        GetProgramValues().interviewMode = interview;
        std::FILE* answers = std::tmpfile();
        std::string bytes;
        using Clock = std::chrono::steady_clock;
        Clock::duration first{};
        Clock::duration last{};
        double firstCpu = 0;
        double lastCpu = 0;
        int entered = 0;
        state.counters["load_average_at_start"] = EntryDialogLoad();
        const Clock::time_point start = Clock::now();
        const double startCpu = EntryDialogCpuSeconds();
        EntryDialogDriver dialog(*form.sheet);
        dialog.SetSurvey(&form.survey);
        dialog.SetArea({0, 0, 1000, 1100});
        dialog.run = [&](EntryDialogDriver& d) {
            Clock::time_point windowStart = Clock::now();
            double windowStartCpu = EntryDialogCpuSeconds();
            for (int o = 0; o < EntryDialogObservations; ++o)
            {
                const int current = d.Record();
                if (current < 0)
                    break;
                for (std::size_t i = 0; i < form.typed.size(); ++i)
                {
                    d.FocusObject(form.typed[i], false, false);
                    d.OnSheetChar(static_cast<unsigned>('1' + (o + static_cast<int>(i)) % 5));
                }
                form.numeric->SetNumericValue(current, o % 100, -1);
                d.Finish();
                bytes.clear();
                form.survey.WriteRecord(bytes, current);
                std::fwrite(bytes.data(), 1, bytes.size(), answers);
                ++entered;
                if (entered % EntryDialogWindow == 0)
                {
                    const Clock::time_point now = Clock::now();
                    const double nowCpu = EntryDialogCpuSeconds();
                    if (entered == EntryDialogWindow)
                    {
                        first = now - windowStart;
                        firstCpu = nowCpu - windowStartCpu;
                    }
                    last = now - windowStart;
                    lastCpu = nowCpu - windowStartCpu;
                    windowStart = now;
                    windowStartCpu = nowCpu;
                }
            }
        };
        (void)dialog.DoModal(nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpuSeconds = EntryDialogCpuSeconds() - startCpu;
        std::fclose(answers);
        state.counters["observations_per_second"] = entered / seconds;
        state.counters["last_over_first_10000"] =
            first.count() > 0 ? std::chrono::duration<double>(last).count() / std::chrono::duration<double>(first).count()
                              : 0.0;
        state.counters["cpu_observations_per_second"] = cpuSeconds > 0 ? entered / cpuSeconds : 0.0;
        state.counters["cpu_last_over_first_10000"] = firstCpu > 0 ? lastCpu / firstCpu : 0.0;
        state.counters["load_average_at_end"] = EntryDialogLoad();
        state.counters["survey_observations"] = form.survey.GetRecordCount();
    }
    GetProgramValues().interviewMode = false;
    platform::SetProgramFolder("");
}

void BM_EntryDialogObservations(benchmark::State& state) { RunEntryDialog(state, false); }
void BM_EntryDialogObservationsInterview(benchmark::State& state) { RunEntryDialog(state, true); }

} // namespace

BENCHMARK(BM_EntryDialogObservations)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EntryDialogObservationsInterview)->Iterations(1)->Unit(benchmark::kSecond);
