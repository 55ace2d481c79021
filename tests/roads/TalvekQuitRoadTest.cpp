#include "tests/roads/TalvekRoad.h"

namespace roads
{
namespace
{

// "Définir les formulaires" in the study window; "Fichier" and its "Quitter"
// in the main frame.
constexpr int DefineFormsX = 136, DefineFormsY = 135;
constexpr int FileMenuX = 30, FileMenuY = 31;
constexpr int QuitItemX = 46, QuitItemY = 167;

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
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    Shoot("file-menu");
    ASSERT_TRUE(ClickIn(frame, QuitItemX, QuitItemY));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
