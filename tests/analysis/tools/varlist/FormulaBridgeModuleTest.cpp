// The survey handed to the real companion library, as a real run of the
// analysis program loads it from the Modules folder beside the program: the
// main program's script computation opens the survey, computes its formula
// questions, saves it, and the analysis program reads the result back.
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "core/text/StdString.h"
#include "platform/sys/KnownFolders.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <filesystem>
#include <memory>

using namespace quorin;

namespace
{

// Questions: A and B entered, D = [A] * 2, E = [A] + [B], T a text.
class FormulaBridgeModuleTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 4, .name = "A", .numberKind = 2});
        AddQuestion({.type = 4, .name = "B", .numberKind = 2});
        AddQuestion({.type = 4, .name = "D", .numberKind = 2});
        AddQuestion({.type = 4, .name = "E", .numberKind = 2});
        AddQuestion({.type = 6, .name = "T"});
        doc.Question(2).Basic = String("[A] * 2");
        doc.Question(3).Basic = String("[A] + [B]");
        Open();
        const std::int32_t a[] = {5, 9, 20}, b[] = {1, 2, 3};
        for (int i = 0; i < 3; i++)
        {
            std::vector<unsigned char> fields(16, 0);
            answer_layout::StoreInt32(fields.data(), a[i]);
            answer_layout::StoreInt32(fields.data() + 4, b[i]);
            answer_layout::StoreInt32(fields.data() + 8, -1);
            answer_layout::StoreInt32(fields.data() + 12, -1);
            AppendObservation(fields, "texte " + std::to_string(i) + "*");
        }
        ASSERT_EQ(SaveSurvey(doc), 1);
        PrepareObservations(doc);
        doc.surveyOpen = true;
        texts = ReadFile(doc.openAnswersFileName);
        // The program folder of the built analysis program, where the build
        // installs the library.
        platform::SetProgramFolder(QUORIN_PROGRAM_FOLDER);
        saved = Handlers().survey;
        savedCompanions = Companions();
        Companions().questionnairePath = [this] { return doc.surveyFileName; };
        Companions().isSurveyOpen = [this] { return doc.surveyOpen; };
        Companions().editedFormulaQuestion = [] { return 3; };
        Handlers().survey.closeSurvey = [this] {
            doc.surveyOpen = false;
            return 1;
        };
        Handlers().survey.openSurvey = [this](const std::string& path) {
            reopened = std::make_unique<SurveyDocument>();
            doc.surveyOpen = LoadSurvey(*reopened, path) == 1;
            return doc.surveyOpen ? 1 : 0;
        };
        Handlers().survey.isSurveyOpen = [this] { return doc.surveyOpen; };
    }
    void TearDown() override
    {
        UnloadCompanionBridge();
        Handlers().survey = saved;
        Companions() = savedCompanions;
        platform::SetProgramFolder("");
        ToolsFixture::TearDown();
    }
    // Question q's values, read back by the analysis program's own reader of
    // the survey the library saved.
    std::vector<std::int32_t> Values(int q)
    {
        SurveyDocument back;
        if (LoadSurvey(back, doc.surveyFileName) != 1)
            return {};
        RefreshSurveyState(back);
        const std::string bytes = ReadFile(doc.answersFileName);
        if (back.recordSize <= 0 || bytes.size() < answer_layout::HeaderSize)
            return {};
        const std::size_t count = (bytes.size() - answer_layout::HeaderSize) / static_cast<std::size_t>(back.recordSize);
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i < count; i++)
        {
            const std::size_t at = answer_layout::HeaderSize + i * static_cast<std::size_t>(back.recordSize) +
                                   static_cast<std::size_t>(back.Question(q).fieldOffset);
            if (at + 4 > bytes.size())
                return {};
            values.push_back(answer_layout::LoadInt32(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
        }
        return values;
    }

    std::string texts;
    std::unique_ptr<SurveyDocument> reopened;
    SurveyOperations saved;
    CompanionHooks savedCompanions;
};

using Numbers = std::vector<std::int32_t>;

