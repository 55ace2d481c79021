// The HTML of one observations page of 10,000 cells (2,000 records by 5
// questions of several kinds) with the modify and delete rights.
#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"
#include "web/study/tables/ObservationsTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// Times the building of one large HTML page in memory. The sample stores answers for five
// questions in a survey once, then describes a page showing all of its records, with callbacks
// that supply each record's key and link. Every pass turns that same description into a string, so
// the work is identical each time.
constexpr int PageRecords = 2000;

struct ObservationsSample
{
    ObservationsSample()
    {
        survey.SetRecordCount(PageRecords);
        Question* key = studytest::AddQuestion(survey, TypeCode, "Cle");
        Question* closed = studytest::AddQuestion(survey, TypeClosed, "Q1", "un;deux;trois");
        Question* multiple = studytest::AddQuestion(survey, TypeMultiple, "Q2", "a;b;c;d", 3);
        Question* number = studytest::AddQuestion(survey, TypeNumeric, "Q3");
        Question* text = studytest::AddQuestion(survey, TypeText, "Q4");
        for (int o = 0; o < PageRecords; ++o)
        {
            key->SetValueText(o, FromStdString("K" + std::to_string(o)), -1);
            closed->SetClosedAnswer(o, 1 + o % 3, 0);
            // The two choices are neighbours modulo 4 and never equal: record 3 gets 4 and 1. The
            // third position is left unset.
            multiple->SetClosedAnswer(o, 1 + o % 4, 0);
            multiple->SetClosedAnswer(o, 1 + (o + 1) % 4, 1);
            number->SetNumericValue(o, o * 0.5, 0);
            // The literal is split after \xE9 because a hexadecimal escape takes in every hex
            // digit that follows, and the next letter, e, is one.
            text->SetValueText(o, "une r\xE9ponse assez longue pour \xEAtre coup\xE9" "e dans la table", -1);
            page.records.push_back(o);
        }
        page.rights.modify = true;
        page.rights.remove = true;
        page.columns = {key, closed, multiple, number, text};
        page.numbers = {1, 2, 3, 4, 5};
        page.allColumns = true;
        page.keyQuestion = key;
        // The end and the row count both equal the number of records pushed above, 0 to 1999.
        page.end = PageRecords;
        page.rows = PageRecords;
        page.address = "etude.hyp?";
        page.imagesURL = "/images/";
        page.key = [key](int record) { return ToStdString(key->GetValueText(record, -1)); };
        // The link rebuilds the key text stored for the record, such as K12 for record 12, so the
        // two formats must stay the same.
        page.recordLink = [](int record) { return "etude.hyp?query=modify&key=K" + std::to_string(record); };
    }

    Survey survey;
    ObservationsPage page;
};

void BM_ObservationsPage(benchmark::State& state)
{
    static ObservationsSample sample;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string html = WriteObservationsHtml(sample.page);
        // Assigned rather than added up, so the counter gives the size of one page whatever the
        // number of iterations.
        bytes = html.size();
        benchmark::DoNotOptimize(html.data());
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ObservationsPage)->Unit(benchmark::kMillisecond);

} // namespace
