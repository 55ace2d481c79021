#include "tests/roads/TalvekRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <thread>

namespace roads
{
namespace
{

// "Saisir" in the study window.
constexpr int EnterX = 136, EnterY = 165;
// On the screen, in the entry window over the whole frame: "Femme" of the
// first question, "Nord" of the second, and the band's "Enregistrer".
constexpr int FemaleX = 670, FemaleY = 136;
constexpr int NorthX = 667, NorthY = 227;
constexpr int SaveX = 1516, SaveY = 50;
// "Définir les formulaires" in the study window; a point of the forms
// stage's work area above the page, in the frame with or without a window
// manager.
constexpr int DefineFormsX = 136, DefineFormsY = 135;
constexpr int WorkAreaX = 700, WorkAreaY = 100;

} // namespace

// "Saisir", two answers clicked, "Enregistrer" confirmed by Enter: the form
// closes on the forms stage, where the study's F3 brings the study window
// back; from there the forms stage again, and "Fichier > Quitter", its save
// question answered "Non", ends the program with 0.
// The answers files (closed and open answers) hold one observation more, with
// the clicked categories; no other file changed and no lock is left.
TEST_P(TalvekRoad, AnObservationEnteredByClicksIsSavedAndTheProgramQuits)
{
    ASSERT_TRUE(StartTalvek({"enquete.hyp"}));
    const unsigned long study = WaitForStudyWindow();
    ASSERT_NE(study, 0u) << ReadWholeFile(root + "/talvek.log");
    ASSERT_TRUE(ClickIn(study, EnterX, EnterY));
    DismissTips();
    const unsigned long entry = session->FindWindow("^Saisie");
    ASSERT_NE(entry, 0u);
    RoadPause(1000);
    ASSERT_TRUE(session->ClickAt(FemaleX, FemaleY));
    ASSERT_TRUE(session->ClickAt(NorthX, NorthY));
    Shoot("answered");
    ASSERT_TRUE(session->ClickAt(SaveX, SaveY));
    // The form confirms the save: "Oui" is its default button.
    Shoot("confirm");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^Saisie$"));
    Shoot("saved");
    unsigned long frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickIn(frame, WorkAreaX, WorkAreaY));
    ASSERT_TRUE(session->Keys("F3"));
    const unsigned long again = WaitForStudyWindow();
    ASSERT_NE(again, 0u) << "no study window after F3";
    Shoot("study-window-again");
    ASSERT_TRUE(ClickIn(again, DefineFormsX, DefineFormsY));
    ASSERT_TRUE(session->WaitWindowGone("^Etude$"));
    frame = session->FindWindow("^talvek");
    ASSERT_NE(frame, 0u);
    QuitByFileMenu(frame);
    // The new observation changed the sheets' results: the study asks to be
    // saved, and "Non" (Tab, then Enter) leaves its file as it was.
    Shoot("save-question");
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    ASSERT_TRUE(session->Keys("Tab"));
    ASSERT_TRUE(session->Keys("Return"));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "enquete.ouv changed; enquete.rep changed; ");

    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    DBase sample(File(SUITE_SOURCE_DIR "/data/samples/enquete.que"), "enquete");
    ASSERT_TRUE(sample.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetRecordCount(), sample.GetRecordCount() + 1);
    const int added = survey.GetRecordCount() - 1;
    ASSERT_GE(survey.GetQuestionCount(), 2);
    EXPECT_EQ(survey.GetQuestion(0)->GetClosedAnswer(added, 0), 2); // Femme
    EXPECT_EQ(survey.GetQuestion(1)->GetClosedAnswer(added, 0), 1); // Nord
}

} // namespace roads
