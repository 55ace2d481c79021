/*
 * Opens the "Graphique" page of the group, characteristics and compound cards and checks which
 * controls it shows, what it stores and where the focus starts. Add puts a card on the sheet, and
 * RunPage opens the page for a card kind, hands it to the callback and returns the closing button.
 * Values seen while the page is open are checked or captured inside the callback; stored
 * properties are checked after RunPage returns.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/results/CharacteristicsGraphicPage.h"
#include "dialogs/objects/results/CompoundGraphicPage.h"
#include "dialogs/objects/results/GraphicOptionsDialog.h"
#include "dialogs/objects/results/GroupGraphicPage.h"
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"

namespace {

using Characteristics = CharacteristicsGraphicPage;
using Compound = CompoundGraphicPage;
using dialogtest::IsShown;

using CardGraphicPagesTest = objectsheettest::ResultCardTest;

TEST_F(CardGraphicPagesTest, TheCharacteristicsPageHasNoMultipleSeriesNorFilledDrawing)
{
    CharacteristicsObject* card = Add<CharacteristicsObject>();
    // Starts at 0 so that the 1 expected afterwards can only come from the page.
    card->SetProperty(60, Variant(0));
    EXPECT_EQ(RunPage(KindCharacteristics, "Graphique",
                      [](Window& page) {
                          EXPECT_FALSE(IsShown(page, Characteristics::FilledId));
                          EXPECT_TRUE(IsShown(page, Characteristics::MapId));
                          // Both buttons are set explicitly, so the choice does not depend on one
                          // clearing the other.
                          page.CheckItem(Characteristics::BesideId, false);
                          page.CheckItem(Characteristics::BelowId, true);
                      }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(60).ToInt(), 1);
    // Its options dialog is made without the "Séries multiples :" group.
    objectsheettest::SteppedPropertySheet propertySheet(sheet, KindCharacteristics, Literal("Graphique"));
    // The cast gives null if the start page named by the title is of another class, which the
    // assertion below catches before the page is used.
    auto* page = dynamic_cast<Characteristics*>(&propertySheet.GetPage(propertySheet.GetStartPage()));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetOptions().ShowsMultipleSeries());
}

TEST_F(CardGraphicPagesTest, TheCompoundModelDecidesItsOptionsAndTheyAreWritten)
{
    CompoundObject* card = Add<CompoundObject>();
    // Each row pairs a model with the controls it brings up: "radar0" shows the names and filled
    // boxes but no map button, while an empty model shows none of the three.
    const struct
    {
        const char* model;
        bool names;
        bool map;
        bool filled;
    } cases[] = {{"col0", true, false, false}, {"mapping0", false, true, false}, {"radar0", true, false, true},
                 {"", false, false, false}};
    for (const auto& c : cases)
    {
        card->SetProperty(232, Variant(String(c.model)));
        EXPECT_EQ(RunPage(KindCompoundTable, "Graphique",
                          [&](Window& page) {
                              EXPECT_EQ(IsShown(page, Compound::NamesId), c.names) << c.model;
                              EXPECT_EQ(IsShown(page, Compound::MapId), c.map) << c.model;
                              EXPECT_EQ(IsShown(page, Compound::FilledId), c.filled) << c.model;
                          }),
                  platform::IDOK);
    }
    // The loop ended on the empty model, so one with visible options is put back. It must also
    // survive the OK, as the last check shows.
    card->SetProperty(232, Variant(String("col0")));
    card->SetProperty(235, Variant(0));
    EXPECT_EQ(RunPage(KindCompoundTable, "Graphique",
                      [](Window& page) {
                          page.CheckItem(Compound::LegendId, true);
                          page.SetComboSelection(Compound::SeriesId, 1);
                      }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(235).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(237).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(232).ToString(), String("col0"));
}

// A change on "Graphique" turns the card's chart on, though "Contenu" was never
// opened; looking at the page alone leaves it off.
TEST_F(CardGraphicPagesTest, AChangeOnTheChartPageTurnsTheChartOn)
{
    Object* group = Add<GroupObject>();
    Object* characteristics = Add<CharacteristicsObject>();
    Object* compound = Add<CompoundObject>();
    const struct
    {
        unsigned kind;
        Object* card;
        // 0 stands for no click; those rows have changed set to false.
        int control;
        bool changed;
    } cases[] = {
        {KindGroupCard, group, GroupGraphicPage::NominalNamesId, true},
        {KindGroupCard, group, ResultsGraphicPage::TicksId, true},
        {KindGroupCard, group, 0, false},
        {KindCharacteristics, characteristics, Characteristics::BelowId, true},
        {KindCharacteristics, characteristics, ResultsGraphicPage::GridId, true},
        {KindCharacteristics, characteristics, 0, false},
        {KindCompoundTable, compound, Compound::LegendId, true},
        {KindCompoundTable, compound, 0, false},
    };
    for (const auto& c : cases)
    {
        // The cards are shared between rows, so the property is cleared each time. Without this,
        // the click on NominalNamesId in the first row would leave 1 behind, and the third row,
        // which clicks nothing and expects 0, would fail.
        c.card->SetProperty(146, Variant(0));
        EXPECT_EQ(RunPage(c.kind, "Graphique",
                          [&](Window& page) {
                              if (c.changed)
                                  dialogtest::Driven<Dialog>::Click(page, c.control);
                          }),
                  platform::IDOK);
        // The kind and control are printed on failure because several rows use the same card.
        EXPECT_EQ(c.card->GetProperty(146).ToInt(), c.changed ? 1 : 0) << c.kind << " " << c.control;
    }
}

} // namespace

// The focus is read inside the callback, while the page is still open, and compared with the model
// list's id after closing. Both cards are on the sheet at once, so the kind passed to RunPage
// decides which page is opened.
TEST_F(CardGraphicPagesTest, GroupAndCompoundChartPagesOpenOnTheirChartModel)
{
    GroupObject* group = Add<GroupObject>();
    group->variables = {String("SEXE"), String("REGION")};
    (void)Add<CompoundObject>();
    const struct
    {
        unsigned kind;
        int modelId;
    } cases[] = {{KindGroupCard, GroupGraphicPage::ModelId}, {KindCompoundTable, Compound::ModelId}};
    for (const auto& c : cases)
    {
        // Reset for each kind, so an id left by the group page cannot pass for the compound
        // page's.
        int focused = 0;
        EXPECT_EQ(RunPage(c.kind, "Graphique",
                          [&](Window&) { focused = platform::GetDlgCtrlID(platform::GetFocus()); }),
                  platform::IDOK);
        EXPECT_EQ(focused, c.modelId) << c.kind;
    }
}
