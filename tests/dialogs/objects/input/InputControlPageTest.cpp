/*
 * Opens the "Contrôle" page on input objects and checks where each entry rule is stored. Bounds,
 * period, number of answers, automatic kind, formula and category conditions belong to the
 * question, while the not-enterable, mandatory and dynamic settings belong to the input object.
 * The tests act on the page in a step, close the sheet and then read the question's record or the
 * object's properties. Some open the page a second time to see that a stored value is shown again
 * as it was typed. With two objects selected, only the object's own rules may be written.
 */
#include "tests/dialogs/objects/input/InputPageFixture.h"

#include "dialogs/objects/input/InputControlPage.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "survey/SystemVariables.h"
#include "survey/xml/QuestionXML.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"

namespace {

using inputpagetest::InputPageTest;
using Control = InputControlPage;

bool Enabled(const Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }
bool Shown(const Window& page, int id) { return platform::IsWindowVisible(page.GetItem(id).GetHandle()); }

class InputControlPageTest : public InputPageTest
{
protected:
    // Runs the step while the page is open and returns the button that closed the sheet. With
    // newQuestion set, the page treats the question as just made, which unlocks its number of
    // answers.
    int RunControl(const std::function<void(Window&)>& step, bool newQuestion = false)
    {
        return RunQuestionPage("Contrôle", step, newQuestion);
    }
};

// Day numbers from 1 January 1900 as R gives them:
// as.numeric(as.Date("2000-01-01") - as.Date("1900-01-01")) is 36524.
TEST(StoredDatesTest, DatesAreDaysFromTheFirstOf1900AsTheAnalysisFilesCountThem)
{
    struct Case
    {
        const char* typed;
        double stored;
    };
    // Dates are read day first, so "02/01/1900" is 2 January and gives 1. Empty and unreadable
    // texts give 0, the number that 1 January 1900 itself would have.
    const Case cases[] = {
        {"01/01/2000", 36524}, {"31/12/1999", 36523}, {"02/01/1900", 1}, {"", 0}, {"pas une date", 0},
    };
    for (const Case& c : cases)
    {
        // Names the case in a failure message, since all of them share the same check.
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseStoredDate(c.typed), c.stored);
    }
}

// The page shows the random rotation of the categories and the scale
// ("Barême :") of its template; the page does not connect them to the question.
TEST_F(InputControlPageTest, ThePageHoldsTheRotationAndTheScale)
{
    AddQuestion(TypeClosed, "AVIS", "Oui;Non");
    AddInput({"AVIS"});
    EXPECT_EQ(RunControl([&](Window& page) {
                  const struct
                  {
                      int id;
                      const char* text;
                  } controls[] = {{38, "Rotation aléatoire des modalités"}, {39, "Barême :"}};
                  for (const auto& control : controls)
                  {
                      EXPECT_TRUE(Shown(page, control.id)) << control.text;
                      EXPECT_EQ(page.GetItemText(control.id), Literal(control.text)) << control.text;
                  }
                  EXPECT_TRUE(Shown(page, 40)) << "the scale's list";
              }),
              platform::IDOK);
}

TEST_F(InputControlPageTest, BoundsLeftEmptyStoreTheUnsetMarkerAndShowEmptyAgain)
{
    // The texts as typed, followed by the numbers the record must hold after OK.
    struct Case
    {
        const char* minimum;
        const char* maximum;
        double storedMinimum;
        double storedMaximum;
    };
    // Only an empty box gives the unset marker 32767; text that is no number gives 0, which is a
    // real bound. The decimal comma is accepted, so "99,5" becomes 99.5.
    const Case cases[] = {
        {"", "", 32767, 32767},
        {"10", "99,5", 10, 99.5},
        {"abc", "", 0, 32767},
    };
    Question* question = AddQuestion(TypeNumeric, "AGE");
    AddInput({"AGE"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.minimum);
        EXPECT_EQ(RunControl([&](Window& page) {
                      // A numeric question shows the bounds, and the period's boxes for dates stay
                      // hidden.
                      EXPECT_TRUE(Shown(page, Control::MinimumId));
                      EXPECT_FALSE(Shown(page, Control::StartId));
                      page.SetItemText(Control::MinimumId, c.minimum);
                      page.SetItemText(Control::MaximumId, c.maximum);
                  }),
                  platform::IDOK);
        EXPECT_EQ(question->GetRecord().MinNombre, c.storedMinimum);
        EXPECT_EQ(question->GetRecord().MaxNombre, c.storedMaximum);
    }
    // The last case left the maximum at 32767. Opening the page again must show an empty box and
    // not the marker, or the user would take it for a bound.
    EXPECT_EQ(RunControl([&](Window& page) { EXPECT_STREQ(page.GetItemText(Control::MaximumId).GetText(), ""); }),
              platform::IDOK);
}

