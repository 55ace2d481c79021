/*
 * Takes the multiple correspondence analysis along a user's whole path on the sample survey: start
 * command, question dialog, map window, typology, picture of the map, and a new closed question
 * made from the classes. The dialogs are modal and answered by steps queued on the headless
 * display beforehand. Each stage needs the one before it, and the end closes the circle: the
 * counts of the new question must equal the class sizes worked out from the observations.
 */
#include "tests/analysis/analyses/mca/McaTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorCommands.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/FactorVariables.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaWindow.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/TestOutput.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Works on a copy of the sample survey, opened and attached as the program would do it, and puts
// the global handlers back afterwards.
class McaRoadTest : public McaFixture
{
protected:
    void SetUp() override
    {
        McaFixture::SetUp();
        // The handlers are global and the test installs commands into them, so both sets are kept
        // here for TearDown.
        savedCommands = Handlers().analysis.commands;
        savedSurvey = Handlers().survey;
        // Copied into the test's own folder because a question is added to the survey later; the
        // sample itself must stay as it is.
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                       folder + "/enquete" + extension);
        doc.surveyFileName = folder + "/enquete.que";
        OpenSurvey(doc, OpenNamed);
        AttachSurvey(doc);
    }
    void TearDown() override
    {
        // The window goes first, while the handlers it was opened with are still in place.
        CloseMcaWindow();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        McaFixture::TearDown();
    }
    std::vector<int> FlatCounts(int question)
    {
        // Forces a new count, since the question may have been added after the last one.
        doc.selection.countsValid = false;
        EnsureQuestionCounts();
        std::vector<int> counts;
        const QuestionAccumulator* record = QuestionCounts(question);
        // ASSERT cannot be used in a function that returns a value, so the loop tests the record
        // again and a null one gives an empty list.
        EXPECT_NE(record, nullptr);
        for (int k = 1; record && k <= doc.Question(question).NbModalites; k++)
            counts.push_back(static_cast<int>(AccumulatorCount(*record, k)));
        return counts;
    }
    // Meant for a queued step, when the active window is the dialog that the command has just
    // opened.
    static void Press(int id)
    {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    std::map<int, CommandHandler> savedCommands;
    SurveyOperations savedSurvey;
};

} // namespace

TEST_F(McaRoadTest, TheTypologyOfTheSampleBecomesAClosedQuestionWithTheClassSizes)
{
    ASSERT_GT(doc.observationCount, 3);
    InstallFactorCommands();
    ASSERT_EQ(Handlers().analysis.commands.count(McaStartCommand), 1u);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Command 72: every closed question of the sample, non-responses ignored.
    display.QueueStep([] {
        Press(13);
        Press(platform::IDOK);
    });
    (void)Handlers().analysis.commands[McaStartCommand](McaStartCommand);
    const platform::HWND window = McaWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_GE(Mca().questions.size(), 2u);
    for (int q : Mca().questions)
        EXPECT_TRUE(IsClosedQuestion(doc, q));
    CurrentMapBlock()->displayFlags |= ShowObservations;

    // The typology with its two first classes, shown.
    display.QueueStep([] { Press(platform::IDOK); });
    (void)platform::SendMessage(window, platform::WM_COMMAND, McaTypology, 0);
    ASSERT_EQ(Typology().count, 2);
    ASSERT_TRUE(Typology().shown);
    // The second centre was placed at a tenth of the extent on the diagonal.
    EXPECT_DOUBLE_EQ(Typology().classes[1].centre[0], Mca().extent / 10.0);
    std::vector<int> sizes(2, 0);
    // NearestClass numbers the classes from 1; an observation with 0 or less has no class and is
    // left out of the sizes.
    for (int i = 0; i < doc.observationCount; i++)
        if (const int k = NearestClass(i); k > 0)
            sizes[static_cast<std::size_t>(k - 1)]++;
    EXPECT_GT(sizes[0] + sizes[1], 0);

    // The picture of the map with its class centres.
    platform::HWND map = FactorMap().window;
    ASSERT_NE(map, nullptr);
    const auto picture = platform::RenderWindowImage(map);
    ASSERT_TRUE(picture);
    const std::filesystem::path out = testsupport::PerTestOutput("mca");
    std::filesystem::create_directories(out);
    ASSERT_EQ(platform::SavePng(*picture, (out / "map.png").string()), platform::ImageError::None);
    EXPECT_GT(std::filesystem::file_size(out / "map.png"), 0u);

    // "Variables...": the typology preselected; the new closed question counts the classes.
    const int before = doc.QuestionCount();
    display.QueueStep([] { Press(platform::IDOK); });
    (void)platform::SendMessage(window, platform::WM_COMMAND, McaVariables, 0);
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    EXPECT_EQ(FactorVariableChosen().kind, TypologyVariableKind);
    EXPECT_EQ(doc.Question(before).Type, 1);
    // Category k must hold class k: the vectors are equal only with two categories, in the same
    // order and with the same counts.
    EXPECT_EQ(FlatCounts(before), sizes);
}
