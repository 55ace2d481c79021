// A respondent's web-form page of 40 question objects (check-box and radio
// grids of 10 categories, pictograms, drop-downs, a list, numeric, text, code
// and date fields, a table of 8 closed questions, a slider) written with its
// check lines for an observation with answers, 2,000 times. Target: 1,000
// pages per second or more on one core.
#include "bench/support/BenchFormPages.h"
#include "bench/support/BenchStudySettings.h"
#include "forms/question/InputObject.h"
#include "sheets/Sheet.h"
#include "html/HTMLOutputStream.h"

#include "core/Service.h"
#include "core/io/OutputStream.h"
#include "study/StudySettings.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/draw/PlatformObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Writes a page of questions as HTML and script into memory and measures pages per second and
// bytes per page. WebFormPage prepares the survey, its answers and the placed objects once; in
// each pass the objects then write themselves in turn for one observation. They share one HTML
// stream, one script text, one list of written questions and one counter, which start afresh for
// every page so that nothing carries over from the page before.
constexpr int WebObservations = 100;

struct WebFormPage
{
    WebFormPage()
    {
        StartDrawingObjects(96);
        RegisterQuestionObjectKinds();
        survey.SetRecordCount(WebObservations);
        survey.GetHeader().Version = 5000;
        sheet = std::make_unique<Sheet>(nullptr);
        sheet->kind = 5;
        int y = 0, serial = 0;
        // Every object gets 3 columns, whatever its presentation. The sheet becomes the owner, so
        // the pointer kept in objects is good only until the sheet is reset.
        auto place = [&](std::vector<std::string> names, int presentation) {
            auto made = std::make_unique<InputObject>(sheet.get());
            InputObject* object = made.get();
            sheet->AttachObject(std::move(made));
            object->survey = &survey;
            for (const std::string& name : names)
                object->AddName(name.c_str());
            object->presentation = presentation;
            object->columns = 3;
            object->rect = {0, y, 700, y};
            y += 60;
            object->Recompute();
            object->RebuildChildren();
            objects.push_back(object);
        };
        auto add = [&](unsigned type, const std::string& labels, int answers) {
            const std::string name = "Q" + std::to_string(++serial);
            Question* q = studytest::AddQuestion(survey, type, name.c_str(), labels.c_str(), answers);
            // Set on every question before place builds an object over it.
            q->GetRecord().Attributs |= QuestionMandatory;
            for (int o = 0; o < WebObservations; ++o)
            {
                // The serial number shifts the starting answer, so neighbouring questions differ:
                // with 5 categories, Q17 starts at 1 + 17 % 5 = 3 and then takes 1 + 24 % 5 = 5.
                // Code questions share the text branch, while the last test keeps that text out of
                // date questions.
                if (q->IsClosed())
                    q->SetClosedAnswer(o, 1 + (o * 7 + serial) % q->GetModalityCount(), 0);
                else if (type == TypeNumeric)
                    q->SetNumericValue(o, o % 97, 0);
                else if (type != TypeDate)
                    q->SetText(o, "reponse");
            }
            return name;
        };
        for (int i = 0; i < 8; ++i)
            place({add(TypeMultiple, BenchCategories(10), 3)}, PresentChecks);
        for (int i = 0; i < 8; ++i)
            place({add(TypeClosed, BenchCategories(10), 1)}, PresentChecks);
        for (int i = 0; i < 2; ++i)
            place({add(TypeClosed, BenchCategories(5), 1)}, PresentPictograms);
        for (int i = 0; i < 5; ++i)
            place({add(TypeClosed, BenchCategories(6), 1)}, PresentDropDown);
        place({add(TypeMultiple, BenchCategories(6), 3)}, PresentList);
        for (int i = 0; i < 4; ++i)
            place({add(TypeNumeric, "", 1)}, PresentChecks);
        for (int i = 0; i < 4; ++i)
            place({add(TypeText, "", 1)}, PresentChecks);
        for (int i = 0; i < 3; ++i)
            place({add(TypeCode, "", 1)}, PresentChecks);
        for (int i = 0; i < 3; ++i)
        {
            const std::string name = add(TypeDate, "", 1);
            // Done between add and place, so the format is already there when the object is
            // recomputed and its children are built.
            survey.FindQuestion(name.c_str())->GetRecord().Format.Set("jj/mm/aaaa");
            place({name}, PresentChecks);
        }
        std::vector<std::string> table;
        for (int i = 0; i < 8; ++i)
            table.push_back(add(TypeClosed, BenchCategories(5), 1));
        // One object takes all eight names, so the table counts once among the 40 objects.
        place(table, PresentChecks);
        place({add(TypeScale, BenchCategories(7), 1)}, PresentScale);
    }
    ~WebFormPage()
    {
        // Bare pointers go first, then the sheet that owns the objects, then drawing. Left to its
        // own destructor, the sheet would go after StopDrawingObjects, since members are destroyed
        // once this body has ended.
        objects.clear();
        sheet.reset();
        StopDrawingObjects();
    }

    // Both settings come before the services that point to them, and the survey and sheet come
    // after, so the services are in place for as long as the objects live.
    BenchFormSettings settings;
    BenchStudySettings studySettings;
    ScopedService<SheetSettings> installed{&settings};
    ScopedService<StudySettings> studyInstalled{&studySettings};
    Survey survey;
    std::unique_ptr<Sheet> sheet;
    std::vector<InputObject*> objects;
};

void BM_WriteWebFormPage(benchmark::State& state)
{
    WebFormPage page;
    int observation = 0;
    long pages = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        // Declared outside the inner block because they must outlive the streams that write into
        // them.
        String html, script;
        Strings files;
        int counter = 0;
        std::vector<const Question*> written;
        {
            // The block ends both streams before the lengths are read, so output they might still
            // hold back until destruction would be counted. The HTML stream goes first, then the
            // buffer beneath it.
            BufferOutputStream buffer(html);
            HTMLOutputStream output(buffer);
            for (InputObject* object : page.objects)
                object->WriteWebObject(output, nullptr, observation, false, written, "o", script, "img", counter,
                                       files);
        }
        // HTML and script are added together; the list of files is not counted.
        bytes += static_cast<std::size_t>(html.GetLength() + script.GetLength());
        benchmark::DoNotOptimize(html);
        observation = (observation + 1) % WebObservations;
        ++pages;
    }
    state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["bytes_per_page"] = pages ? static_cast<double>(bytes) / static_cast<double>(pages) : 0;
    state.counters["objects"] = static_cast<double>(page.objects.size());
}
// 2,000 passes over 100 observations write each one 20 times, so bytes_per_page averages evenly
// over the different answers.
BENCHMARK(BM_WriteWebFormPage)->Unit(benchmark::kMillisecond)->Iterations(2000);

} // namespace
