// A screen-form page of 40 question objects (check-box grids of 10
// categories in 3 columns, one in random order, drop-downs, numeric, text and
// date fields, a table of 8 closed questions, a scale) shown for 1,000
// successive observations: visibility test, rebuild when the shown questions
// change, check-box arrangement and paint on a 96-dpi bitmap. Target: 100
// pages per second or more on one core; an object rebuilds only when its
// shown questions change.
#include "bench/support/BenchFormPages.h"
#include "bench/support/BenchStudySettings.h"
#include "forms/question/InputObject.h"
#include "sheets/Sheet.h"

#include "core/Service.h"
#include "study/StudySettings.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/DC.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Measures how fast a filled form page is shown while one observation follows another. FormPage
// gives the survey computed answers and places InputObjects over its questions; the benchmark then
// has each object paint itself for observations 0, 1, 2 and so on. All building happens before the
// timed loop, so the loop holds the painting and any rebuild it sets off. Settings and drawing are
// in place before the objects are made and last until they are gone.
constexpr int Observations = 1000;

struct FormPage
{
    FormPage()
    {
        StartDrawingObjects(96);
        RegisterQuestionObjectKinds();
        survey.SetRecordCount(Observations);
        sheet = std::make_unique<Sheet>(nullptr);
        sheet->kind = 5;
        int y = 0;
        // The sheet takes ownership, so the bare pointer kept in objects is valid only while the
        // sheet lives. Names and layout fields are set before Recompute and RebuildChildren run.
        auto place = [&](std::vector<std::string> names, int presentation, int columns, int arrangement) {
            auto made = std::make_unique<InputObject>(sheet.get());
            InputObject* object = made.get();
            sheet->AttachObject(std::move(made));
            object->survey = &survey;
            for (const std::string& name : names)
                object->AddName(name.c_str());
            object->presentation = presentation;
            object->columns = columns;
            object->arrangement = arrangement;
            // Starts with no height. Tops are 60 apart whatever height an object takes: the
            // fortieth starts at 39 * 60 = 2340, inside the 2600-high bitmap.
            object->rect = {0, y, 700, y};
            y += 60;
            object->Recompute();
            object->RebuildChildren();
            objects.push_back(object);
        };
        int serial = 0;
        auto add = [&](unsigned type, const std::string& labels, int answers) {
            const std::string name = "Q" + std::to_string(++serial);
            Question* q = studytest::AddQuestion(survey, type, name.c_str(), labels.c_str(), answers);
            for (int o = 0; o < Observations; ++o)
            {
                // Closed answers lie between 1 and the category count. Q1 with 10 categories gets
                // 1 + 1 % 10 = 2 for observation 0 and 1 + 8 % 10 = 9 for observation 1, so
                // successive pages differ.
                if (q->IsClosed())
                    q->SetClosedAnswer(o, 1 + (o * 7 + serial) % q->GetModalityCount(), 0);
                else if (type == TypeNumeric)
                    q->SetNumericValue(o, o % 97, 0);
                else if (type == TypeText)
                    q->SetText(o, "réponse");
            }
            return name;
        };
        // The parent of an other-specify question: its detail shows one time in ten.
        for (int i = 0; i < 12; ++i)
            place({add(TypeMultiple, BenchCategories(10), 3)}, 0, 3, i == 0 ? 2 : 0);
        for (int i = 0; i < 8; ++i)
            place({add(TypeClosed, BenchCategories(6), 1)}, 3, 1, 0);
        for (int i = 0; i < 6; ++i)
            place({add(TypeNumeric, "", 1)}, 0, 1, 0);
        for (int i = 0; i < 6; ++i)
        {
            // The parent gets no object of its own; only the text question added after it is
            // placed.
            const std::string parent = add(TypeClosed, BenchCategories(10), 1);
            survey.FindQuestion(parent.c_str())->GetRecord().Attributs |= QuestionOtherPrecise;
            place({add(TypeText, "", 1)}, 0, 1, 0);
        }
        for (int i = 0; i < 6; ++i)
            place({add(TypeDate, "", 1)}, 0, 1, 0);
        std::vector<std::string> table;
        for (int i = 0; i < 8; ++i)
            table.push_back(add(TypeClosed, BenchCategories(5), 1));
        place(table, 0, 1, 0);
        place({add(TypeScale, BenchCategories(7), 1)}, 5, 1, 0);
    }
    ~FormPage()
    {
        // Members are destroyed after this body, so without the explicit reset the sheet and its
        // objects would outlive StopDrawingObjects.
        objects.clear();
        sheet.reset();
        StopDrawingObjects();
    }

    // Settings stand before the services that point to them: destruction runs in reverse, so each
    // service goes before its settings.
    BenchFormSettings settings;
    BenchStudySettings studySettings;
    ScopedService<SheetSettings> installed{&settings};
    ScopedService<StudySettings> studyInstalled{&studySettings};
    Survey survey;
    std::unique_ptr<Sheet> sheet;
    std::vector<InputObject*> objects;
};

void BM_ShowFormPage(benchmark::State& state)
{
    FormPage page;
    DC bitmap(800, 2600);
    int observation = 0;
    long pages = 0;
    // Rebuilds made during setup are taken off at the end: 40 before and 100 after would count as
    // 60.
    int rebuildsBefore = 0;
    for (InputObject* object : page.objects)
        rebuildsBefore += object->GetRebuildCount();
    for (auto _ : state)
    {
        for (InputObject* object : page.objects)
            object->PaintFor(bitmap, observation);
        observation = (observation + 1) % Observations;
        ++pages;
    }
    int rebuilds = -rebuildsBefore;
    for (InputObject* object : page.objects)
        rebuilds += object->GetRebuildCount();
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["rebuilds_per_page"] = pages ? static_cast<double>(rebuilds) / static_cast<double>(pages) : 0;
    state.counters["objects"] = static_cast<double>(page.objects.size());
}
// The fixed count equals Observations, so each observation is painted exactly once.
BENCHMARK(BM_ShowFormPage)->Unit(benchmark::kMillisecond)->Iterations(Observations);

} // namespace
