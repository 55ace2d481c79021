#include "tests/roads/TalvekRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <thread>

namespace roads
{
namespace
{

// On the screen, in the entry window over the whole frame: "Femme" of the
// first question, "Nord" of the second, and the band's "Enregistrer".
constexpr int FemaleX = 670, FemaleY = 136;
constexpr int NorthX = 667, NorthY = 227;
constexpr int SaveX = 1516, SaveY = 50;

} // namespace

// "Saisir", two answers clicked, "Enregistrer" confirmed by Enter: the form
// closes on the forms stage, where the study's F3 brings the study window
// back; from there the forms stage again, and "Fichier > Quitter", its save
// question answered "Non", ends the program with 0.
// The answers files (closed and open answers) hold one observation more, with
// the clicked categories; no other file changed and no lock is left.
TEST_P(TalvekRoad, AnObservationEnteredByClicksIsSavedAndTheProgramQuits)
{
    ASSERT_NE(OpenEntryForm(), 0u);
    ASSERT_TRUE(session->ClickAt(FemaleX, FemaleY));
    ASSERT_TRUE(session->ClickAt(NorthX, NorthY));
    Shoot("answered");
    ASSERT_TRUE(session->ClickAt(SaveX, SaveY));
    // The form confirms the save: "Oui" is its default button.
    Shoot("confirm");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone(SampleSheetDialogTitle));
    Shoot("saved");
    ASSERT_NO_FATAL_FAILURE(QuitAfterEntry());
    ExpectCleanExit();
    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    const int added = OpenWithTheAddedObservation(survey);
    ASSERT_GE(added, 0);
    ASSERT_GE(survey.GetQuestionCount(), 2);
    EXPECT_EQ(survey.GetQuestion(0)->GetClosedAnswer(added, 0), 2); // Femme
    EXPECT_EQ(survey.GetQuestion(1)->GetClosedAnswer(added, 0), 1); // Nord
}

} // namespace roads
