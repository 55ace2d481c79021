/*
 * Tests the rules page of a relation's property sheet, where the values belong to the variable
 * cards at the relation's two ends. The fixture makes a survey with three numeric questions,
 * helpers add cards by those names and link them, and RunRules opens the sheet, plays a step and
 * closes it. After a run the tests read the cards' rules, and in places the relation's property,
 * which reports what its ends hold. With several relations the page must tell shared values from
 * those of a single relation. Sub-dialogs are played by a step queued on the headless display
 * before they open.
 */
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/dialogs/objects/ObjectPageFixture.h"
#include "tests/dialogs/objects/ResultCardFixture.h"
#include "tests/support/StaticColour.h"

#include "core/Service.h"
#include "dialogs/objects/content/RelationRulesPage.h"
#include "dialogs/study/DictionaryDialogs.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/Relation.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "stats/StatisticRules.h"
#include "survey/QuestionTypes.h"
#include "tests/support/SurveyAnswers.h"

#include <array>
#include <memory>
#include <string>

namespace {

using objectsheettest::SteppedPropertySheet;
using Block = RulesBlock;
using Click = dialogtest::Driven<Dialog>;

// The variable card's number of the rule a relation's property 20 stands for.
constexpr int IgnoreMissingCardProperty = 182;

// The text dictionary dialog's program-wide settings, none of them used here.
class NoDictionaryFiles : public DictionarySettings
{
public:
    File GetDictionaryFolder() const override { return File(); }
    // Kept in memory, so a file name set through the service reads back from this object.
    String GetStopWordFile() const override { return stopWords; }
    void SetStopWordFile(const String& file) override { stopWords = file; }
    File MakeShortPath(const File& path) const override { return path; }
    String stopWords;
};

class RelationRulesPageTest : public objectsheettest::ObjectPageFixture<PlainStudySettings, objectsheettest::ResultsStudy>
{
protected:
    RelationRulesPageTest() : ObjectPageFixture({.sheetRoles = true}, {KindRelation}) {}

    void SetUp() override
    {
        ObjectPageFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses what was not set up.
        if (HasFatalFailure())
            return;
        DBase& survey = NewSurvey("");
        for (const char* name : {"AGE", "REVENU", "TAILLE"})
            (void)studytest::AddQuestion(survey, TypeNumeric, name);
        // The questions are added after the base set-up has run, so the sheet is bound again
        // before cards are made by their names.
        sheet.Rebind();
    }

