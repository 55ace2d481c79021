// The questionnaire view of a survey of 5,000 questions in 300 groups and 40
// parts: the view opened and filled (row list, records with their
// description texts, report populated), then 1,000 selection changes
// between parts, groups and questions. Target: filled in under 0.3 s and a
// selection change under 10 ms on one core.
#include "bench/support/BenchStudySettings.h"
#include "forms/pages/FormPageServices.h"
#include "forms/qview/QView.h"

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/lists/ReportControl.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Times two phases of a questionnaire view: making and filling it, then moving the selection
// through its rows. QViewBenchStudy prepares the survey, the display and the parent frame once;
// each pass then makes a new QView in that frame, fills it, selects rows and destroys its window.
// The phases are clocked by hand inside the loop, because the benchmark's own time covers them
// together.
constexpr int QViewQuestions = 5000;
constexpr int QViewGroups = 300;
constexpr int QViewParts = 40;
constexpr int QViewSelections = 1000;

// Fixed answers for the page settings service: no skins, numbers on titles but not on names.
class QViewBenchSettings : public FormPageSettings
{
public:
    std::vector<Skin> GetFormSkins() override { return {}; }
    bool UsesNumberedNames() const override { return false; }
    bool UsesNumberedTitles() const override { return true; }
};

struct QViewBenchStudy
{
    QViewBenchStudy()
    {
        StartDrawingObjects(96);
        study.database = std::make_unique<DBase>(File(""), String(""));
        Survey& survey = *study.database;
        survey.GetHeader().ControlesActifs = 1;
        survey.GetHeader().RenvoisActifs = 1;
        for (int i = 0; i < QViewQuestions; ++i)
        {
            const std::string name = "Q" + std::to_string(i + 1);
            // Every third question, from the first on, is numeric and gets a MaxNombre below; the
            // others are closed with three labels.
            Question* q = i % 3 == 0 ? studytest::AddQuestion(survey, TypeNumeric, name.c_str())
                                     : studytest::AddQuestion(survey, TypeClosed, name.c_str(), "oui;non;nsp");
            q->GetRecord().Attributs = i % 2;
            if (i % 3 == 0)
                q->GetRecord().MaxNombre = 99;
        }
        // Groups of 10 questions over the first 3,000; parts every 125 questions.
        for (int g = 0; g < QViewGroups; ++g)
        {
            // Members are zero-based question positions: G1 holds 0 to 9 and G300 holds 2990 to
            // 2999, so no question falls in two groups.
            grouperec group;
            group.Nom.Set(("G" + std::to_string(g + 1)).c_str());
            group.NbCriteres = 10;
            for (int m = 0; m < 10; ++m)
                group.Criteres[static_cast<std::size_t>(m)] = g * 10 + m;
            survey.GetHeader().groups.push_back(group);
        }
        for (int p = 0; p < QViewParts; ++p)
        {
            titrerec part;
            part.Libelle.Set(("Partie " + std::to_string(p + 1)).c_str());
            // 5000 / 40 = 125, so parts start at 0, 125, 250 and so on up to 4875.
            part.Premiere = p * (QViewQuestions / QViewParts);
            survey.GetHeader().parts.push_back(part);
        }
        for (int j = 0; j < 200; ++j)
        {
            JumpRecord jump;
            // Each jump goes four positions forward: 5 to 9, 25 to 29, and last 3985 to 3989,
            // within the 5,000 questions.
            jump.Depart = j * 20 + 5;
            jump.Arrivee = j * 20 + 9;
            jump.Type = JumpWithoutCondition;
            survey.GetHeader().jumps.push_back(jump);
        }
        // The display has to be set and the frame's class registered before the frame window is
        // created.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        (void)platform::RegisterStandardControls();
        resources::RegisterSuiteResources();
        platform::WNDCLASS wc;
        wc.lpfnWndProc = platform::DefWindowProc;
        wc.lpszClassName = "QViewBenchFrame";
        (void)platform::RegisterClass(wc);
        frame = platform::CreateWindowEx(0, "QViewBenchFrame", "Questionnaire", platform::WS_POPUP | platform::WS_VISIBLE,
                                         0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    }
    ~QViewBenchStudy() { StopDrawingObjects(); }

    BenchStudySettings studySettings{true};
    // Holds a pointer to the settings declared just above, which must therefore be built first and
    // destroyed last.
    ScopedService<StudySettings> studyService{&studySettings};
    QViewBenchSettings pageSettings;
    ScopedService<FormPageSettings> pageService{&pageSettings};
    Study study;
    platform::HWND frame = nullptr;
};

void BM_QuestionnaireViewFillAndSelect(benchmark::State& state)
{
    // Static, so the survey and frame are built once, outside the timed loop, and last until the
    // program ends.
    static QViewBenchStudy bench;
    double fillSeconds = 0;
    double selectSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        QView view(bench.study);
        if (!view.Create(bench.frame))
        {
            state.SkipWithError("the view could not be made");
            return;
        }
        (void)platform::MoveWindow(view.GetHandle(), 0, 0, 1024, 768, true);
        // The window already has its final size here, so the fill is measured at 1024 x 768.
        view.OnInitialUpdate();
        const auto filled = std::chrono::steady_clock::now();
        platform::ReportControl& report = *view.GetReport();
        const int rows = static_cast<int>(report.GetRows().size());
        // The step is a prime, which makes the selection leap about the list instead of walking
        // down it: with 5,340 rows, for instance, it picks 0, 2579, 5158, 2397. The row count is
        // the divisor, so the filled report must have at least one row.
        for (int i = 0; i < QViewSelections; ++i)
            report.SelectRowAndNotify((i * 7919) % rows, false, false);
        const auto selected = std::chrono::steady_clock::now();
        // Overwritten on each pass, so the counters and the printed line give the last pass, not a
        // mean. Destroying the window falls outside both figures.
        fillSeconds = std::chrono::duration<double>(filled - start).count();
        selectSeconds = std::chrono::duration<double>(selected - filled).count();
        benchmark::DoNotOptimize(report.GetSelectedRows());
        (void)platform::DestroyWindow(view.GetHandle());
    }
    state.counters["fill_s"] = fillSeconds;
    // Reports 0 rather than dividing by zero when no selection time was measured.
    state.counters["selections_per_s"] = selectSeconds > 0 ? QViewSelections / selectSeconds : 0;
    std::printf("questionnaire view: filled in %.3f s, %.0f selection changes per second\n", fillSeconds,
                selectSeconds > 0 ? QViewSelections / selectSeconds : 0.0);
}

BENCHMARK(BM_QuestionnaireViewFillAndSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
