/*
 * Checks which answers ClearHiddenQuestions empties for one observation. SetUp builds a survey
 * with questions of four types and two observations and gives it to a study; each test adds fake
 * inputs with a fixed visibility and reads the answers back. A question is cleared when objects
 * show it but none of them visibly; a condition that cannot be evaluated does not count as hidden.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

using namespace sheettest;

// Clearing the questions shown only by hidden question objects, on a sheet
// whose survey comes from the study double below.
class SheetHiddenQuestionsTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        Survey& survey = *database;
        survey.SetRecordCount(2);
        closed = studytest::AddQuestion(survey, TypeClosed, "sexe", "Homme\nFemme");
        number = studytest::AddQuestion(survey, TypeNumeric, "age");
        text = studytest::AddQuestion(survey, TypeText, "avis");
        date = studytest::AddQuestion(survey, TypeDate, "jour");
        unshown = studytest::AddQuestion(survey, TypeNumeric, "autre");
        studytest::SetCodes(*closed, {2, 1});
        studytest::SetNumbers(*number, {40, 41});
        text->SetText(1, "bien");
        date->SetNumericValue(1, 740000, -1);
        studytest::SetNumbers(*unshown, {7, 8});
        // The survey only changes owner here, so the Question pointers taken above stay valid.
        study.SetDatabase(std::move(database));
        studySheet = std::make_unique<Sheet>(&study);
        // Add places its objects on target, so this must point to the new sheet before a test
        // calls Input.
        target = studySheet.get();
    }
    void TearDown() override
    {
        // The sheet was built on study, so it goes before study and before the base fixture is
        // taken down.
        studySheet.reset();
        SheetTest::TearDown();
    }
    FakeInput& Input(std::vector<Question*> questions, Visibility visibility)
    {
        PageObject* object = Add(KindEntry, {0, 0, 10, 10});
        FakeInput& input = MakeInput(object);
        input.shown = std::move(questions);
        input.visibility = visibility;
        return input;
    }

    Study study;
    std::unique_ptr<Sheet> studySheet;
    Question* closed = nullptr;
    Question* number = nullptr;
    Question* text = nullptr;
    Question* date = nullptr;
    Question* unshown = nullptr;
};

TEST_F(SheetHiddenQuestionsTest, HiddenAreClearedBrokenConditionsAndUnshownKeepTheirValues)
{
    Input({closed, number, text, date}, Visibility::Refused);
    studySheet->ClearHiddenQuestions(1);
    EXPECT_EQ(closed->GetClosedAnswer(1, -1), 0);
    // The empty value depends on the type: 0 for closed answers and dates, 32767 for numbers, an
    // empty string for texts.
    EXPECT_EQ(number->GetNumericValue(1, -1), 32767);
    EXPECT_TRUE(text->GetValueText(1, -1).IsEmpty());
    EXPECT_EQ(date->GetNumericValue(1, -1), 0);
    EXPECT_EQ(unshown->GetNumericValue(1, -1), 8);
    EXPECT_EQ(number->GetNumericValue(0, -1), 40); // another observation
}

TEST_F(SheetHiddenQuestionsTest, AConditionThatCannotBeEvaluatedKeepsTheAnswers)
{
    Input({number}, Visibility::NotEvaluable);
    studySheet->ClearHiddenQuestions(1);
    EXPECT_EQ(number->GetNumericValue(1, -1), 41);
}

TEST_F(SheetHiddenQuestionsTest, AQuestionShownByAVisibleObjectStays)
{
    Input({number, text}, Visibility::Refused);
    // One visible object is enough to keep number, although another one hides it. An accepted
    // input without visibleQuestions shows all its questions.
    Input({number}, Visibility::Accepted);
    FakeInput& partly = Input({closed, date}, Visibility::Accepted);
    partly.visibleQuestions = {date}; // closed is hidden inside a visible object
    studySheet->ClearHiddenQuestions(1);
    EXPECT_EQ(number->GetNumericValue(1, -1), 41);
    EXPECT_TRUE(text->GetValueText(1, -1).IsEmpty());
    EXPECT_EQ(closed->GetClosedAnswer(1, -1), 0);
    EXPECT_EQ(date->GetNumericValue(1, -1), 740000);
}