    // The name is that of one of the three questions added in SetUp.
    VariableObject* AddCard(const char* name) { return Add<VariableObject>(name); }
    RelationObject* Relate(Object* from, Object* to) { return Add<RelationObject>(from, to); }
    // AGE - REVENU - TAILLE, two relations.
    std::array<VariableObject*, 3> ThreeRelatedCards()
    {
        // REVENU is an end of both relations, while AGE and TAILLE are each an end of one, so the
        // middle card is reached through either relation.
        const std::array<VariableObject*, 3> cards = {AddCard("AGE"), AddCard("REVENU"), AddCard("TAILLE")};
        Relate(cards[0], cards[1]);
        Relate(cards[1], cards[2]);
        return cards;
    }
    static void ChooseType(Window& page, int type)
    {
        // Setting a combo's selection from code sends no CBN_SELCHANGE, so the notification
        // follows by hand; without it the page would not learn of the new type.
        page.SetComboSelection(RelationRulesPage::BlockBase + Block::TypeSelector, type);
        Click::Click(page, RelationRulesPage::BlockBase + Block::TypeSelector, platform::CBN_SELCHANGE);
    }
    // Plays the step on page 1, which is also checked to be the page the sheet starts on. The
    // closing button is read from the member button at the time of the call, so a test that needs
    // Cancel sets it beforehand, and it stays set for later runs of that test.
    int RunRules(const std::function<void(Window&)>& step)
    {
        SteppedPropertySheet propertySheet(sheet, KindRelation, Literal("Calcul"));
        EXPECT_EQ(propertySheet.GetStartPage(), 1);
        return RunOn(propertySheet, 1, step, button);
    }
    unsigned button = platform::IDOK;
    NoDictionaryFiles dictionaries;
    // Declared after dictionaries because it is given that member's address: members are destroyed
    // in reverse order, so the service goes before the object it points to.
    ScopedService<DictionarySettings> dictionariesService{&dictionaries};
};

// A sub-dialog of the rules block: the block's type that shows its button,
// what is typed in it, the button that closes it with the value, and the
// relation's property it gives with the value the ends' rules then hold.
struct SubDialogCase
{
    const char* name;
    int type;
    // The box that enables the button; -1 for none.
    int box;
    // An offset within the block, like box: the control's id on the page is BlockBase plus this
    // number.
    int button;
    std::function<void(Window&)> set;
    unsigned confirm;
    // The dialog has only a close button, which keeps what is typed.
    bool closeKeeps;
    int property;
    // Gives the stored value as text, so that flags, numbers and lists all go through the same
    // comparison.
    std::function<String(const StatisticRules&)> held;
    const char* expected;
    // The relation's reading of it.
    const char* read;
};

// What is stored can differ from what is typed: ^t; becomes a tab and a semicolon, ### becomes an
// empty text, and the two grouping lines are joined by a semicolon while the last line break is
// dropped. The relation may also word a value differently from its cards, as with 3.5% against
// 3.5.
const SubDialogCase SubDialogCases[] = {
    {"separators", 3, -1, Block::Separators, [](Window& inner) { inner.SetItemText(5, "^t;"); }, platform::IDOK, false,
     36, [](const StatisticRules& r) { return r.wordSeparators; }, "\t;", "\t;"},
    {"answer separators", 3, -1, Block::Separators, [](Window& inner) { inner.SetItemText(6, "###"); }, platform::IDOK,
     false, 37, [](const StatisticRules& r) { return r.answerSeparators; }, "", ""},
    {"text dictionary", 3, -1, Block::TextDictionaries,
     [](Window& inner) { inner.SetCheckState(3, platform::BST_CHECKED); }, platform::IDCANCEL, true, 33,
     [](const StatisticRules& r) { return Variant(r.ignoreStopWords).ToString(); }, "1", "1"},
    {"grouping rules", 0, Block::Grouping, Block::GroupingButton,
     [](Window& inner) { inner.SetItemText(5, "A = \"1\" = \"2\"\r\n10-20\r\n"); }, platform::IDOK, false, 55,
     [](const StatisticRules& r) { return r.items; }, "A = \"1\" = \"2\";10-20", "A = \"1\" = \"2\";10-20"},
    {"simplification", 0, Block::Simplify, Block::SimplifyButton, [](Window& inner) { inner.SetItemText(14, "25"); }, platform::IDOK,
     false, 53, [](const StatisticRules& r) { return Variant(r.maxRows).ToString(); }, "25", "25"},
    {"simplification percentage", 0, Block::Simplify, Block::SimplifyButton,
     [](Window& inner) {
         // The box is checked before the percentage is typed. The decimal comma in 3,5 is accepted
         // and the number 3.5 is stored.
         inner.CheckItem(9, true);
         inner.SetItemText(10, "3,5");
     },
     platform::IDOK, false, 51, [](const StatisticRules& r) { return Variant(r.minPercentage).ToString(); }, "3.5", "3.5%"},
};

TEST_F(RelationRulesPageTest, TheRulesGoToBothEndVariablesOfTheRelation)
{
    VariableObject* age = AddCard("AGE");
    VariableObject* income = AddCard("REVENU");
    RelationObject* relation = Relate(age, income);
    // Both cards start from 0, so the page opens unchecked and a 1 read afterwards comes from this
    // run.
    age->SetProperty(IgnoreMissingCardProperty, Variant(0));
    income->SetProperty(IgnoreMissingCardProperty, Variant(0));
    EXPECT_EQ(RunRules([&](Window& page) {
                  EXPECT_EQ(page.GetCheckState(RelationRulesPage::IgnoreMissingId), 0);
                  page.SetCheckState(RelationRulesPage::IgnoreMissingId, platform::BST_CHECKED);
                  EXPECT_TRUE(platform::IsWindowEnabled(
                      page.GetItem(RelationRulesPage::BlockBase + Block::ClassLimits).GetHandle()));
              }),
              platform::IDOK);
    EXPECT_EQ(relation->GetProperty(20).ToInt(), 1);
    EXPECT_EQ(age->GetProperty(IgnoreMissingCardProperty).ToInt(), 1);
    EXPECT_EQ(income->GetProperty(IgnoreMissingCardProperty).ToInt(), 1);
}

TEST_F(RelationRulesPageTest, TheClassLimitsAndCodeHintsAreBlue)
{
    (void)Relate(AddCard("AGE"), AddCard("REVENU"));
    EXPECT_EQ(RunRules([&](Window& page) {
                  // Pins the two ids that the loop below uses as plain numbers, so a moved control
                  // is reported here and not just as a wrong colour.
                  EXPECT_EQ(RelationRulesPage::BlockBase + Block::LimitsHint, 20);
                  EXPECT_EQ(RelationRulesPage::BlockBase + Block::CodeHint, 28);
                  // A Windows colour value keeps red in its lowest byte and blue in its third, so
                  // 0xFF0000 is pure blue.
                  for (const int id : {20, 28})
                      EXPECT_EQ(StaticTextColour(page.GetHandle(), page.GetItem(id).GetHandle()), 0xFF0000u) << id;
                  // The counter-check: a control that is not a hint must keep its default colour,
                  // so a page that coloured everything would fail.
                  EXPECT_EQ(StaticTextColour(page.GetHandle(), page.GetItem(RelationRulesPage::IgnoreMissingId).GetHandle()),
                            StaticColourUntouched);
              }),
              platform::IDOK);
}

// The code characters typed reach both ends as the characters they name, and
// a class width as typed, scaled once by the cards; both read back as typed.
TEST_F(RelationRulesPageTest, CodeCharactersAndClassWidthReachTheEndsAsTyped)
{
    VariableObject* age = AddCard("AGE");
    VariableObject* income = AddCard("REVENU");
    (void)Relate(age, income);
    EXPECT_EQ(RunRules([&](Window& page) {
                  ChooseType(page, 4);
                  page.SetCheckState(RelationRulesPage::BlockBase + Block::CodeCharactersOn, platform::BST_CHECKED);
                  page.SetItemText(RelationRulesPage::BlockBase + Block::CodeCharacters, "1;3-5");
                  page.SetItemText(RelationRulesPage::BlockBase + Block::MeanClassWidth, "0,57");
              }),
              platform::IDOK);
    for (const VariableObject* card : {age, income})
    {
        // Character n is bit n - 1: 1 sets bit 0 and 3-5 sets bits 2 to 4, which gives 0b11101.
        EXPECT_EQ(card->rules.codeCharacters, 0b11101);
        // Stored in hundredths, 0.57 x 100 = 57; scaling on the page as well as in the card would
        // give 5700.
        EXPECT_EQ(card->rules.sdClassWidth, 57);
    }
    // The second run changes nothing and closes with OK, so the page writes back what it has just
    // loaded. The values must survive that round trip without being scaled or shifted again.
    EXPECT_EQ(RunRules([&](Window& page) {
                  EXPECT_EQ(page.GetCheckState(RelationRulesPage::BlockBase + Block::CodeCharactersOn),
                            platform::BST_CHECKED);
                  EXPECT_EQ(std::string(page.GetItemText(RelationRulesPage::BlockBase + Block::CodeCharacters).GetText()),
                            Block::FormatCodeCharacters(0b11101).GetText());
                  // Typed with a comma, the width is shown again with a point.
                  EXPECT_EQ(std::string(page.GetItemText(RelationRulesPage::BlockBase + Block::MeanClassWidth).GetText()),
                            "0.57");
              }),
              platform::IDOK);
    EXPECT_EQ(age->rules.codeCharacters, 0b11101);
    EXPECT_EQ(age->rules.sdClassWidth, 57);
}

TEST_F(RelationRulesPageTest, WithTwoRelationsTheValuesOfOneRelationAreDisabled)
{
    (void)ThreeRelatedCards();
    // With a single relation the class limits are enabled, as the first test shows; here the
    // second relation must turn them off along with the other boxes listed.
    EXPECT_EQ(RunRules([&](Window& page) {
                  for (int offset : {Block::ClassLimits, Block::CodeCharactersOn, Block::CodeDictionaryOn,
                                     Block::CustomPeriods})
                      EXPECT_FALSE(
                          platform::IsWindowEnabled(page.GetItem(RelationRulesPage::BlockBase + offset).GetHandle()))
                          << offset;
              }),
              platform::IDOK);
}

// Each button of the block opens its sub-dialog on the relation's value;
// what it gives reaches both end cards on OK of the sheet, and neither its
// Cancel nor the sheet's keeps anything.
TEST_F(RelationRulesPageTest, TheSubDialogsStoreTheirPropertyInBothEnds)
{
    for (const SubDialogCase& c : SubDialogCases)
    {
        SCOPED_TRACE(c.name);
        VariableObject* age = AddCard("AGE");
        VariableObject* income = AddCard("REVENU");
        RelationObject* relation = Relate(age, income);
        const String before = c.held(age->rules);
        // If a card's default were already the expected text, the final checks would pass even
        // though nothing had been stored.
        ASSERT_NE(before, String(c.expected));
        // One full pass through both dialogs: inner is the button that closes the sub-dialog,
        // outer the one that closes the sheet.
        const auto run = [&](unsigned inner, unsigned outer) {
            int opened = 0;
            button = outer;
            (void)RunRules([&](Window& page) {
                ChooseType(page, c.type);
                if (c.box >= 0)
                {
                    page.CheckItem(RelationRulesPage::BlockBase + c.box, true);
                    Click::Click(page, RelationRulesPage::BlockBase + c.box);
                }
                EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(RelationRulesPage::BlockBase + c.button).GetHandle()));
                // Queued before the click, because the sub-dialog opens and runs within that
                // click; by the time the step is played, the active window is the sub-dialog.
                static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                    Window shown(platform::GetActiveWindow());
                    ++opened;
                    c.set(shown);
                    Click::Click(shown, inner);
                });
                Click::Click(page, RelationRulesPage::BlockBase + c.button);
            });
            // Without this count a button that opened nothing would pass the Cancel checks, which
            // expect an unchanged value.
            EXPECT_EQ(opened, 1);
        };
        // Where closing keeps the text, IDCANCEL is the confirming button, so there is no way to
        // discard the input and nothing to check here.
        if (!c.closeKeeps)
        {
            run(platform::IDCANCEL, platform::IDOK);
            EXPECT_EQ(objectsheettest::Utf8(c.held(age->rules)), objectsheettest::Utf8(before)) << "the dialog's Cancel keeps";
        }
        run(c.confirm, platform::IDCANCEL);
        EXPECT_EQ(objectsheettest::Utf8(c.held(age->rules)), objectsheettest::Utf8(before)) << "the sheet's Cancel keeps";
        // The storing run comes last, since the cancelled runs before it compare with the value
        // the card started with.
        run(c.confirm, platform::IDOK);
        EXPECT_EQ(objectsheettest::Utf8(c.held(age->rules)), c.expected);
        EXPECT_EQ(objectsheettest::Utf8(c.held(income->rules)), c.expected);
        EXPECT_EQ(objectsheettest::Utf8(relation->GetProperty(c.property).ToString()), c.read)
            << "the relation reads what its ends hold";
        // The relation is removed before the cards it links. The next case then starts with a
        // single relation, for which both values and boxes behave as the table expects.
        for (Object* object : {static_cast<Object*>(relation), static_cast<Object*>(age), static_cast<Object*>(income)})
            sheet.RemoveObject(object);
    }
}

