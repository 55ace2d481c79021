/*
 * Checks the analysis program's side of a formula computation: the survey is closed, handed to a
 * companion library, opened again, and its answers show the change. A small test library stands in
 * for the real one, is copied into a program folder of the test's own, and learns the record
 * layout through environment variables. Handlers installed by the fixture note the closing and the
 * reopening, and a log written during the run tells which selection the library was given. The
 * bridge has to be loaded after the library is in place and before a computation can succeed.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"

#include <cstdlib>
#include <filesystem>

using namespace quorin;

namespace
{

// The survey handed to a companion library of the test tree that adds 1 to
// the numeric variable N, with the survey closed meanwhile and reopened after.
class FormulaComputationTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 1, .name = "A", .categoryCount = 2});
        AddQuestion({.type = 4, .name = "N", .numberKind = 2});
        Open();
        for (std::int32_t value : {5, 9, 20})
        {
            // One byte for A, then the four bytes of N, which is why N is stored from byte 1.
            std::vector<unsigned char> fields(5, 0);
            fields[0] = 1;
            answer_layout::StoreInt32(fields.data() + 1, value);
            AppendObservation(fields);
        }
        PrepareObservations(doc);
        doc.surveyOpen = true;
        // The bridge looks for the library in Modules under the program folder, so the copy takes
        // that place and the file name expected there.
        std::filesystem::create_directories(Path("program/Modules"));
        std::filesystem::copy_file(ADD_ONE_BRIDGE, Path("program/Modules/talvek.so"),
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(Path("program"));
        // The test library has no knowledge of the questionnaire: it needs N's offset and the
        // record size to find the values in the answers file. Both are read after Open, when the
        // layout is settled.
        setenv("TEST_ADD_ONE_OFFSET", std::to_string(doc.Question(1).fieldOffset).c_str(), 1);
        setenv("TEST_ADD_ONE_RECORD", std::to_string(doc.recordSize).c_str(), 1);
        setenv("TEST_ADD_ONE_LOG", Path("selection.log").c_str(), 1);
        saved = Handlers().survey;
        savedCompanions = Companions();
        Companions().questionnairePath = [this] { return doc.surveyFileName; };
        Companions().isSurveyOpen = [this] { return doc.surveyOpen; };
        Handlers().survey.closeSurvey = [this] {
            closedDuringRun = true;
            doc.surveyOpen = false;
            return 1;
        };
        // Notes the path and raises the flag without loading anything; the tests check that it is
        // the questionnaire's own path.
        Handlers().survey.openSurvey = [this](const std::string& path) {
            reopened = path;
            doc.surveyOpen = true;
            return 1;
        };
        Handlers().survey.isSurveyOpen = [this] { return doc.surveyOpen; };
    }
    void TearDown() override
    {
        // The bridge is unloaded while the test's hooks and program folder are still set. The
        // variables are cleared afterwards so that they do not reach other tests in the same
        // process.
        UnloadCompanionBridge();
        Handlers().survey = saved;
        Companions() = savedCompanions;
        platform::SetProgramFolder("");
        for (const char* name : {"TEST_ADD_ONE_OFFSET", "TEST_ADD_ONE_RECORD", "TEST_ADD_ONE_LOG"})
            unsetenv(name);
        ToolsFixture::TearDown();
    }
    // A missing record gives -1, which differs from the expected values, so it fails the
    // comparison.
    std::int32_t Value(int i)
    {
        const std::vector<unsigned char> record = Record(i);
        return record.empty() ? -1 : answer_layout::LoadInt32(record.data() + doc.Question(1).fieldOffset);
    }

    SurveyOperations saved;
    CompanionHooks savedCompanions;
    bool closedDuringRun = false;
    std::string reopened;
};

TEST_F(FormulaComputationTest, TheSurveyIsHandedToTheScriptComputationAndReopened)
{
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    EXPECT_TRUE(closedDuringRun);
    EXPECT_EQ(reopened, doc.surveyFileName);
    EXPECT_EQ(Value(0), 6);
    EXPECT_EQ(Value(1), 10);
    EXPECT_EQ(Value(2), 21);
    EXPECT_EQ(ReadFile(Path("selection.log")), "none") << "no stratum: no selection file";
}

TEST_F(FormulaComputationTest, ForTheCurrentStratumTheSelectionFileIsWrittenThenRemoved)
{
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    doc.selection.currentStratum = 1;
    // The mask leaves out the first observation; the reply below agrees to compute the current
    // stratum alone.
    doc.stratumMask = {0, 1, 1};
    prompts.answers = {true};
    ASSERT_EQ(LoadCompanionBridge(), 1);
    EXPECT_EQ(tools::RunFormulaComputation(doc), 1);
    // The mask {0, 1, 1} reaches the library as one digit per observation. The log is needed as a
    // witness because the selection file itself is gone when the run returns.
    EXPECT_EQ(ReadFile(Path("selection.log")), "011");
    EXPECT_FALSE(std::filesystem::exists(tools::SelectionFilePath(doc)));
}

// "Calculer une nouvelle variable..." opens the formulas' definition first:
// closed with "Fermer" the formulas are computed; closed otherwise nothing
// is; handed to the assisted editor, the editor's road is the computation.
TEST_F(FormulaComputationTest, TheFormulasAreDefinedFirstThenComputed)
{
    ASSERT_EQ(LoadCompanionBridge(), 1);
    struct Case
    {
        int end;
        int result;
        std::int32_t first;
    };
    // The value before the loop, 5. The three cases are built from it once and run on the same
    // survey, so their effects add up.
    std::int32_t expected = Value(0);
    // After the cancel N is still 5, and after OK it is 6. The hand-over must leave it at 6 while
    // still returning 1: a 7 would mean that this call had computed as well as the editor.
    for (const Case c : {Case{platform::IDCANCEL, 0, expected}, Case{platform::IDOK, 1, expected + 1},
                         Case{tools::FormulaHandedOver, 1, expected + 1}})
    {
        int asked = 0;
        tools::FormulaDefinition() = [&](SurveyDocument& survey) {
            EXPECT_EQ(&survey, &doc);
            ++asked;
            return c.end;
        };
        EXPECT_EQ(tools::RunFormulaComputation(doc), c.result) << c.end;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Value(0), c.first) << c.end;
    }
    // The last callback refers to variables of the finished loop, so it must not stay installed.
    tools::FormulaDefinition() = nullptr;
}

TEST_F(FormulaComputationTest, WithoutTheLibraryNothingChanges)
{
    // Removed before the first load, so the bridge finds no library and reports 0.
    std::filesystem::remove(Path("program/Modules/talvek.so"));
    EXPECT_EQ(LoadCompanionBridge(), 0);
    // The run's return value is left unchecked; what counts is that the answers file stays the
    // same byte for byte.
    const std::string before = ReadFile(doc.answersFileName);
    (void)tools::RunFormulaComputation(doc);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

} // namespace