// "Nombre de réponses possibles" of a single-answer question is 1, even when
// its record holds a number of answers from an earlier type; several-answer
// questions show theirs.
TEST_F(InputControlPageTest, TheNumberOfAnswersOfASingleAnswerQuestionIsOne)
{
    struct Case
    {
        unsigned type;
        int recorded;
        const char* shown;
    };
    // A closed question shows 1 whatever its record holds. The other two types show the recorded
    // number, except that 0 is shown as 1.
    const Case cases[] = {{TypeClosed, 2, "1"}, {TypeClosed, 0, "1"}, {TypeMultiple, 2, "2"}, {TypeOrdered, 3, "3"},
                          {TypeMultiple, 0, "1"}};
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        // The questions stay in the survey from case to case, so each round needs a new name, from
        // Q1 to Q5.
        const std::string name = "Q" + std::to_string(++made);
        Question* question = AddQuestion(c.type, name.c_str(), "A;B;C", 3);
        // Set directly in the record, so that a closed question can hold a 2 that does not fit its
        // type.
        question->GetRecord().MaxReponses = c.recorded;
        InputObject* input = AddInput({name.c_str()});
        EXPECT_EQ(RunControl([&](Window& page) {
                      EXPECT_TRUE(Shown(page, Control::CountId));
                      EXPECT_STREQ(page.GetItemText(Control::CountId).GetText(), c.shown);
                  }),
                  platform::IDOK);
        // Leaves the sheet without objects, so the next round's page works on one object and one
        // question.
        sheet.RemoveObject(input);
    }
}

TEST_F(InputControlPageTest, ThePeriodIsStoredAsDayNumbersAndShownInTheQuestionsFormat)
{
    Question* question = AddQuestion(TypeDate, "NAISSANCE");
    // The second run must show the stored day number in this format.
    question->GetRecord().Format.Set("dd/mm/yyyy");
    AddInput({"NAISSANCE"});
    EXPECT_EQ(RunControl([&](Window& page) {
                  EXPECT_TRUE(Shown(page, Control::StartId));
                  EXPECT_FALSE(Shown(page, Control::MinimumId));
                  page.SetItemText(Control::StartId, "01/01/2000");
                  // Not a date, so it is stored as 0, the same as an empty box.
                  page.SetItemText(Control::EndId, "demain");
              }),
              platform::IDOK);
    EXPECT_EQ(question->GetRecord().MinDate, 36524);
    EXPECT_EQ(question->GetRecord().MaxDate, 0);
    // The way back: 36524 is shown as "01/01/2000", and 0 as an empty box. For dates 0 means
    // unset, unlike the 32767 used for numeric bounds.
    EXPECT_EQ(RunControl([&](Window& page) {
                  EXPECT_STREQ(page.GetItemText(Control::StartId).GetText(), "01/01/2000");
                  EXPECT_STREQ(page.GetItemText(Control::EndId).GetText(), "");
              }),
              platform::IDOK);
}

TEST_F(InputControlPageTest, AnAutomaticVariableIsNotEnterable)
{
    Question* question = AddQuestion(TypeNumeric, "NUM");
    InputObject* object = AddInput({"NUM"});
    EXPECT_EQ(RunControl([&](Window& page) {
                  EXPECT_FALSE(page.IsItemChecked(Control::AutomaticId));
                  // The list of kinds can only be used while the automatic box is ticked.
                  EXPECT_FALSE(Enabled(page, Control::AutomaticKindId));
                  Tick(page, Control::AutomaticId, true);
                  // The page ticks this box by itself: a variable that is filled automatically is
                  // not typed in by the respondent.
                  EXPECT_TRUE(page.IsItemChecked(Control::NotEnterableId));
                  EXPECT_TRUE(Enabled(page, Control::AutomaticKindId));
                  // Item 1 of the list is the counter, and the same number becomes the question's
                  // system kind.
                  Choose(page, Control::AutomaticKindId, 1);
                  EXPECT_FALSE(Shown(page, Control::FormulaTextId)) << "a counter has no formula";
              }),
              platform::IDOK);
    EXPECT_EQ(question->GetSystemKind(), 1);
    // Property 73 holds the not-enterable flag of the object, so one tick has changed the question
    // and the object.
    EXPECT_EQ(object->GetProperty(73).ToInt(), 1);
    // Without the tick the question has no system kind any more, which is expressed by -1.
    EXPECT_EQ(RunControl([&](Window& page) { Tick(page, Control::AutomaticId, false); }), platform::IDOK);
    EXPECT_EQ(question->GetSystemKind(), -1);
}

