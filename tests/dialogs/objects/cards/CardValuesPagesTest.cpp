/*
 * Covers the "Tests" page of group cards and the "Tableau" page of characteristics cards, in both
 * directions: how stored properties appear as ticks, texts and disabled controls, and what OK
 * writes back. The fixture installs the group card services around the base fixture, because
 * highlighting is read through that service and not as a card property.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/cards/CardQuestionsPage.h"
#include "dialogs/objects/cards/CardValuesPages.h"
#include "sheets/groups/GroupCards.h"
#include "sheets/groups/GroupCardServices.h"

namespace {

using Values = GroupValuesPage;
using Characteristics = CharacteristicsTablePage;
using cardpagetest::CardPageTest;

class CardValuesPagesTest : public CardPageTest
{
protected:
    void SetUp() override
    {
        // The earlier service is remembered before ours replaces it, and put back only after the
        // base fixture has taken down its study and sheet.
        previous = Service<GroupCardServices>::Find();
        InstallGroupCardServices();
        CardPageTest::SetUp();
    }
    void TearDown() override
    {
        CardPageTest::TearDown();
        Service<GroupCardServices>::Install(previous);
    }
    GroupCardServices* previous = nullptr;
};

// Ticking a test has a side effect on another page's setting: property 144, which shows the
// values, goes from 0 to 1 without being touched here.
TEST_F(CardValuesPagesTest, TheTestsPageWritesItsValuesAndTicksTheContentValues)
{
    GroupObject* card = AddGroup({"SEXE", "REGION"});
    card->SetProperty(144, Variant(0));
    card->SetProperty(181, Variant(0));
    EXPECT_EQ(RunPage(KindGroupCard, "Tests",
                      [](Window& page) {
                          EXPECT_FALSE(page.IsItemChecked(Values::TestId));
                          Press(page, Values::TestId, true);
                          Press(page, Values::ColourSignificantId, true);
                      }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(181).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(144).ToInt(), 1) << "a change shows the values";
    // The page is then opened a second time to check that the stored highlighting comes back as a
    // tick.
    EXPECT_EQ(Service<GroupCardServices>::Get().GetHighlighting(*card), true);
    (void)RunPage(KindGroupCard, "Tests", [](Window& page) { EXPECT_TRUE(page.IsItemChecked(Values::ColourSignificantId)); });
}

// A stored 0 means no limit. For the minimum the box is unticked and 5 is offered as a starting
// value, while the stored maximum of 12 is ticked and shown as it is.
TEST_F(CardValuesPagesTest, TheCharacteristicsTableShowsFiveForNoMinimum)
{
    CharacteristicsObject* card = AddCharacteristics({"SEXE", "REGION"});
    card->SetProperty(183, Variant(0));
    card->SetProperty(181, Variant(0));
    card->SetProperty(185, Variant(1));
    card->SetProperty(59, Variant(12));
    EXPECT_EQ(RunPage(KindCharacteristics, "Tableau",
                      [](Window& page) {
                          EXPECT_FALSE(page.IsItemChecked(Characteristics::MinimumId));
                          EXPECT_EQ(page.GetItemText(Characteristics::MinimumCountId), "5");
                          EXPECT_TRUE(page.IsItemChecked(Characteristics::MaximumId));
                          EXPECT_EQ(page.GetItemText(Characteristics::MaximumCountId), "12");
                          // The most cited need no threshold, over-representation or sign.
                          for (int id : {Characteristics::ThresholdId, Characteristics::OverRepresentedId,
                                         Characteristics::SignId})
                              EXPECT_FALSE(Enabled(page, id)) << id;
                          // Selecting a radio button does not notify the page, so the click that
                          // follows is what makes it enable the sign control.
                          page.CheckRadio(Characteristics::MostCitedId, Characteristics::MostSpecificId,
                                          Characteristics::MostSpecificId);
                          Click(page, Characteristics::MostSpecificId);
                          EXPECT_TRUE(Enabled(page, Characteristics::SignId));
                          Press(page, Characteristics::MaximumId, false);
                          EXPECT_FALSE(Enabled(page, Characteristics::MaximumCountId));
                          Press(page, Characteristics::MinimumId, true);
                          page.SetItemText(Characteristics::MinimumCountId, "8");
                      }),
              platform::IDOK);
    // 181 records the choice of the most specific over the most cited, 183 the minimum of 8 typed
    // after ticking its box.
    EXPECT_EQ(card->GetProperty(181).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(183).ToInt(), 8);
    EXPECT_EQ(card->GetProperty(59).ToInt(), 0) << "unticked: no limit";
    EXPECT_EQ(card->GetProperty(185).ToInt(), 1) << "kept while disabled";
}

} // namespace
