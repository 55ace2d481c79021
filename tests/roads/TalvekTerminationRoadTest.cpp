#include "tests/roads/TalvekRoad.h"
#include "tests/roads/RoadGuard.h"

#include <csignal>
#include <utility>
#include <thread>

namespace roads
{
namespace
{

// "Saisir" in the study window.
constexpr int EnterX = 136, EnterY = 165;
// "Fichier" and its "Quitter" in the views' frame.
constexpr int FileMenuX = 30, FileMenuY = 31, QuitItemX = 46, QuitItemY = 213;

// Where a road leaves talvek before the termination request.
enum class FrontWindow
{
    StudyWindow,
    EntryForm,
    SaveQuestion
};

} // namespace

// SIGTERM with the study open, in front of it the study window (the stage
// dialog), the entry form (a modal dialog of the frame) or the save question
// of "Fichier > Quitter" in the views (bare): the program ends with 0, leaves
// no lock and writes no file of the study (nothing the user did not save).
TEST_P(TalvekRoad, ATerminationRequestEndsTheProgramWithNothingSavedAndNoLock)
{
    const std::pair<FrontWindow, const char*> cases[] = {{FrontWindow::StudyWindow, "study-window"},
                                                         {FrontWindow::EntryForm, "entry-form"},
                                                         {FrontWindow::SaveQuestion, "save-question"}};
    for (const auto& [front, name] : cases)
    {
        // The views are reached by the places of a screen without a window manager.
        if (front == FrontWindow::SaveQuestion && WithWindowManager())
            continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
        const unsigned long study = WaitForStudyWindow();
        ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
        if (front == FrontWindow::EntryForm)
        {
            ASSERT_TRUE(ClickIn(study, EnterX, EnterY));
            DismissTips();
            ASSERT_NE(session->FindWindow(SampleSheetDialogTitle), 0u);
        }
        if (front == FrontWindow::SaveQuestion)
        {
            ASSERT_NE(EnterViews(study), 0u);
            // "Fichier" and its "Quitter": the views changed the study, so it asks.
            ASSERT_TRUE(ClickAndWait(FileMenuX, FileMenuY));
            ASSERT_TRUE(ClickAndWait(QuitItemX, QuitItemY));
        }
        Shoot(std::string("before-") + name);
        ASSERT_TRUE(talvek.IsRunning()) << "ended before the request";
        ASSERT_EQ(kill(talvek.GetPid(), SIGTERM), 0);
        ExpectCleanExit();
        EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
    }
}

} // namespace roads