// With several relations the shared values still open; the code
// dictionary, a single relation's own box, does not.
TEST_F(RelationRulesPageTest, SeveralRelationsShareTheSubDialogsButNotTheCodeDictionary)
{
    const auto [age, income, size] = ThreeRelatedCards();
    // The first relation joins 4 and 4 and the second 4 and 9, so the relations have no common row
    // limit to show.
    age->rules.maxRows = 4;
    income->rules.maxRows = 4;
    size->rules.maxRows = 9;
    std::string shown;
    EXPECT_EQ(RunRules([&](Window& page) {
                  ChooseType(page, 4);
                  EXPECT_FALSE(platform::IsWindowEnabled(
                      page.GetItem(RelationRulesPage::BlockBase + Block::CodeDictionaryButton).GetHandle()));
                  ChooseType(page, 0);
                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                      Window inner(platform::GetActiveWindow());
                      shown = objectsheettest::Utf8(inner.GetItemText(14));
                      // Only field 6 is typed in. Field 14 still reads ### on OK, and that must
                      // count as no change, not as a value for the cards.
                      inner.SetItemText(6, "2");
                      Click::Click(inner, platform::IDOK);
                  });
                  Click::Click(page, RelationRulesPage::BlockBase + Block::SimplifyButton);
              }),
              platform::IDOK);
    EXPECT_EQ(shown, "###") << "the relations disagree on the row limit";
    // The shared value reaches all three cards, the middle one through both of its relations.
    for (VariableObject* card : {age, income, size})
        EXPECT_EQ(card->rules.minCount, 2);
    EXPECT_EQ(age->rules.maxRows, 4) << "a value they disagree on stays each card's";
    EXPECT_EQ(size->rules.maxRows, 9);
}

} // namespace
