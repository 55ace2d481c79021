/*
 * Runs the "Contenu" page of group and characteristics cards on a headless display and checks what
 * OK leaves in the card. Each test builds its cards through the fixture, acts on the page inside a
 * step, and reads the card's question list and rules afterwards. The thread through most of them
 * is that a question and its rules record share an index, so moving, adding or removing an entry
 * must touch both lists. Others cover several selected cards, ticks requested before the page has
 * a window, and entries whose question is not in the survey.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/cards/CardQuestionsPage.h"

namespace {

using Content = GroupContentPage;
using cardpagetest::CardPageTest;

class CardQuestionsPageTest : public CardPageTest
{
};

// The page's moves are traced through to the card: SEXE, AGE, REGION becomes SEXE, REGION, AGE
// after one step down, then SEXE, SEXE, AGE once the middle entry is given another question.
TEST_F(CardQuestionsPageTest, TheListButtonsFollowTheSelectedEntry)
{
    GroupObject* card = AddGroup({"SEXE", "AGE", "REGION"});
    // Marks AGE's record, the only one with scaleClasses at 1, so the test can tell afterwards
    // where that record went.
    card->rules[1].scaleClasses = 1;
    EXPECT_EQ(RunPage(KindGroupCard, "Contenu",
                      [](Window& page) {
                          // The page opens with the first entry selected and its question shown in
                          // the combo box, without any action by the user.
                          EXPECT_EQ(page.GetListSelection(Content::ListId), 0);
                          EXPECT_FALSE(Enabled(page, Content::UpId)) << "up on the first entry";
                          EXPECT_TRUE(Enabled(page, Content::DownId));
                          EXPECT_EQ(page.GetComboSelection(Content::QuestionId), 0);
                          SelectEntry(page, Content::ListId, 2);
                          EXPECT_TRUE(Enabled(page, Content::UpId));
                          EXPECT_FALSE(Enabled(page, Content::DownId)) << "down on the last entry";
                          // AGE moves down with its rules; REGION becomes SEXE.
                          SelectEntry(page, Content::ListId, 1);
                          Click(page, Content::DownId);
                          // The selection travels with the moved entry, so AGE is still the
                          // current one at index 2.
                          EXPECT_EQ(page.GetListSelection(Content::ListId), 2);
                          SelectEntry(page, Content::ListId, 1);
                          // Entry 0 of the combo box is SEXE, which the card already holds at
                          // index 0; the same question may stand in a card twice.
                          Choose(page, Content::QuestionId, 0);
                      }),
              platform::IDOK);
    ASSERT_EQ(card->variables.size(), 3U);
    EXPECT_EQ(card->variables[1], String("SEXE"));
    EXPECT_EQ(card->variables[2], String("AGE"));
    ASSERT_EQ(card->rules.size(), 3U);
    EXPECT_EQ(card->rules[2].scaleClasses, 1) << "the rules follow their question";
    // Index 1 still has REGION's record: giving an entry another question does not bring over the
    // mark that moved away with AGE.
    EXPECT_EQ(card->rules[1].scaleClasses, 0);
}

// With nothing left to select the list reports -1 and the remove button goes grey, so a second
// removal cannot be asked for on an empty list.
TEST_F(CardQuestionsPageTest, RemovingTheOnlyEntryEmptiesBothLists)
{
    GroupObject* card = AddGroup({"AGE"});
    EXPECT_EQ(RunPage(KindGroupCard, "Contenu",
                      [](Window& page) {
                          Click(page, Content::RemoveId);
                          EXPECT_EQ(page.GetListSelection(Content::ListId), -1);
                          EXPECT_FALSE(Enabled(page, Content::RemoveId));
                      }),
              platform::IDOK);
    EXPECT_TRUE(card->variables.empty());
    // Checked apart from the variables, because a record left behind would put the two lists out
    // of step for the next question added.
    EXPECT_TRUE(card->rules.empty());
}

// A new entry gets its rules from two places. ignoreMissing and scalesAsNumbers come from the card
// when it has at least two records that agree, otherwise from the default variable card;
// classCount comes from the default card in every case here.
TEST_F(CardQuestionsPageTest, AddTakesTheCardsCommonRulesOrTheDefaults)
{
    auto* defaults = dynamic_cast<VariableObject*>(sheet.GetDefaultObject(KindVariableCard));
    ASSERT_NE(defaults, nullptr);
    // The defaults are set to 0 where the card's records will hold 1, so the added record shows
    // which source it was filled from. The 9 serves the same purpose for the class count.
    defaults->rules.ignoreMissing = 0;
    defaults->rules.scalesAsNumbers = 0;
    defaults->rules.classCount = 9;
    struct Case
    {
        int records;
        bool sameClasses;
        int ignoreMissing;
        int scalesAsNumbers;
    };
    // One record is not enough to speak of common rules, so the third case falls back to the
    // defaults although nothing in the card disagrees.
    const Case cases[] = {
        {2, true, 1, 1},  // the two records agree: their common values
        {2, false, 0, 0}, // they differ: the defaults
        {1, true, 0, 0},  // one record: the defaults
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.records);
        GroupObject* card = c.records == 2 ? AddGroup({"SEXE", "REGION"}) : AddGroup({"SEXE"});
        for (StatisticRules& r : card->rules)
        {
            r.ignoreMissing = 1;
            r.scalesAsNumbers = 1;
        }
        // The difference is put in a field the test does not read back. ignoreMissing and
        // scalesAsNumbers still agree at 1 in both records, yet the added record gets 0 for each:
        // one differing field is enough to drop the card's values.
        if (!c.sameClasses)
            card->rules[1].numbersInClasses = 1;
        EXPECT_EQ(RunPage(KindGroupCard, "Contenu",
                          [](Window& page) {
                              Click(page, Content::AddId);
                              // The new entry is appended and selected, so the selection equals
                              // the list's count less one, for example 2 when two entries became
                              // three.
                              EXPECT_EQ(page.GetListSelection(Content::ListId),
                                        static_cast<int>(platform::SendMessage(page.GetItem(Content::ListId).GetHandle(),
                                                                               platform::LB_GETCOUNT, 0, 0)) - 1);
                          }),
                  platform::IDOK);
        ASSERT_EQ(card->variables.size(), static_cast<std::size_t>(c.records + 1));
        EXPECT_EQ(card->variables.back(), String("SEXE")) << "the survey's first question";
        const StatisticRules& added = card->rules.back();
        EXPECT_EQ(added.ignoreMissing, c.ignoreMissing);
        EXPECT_EQ(added.scalesAsNumbers, c.scalesAsNumbers);
        EXPECT_EQ(added.classCount, 9) << "the rest from the default variable card";
        // Takes the card away so that the next case opens the page on its own card alone.
        sheet.RemoveObject(card);
    }
}

// The name and the question list belong to one card, so with two selected the page shows them
// blank and disabled and OK leaves both cards' entries alone. Boxes that make sense for several
// cards are still applied.
TEST_F(CardQuestionsPageTest, TwoCardsLeaveTheListsAlone)
{
    GroupObject* first = AddGroup({"SEXE", "AGE"});
    GroupObject* second = AddGroup({"REGION"});
    first->SetSelected(true);
    second->SetSelected(true);
    EXPECT_EQ(RunPage(KindGroupCard, "Contenu",
                      [](Window& page) {
                          EXPECT_FALSE(Enabled(page, Content::NameId));
                          EXPECT_EQ(page.GetItemText(Content::NameId), String());
                          EXPECT_FALSE(Enabled(page, Content::ListId));
                          EXPECT_EQ(page.GetListSelection(Content::ListId), -1);
                          // This box is stored as property 143, the one read back from the first
                          // card below.
                          page.CheckItem(Content::DescriptionId, true);
                      }),
              platform::IDOK);
    EXPECT_EQ(first->variables.size(), 2U);
    EXPECT_EQ(second->variables.size(), 1U);
    EXPECT_EQ(first->rules.size(), 2U);
    EXPECT_EQ(first->GetProperty(143).ToInt(), 1) << "the shared boxes are still written";
}

// Other pages can ask for a tick on this page before its window exists. The request is held in the
// page object, shown once the page is made, and written to the card on OK.
TEST_F(CardQuestionsPageTest, TheNameAndTheTicksOfOtherPages)
{
    GroupObject* card = AddGroup({"SEXE"});
    // Chart is stored as 146 and table as 145. They start at 0 and 1, the opposite of what the
    // test expects at the end, so both results must come from the page.
    card->SetProperty(146, Variant(0));
    card->SetProperty(145, Variant(1));
    SteppedPropertySheet propertySheet(sheet, KindGroupCard, Literal("Tableau"));
    auto* content = CardQuestionsPage::Of(propertySheet.GetProperties(), KindGroupCard);
    ASSERT_NE(content, nullptr);
    content->RequestTick(Content::ChartId);
    EXPECT_EQ(content->ReadTick(Content::ChartId).ToInt(), 1) << "remembered before the page is made";
    // No tick was requested for this box, so the answer is an empty variant rather than 0; a
    // caller can tell "not asked" from "unticked".
    EXPECT_TRUE(content->ReadTick(Content::ValuesId).IsEmpty());
    // Set before Run, which shows the sheet and carries out the step. The lambda holds the sheet
    // by reference, and the sheet outlives it.
    propertySheet.step = [&propertySheet](PropSheet& shown) {
        ASSERT_TRUE(shown.SetActivePage(0));
        Window page = objectsheettest::PageWindow(propertySheet, 0);
        EXPECT_TRUE(page.IsItemChecked(Content::ChartId)) << "the waiting tick";
        EXPECT_TRUE(dialogtest::IsShown(page, Content::WidthsOnId));
        // The widths option depends on the table being shown, so it disappears with the table's
        // tick.
        Press(page, Content::TableId, false);
        EXPECT_FALSE(dialogtest::IsShown(page, Content::WidthsOnId));
        // Unticked first, so that the tick found after the edit can only come from the page's
        // answer to EN_CHANGE.
        page.CheckItem(Content::NameShownId, false);
        page.SetItemText(Content::NameId, "Mon groupe");
        dialogtest::Driven<Dialog>::Click(page, Content::NameId, platform::EN_CHANGE);
        EXPECT_TRUE(page.IsItemChecked(Content::NameShownId)) << "editing the name ticks its box";
    };
    EXPECT_EQ(propertySheet.Run(), platform::IDOK);
    EXPECT_EQ(card->GetProperty(146).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(145).ToInt(), 0);
    EXPECT_EQ(card->GetName(), String("Mon groupe"));
}

// DISPARUE names no question of the survey. Its entry can be selected but not moved, removed or
// given rules, while a neighbour may still move past it: AGE, DISPARUE, SEXE ends as AGE, SEXE,
// DISPARUE.
TEST_F(CardQuestionsPageTest, CharacteristicsEntriesWithoutQuestionStayPut)
{
    CharacteristicsObject* card = AddCharacteristics({"AGE", "DISPARUE", "SEXE"});
    EXPECT_EQ(RunPage(KindCharacteristics, "Contenu",
                      [](Window& page) {
                          using Characteristics = CharacteristicsContentPage;
                          SelectEntry(page, Characteristics::ListId, 1);
                          EXPECT_FALSE(Enabled(page, Characteristics::UpId)) << "no question of that name";
                          EXPECT_FALSE(Enabled(page, Characteristics::RemoveId));
                          EXPECT_FALSE(Enabled(page, Characteristics::RulesId));
                          SelectEntry(page, Characteristics::ListId, 2);
                          EXPECT_TRUE(Enabled(page, Characteristics::RulesId));
                          // The kind of reference means nothing without references, so its control
                          // is disabled along with the tick.
                          Press(page, Characteristics::ReferencesId, false);
                          EXPECT_FALSE(Enabled(page, Characteristics::ReferenceKindId));
                          // SEXE is still selected at index 2, and moving up swaps it with the
                          // entry that has no question.
                          Click(page, Characteristics::UpId);
                      }),
              platform::IDOK);
    ASSERT_EQ(card->variables.GetCount(), 3);
    EXPECT_EQ(card->variables.GetAt(1), String("SEXE"));
    EXPECT_EQ(card->variables.GetAt(2), String("DISPARUE")) << "kept as stored";
}

} // namespace
