// A delimited import killed at each step of its placement: the survey opens
// with the observations before it or with the imported ones added, their
// records and texts of one version, never the new texts over the old records.
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/StepKill.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/DelimitedImport.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/SurveyDocument.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"

#include <filesystem>
#include <optional>

using namespace quorin;
namespace layout = answer_layout;

namespace
{

class KilledImportTest : public DocumentFixture
{
protected:
    static constexpr int Count = 300;
    static constexpr int Imported = 40;

    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 1, .name = "C", .categories = "a ; b ; c ;", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        doc.surveyFolder = folder;
        WriteFile(doc.surveyFileName, ""); // the questionnaire's file, for the save to have a target
        for (int i = 0; i < Count; i++)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(0).fieldOffset - 16)] = static_cast<unsigned char>(i % 3 + 1);
            layout::StoreInt32(fields.data() + doc.Question(1).fieldOffset - 16, i * 7);
            AppendObservation(fields, "avant" + std::to_string(i) + "*");
        }
        ASSERT_EQ(SaveSurvey(doc), 1);
        for (const std::string& path : Files())
            before.push_back(ReadFile(path));
        PrepareObservations(doc);
        MarkEveryQuestion(doc, true);
        settings.namesLine = false;
        run.ask = [](const std::string&, bool) { return 1; };
        // Imported observation j: category j % 3 + 1, the number 1000 + j, the text "apres<j>".
        std::string lines;
        for (int j = 0; j < Imported; j++)
            lines += std::to_string(j % 3 + 1) + "\t" + std::to_string(1000 + j) + "\tapres" + std::to_string(j) + "\r\n";
        WriteFile(Path("in.txt"), lines);
    }
    std::vector<std::string> Files() const { return {doc.surveyFileName, doc.answersFileName, doc.openAnswersFileName}; }
    void PutBeforeBack()
    {
        for (std::size_t k = 0; k < before.size(); k++)
            WriteFile(Files()[k], before[k]);
    }
    // Imports in a child that dies at stop; true when it was killed.
    bool ImportKilled(std::optional<answer_set::Step> stop)
    {
        return KilledInChild(AtStep(stop), [this] {
            return ImportAnswersFromText(doc, Path("in.txt"), settings, run) == ImportOutcome::Imported;
        });
    }
    // The survey opened from its files: its count of observations, each
    // observation checked against the version it belongs to; -1 when refused.
    int OpenedWhole()
    {
        SurveyDocument reopened;
        if (LoadSurvey(reopened, doc.surveyFileName) != 1)
            return -1;
        for (int i = 0; i < reopened.observationCount; i++)
        {
            if (!ReadObservation(reopened, i))
                return -2;
            const unsigned char* record = reopened.currentRecord.data();
            const bool added = i >= Count;
            const int j = i - Count;
            EXPECT_EQ(record[reopened.Question(0).fieldOffset], added ? j % 3 + 1 : i % 3 + 1) << i;
            EXPECT_EQ(layout::LoadInt32(record + reopened.Question(1).fieldOffset), added ? 1000 + j : i * 7) << i;
            EXPECT_EQ(reopened.currentTexts, added ? "apres" + std::to_string(j) + "*" : "avant" + std::to_string(i) + "*")
                << i;
        }
        for (const std::string& path : Files())
            EXPECT_FALSE(std::filesystem::exists(path + ".old")) << path << ": nothing kept once opened";
        EXPECT_EQ(KillLeftovers(folder), std::vector<std::string>{}) << "a killed writer's files left after the opening";
        return reopened.observationCount;
    }

    QuietSurveyOpening opening;
    ScopedService<SurveyOpeningServices> installedOpening{&opening};
    ExchangeSettings settings;
    DelimitedImportRun run;
    std::vector<std::string> before;
};

struct ImportKill
{
    std::optional<answer_set::Step> stop;
    bool imported;
};

TEST_F(KilledImportTest, AnImportKilledAtEachStepOpensAsTheSurveyBeforeOrAfter)
{
    using answer_set::Step;
    const ImportKill kills[] = {
        {Step::QuestionnaireKept, false}, {Step::QuestionnairePlaced, false}, {Step::KeptAside, false},
        {Step::OpenAnswersPlaced, false}, {Step::AnswersPlaced, true},        {std::nullopt, true},
    };
    for (const ImportKill& k : kills)
    {
        SCOPED_TRACE(k.stop ? static_cast<int>(*k.stop) : 0);
        PutBeforeBack();
        ASSERT_EQ(ImportKilled(k.stop), k.stop.has_value()) << "the child reached the step";
        EXPECT_EQ(OpenedWhole(), k.imported ? Count + Imported : Count);
    }
}

} // namespace
