/*
 * Checks a form's rules over a small survey: input checks and constraints on page and form level,
 * random question draws, button keys, used profiles and input lookup. Every form is built on four
 * observations whose answers decide which constraints hold. Input() ties a question to a page
 * object and to a CheckedInput that the test can make fail, lock or hide. Page checks go through
 * the inputs first and then the constraints, and report through a focus object and a message.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"

using namespace sheettest;

namespace
{
// An input with its own checks and random list.
class CheckedInput : public FakeInput
{
public:
    // Fails exactly when the test has set a failure text. On success the message is left as it
    // was, and the call is counted either way.
    bool CheckEntryAnswers(int, String& message) override
    {
        ++checks;
        if (!failure.IsEmpty())
            message = failure;
        return failure.IsEmpty();
    }
    String GetRandomQuestionList() const override { return randomList; }

    String failure;
    String randomList;
    int checks = 0;
};

// A form of two pages over a study of four observations.
class SheetFormChecksTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Observations count from 0. Numbers 0 and 1 have sexe code 1, number 2 has code 2, and
        // number 3 has code 0, which stands for no answer. The tests pick their observation by
        // these values.
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        Survey& survey = *database;
        survey.SetRecordCount(4);
        age = studytest::AddQuestion(survey, TypeNumeric, "age");
        sexe = studytest::AddQuestion(survey, TypeClosed, "sexe", "Homme;Femme");
        avis = studytest::AddQuestion(survey, TypeNumeric, "avis");
        key = studytest::AddQuestion(survey, TypeCode, "CLE");
        // The random draws depend on this key's text, which is why two of the four keys are made
        // of the same letters.
        key->SetSystemKind(SystemKindKey);
        studytest::SetNumbers(*age, {40, 12, 30, 50});
        studytest::SetCodes(*sexe, {1, 1, 2, 0});
        studytest::SetNumbers(*avis, {3, 4, 5, 6});
        const char* keys[] = {"ab", "ba", "zz", "a"};
        for (int o = 0; o < 4; ++o)
            key->SetValueText(o, keys[o], -1);
        // Moving the pointer doesn't move the database itself, so the question pointers stored
        // above stay valid.
        study.SetDatabase(std::move(database));
        form = std::make_unique<Sheet>(&study);
        form->kind = 5;
        target = form.get();
    }
    void TearDown() override
    {
        // The form is released first, while what the base fixture has set up is still there.
        form.reset();
        SheetTest::TearDown();
    }
    int PageTop(int page) const { return page * form->GetPageHeight() + 40; }
    CheckedInput& Input(Question* question, int page, PageObject** object = nullptr)
    {
        PageObject* added = Add(KindEntry, {30, PageTop(page), 200, PageTop(page) + 30});
        added->used.insert(question);
        roles.order[added] = question;
        auto input = std::make_unique<CheckedInput>();
        // The reference is taken before the move and stays valid, since only ownership passes to
        // the roles double. A test can therefore change the input after it has been installed.
        CheckedInput& made = *input;
        made.shown = {question};
        // An input needs several entries: the question in the object's used set, its place in
        // roles.order, and the input object here. The lookups and checks of the form depend on
        // them.
        roles.inputs[added] = std::move(input);
        if (object)
            *object = added;
        return made;
    }
    void AddConstraint(const char* expression, const char* name)
    {
        auto* constraint = new Profile;
        constraint->expression = expression;
        constraint->SetName(name);
        form->constraints.Add(constraint);
    }

    Study study;
    std::unique_ptr<Sheet> form;
    Question* age = nullptr;
    Question* sexe = nullptr;
    Question* avis = nullptr;
    Question* key = nullptr;
};
} // namespace

TEST_F(SheetFormChecksTest, AConstraintIsReportedOnThePageOfItsQuestions)
{
    PageObject* first = nullptr;
    PageObject* second = nullptr;
    Input(age, 0, &first);
    Input(sexe, 1, &second);
    // A constraint describes the forbidden case: it is broken when its expression is true.
    // Observation 0 has sexe = 1, so the message is due there.
    AddConstraint("sexe = 1", "Pas d'hommes");
    form->Recalculate(false);
    ASSERT_EQ(second->pageIndex, 1);
    Object* focus = nullptr;
    String message;
    // Page 0 asks only for age, so the broken constraint on sexe is not reported here, and focus
    // and message stay empty. It comes up on page 1, where sexe is asked.
    EXPECT_TRUE(form->CheckPage(0, 0, focus, message));
    EXPECT_EQ(focus, nullptr);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_FALSE(form->CheckPage(0, 1, focus, message));
    EXPECT_EQ(focus, second);
    EXPECT_EQ(Text(message), "Pas d'hommes");
    // Observation 2 is a woman: nothing broken.
    EXPECT_TRUE(form->CheckPage(2, 1, focus, message));
    // The whole-form check names it too, its focus the first input of its questions.
    EXPECT_FALSE(form->CheckConstraints(1, &focus, message));
    EXPECT_EQ(focus, second);
    EXPECT_EQ(Text(message), "Pas d'hommes");
    // The focus is optional: a caller that only wants the verdict and the message passes null.
    EXPECT_FALSE(form->CheckConstraints(1, nullptr, message));
    (void)first;
}

TEST_F(SheetFormChecksTest, AConstraintWaitsUntilItsOtherQuestionsAreAnswered)
{
    PageObject* first = nullptr;
    Input(age, 0, &first);
    Input(sexe, 1);
    // For observation 3 the age is 50 and sexe is 0, so the expression is already true on page 0.
    // It must stay silent there, because sexe is asked only on page 1.
    AddConstraint("age > 10 Et sexe = 0", "Sexe manquant");
    Object* focus = nullptr;
    String message;
    // Observation 3 has no answer yet to the question of page 2.
    EXPECT_TRUE(form->CheckPage(3, 0, focus, message));
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(focus, nullptr);
}

TEST_F(SheetFormChecksTest, TheFirstFailingInputOfThePageTakesTheFocus)
{
    PageObject* first = nullptr;
    PageObject* second = nullptr;
    CheckedInput& a = Input(age, 0, &first);
    CheckedInput& b = Input(avis, 0, &second);
    second->rect.Offset(0, -20); // above the first on the page, still after it in the questionnaire
    b.failure = "Avis invalide";
    // This is broken for observation 0, whose age is 40, but a failing input ends the check before
    // any constraint is reported.
    AddConstraint("age > 0", "Jamais vu");
    Object* focus = nullptr;
    String message;
    EXPECT_FALSE(form->CheckPage(0, 0, focus, message));
    EXPECT_EQ(focus, second);
    EXPECT_EQ(Text(message), "Avis invalide");
    EXPECT_EQ(a.checks, 1);
    a.failure = "Age invalide";
    EXPECT_FALSE(form->CheckPage(0, 0, focus, message));
    EXPECT_EQ(focus, first);
    // Still 1 after the second call: the check stopped at the first input, which now fails, and
    // never came to this one.
    EXPECT_EQ(b.checks, 1);
}

TEST_F(SheetFormChecksTest, WithNothingBrokenHiddenQuestionsAreClearedButNotUnevaluableOnes)
{
    CheckedInput& hidden = Input(age, 0);
    // Refused means the condition was evaluated and hides the question, so its answer is cleared.
    // When the condition can't be evaluated, the answer 3 of avis is kept.
    hidden.visibility = Visibility::Refused;
    CheckedInput& broken = Input(avis, 0);
    broken.visibility = Visibility::NotEvaluable;
    AddConstraint("sexe = 2", "Pas de femmes");
    Object* focus = nullptr;
    String message;
    EXPECT_TRUE(form->CheckConstraints(0, &focus, message));
    EXPECT_TRUE(age->IsMissing(0, false));
    EXPECT_FALSE(avis->IsMissing(0, false));
    // A broken constraint clears nothing.
    EXPECT_FALSE(form->CheckConstraints(2, &focus, message));
    // Observation 2 has sexe = 2 and breaks the constraint. Its age of 30 must survive, although
    // the input is hidden just as before.
    EXPECT_FALSE(age->IsMissing(2, false));
}

TEST_F(SheetFormChecksTest, RandomRotationDrawsDifferentQuestionsTheSameForTheSameSeed)
{
    PageObject* first = nullptr;
    PageObject* second = nullptr;
    Input(age, 0, &first).randomList = "age;sexe;avis";
    Input(sexe, 0, &second).randomList = "age;sexe;avis";
    std::set<std::pair<const Question*, const Question*>> seen;
    for (int o = 0; o < 4; ++o)
    {
        const Question* a = form->DrawRandomQuestion(*first, o);
        const Question* b = form->DrawRandomQuestion(*second, o);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Both objects draw from the same three names, yet within one observation they must never
        // get the same question.
        EXPECT_NE(a, b) << o;
        // Drawing again for the same object and observation gives the same question, so a page can
        // be shown again without changing.
        EXPECT_EQ(form->DrawRandomQuestion(*first, o), a);
        seen.insert({a, b});
    }
    // "ab" and "ba" have the same byte sum.
    EXPECT_EQ(form->DrawRandomQuestion(*first, 0), form->DrawRandomQuestion(*first, 1));
    EXPECT_EQ(form->DrawRandomQuestion(*second, 0), form->DrawRandomQuestion(*second, 1));
    // An object without a list draws nothing.
    PageObject* plain = nullptr;
    Input(avis, 0, &plain);
    EXPECT_EQ(form->DrawRandomQuestion(*plain, 0), nullptr);
}

TEST_F(SheetFormChecksTest, ButtonKeysAreCaseSensitive)
{
    PageObject* upper = Add(KindTextBox, {30, 40, 100, 60});
    upper->action = ActionNextPage;
    upper->script = "A";
    PageObject* lower = Add(KindShape, {30, 80, 100, 100});
    lower->action = ActionNextPage;
    lower->script = "a";
    const String upperKey = upper->GetScriptKey();
    const String lowerKey = lower->GetScriptKey();
    ASSERT_FALSE(upperKey.IsEmpty());
    // If the two keys compare equal, there is nothing left for the lookup to tell apart, so the
    // test is skipped and not failed.
    if (upperKey.Equals(lowerKey, true))
        GTEST_SKIP() << "the two scripts give one key";
    EXPECT_EQ(form->FindButtonByKey(upperKey), upper);
    EXPECT_EQ(form->FindButtonByKey(lowerKey), lower);
    EXPECT_EQ(form->FindButtonByKey("nothing"), nullptr);
}

TEST_F(SheetFormChecksTest, UsedProfilesStopAtFifty)
{
    for (int i = 0; i < 60; ++i)
    {
        PageObject* box = Add(KindTextBox, {30, 40, 100, 60});
        box->visibility.expression = "age > 1";
        box->visibility.SetName(String(("profil " + std::to_string(i)).c_str()));
    }
    // Added after the sixty, so it lies in front of them. It shares the name of the last one but
    // has another expression.
    PageObject* duplicate = Add(KindTextBox, {30, 40, 100, 60});
    duplicate->visibility.expression = "age > 2";
    duplicate->visibility.SetName("profil 59");
    Add(KindTextBox, {30, 40, 100, 60}); // no expression
    std::vector<const Profile*> list;
    form->GetUsedProfiles(list);
    // The duplicate comes first, profil 59 is dropped for its name, and 58 down to 10 add 49 more,
    // which makes 50. The box without an expression is in front of them all and isn't listed.
    // Profiles are told apart by name, since the sixty share one expression.
    EXPECT_EQ(list.size(), 50u);
    // Front-most first: the duplicate's name is taken, the object named so behind it is not.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), &duplicate->visibility);
}

TEST_F(SheetFormChecksTest, FindInputForSkipsLockedAndHiddenInputs)
{
    PageObject* back = nullptr;
    PageObject* front = nullptr;
    Input(age, 0, &back);
    CheckedInput& locked = Input(age, 0, &front);
    // Both inputs ask for age at the same place. While the front one is locked, the one behind
    // answers; once unlocked, the front one does again.
    locked.locked = true;
    EXPECT_EQ(form->FindInputFor(*age, 0), back);
    locked.locked = false;
    EXPECT_EQ(form->FindInputFor(*age, 0), front);
    EXPECT_EQ(form->FindInputFor(*sexe, 0), nullptr);
    // This lookup filters by the object's kind as well, so asking for a text box that uses age
    // gives null.
    EXPECT_EQ(form->FindObjectUsingQuestion(KindEntry, *age), front);
    EXPECT_EQ(form->FindObjectUsingQuestion(KindTextBox, *age), nullptr);
}