// The step below only looks at the page, yet OK still passes over its controls. Each value set
// here must survive that, in the question's record as well as in the object.
TEST_F(InputControlPageTest, UntouchedBoxesKeepTheQuestionsFlags)
{
    Question* question = AddQuestion(TypeClosed, "Q", "Un;Deux;Autre");
    question->GetRecord().Attributs |= QuestionOtherPrecise;
    question->GetRecord().RestrictionMod = String("1=AGE>10");
    InputObject* object = AddInput({"Q"});
    object->dynamicItems = 1;
    EXPECT_EQ(RunControl([&](Window& page) {
                  EXPECT_TRUE(page.IsItemChecked(Control::OtherId));
                  EXPECT_TRUE(page.IsItemChecked(Control::DynamicId));
                  EXPECT_TRUE(Shown(page, Control::CountId));
                  EXPECT_FALSE(Enabled(page, Control::CountId)) << "only a new question changes its count";
              }),
              platform::IDOK);
    EXPECT_NE(question->GetRecord().Attributs & QuestionOtherPrecise, 0);
    // The conditions are optional in the record; a missing value is compared as an empty string,
    // so the check fails instead of throwing.
    EXPECT_EQ(question->GetRecord().RestrictionMod.value_or(String()), String("1=AGE>10"));
    EXPECT_EQ(object->dynamicItems, 1);
}

TEST_F(InputControlPageTest, TheCategoryConditionsAreEditedInTheirDialogWhileTheirBoxIsTicked)
{
    Question* question = AddQuestion(TypeClosed, "Q", "Un;Deux");
    InputObject* object = AddInput({"Q"});
    EXPECT_EQ(RunControl([&](Window& page) {
                  // The box is cleared and ticked again so that the button is seen in both states.
                  Tick(page, Control::DynamicId, false);
                  EXPECT_FALSE(Enabled(page, Control::DynamicButtonId));
                  Tick(page, Control::DynamicId, true);
                  ASSERT_TRUE(Enabled(page, Control::DynamicButtonId));
                  // Queued before the click, since the button opens a modal dialog and the click
                  // returns only once that is closed.
                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([] {
                      Window conditions(platform::GetActiveWindow());
                      EXPECT_EQ(conditions.GetText(), Literal("Modalités dynamiques"));
                      conditions.SetItemText(3, "1=AGE>10\r\n2=AGE<=10");
                      dialogtest::Driven<Dialog>::Click(conditions, platform::IDOK);
                  });
                  dialogtest::Driven<Dialog>::Click(page, Control::DynamicButtonId);
              }),
              platform::IDOK);
    // The text of the conditions goes to the question, while the switch that turns them on is
    // stored in the object.
    EXPECT_EQ(question->GetRecord().RestrictionMod.value_or(String()), String("1=AGE>10\r\n2=AGE<=10"));
    EXPECT_EQ(object->dynamicItems, 1);
}

