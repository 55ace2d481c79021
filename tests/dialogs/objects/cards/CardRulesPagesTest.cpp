/*
 * Checks how the "Calcul" pages carry statistic rules between their controls and the records of
 * group, variable and characteristics cards. A change made for all questions goes to each record,
 * a control left indeterminate writes nothing, and a choice of one question leads to a dialog that
 * edits that record alone. Tests that open such an inner dialog queue a step on the headless
 * display first, then click the button that opens it. The type selector keeps its state outside
 * any page, so SetUp puts it back to 0.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "dialogs/objects/cards/CardRulesPages.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "platform/win/Input.h"
#include "tests/dialogs/objects/DocumentDialogsRecorder.h"

#include <string>
#include <vector>

namespace {

using Rules = GroupRulesPage;
using Block = RulesBlock;
using cardpagetest::CardPageTest;

// Group page ids are counted from the start of its rules block. Two boxes sit just below it: T - 2
// stands for ignoreMissing and T - 1 for ignoreNotConcerned.
constexpr int T = Rules::BlockBase;

class CardRulesPagesTest : public CardPageTest
{
protected:
    void SetUp() override
    {
        CardPageTest::SetUp();
        // This state belongs to the class, not to a page, so a type chosen in one test would
        // otherwise still be in force when the next test opens its page.
        RulesBlock::SelectorState() = 0;
    }
};

// Two fields are followed at once. scalesAsNumbers is ticked on the page and reaches all three
// records; ignoreMissing differs between them (1, 0, 1), shows as indeterminate and must come back
// unchanged.
TEST_F(CardRulesPagesTest, AllQuestionsTakeTheRulesTickedForThem)
{
    GroupObject* card = AddGroup({"SEXE", "REGION", "AGE"});
    // All records start at 0 so that the 1 found in each afterwards must have been written by the
    // page.
    for (StatisticRules& r : card->rules)
        r.scalesAsNumbers = 0;
    card->rules[1].ignoreMissing = 0;
    EXPECT_EQ(RunPage(KindGroupCard, "Calcul",
                      [](Window& page) {
                          EXPECT_TRUE(dialogtest::IsShown(page, Rules::RulesForId)) << "one card";
                          EXPECT_EQ(page.GetComboSelection(Rules::RulesForId), 0);
                          EXPECT_EQ(page.GetItemText(Rules::RulesForId), Literal("Toutes les variables"));
                          EXPECT_EQ(page.GetCheckState(T - 2), platform::BST_INDETERMINATE) << "the records differ";
                          Choose(page, T + Block::TypeSelector, 1);
                          Press(page, T + Block::ScalesAsNumbers, true);
                      }),
              platform::IDOK);
    for (const StatisticRules& r : card->rules)
        EXPECT_EQ(r.scalesAsNumbers, 1);
    EXPECT_EQ(card->rules[1].ignoreMissing, 0) << "left indeterminate: each keeps its own";
    EXPECT_EQ(card->rules[0].ignoreMissing, 1);
}

// The recorder stands in for the application's dialogs and notes which tips were asked for. Both
// boxes are changed, but only unticking the first one asks for a tip, so the list holds a single
// name.
TEST_F(CardRulesPagesTest, IgnoringNonResponsesShowsItsTip)
{
    DocumentDialogsRecorder recorder;
    // Scoped, so the recorder is withdrawn at the end of the test and no later test reaches a
    // destroyed object.
    ScopedService<DocumentDialogs> installed{&recorder};
    AddGroup({"SEXE"});
    (void)RunPage(KindGroupCard, "Calcul", [](Window& page) {
        Press(page, T - 2, false);
        Press(page, T - 1, true);
    });
    EXPECT_EQ(recorder.tips, std::vector<std::string>{"IgnorerNonRéponses"}) << "only \"Les non-réponses\"";
}

// A variable card has one rules record rather than a list, and its block starts at another id. The
// grouping text "3;1" goes into the dialog and must come out the same when OK is pressed with
// nothing changed.
TEST_F(CardRulesPagesTest, AVariableCardOfAClosedQuestionRegroupsItsCategories)
{
    VariableObject* card = AddCard("REGION");
    card->rules.simplifyFlags |= 1;
    card->rules.items = "3;1";
    String caption;
    (void)RunPage(KindVariableCard, "Calcul", [&caption](Window& page) {
        constexpr int base = 10; // the variable card's rules block
        // Queued before the click, because Click does not return until the inner dialog closes.
        // The step finds that dialog as the active window, notes its caption and presses OK.
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&caption] {
            Window inner(platform::GetActiveWindow());
            caption = inner.GetText();
            dialogtest::Driven<Dialog>::Click(inner, platform::IDOK);
        });
        Click(page, base + Block::GroupingButton);
    });
    EXPECT_EQ(caption, Literal("Regrouper / ordonner les modalités"));
    EXPECT_EQ(card->rules.items, String("3;1")) << "the pages give the same text back";
}

// Entry 0 of the combo box means all questions, so question i sits at entry i + 1: entry 2 is
// REGION, whose record is rules[1].
TEST_F(CardRulesPagesTest, RulesForOneQuestionChangeOnlyItsRecord)
{
    GroupObject* card = AddGroup({"SEXE", "REGION"});
    bool driven = false;
    EXPECT_EQ(RunPage(KindGroupCard, "Calcul",
                      [&driven](Window& page) {
                          Choose(page, Rules::RulesForId, 2);
                          EXPECT_TRUE(dialogtest::IsShown(page, Rules::QuestionRulesId));
                          EXPECT_FALSE(dialogtest::IsShown(page, T + Block::TypeSelector)) << "the block hides";
                          EXPECT_FALSE(dialogtest::IsShown(page, T - 2));
                          static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&driven] {
                              Window inner(platform::GetActiveWindow());
                              // ignoreMissing starts at 1 in a new record, so unticking it here
                              // makes the edited record differ from the untouched one.
                              inner.CheckItem(StatisticRulesDialog::IgnoreMissingId, false);
                              driven = true;
                              dialogtest::Driven<Dialog>::Click(inner, platform::IDOK);
                          });
                          Click(page, Rules::QuestionRulesId);
                          // Going back to all questions brings the block into view again, and the
                          // choice of one question afterwards must not undo what the dialog
                          // changed.
                          Choose(page, Rules::RulesForId, 0);
                          EXPECT_TRUE(dialogtest::IsShown(page, T + Block::TypeSelector));
                          Choose(page, Rules::RulesForId, 2);
                      }),
              platform::IDOK);
    // Without this the test could pass over a dialog that never opened, since nothing in the
    // queued step would have been checked.
    EXPECT_TRUE(driven);
    ASSERT_EQ(card->rules.size(), 2U);
    EXPECT_EQ(card->rules[1].ignoreMissing, 0);
    EXPECT_EQ(card->rules[0].ignoreMissing, 1) << "the other question keeps its rules";
}

// The second question is REGION in each case, so only the first can account for the type shown: 5
// for a date, 2 for a number, 0 for a closed question. The date grouping appears for type 5 alone.
TEST_F(CardRulesPagesTest, TheFirstQuestionChoosesTheTypeShown)
{
    struct Case
    {
        const char* first;
        int type;
    };
    const Case cases[] = {{"QUAND", 5}, {"AGE", 2}, {"SEXE", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        GroupObject* card = AddGroup({c.first, "REGION"});
        (void)RunPage(KindGroupCard, "Calcul", [&c](Window& page) {
            EXPECT_EQ(page.GetComboSelection(T + Block::TypeSelector), c.type);
            EXPECT_EQ(dialogtest::IsShown(page, T + Block::GroupDates), c.type == 5);
        });
        // Removed so that the next case's page opens on its own card and not on this one.
        sheet.RemoveObject(card);
    }
}

// With two cards selected, fields that agree can be edited together while differing ones show as
// unknown. Only what the user fills in is written, here a row limit of 30, and each card keeps its
// own flags, minimum count and grouping text.
TEST_F(CardRulesPagesTest, TwoCardsShareTheBlockAndTheSimplificationHolder)
{
    GroupObject* first = AddGroup({"SEXE"});
    GroupObject* second = AddGroup({"REGION"});
    first->SetSelected(true);
    second->SetSelected(true);
    // The flags 2 and 8 are both set but unlike, so the tick is neither on nor off; the minimum
    // counts 3 and 7 likewise have no common value to show.
    first->rules[0].simplifyFlags = 2;
    first->rules[0].minCount = 3;
    second->rules[0].simplifyFlags = 8;
    second->rules[0].minCount = 7;
    second->rules[0].items = "1;2";
    EXPECT_EQ(RunPage(KindGroupCard, "Calcul",
                      [](Window& page) {
                          EXPECT_FALSE(dialogtest::IsShown(page, Rules::RulesForId)) << "several cards";
                          EXPECT_EQ(page.GetCheckState(T + Block::Simplify), platform::BST_INDETERMINATE);
                          EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(T + Block::ClassLimits).GetHandle()));
                          static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([] {
                              Window inner(platform::GetActiveWindow());
                              EXPECT_EQ(inner.GetItemText(6), "###") << "the minimum counts differ";
                              EXPECT_EQ(inner.GetCheckState(5), platform::BST_INDETERMINATE);
                              // Item 14 is the row limit, stored as maxRows; it is the one value
                              // entered, and both cards receive it.
                              inner.SetItemText(14, "30");
                              dialogtest::Driven<Dialog>::Click(inner, platform::IDOK);
                          });
                          // The box is kept indeterminate so that OK leaves the flags as they
                          // were, 2 in one card and 8 in the other.
                          page.SetCheckState(T + Block::Simplify, platform::BST_INDETERMINATE);
                          Click(page, T + Block::SimplifyButton);
                      }),
              platform::IDOK);
    EXPECT_EQ(first->rules[0].minCount, 3) << "an unknown value is not written";
    EXPECT_EQ(second->rules[0].minCount, 7);
    EXPECT_EQ(first->rules[0].maxRows, 30);
    EXPECT_EQ(second->rules[0].maxRows, 30);
    EXPECT_EQ(second->rules[0].items, String("1;2")) << "the grouping rules are one card's";
    EXPECT_EQ(first->rules[0].simplifyFlags, 2);
    EXPECT_EQ(second->rules[0].simplifyFlags, 8);

    (void)RunPage(KindGroupCard, "Calcul", [](Window& page) { Press(page, T + Block::Simplify, false); });
    // A definite state is different from an indeterminate one: it replaces the flags of both cards
    // with 0.
    EXPECT_EQ(first->rules[0].simplifyFlags, 0) << "unticked: no simplification";
    EXPECT_EQ(second->rules[0].simplifyFlags, 0);
}

// The page can also be applied to the default object that holds the style of new cards. In that
// mode it succeeds but writes no rule, neither to the default object nor to the card on the sheet.
TEST_F(CardRulesPagesTest, StyleModeWritesNoRule)
{
    auto* style = dynamic_cast<GroupObject*>(sheet.GetDefaultObject(KindGroupCard));
    ASSERT_NE(style, nullptr);
    // The default object is given one record so that there is something a wrong write would
    // change.
    style->rules.assign(1, StatisticRules());
    style->rules[0].scalesAsNumbers = 0;
    GroupObject* card = AddGroup({"SEXE"});
    card->rules[0].scalesAsNumbers = 0;
    objectsheettest::SteppedPropertySheet propertySheet(sheet, KindGroupCard, Literal("Calcul"));
    // The page applied for the default-style object writes nothing of the rules.
    GroupRulesPage page(propertySheet.GetProperties());
    // Called directly on a page that was never shown, so the result does not depend on its
    // controls.
    EXPECT_TRUE(page.ApplyToObjects(KindGroupCard, true, false));
    EXPECT_EQ(style->rules[0].scalesAsNumbers, 0);
    EXPECT_EQ(card->rules[0].scalesAsNumbers, 0);
}

// The characteristics page uses the same block as the group page but starts it at its own
// BlockBase, so ids must be counted from that constant and not from T.
TEST_F(CardRulesPagesTest, CharacteristicsRulesUseTheirOwnNumbers)
{
    CharacteristicsObject* card = AddCharacteristics({"AGE", "SEXE"});
    for (StatisticRules& r : card->rules)
        r.numbersInClasses = 0;
    EXPECT_EQ(RunPage(KindCharacteristics, "Calcul",
                      [](Window& page) {
                          constexpr int base = CharacteristicsRulesPage::BlockBase;
                          EXPECT_EQ(page.GetComboSelection(base + Block::TypeSelector), 2) << "AGE is numeric";
                          Press(page, base + Block::NumberClasses, true);
                          // The box just below the block is ignoreNotConcerned, the same distance
                          // from the base as on the group page.
                          Press(page, base - 1, true);
                      }),
              platform::IDOK);
    // Both records are checked: the number classes reach SEXE as well, although AGE alone decided
    // which type was shown.
    for (const StatisticRules& r : card->rules)
    {
        EXPECT_EQ(r.numbersInClasses, 1);
        EXPECT_EQ(r.ignoreNotConcerned, 1);
    }
}

} // namespace