TEST_F(FormulaBridgeModuleTest, TheInstalledLibraryExportsTheScriptComputationAndTheTranslations)
{
    ASSERT_TRUE(std::filesystem::exists(std::string(QUORIN_PROGRAM_FOLDER) + "/Modules/talvek.so"));
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(CountBoundEntryPoints(), 3)
        << "Quorin2TalvekBasic and the two translation exchanges: the others answer 0 as without it";
    EXPECT_EQ(IsCompanionEntryBound("Quorin2TalvekGetTranslations"), 1);
    EXPECT_EQ(IsCompanionEntryBound("Quorin2TalvekSetTranslations"), 1);
}

TEST_F(FormulaBridgeModuleTest, RecalculatingComputesEveryFormulaAndTheSurveyIsReopened)
{
    const std::string queBefore = ReadFile(doc.surveyFileName);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    EXPECT_EQ(ReadFile(doc.surveyFileName), queBefore) << "the questionnaire comes back as the analysis program wrote it";
    ASSERT_TRUE(reopened) << "the survey is opened again after the library";
    EXPECT_TRUE(doc.surveyOpen);
    EXPECT_EQ(Values(0), (Numbers{5, 9, 20})) << "the entered answers stay";
    EXPECT_EQ(Values(1), (Numbers{1, 2, 3}));
    EXPECT_EQ(Values(2), (Numbers{10, 18, 40}));
    EXPECT_EQ(Values(3), (Numbers{6, 11, 23}));
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), texts) << "the texts are kept as they were";
    ASSERT_EQ(reopened->QuestionCount(), 5);
    ASSERT_TRUE(reopened->Question(2).Basic.has_value());
    EXPECT_EQ(ToStdString(*reopened->Question(2).Basic), "[A] * 2") << "the formula stays with its question";
    EXPECT_STREQ(reopened->Question(4).Variable.Get(), "T");
}

TEST_F(FormulaBridgeModuleTest, OnlyTheCurrentStratumIsComputedWhenAsked)
{
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    doc.selection.currentStratum = 1;
    doc.stratumMask = {0, 1, 1};
    prompts.answers = {true};
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    EXPECT_EQ(Values(2), (Numbers{-1, 18, 40}));
    EXPECT_EQ(Values(3), (Numbers{-1, 11, 23}));
    EXPECT_FALSE(std::filesystem::exists(tools::SelectionFilePath(doc)));
}

TEST_F(FormulaBridgeModuleTest, TheEditedFormulaAloneIsComputed)
{
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(RunCompanionAction(102), 1);
    EXPECT_EQ(Values(2), (Numbers{-1, -1, -1})) << "D's formula was not the one edited";
    EXPECT_EQ(Values(3), (Numbers{6, 11, 23}));
}

TEST_F(FormulaBridgeModuleTest, AFailingFormulaKeepsItsAnswersAndTheOthersAreComputed)
{
    doc.Question(2).Basic = String("V = [A] +* (");
    ASSERT_EQ(SaveSurvey(doc), 1);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 4, 0), 0) << "a formula failed";
    EXPECT_EQ(Values(2), (Numbers{-1, -1, -1}));
    EXPECT_EQ(Values(3), (Numbers{6, 11, 23}));
}

TEST_F(FormulaBridgeModuleTest, WhatCannotBeComputedLeavesTheFilesAsTheyAre)
{
    const std::string que = ReadFile(doc.surveyFileName), rep = ReadFile(doc.answersFileName);
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 3, 0), 0) << "no such mode";
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 2, 1), 0) << "A has no formula";
    EXPECT_EQ(Quorin2TalvekBasic(doc.surveyFileName, 2, 9), 0) << "no ninth question";
    EXPECT_EQ(Quorin2TalvekBasic(Path("absente.que"), 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("absente.que")));
    EXPECT_FALSE(std::filesystem::exists(Path("absente.rep")));
    EXPECT_EQ(ReadFile(doc.surveyFileName), que);
    EXPECT_EQ(ReadFile(doc.answersFileName), rep);
}

} // namespace
