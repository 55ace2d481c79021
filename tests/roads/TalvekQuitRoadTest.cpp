#include "tests/roads/TalvekRoad.h"

namespace roads
{
namespace
{

// "Définir les formulaires" in the study window.
constexpr int DefineFormsX = 136, DefineFormsY = 135;

} // namespace

// A study entered and left through "Fichier > Quitter" unchanged: the program
// ends with 0, no lock file stays and no file of the study is written.
TEST_P(TalvekRoad, FileQuitEndsTheProgramAndLeavesTheStudyAsItWas)
{
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_TRUE(ClickIn(study, DefineFormsX, DefineFormsY));
    ASSERT_TRUE(session->WaitWindowGone("^Etude$"));
    DismissTips();
    const unsigned long frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u);
    Shoot("forms-stage");
    QuitByFileMenu(frame);
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
