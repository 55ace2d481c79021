#include "tests/roads/QuorinRoad.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// The menu "Gérer" of the main window (1600 x 1000, no window manager) and
// its item "Outils complémentaires (données)...".
constexpr int ManageMenuX = 225, ManageMenuY = 31, DataToolsItemX = 313, DataToolsItemY = 208;
// From "Remplacer des mots ou des valeurs", which has the focus, the Tab
// presses that reach "Recalculer les variables BASIC".
constexpr int TabsToRecalculate = 6;

// The menu "Recoder" of the analysis stage and its item "Calculer une
// nouvelle variable..." (command 77).
// In "Formule de calcul" (the edit keeps Tab and Return): its "OK".
constexpr int FormulaOkX = 361, FormulaOkY = 300;
constexpr int RecodeMenuX = 252, RecodeMenuY = 31, NewVariableItemX = 300, NewVariableItemY = 72;

int FindQuestion(const DBase& survey, const char* name)
{
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
            return q;
    return -1;
}

class QuorinFormulaRoad : public QuorinRoad
{
};

} // namespace

// The sample survey whose "revenu" carries the formula [age] * 100: from the
// entry stage, "Gérer" > "Outils complémentaires (données)..." >
// "Recalculer les variables BASIC" hands the survey to the companion library
// the build installed beside the program, which computes the formula and
// saves; the answers read back hold 100 times each observation's age, and
// the answers file is the only one changed.
TEST_P(QuorinFormulaRoad, RecalculatingTheFormulasComputesThemThroughTheInstalledLibrary)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    std::vector<double> ages;
    int income = -1;
    {
        DBase sample(File(questionnaire.c_str()), "enquete");
        ASSERT_TRUE(sample.Open(0, false, nullptr));
        const int age = FindQuestion(sample, "age");
        income = FindQuestion(sample, "revenu");
        ASSERT_GE(age, 0);
        ASSERT_GE(income, 0);
        for (int o = 0; o < sample.GetRecordCount(); o++)
            ages.push_back(sample.GetQuestion(age)->IsMissing(o, false) ? -1.0
                                                                          : sample.GetQuestion(age)->GetNumericValue(o, 0));
        sample.GetQuestion(income)->GetRecord().Basic = Literal("[age] * 100");
        ASSERT_TRUE(sample.Save());
    }
    ASSERT_GT(ages.size(), 0u);
    before = ReadFolder(surveyFolder);

    const unsigned long main = StartAtStage("ctrl+2");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseMenuItemAt(main, ManageMenuX, ManageMenuY, DataToolsItemX, DataToolsItemY));
    ASSERT_NE(ActivateWhenShown("^Outils compl.*mentaires"), 0u);
    for (int k = 0; k < TabsToRecalculate; k++)
        ASSERT_TRUE(session->Keys("Tab"));
    Shoot("recalculate");
    ASSERT_TRUE(session->Keys("space"));
    EXPECT_TRUE(session->WaitWindowGone("^Outils compl.*mentaires"));
    // The survey is saved by the library, then opened again by the program.
    (void)WaitUntil([&] { return ReadWholeFile(surveyFolder + "/enquete.rep") != before.at("enquete.rep"); },
                    "the survey saved by the library", 10000);
    (void)session->WaitScreenStill();
    Shoot("reopened");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(surveyFolder)), "enquete.rep changed; ");

    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetRecordCount(), static_cast<int>(ages.size()));
    const Question& computed = *survey.GetQuestion(income);
    int checked = 0;
    for (int o = 0; o < survey.GetRecordCount(); o++)
        if (ages[static_cast<std::size_t>(o)] >= 0)
        {
            EXPECT_DOUBLE_EQ(computed.GetNumericValue(o, 0), ages[static_cast<std::size_t>(o)] * 100) << o;
            checked++;
        }
    EXPECT_GT(checked, 0);
}

// "Recoder" > "Calculer une nouvelle variable...": the new variable's
// formula [age] * 100 + 1 typed in "Formule de calcul", its name offered in
// "Nom et description de nouvelle variable calcul�e" taken, "Formules de
// calcul" closed: the companion library computes it, and the survey read
// back holds the new question CALCUL, its formula, and 100 times each
// observation's age plus 1.
TEST_P(QuorinFormulaRoad, ANewVariableIsCreatedWithItsFormulaAndComputed)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    std::vector<double> ages;
    int questions = 0;
    {
        DBase sample(File(questionnaire.c_str()), "enquete");
        ASSERT_TRUE(sample.Open(0, false, nullptr));
        questions = sample.GetQuestionCount();
        const int age = FindQuestion(sample, "age");
        ASSERT_GE(age, 0);
        for (int o = 0; o < sample.GetRecordCount(); o++)
            ages.push_back(sample.GetQuestion(age)->IsMissing(o, false) ? -1.0
                                                                          : sample.GetQuestion(age)->GetNumericValue(o, 0));
    }
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ChooseMenuItemAt(main, RecodeMenuX, RecodeMenuY, NewVariableItemX, NewVariableItemY, "recode-menu"));
    const unsigned long formula = ActivateWhenShown("^Formule de calcul$");
    ASSERT_NE(formula, 0u);
    ASSERT_TRUE(session->Type("[age] * 100 + 1"));
    Shoot("formula");
    ASSERT_TRUE(ClickInFrame(formula, FormulaOkX, FormulaOkY));
    ASSERT_NE(ActivateWhenShown("^Nom et description de nouvelle variable"), 0u);
    Shoot("name");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_NE(ActivateWhenShown("^Formules de calcul$"), 0u);
    Shoot("formulas");
    ASSERT_TRUE(session->Keys("Return"));
    EXPECT_TRUE(session->WaitWindowGone("^Formules de calcul$"));
    // The survey is saved by the library, then opened again by the program.
    const std::string appended = ReadWholeFile(surveyFolder + "/enquete.rep");
    (void)WaitUntil([&] { return ReadWholeFile(surveyFolder + "/enquete.rep") != appended; }, "the survey saved again");
    session->WaitScreenStill();
    Shoot("computed");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();

    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), questions + 1);
    const int created = FindQuestion(survey, "CALCUL");
    ASSERT_EQ(created, questions) << "the new variable comes last";
    const Question& computed = *survey.GetQuestion(created);
    ASSERT_TRUE(computed.GetRecord().Basic.has_value());
    EXPECT_EQ(ToStdString(*computed.GetRecord().Basic), "[age] * 100 + 1");
    ASSERT_EQ(survey.GetRecordCount(), static_cast<int>(ages.size()));
    int checked = 0;
    for (int o = 0; o < survey.GetRecordCount(); o++)
        if (ages[static_cast<std::size_t>(o)] >= 0)
        {
            EXPECT_DOUBLE_EQ(computed.GetNumericValue(o, 0), ages[static_cast<std::size_t>(o)] * 100 + 1) << o;
            checked++;
        }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinFormulaRoad, ::testing::Values(false), RoadName);

} // namespace roads
