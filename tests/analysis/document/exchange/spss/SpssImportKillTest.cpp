// An SPSS import killed at each step and rename of its placement, and of the
// replacement of the survey it just made (its whole numbers narrowed): the
// survey's name holds no survey or the imported one whole, never a
// questionnaire without its answers or records without their texts.
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/StepKill.h"
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/SurveyDocument.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

namespace
{

class KilledSpssImportTest : public DocumentFixture
{
protected:
    static constexpr int Rows = 60;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        TheSpssExchange() = SpssExchangeState{};
        TheSpssExchange().importOptions = spss_import::ByName;
        // Row i: the category i % 2 + 1, the whole number i * 3, the text "texte<i>".
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < Rows; i++)
            rows.push_back({std::to_string(i % 2 + 1), std::to_string(i * 3), "texte" + std::to_string(i)});
        ASSERT_TRUE(WriteSpssFixture(Path("in.sav"),
                                     {{.name = "SAT", .labels = {{1, "Oui"}, {2, "Non"}}},
                                      {.name = "N"},
                                      {.name = "T", .width = 300, .format = "A300"}},
                                     rows));
        std::filesystem::create_directories(into);
    }
    void TearDown() override
    {
        TheSpssExchange() = SpssExchangeState{};
        DocumentFixture::TearDown();
    }
    // The import's name: -1 when it holds no survey, else the count of
    // observations opened, each checked against its row.
    int Opened()
    {
        SurveyDocument reopened;
        reopened.freeSpace = doc.freeSpace;
        const bool there = std::filesystem::exists(target);
        const bool loaded = LoadSurvey(reopened, target) == 1;
        EXPECT_EQ(loaded, there) << "a questionnaire that does not open";
        EXPECT_EQ(KillLeftovers(into), std::vector<std::string>{}) << "a killed writer's files left after the opening";
        if (!loaded)
            return -1;
        EXPECT_EQ(reopened.QuestionCount(), 3);
        if (reopened.QuestionCount() != 3)
            return -2;
        for (int i = 0; i < reopened.observationCount; i++)
        {
            if (!ReadObservation(reopened, i))
                return -3;
            const unsigned char* record = reopened.currentRecord.data();
            const QuestionRecord& n = reopened.Question(1);
            EXPECT_EQ(record[reopened.Question(0).fieldOffset], i % 2 + 1) << i;
            EXPECT_EQ(answer_layout::LoadNumericField(record + n.fieldOffset, n.TypeNombre), i * 3.0) << i;
            EXPECT_EQ(reopened.currentTexts, "texte" + std::to_string(i) + "*") << i;
        }
        return reopened.observationCount;
    }

    QuietSurveyOpening opening;
    ScopedService<SurveyOpeningServices> installedOpening{&opening};
    const std::string into = Path("kill");
    const std::string target = Path("kill/kill.que");
};

TEST_F(KilledSpssImportTest, AnImportKilledAtEachStepLeavesNoSurveyOrTheWholeOne)
{
    int killed = 0;
    int none = 0;
    for (int n = 0;; n++)
    {
        SCOPED_TRACE(n);
        std::filesystem::remove_all(into);
        std::filesystem::create_directories(into);
        const bool died = KilledAtPoint(n, [this] {
            return ImportSpssFile(doc, Path("in.sav"), target) == 1;
        });
        const int opened = Opened();
        if (opened == -1)
            none++;
        else
            EXPECT_EQ(opened, Rows) << "a survey opened with other observations than the file's";
        if (!died)
        {
            EXPECT_EQ(opened, Rows) << "the import that ran to its end";
            break;
        }
        killed++;
        ASSERT_LT(n, 60) << "the import never ends";
    }
    // Killed before its questionnaire was placed: no survey of that name;
    // after, the survey whole, through the narrowing's replacement of it.
    EXPECT_GT(none, 0);
    EXPECT_GT(killed - none, 0);
}

} // namespace
