#include "tests/roads/TalvekRoad.h"

namespace roads
{

// A study entered and left through "Fichier > Quitter" unchanged: the program
// ends with 0, no lock file stays and no file of the study is written.
TEST_P(TalvekRoad, FileQuitEndsTheProgramAndLeavesTheStudyAsItWas)
{
    const unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    Shoot("forms-stage");
    QuitByFileMenu(frame);
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
