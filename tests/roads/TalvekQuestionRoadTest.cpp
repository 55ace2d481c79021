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
// The label box of the first question's object on the forms stage's page.
constexpr int FirstObjectX = 330, FirstObjectY = 182;
// "Fichier" and its "Enregistrer l'étude" in the frame.
constexpr int FileMenuX = 30, FileMenuY = 31;
constexpr int SaveItemX = 73, SaveItemY = 113;

class TalvekQuestionRoad : public TalvekRoad
{
protected:
    // On the forms stage, the explorer's link that adds a question opens the
    // question sheet on "Définition": a label, the name "Q9" and the
    // categories "Oui" and "Non" typed there, then OK. The main frame, 0 when
    // it never shows.
    unsigned long AddQuestionQ9()
    {
        const unsigned long frame = OpenFormsStage();
        EXPECT_NE(frame, 0u);
        if (frame == 0)
            return 0;
        Shoot("forms-stage");
        EXPECT_TRUE(ClickIn(frame, AddQuestionX, AddQuestionY));
        const unsigned long questionSheet = session->FindWindow("^Propri");
        EXPECT_NE(questionSheet, 0u);
        if (questionSheet == 0)
            return 0;
        (void)session->WaitScreenStill();
        EXPECT_TRUE(ClickIn(questionSheet, LabelX, LabelY));
        EXPECT_TRUE(session->Type("Satisfaction"));
        EXPECT_TRUE(ClickIn(questionSheet, NameX, NameY));
        EXPECT_TRUE(session->Keys("End"));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(session->Keys("BackSpace"));
        EXPECT_TRUE(session->Type("Q9"));
        EXPECT_TRUE(ClickIn(questionSheet, CategoriesX, CategoriesY));
        EXPECT_TRUE(session->Type("Oui"));
        EXPECT_TRUE(session->Keys("Return"));
        EXPECT_TRUE(session->Type("Non"));
        Shoot("question-defined");
        EXPECT_TRUE(ClickIn(questionSheet, OkX, OkY));
        EXPECT_TRUE(session->WaitWindowGone("^Propri"));
        Shoot("question-added");
        return frame;
    }

    // The questionnaire on disk lists Q9 with its label and two categories.
    void ExpectQ9Saved()
    {
        DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(survey.Open(0, false, nullptr));
        const Question* added = survey.FindQuestion("Q9");
        ASSERT_NE(added, nullptr) << DescribeChanges(before, ReadFolder(studyFolder));
        EXPECT_STREQ(added->GetLabel().GetText(), "Satisfaction");
        ASSERT_EQ(added->GetModalityCount(), 2);
        EXPECT_STREQ(added->GetModalities()[0]->GetText(), "Oui");
        EXPECT_STREQ(added->GetModalities()[1]->GetText(), "Non");
    }
};

} // namespace

// The question added, then the study saved by "Fichier > Enregistrer
// l'étude": the questionnaire read back lists Q9.
TEST_P(TalvekQuestionRoad, ANewQuestionDefinedOnItsSheetIsSavedInTheQuestionnaire)
{
    const unsigned long frame = AddQuestionQ9();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    ASSERT_TRUE(ClickIn(frame, SaveItemX, SaveItemY));
    Shoot("saved");
    QuitByFileMenu(frame);
    Shoot("quitting");
    ExpectCleanExit();
    ExpectQ9Saved();
}

// Ctrl+S, the key the menu shows for "Enregistrer l'étude", saves from the
// sheet window: the questionnaire on disk holds Q9 while the program runs.
TEST_P(TalvekQuestionRoad, CtrlSOnTheSheetSavesTheStudy)
{
    const unsigned long frame = AddQuestionQ9();
    ASSERT_NE(frame, 0u);
    // Without a window manager nobody gives the closed sheet's focus back.
    ASSERT_TRUE(session->Activate(frame));
    ASSERT_TRUE(session->Keys("ctrl+s"));
    Shoot("ctrl-s");
    ExpectQ9Saved();
    QuitByFileMenu(frame);
    ExpectCleanExit();
}

// "Fichier > Quitter" with the question just added asks whether to save the
// study; "Oui", the default button, saves it before the program ends.
TEST_P(TalvekQuestionRoad, QuittingAModifiedStudyAsksAndYesSavesIt)
{
    const unsigned long frame = AddQuestionQ9();
    ASSERT_NE(frame, 0u);
    QuitByFileMenu(frame);
    Shoot("save-question");
    // The question keeps the program open until it is answered.
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    ASSERT_TRUE(session->Keys("Return"));
    ExpectCleanExit();
    ExpectQ9Saved();
}

// On the forms stage, a double click on the first question's object ("sexe",
// its label's box) opens its sheet on "Définition": "Nom de la variable"
// takes "SEXE", the same name in capitals; OK, then "Fichier > Enregistrer
// l'étude". The questionnaire read back names the question "SEXE".
TEST_P(TalvekQuestionRoad, ARenameOfTheCaseAloneIsSavedInTheQuestionnaire)
{
    const unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    // The page is laid out again once the frame has its size.
    session->WaitScreenStill();
    Shoot("forms-stage");
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(frame, box));
    ASSERT_TRUE(DoubleClickAt(box.x + FirstObjectX, box.y + FirstObjectY));
    const unsigned long questionSheet = session->FindWindow("^Propri");
    ASSERT_NE(questionSheet, 0u);
    session->WaitScreenStill();
    ASSERT_TRUE(ClickIn(questionSheet, NameX, NameY));
    ASSERT_TRUE(session->Keys("End"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session->Keys("BackSpace"));
    ASSERT_TRUE(session->Type("SEXE"));
    Shoot("renamed");
    ASSERT_TRUE(ClickIn(questionSheet, OkX, OkY));
    ASSERT_TRUE(session->WaitWindowGone("^Propri"));
    ASSERT_TRUE(ClickIn(frame, FileMenuX, FileMenuY));
    ASSERT_TRUE(ClickIn(frame, SaveItemX, SaveItemY));
    Shoot("saved");
    QuitByFileMenu(frame);
    ExpectCleanExit();
    DBase survey(File((studyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    EXPECT_STREQ(survey.GetQuestion(0)->GetName().GetText(), "SEXE") << DescribeChanges(before, ReadFolder(studyFolder));
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekQuestionRoad, ::testing::Bool(), RoadName);

} // namespace roads
