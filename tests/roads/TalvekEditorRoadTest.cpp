#include "tests/roads/TalvekRoad.h"

namespace roads
{
namespace
{

// "Editer le questionnaire" and "Quitter" in the study window.
constexpr int EditQuestionnaireX = 136, EditQuestionnaireY = 92;
constexpr int StudyQuitX = 387, StudyQuitY = 336;

} // namespace

// The questionnaire editor opened from the study window and left by the
// study's key (Escape) or by its own close command (Ctrl+F4): each time the
// study window comes back, and its "Quitter" ends the program with the
// study as it was.
TEST_P(TalvekRoad, TheQuestionnaireEditorLeadsBackToTheStudyWindow)
{
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    struct Way
    {
        const char* label;
        const char* keys;
    };
    for (const Way way : {Way{"escape", "Escape"}, Way{"close", "ctrl+F4"}})
    {
        SCOPED_TRACE(way.label);
        ASSERT_TRUE(ClickToLeaveStudyWindow(study, EditQuestionnaireX, EditQuestionnaireY));
        DismissTips();
        const unsigned long frame = session->FindWindow("^talvek");
        ASSERT_NE(frame, 0u);
        Shoot(std::string("editor-") + way.label);
        ASSERT_TRUE(session->Activate(frame));
        ASSERT_TRUE(session->Keys(way.keys));
        study = WaitForStudyWindow();
        ASSERT_NE(study, 0u) << "no study window after " << way.keys;
        Shoot(std::string("study-window-again-") + way.label);
    }
    ASSERT_TRUE(ClickIn(study, StudyQuitX, StudyQuitY));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

} // namespace roads
