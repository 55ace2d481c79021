#include "tests/roads/TalvekRoad.h"

#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <thread>

namespace roads
{
namespace
{

// The "+" of the explorer's questions in the frame; then, in the question
// sheet, "Libellé :", "Nom de la variable :", "Modalités de réponse :" and "OK".
constexpr int AddQuestionX = 20, AddQuestionY = 105;
constexpr int LabelX = 322, LabelY = 75;
constexpr int NameX = 223, NameY = 101;
constexpr int CategoriesX = 300, CategoriesY = 196;
constexpr int OkX = 324, OkY = 540;
// "Fichier" and its "Enregistrer l'étude" in the frame.
constexpr int FileMenuX = 30, FileMenuY = 31;
constexpr int SaveItemX = 73, SaveItemY = 113;

} // namespace

// On the forms stage, the explorer's link that adds a question opens the
// question sheet on "Définition": a label, the name "Q9" and two categories
// typed there, OK, then the study saved: the questionnaire read back lists
// Q9 with its two categories.
TEST_P(TalvekRoad, ANewQuestionDefinedOnItsSheetIsSavedInTheQuestionnaire)
{
    const unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    Shoot("forms-stage");
    ASSERT_TRUE(ClickIn(frame, AddQuestionX, AddQuestionY));
    const unsigned long questionSheet = session->FindWindow("^Propri");
    ASSERT_NE(questionSheet, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ClickIn(questionSheet, LabelX, LabelY));
    ASSERT_TRUE(session->Type("Satisfaction"));
    ASSERT_TRUE(ClickIn(questionSheet, NameX, NameY));
    ASSERT_TRUE(session->Keys("End"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session->Keys("BackSpace"));
    ASSERT_TRUE(session->Type("Q9"));
    ASSERT_TRUE(ClickIn(questionSheet, CategoriesX, CategoriesY));
    ASSERT_TRUE(session->Type("Oui"));
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->Type("Non"));
    Shoot("question-defined");
    ASSERT_TRUE(ClickIn(questionSheet, OkX, OkY));
    ASSERT_TRUE(session->WaitWindowGone("^Propri"));
    Shoot("question-added");
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    ASSERT_TRUE(ClickIn(frame, SaveItemX, SaveItemY));
    Shoot("saved");
    QuitByFileMenu(frame);
    Shoot("quitting");
    ExpectCleanExit();

    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    const Question* added = survey.FindQuestion("Q9");
    ASSERT_NE(added, nullptr) << DescribeChanges(before, ReadFolder(studyFolder));
    EXPECT_STREQ(added->GetLabel().GetText(), "Satisfaction");
    ASSERT_EQ(added->GetModalityCount(), 2);
    EXPECT_STREQ(added->GetModalities()[0]->GetText(), "Oui");
    EXPECT_STREQ(added->GetModalities()[1]->GetText(), "Non");
}

} // namespace roads