TEST_F(InputControlPageTest, TheAutomaticFormulaIsEditedOnTheQuestionWhoseKindIsPutBack)
{
    AddQuestion(TypeNumeric, "AGE");
    Question* total = AddQuestion(TypeNumeric, "TOTAL");
    total->GetRecord().Basic = String("[AGE] * 2");
    // The question starts as a counter but already has a formula, so the test can tell a change of
    // kind from a change of formula.
    total->SetSystemKind(SystemKindCounter);
    AddInput({"TOTAL"});
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    // Neither a system kind nor the -1 of a question without one, so the value shows whether the
    // callback has run.
    int kindDuring = -2;
    EXPECT_EQ(RunQuestionPage(
                  "Contrôle",
                  [&](Window& page) {
                      ASSERT_TRUE(page.IsItemChecked(Control::AutomaticId));
                      EXPECT_FALSE(Enabled(page, Control::FormulaButtonId)) << "a counter has no formula";
                      // Changes the choice on the page only; the question is still a counter until
                      // the sheet is accepted, which this test never does.
                      Choose(page, Control::AutomaticKindId, 0);
                      ASSERT_TRUE(Enabled(page, Control::FormulaButtonId));
                      // The answer has to be arranged before the click that opens the dialog. This
                      // first one types a formula and cancels, so the page must keep showing
                      // "[AGE] * 2".
                      cancelled = formulatest::AnswerFormulaDialog("[AGE] * 3", platform::IDCANCEL);
                      dialogtest::Driven<Dialog>::Click(page, Control::FormulaButtonId);
                      EXPECT_EQ(page.GetItemText(Control::FormulaTextId), String("[AGE] * 2"));
                      // The callback reads the question's kind while the dialog is open, the only
                      // moment at which the temporary kind can be seen.
                      accepted = formulatest::AnswerFormulaDialog("[AGE] + 1", platform::IDOK,
                                                                  [&] { kindDuring = total->GetSystemKind(); });
                      dialogtest::Driven<Dialog>::Click(page, Control::FormulaButtonId);
                      EXPECT_EQ(page.GetItemText(Control::FormulaTextId), String("[AGE] + 1"));
                      EXPECT_TRUE(page.IsItemChecked(Control::AutomaticId)) << "the question has its formula";
                  },
                  false, platform::IDCANCEL),
              platform::IDCANCEL);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "[AGE] * 2") << "the question's formula, not the page's text";
    ASSERT_TRUE(accepted->closed);
    EXPECT_EQ(kindDuring, SystemKindBasic) << "a computed variable for the time of the dialog";
    EXPECT_EQ(total->GetSystemKind(), SystemKindCounter) << "its own kind afterwards";
    // The sheet itself was closed with Cancel, so the new formula can only have been written by
    // the formula dialog. Cancelling the page does not take it back.
    EXPECT_EQ(total->GetRecord().Basic.value_or(String()), String("[AGE] + 1")) << "the dialog's OK stores the formula";
}

TEST_F(InputControlPageTest, ANewMultipleQuestionTakesItsAnswerCount)
{
    struct Case
    {
        const char* typed;
        int stored;
    };
    // A number below 1 is raised to 1, so both "0" and "-2" store 1.
    const Case cases[] = {{"3", 3}, {"0", 1}, {"-2", 1}};
    Question* question = AddQuestion(TypeMultiple, "M", "a;b;c;d", 2);
    AddInput({"M"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // The page is opened as for a new question because the count of an existing one is locked.
        EXPECT_EQ(RunControl(
                      [&](Window& page) {
                          EXPECT_TRUE(Enabled(page, Control::CountId));
                          page.SetItemText(Control::CountId, c.typed);
                      },
                      true),
                  platform::IDOK);
        EXPECT_EQ(question->GetRecord().MaxReponses, c.stored);
    }
}

TEST_F(InputControlPageTest, TwoObjectsTakeTheEntryRulesAndLeaveTheirQuestionsAlone)
{
    Question* first = AddQuestion(TypeNumeric, "A");
    AddQuestion(TypeNumeric, "B");
    first->GetRecord().MinNombre = 5;
    InputObject* one = AddInput({"A"});
    InputObject* two = AddInput({"B"});
    // Only the first object gets property 74, so the mandatory box has two different values to
    // show and becomes indeterminate.
    one->SetProperty(74, Variant(1));
    EXPECT_EQ(RunControl([&](Window& page) {
                  EXPECT_EQ(page.GetCheckState(Control::MandatoryId), static_cast<int>(platform::BST_INDETERMINATE));
                  // The automatic kind belongs to a question, and with two objects selected no
                  // question may be changed.
                  EXPECT_FALSE(Enabled(page, Control::AutomaticId));
                  Tick(page, Control::NotEnterableId, true);
                  // With a single object an emptied box would store 32767. Here the first question
                  // must keep its minimum of 5.
                  page.SetItemText(Control::MinimumId, "");
              }),
              platform::IDOK);
    EXPECT_EQ(one->GetProperty(73).ToInt(), 1);
    EXPECT_EQ(two->GetProperty(73).ToInt(), 1);
    EXPECT_EQ(one->GetProperty(74).ToInt(), 1) << "an indeterminate box writes nothing";
    EXPECT_EQ(two->GetProperty(74).ToInt(), 0);
    EXPECT_EQ(first->GetRecord().MinNombre, 5);
}

// The missing expression does not keep the sheet open: OK still closes it, one warning is given,
// and the object's condition property stays 0.
TEST_F(InputControlPageTest, AConditionTickedWithoutExpressionIsReportedAndNotWritten)
{
    AddQuestion(TypeNumeric, "A");
    InputObject* object = AddInput({"A"});
    EXPECT_EQ(RunControl([&](Window& page) { Tick(page, Control::ConditionId, true); }), platform::IDOK);
    EXPECT_EQ(WarningCount("La définition du filtre est incomplète"), 1);
    EXPECT_EQ(object->GetProperty(3).ToInt(), 0);
}

} // namespace
