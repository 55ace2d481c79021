/*
 * Drives two class-making commands from end to end on a copy of a sample survey, with no real
 * screen. A headless display runs queued steps that answer the dialogs, so a step is queued before
 * the command or button that opens its dialog. The variable each command creates is then found by
 * name and counted afresh, and its counts must equal the class sizes the command's window held.
 * The command table, the survey handlers and the classification settings are global, so they are
 * put back after the test.
 */
#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"

#include "analysis/analyses/classify/ClassesCommands.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/analyses/classify/CriteriaDialog.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstring>
#include <filesystem>

using namespace quorin;

namespace
{

class SampleSurveyRoadTest : public ClassesSurveyFixture
{
protected:
    // The base fixture runs first because the folder used for the copies comes from it. The
    // handlers are saved here, before the test installs its own commands over them.
    void SetUp() override
    {
        ClassesSurveyFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        savedCommands = Handlers().analysis.commands;
        savedSurvey = Handlers().survey;
        TheClassificationSettings() = ClassificationSettings{};
        // The test adds variables to the survey, so it opens copies in the fixture's folder and
        // leaves the shared sample alone.
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                       folder + "/enquete" + extension);
        doc.surveyFileName = folder + "/enquete.que";
        OpenSurvey(doc, OpenNamed);
        AttachSurvey(doc);
    }
    void TearDown() override
    {
        // The windows close while the document and the handlers they were opened with are still in
        // place; the base fixture goes last.
        CloseClassificationWindow();
        CloseNumericClasses();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        TheClassificationSettings() = ClassificationSettings{};
        ClassesSurveyFixture::TearDown();
    }
    // Gives the index of the first question whose variable name matches exactly, case included, or
    // -1.
    int Find(const char* name)
    {
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (std::strcmp(doc.Question(q).Variable.Get(), name) == 0)
                return q;
        return -1;
    }
    // The flat table counts of a closed question, categories 1..n.
    std::vector<int> FlatCounts(int question)
    {
        // Marks the counts as out of date, so that a question created since the last count is
        // included.
        doc.selection.countsValid = false;
        EnsureQuestionCounts();
        std::vector<int> counts;
        const QuestionAccumulator* record = QuestionCounts(question);
        EXPECT_NE(record, nullptr);
        // EXPECT_NE does not stop the function, so a null record is tested again here and gives an
        // empty vector. Category k lands at index k - 1.
        for (int k = 1; record && k <= doc.Question(question).NbModalites; k++)
            counts.push_back(static_cast<int>(AccumulatorCount(*record, k)));
        return counts;
    }
    void Run(int command)
    {
        // Looking up an absent command with [] would insert an empty handler and then call it, so
        // its presence is asserted first.
        ASSERT_EQ(1u, Handlers().analysis.commands.count(command));
        (void)Handlers().analysis.commands[command](command);
    }

    std::map<int, CommandHandler> savedCommands;
    SurveyOperations savedSurvey;
};

} // namespace

TEST_F(SampleSurveyRoadTest, ClassesOfTheSampleBecomeVariablesWithTheSameCounts)
{
    ASSERT_GT(doc.observationCount, 3);
    const int age = Find("age");
    const int revenu = Find("revenu");
    ASSERT_GE(age, 0);
    ASSERT_GE(revenu, 0);
    InstallClassesCommands();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep(
        []
        {
            platform::HWND dialog = platform::GetActiveWindow();
            for (int i = 0; i < GetListCount(dialog, ClassCriteriaList); i++)
                (void)SelectListItems(dialog, ClassCriteriaList, i, true);
            (void)CheckDlgItem(dialog, ClassCriteriaAutomaticRadio, 0);
            (void)CheckDlgItem(dialog, ClassCriteriaClassesRadio, 1);
            SetDlgItemNumber(dialog, ClassCriteriaClassCount, 3);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    Run(ClassificationCommand);
    ASSERT_NE(ClassificationWindow(), nullptr);
    // A copy, because the class sizes are read after the classification window has closed.
    const KMeansRun run = Classifications().work;
    ASSERT_GE(run.k, 2);
    // The name offered ("CLASSIFICATION") kept.
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    (void)platform::SendMessage(ClassificationWindow(), platform::WM_COMMAND, ClassificationVariableButton, 0);
    const int classes = Find("CLASSIFICATION");
    ASSERT_GE(classes, 0);
    CloseClassificationWindow();
    std::vector<int> sizes;
    for (const KMeansClass& c : run.classes)
        sizes.push_back(c.memberCount);
    // Compares in order as well as in size: category 1 must count the members of the first class,
    // and so on.
    EXPECT_EQ(FlatCounts(classes), sizes);

    // Command 54 on the first numeric question, "Recoder": the new scale
    // question counts what the window's classes count.
    Run(NumericClassesCommand);
    ASSERT_NE(NumericClassesWindow(), nullptr);
    const NumericClasses& study = NumericStudy();
    ASSERT_EQ(study.question, age);
    // The study is held by reference, so its counts are copied out before the window closes. Its
    // limits are read from index 1, not 0.
    std::vector<int> shown;
    for (int k = 1; k <= study.classCount; k++)
        shown.push_back(study.limits[k].count);
    // Recoding asks twice: this step confirms the first dialog and the next one accepts the name,
    // so their order matters.
    display.QueueStep(
        [] { (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    // The name offered ("age_C") kept.
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    (void)platform::SendMessage(NumericClassesWindow(), platform::WM_COMMAND, NumericRecode, 0);
    const int recoded = Find("age_C");
    ASSERT_GE(recoded, 0);
    EXPECT_EQ(doc.Question(recoded).Type, 5);
    CloseNumericClasses();
    EXPECT_EQ(FlatCounts(recoded), shown);
}
