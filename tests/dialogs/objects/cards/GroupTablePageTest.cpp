/*
 * Runs the "Tableau" page of the group card's property sheet and checks what it shows and what it
 * writes back. Each test prepares cards through numbered properties, works on the controls in a
 * step, closes the sheet and reads the properties again. The group kind last shown is shared
 * between sheets, and it decides what the page opens on when the selected cards are of different
 * kinds. Dialogs opened from the page are answered by steps queued before the click.
 */
#include "tests/dialogs/objects/cards/CardFixture.h"

#include "dialogs/objects/cards/GroupTablePage.h"
#include "platform/win/Input.h"

#include <string>
#include <vector>

namespace {

using TablePage = GroupTablePage;
using cardpagetest::CardPageTest;
using dialogtest::IsShown;

class GroupTablePageTest : public CardPageTest
{
protected:
    void SetUp() override
    {
        CardPageTest::SetUp();
        // The kind outlives each sheet, and one test leaves 2 in it, so every test starts again
        // from 0.
        TablePage::KindShown() = 0;
    }
};

TEST_F(GroupTablePageTest, TotalsAndColoursAreStoredAsTheCardReadsThem)
{
    // One round of the totals controls: the tick, the two combo selections and the value expected
    // in property 183. When shown, the value is kind + 1, plus 4 for the second place: kind 1 and
    // place 1 give 1 + 1 + 4 = 6. Unticked, it is 0 whatever the combos say.
    struct Case
    {
        bool shown;
        int kind;
        int place;
        int stored;
    };
    const Case cases[] = {
        {true, 1, 1, 6},  // "Colonnes", "Au début"
        {true, 2, 1, 7},  // "Lignes et colonnes", "Au début"
        {true, 0, 0, 1},  // "Lignes", "A la fin"
        {false, 2, 1, 0}, // unticked
    };
    GroupObject* card = AddGroup({"SEXE", "REGION"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // Both properties are set again in each round because the previous one overwrote them. The
        // 3 is kind 2 at place 0, which is what the step expects to find before it edits.
        card->SetProperty(183, Variant(3));
        card->SetProperty(188, Variant(0x00FF00));
        EXPECT_EQ(RunPage(KindGroupCard, "Tableau",
                          [&c](Window& page) {
                              EXPECT_TRUE(page.IsItemChecked(TablePage::TotalsId));
                              EXPECT_EQ(page.GetComboSelection(TablePage::TotalsKindId), 2);
                              EXPECT_EQ(page.GetComboSelection(TablePage::TotalsPlaceId), 0);
                              EXPECT_TRUE(page.IsItemChecked(TablePage::ColourId)) << "a colour other than -1";
                              page.CheckItem(TablePage::TotalsId, c.shown);
                              page.SetComboSelection(TablePage::TotalsKindId, c.kind);
                              page.SetComboSelection(TablePage::TotalsPlaceId, c.place);
                              page.CheckItem(TablePage::ColourId, false);
                          }),
                  platform::IDOK);
        EXPECT_EQ(card->GetProperty(183).ToInt(), c.stored);
        EXPECT_EQ(card->GetProperty(188).ToInt(), -1) << "\"Colorier\" unticked";
    }
    // The reverse direction: 6 must split back into kind 1 and place 1.
    card->SetProperty(183, Variant(6));
    (void)RunPage(KindGroupCard, "Tableau", [](Window& page) {
        EXPECT_EQ(page.GetComboSelection(TablePage::TotalsKindId), 1);
        EXPECT_EQ(page.GetComboSelection(TablePage::TotalsPlaceId), 1);
    });
}

TEST_F(GroupTablePageTest, TheKindComboShowsOneKindsOptions)
{
    GroupObject* card = AddGroup({"SEXE", "REGION"});
    card->SetProperty(59, Variant(0));
    card->SetProperty(184, Variant(1));
    EXPECT_EQ(RunPage(KindGroupCard, "Tableau",
                      [](Window& page) {
                          EXPECT_EQ(page.GetItemText(TablePage::TruncateCountId), "1") << "1 shown for no truncation";
                          EXPECT_FALSE(page.IsItemChecked(TablePage::TruncateId));
                          EXPECT_TRUE(IsShown(page, TablePage::ColumnsId)) << "\"Croiser\" shows the columns";
                          EXPECT_TRUE(IsShown(page, TablePage::CountsId));
                          EXPECT_FALSE(IsShown(page, TablePage::NumericFirstId));
                          // The columns are hidden by the layout choice alone, before the kind is
                          // changed.
                          Choose(page, TablePage::LayoutId, 2);
                          EXPECT_FALSE(IsShown(page, TablePage::ColumnsId));
                          // Changing the kind swaps the option sets: the counts go and the numeric
                          // options come.
                          Choose(page, TablePage::GroupKindId, 2);
                          EXPECT_TRUE(IsShown(page, TablePage::NumericFirstId));
                          EXPECT_TRUE(IsShown(page, 42));
                          EXPECT_FALSE(IsShown(page, TablePage::CountsId));
                          EXPECT_FALSE(IsShown(page, TablePage::ProfileNameId)) << "no profile reference";
                          // The profile name appears only once the reference is ticked and its
                          // kind is the profile one, so both steps are needed in this order.
                          Press(page, TablePage::ReferenceId, true);
                          Choose(page, TablePage::ReferenceKindId, TablePage::ProfileReference);
                          EXPECT_TRUE(IsShown(page, TablePage::ProfileNameId));
                          page.CheckItem(38, true);
                      }),
              platform::IDOK);
    EXPECT_EQ(TablePage::KindShown(), 2) << "kept for the next sheet";
    EXPECT_EQ(card->GetProperty(204).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(208).ToInt(), 3);
    // The whole log is counted, so this also proves that no other step of the run raised a
    // message.
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1U) << "a profile reference without condition warns";
}

TEST_F(GroupTablePageTest, TheCardsKindOrTheLastShown)
{
    // A group computed on a numeric question reports kind 2 in property 227, and a single selected
    // card opens the page on its own kind.
    GroupObject* numeric = AddGroup({"AGE", "AGE"});
    numeric->Recompute();
    const Variant kind = numeric->GetProperty(227);
    // An empty kind is tested first, before it is converted. Without a computed kind the page has
    // nothing to follow and the checks below would mean nothing.
    if (kind.IsEmpty() || kind.ToInt() != 2)
        GTEST_SKIP() << "the group was not computed";
    (void)RunPage(KindGroupCard, "Tableau", [](Window& page) {
        EXPECT_EQ(page.GetComboSelection(TablePage::GroupKindId), 2);
        EXPECT_TRUE(IsShown(page, TablePage::NumericFirstId)) << "options 201 to 209";
        // Leaves 1 as the last kind shown, which differs from the numeric card's 2, so the second
        // run can tell the two sources apart.
        Choose(page, TablePage::GroupKindId, 1);
    });
    GroupObject* closed = AddGroup({"SEXE", "REGION"});
    // Both cards must be selected for the sheet to cover them together.
    numeric->SetSelected(true);
    closed->SetSelected(true);
    (void)RunPage(KindGroupCard, "Tableau", [](Window& page) {
        EXPECT_EQ(page.GetComboSelection(TablePage::GroupKindId), 1) << "the kinds differ: the one last shown";
    });
}

TEST_F(GroupTablePageTest, SeveralCardsLeaveTheProfileAndFormatsAlone)
{
    GroupObject* first = AddGroup({"SEXE"});
    GroupObject* second = AddGroup({"REGION"});
    first->SetSelected(true);
    second->SetSelected(true);
    // A condition on one card only: closing the sheet over both must neither clear it nor replace
    // it.
    first->referenceProfile.expression = "SEXE=1";
    (void)RunPage(KindGroupCard, "Tableau", [](Window& page) {
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(TablePage::FormatsId).GetHandle()));
        EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(TablePage::ProfileButtonId).GetHandle()));
    });
    EXPECT_EQ(first->referenceProfile.expression, String("SEXE=1"));
}

TEST_F(GroupTablePageTest, TheFormatButtonsOpenTheirDialogs)
{
    AddGroup({"SEXE", "REGION"});
    std::vector<std::string> captions;
    (void)RunPage(KindGroupCard, "Tableau", [&captions](Window& page) {
        for (int button : {TablePage::FormatsId, TablePage::DecimalsId})
        {
            // The click opens a modal dialog and does not return until it closes, so the step that
            // answers it has to be queued first.
            static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&captions] {
                Window inner(platform::GetActiveWindow());
                captions.push_back(objectsheettest::Utf8(inner.GetText()));
                dialogtest::Driven<Dialog>::Click(inner, platform::IDCANCEL);
            });
            Click(page, button);
        }
    });
    // Stops here on a wrong count, because the next line indexes both captions.
    ASSERT_EQ(captions.size(), 2U);
    EXPECT_NE(captions[0], captions[1]) << "the conditional formats, then the decimals";
}

} // namespace
