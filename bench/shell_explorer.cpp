// The explorer's idle refresh with every group expanded, over a study of 100
// sheets in 10 folders and 50 profiles whose survey has 2,000 questions in
// 40 parts: once with nothing changed since the
// last pass (target: under 2 ms, since it runs at every idle pass), once
// after a question was renamed, which refills the variables tree (target:
// under 50 ms).
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "forms/qview/QuestionnaireOutlineService.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/WindowBase.h"
#include "platform/win/Display.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "shell/explorer/ExplorerBar.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/StudySettings.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/support/PlainStudySettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// Times ExplorerBar::Refresh against one world that both benchmarks share. Bench() builds that
// world on first use: controls, resources and display, then a survey, its sheets and its profiles,
// and last the bar, which is refreshed once. Setup therefore stays outside the timed loops. The
// rename benchmark writes into the same study that the unchanged one reads, so a name it leaves
// behind stays for whatever runs next.
class BenchPane : public platform::WindowBase
{
};

struct ExplorerBench
{
    ExplorerBench()
    {
        (void)platform::RegisterStandardControls();
        resources::RegisterSuiteResources();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        InstallQuestionnaireOutline();
        (void)pane.CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, platform::Rect{0, 0, 220, 900},
                            nullptr);
        auto database = std::make_unique<DBase>(File("/tmp/bench-explorer.que"), "bench");
        for (int i = 0; i < 2000; ++i)
        {
            auto* question = new Question(database.get());
            question->SetNameText(String(("Q" + std::to_string(i + 1)).c_str()));
            question->SetLabel(String(("Question numéro " + std::to_string(i + 1)).c_str()));
            // Every third question is numeric, starting with the first: 667 numeric and 1,333
            // closed out of 2,000.
            question->SetType(i % 3 == 0 ? TypeNumeric : TypeClosed);
            database->InsertQuestion(question, -1);
        }
        for (int p = 0; p < 40; ++p)
        {
            titrerec part;
            part.Libelle.Set(("Partie " + std::to_string(p + 1)).c_str());
            // Parts start 50 questions apart, counted from 0: the first at 0, the third at 100,
            // the last at 1950. The 40 steps of 50 must keep matching the 2,000 questions inserted
            // above.
            part.Premiere = p * 50;
            database->GetHeader().parts.push_back(part);
        }
        study.languages.AddString("FR");
        study.languages.AddString("EN");
        // The questions and parts are complete before the study takes the database; after the move
        // the local pointer is empty.
        study.SetDatabase(std::move(database));
        study.sheets = std::make_unique<SheetList>(&study);
        // The cast holds because the line above has just stored a SheetList there.
        auto& list = static_cast<SheetList&>(*study.sheets);
        for (int i = 0; i < 100; ++i)
        {
            Sheet* made = list.Add(std::make_unique<Sheet>(&study));
            made->kind = i % 4;
            // Ten sheets share each folder. Sheet 23 gets kind 3 and "Dossier 3"; even folders
            // hold only kinds 0 and 2, odd ones only 1 and 3.
            made->folder = String(("Dossier " + std::to_string(i % 10)).c_str());
            SetLanguageText(made->names, String(("Vue " + std::to_string(i + 1)).c_str()));
        }
        sheet = list.GetAt(0);
        for (int i = 0; i < 50; ++i)
        {
            auto* profile = new Profile();
            profile->SetName(String(("Strate " + std::to_string(i + 1)).c_str()));
            (void)study.profiles.Add(profile);
        }
        (void)bar.Create(pane.GetHandle());
        // This first refresh meets an empty bar, so its cost stays out of the benchmark that
        // expects nothing to have changed.
        bar.Refresh(sheet);
    }

    PlainStudySettings settings;
    // Keeps the address of the settings declared just above, so that order must stay. Likewise the
    // bar comes last because it is built from setup, and it is destroyed before the study and the
    // pane.
    ScopedService<StudySettings> settingsService{&settings};
    Setup setup;
    BenchPane pane;
    Study study;
    Sheet* sheet = nullptr;
    ExplorerBar bar{setup};
};

ExplorerBench& Bench()
{
    static ExplorerBench bench;
    return bench;
}

void BM_ExplorerRefreshUnchanged(benchmark::State& state)
{
    ExplorerBench& bench = Bench();
    for (auto _ : state)
        bench.bar.Refresh(bench.sheet);
}

void BM_ExplorerRefreshAfterRename(benchmark::State& state)
{
    ExplorerBench& bench = Bench();
    // Index 1000 is the question the constructor named Q1001, the name the loop switches back to.
    Question* renamed = bench.study.GetSurvey()->GetQuestion(1000);
    bool flip = false;
    for (auto _ : state)
    {
        // Two alternating names keep consecutive iterations of a run different: the first writes
        // "Renommee", the second "Q1001". The cost of the renaming itself is part of the measured
        // time.
        renamed->SetNameText(flip ? "Q1001" : "Renommee");
        flip = !flip;
        bench.bar.Refresh(bench.sheet);
    }
}

} // namespace

BENCHMARK(BM_ExplorerRefreshUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplorerRefreshAfterRename)->Unit(benchmark::kMicrosecond);
