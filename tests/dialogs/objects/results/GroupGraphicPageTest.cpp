/*
 * Runs the "Graphique" page of group cards inside a scripted dialog and checks three things: which
 * option blocks show for a chart model and group kind, which card properties the page writes, and
 * what text it hands to the chart library. Each test builds a card through the fixture, acts on
 * the page in a callback while it is open, then reads the card after the page closes. The kind
 * last shown, the chart models and the library entries are shared by the whole process, so they
 * are reset or put back around the tests.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/results/GroupGraphicPage.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/ChartLibrary.h"
#include "objects/charts/Graphic2.h"
#include "objects/results/ChartModels.h"

#include <cstring>
#include <string>

namespace {

// The library entry is a plain function pointer and can carry no context, so the stub leaves its
// copy here. The test clears it just before the page runs.
std::string lastLibraryData;

// Stands in for the library's parameter dialog: it records the chart text it receives, writes a
// changed options text and returns 1.
int NotingParameters(char* model, std::size_t modelSize, const char* data, char* options, std::size_t size)
{
    (void)model;
    (void)modelSize;
    lastLibraryData = data;
    // strncpy pads with zeros, so the terminator is written as long as size is at least 8, six
    // letters and the zero fitting in size - 1.
    std::strncpy(options, "edited", size - 1);
    return 1;
}

using Group = GroupGraphicPage;
using dialogtest::IsShown;

class GroupGraphicPageTest : public objectsheettest::ResultCardTest
{
protected:
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // The kind is static and outlives a page, so without this reset a test would start on the
        // kind left by the one before.
        Group::KindShown() = 0;
    }
    GroupObject* AddGroup(const char* model)
    {
        GroupObject* card = Add<GroupObject>();
        card->variables = {String("SEXE"), String("REGION")};
        card->chartModel = model;
        return card;
    }
};

TEST_F(GroupGraphicPageTest, TheModelAndTheGroupKindDecideWhichOptionsShow)
{
    struct Case
    {
        const char* model;
        int groupKind;
        bool nominal;
        bool mixed;
        bool numeric;
        bool box;
        bool deviations;
        bool series;
        bool map;
    };
    // "col0" appears with all three kinds, which shows that the kind alone switches between the
    // nominal, mixed and numeric blocks. The two rows for "boxplot0" and "ncol0" keep kind 2 and
    // vary the model instead.
    const Case cases[] = {
        {"mapping0", 0, false, false, false, false, false, false, true},
        {"", 1, false, false, false, false, false, false, false},
        {"col0", 0, true, false, false, false, false, true, false},
        {"col0", 1, false, true, false, false, false, true, false},
        {"col0", 2, false, false, true, false, true, false, false},
        {"boxplot0", 2, false, false, true, true, false, false, false},
        {"ncol0", 2, false, false, true, false, false, false, false},
    };
    GroupObject* card = AddGroup("col0");
    for (const Case& c : cases)
    {
        card->chartModel = c.model;
        Group::KindShown() = c.groupKind;
        // One card serves all rows and each run ends with OK, so this property is emptied before
        // the next row.
        card->SetProperty(227, Variant());
        EXPECT_EQ(RunPage(KindGroupCard, "Graphique",
                          [&](Window& page) {
                              Choose(page, Group::GroupKindId, c.groupKind);
                              SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.groupKind));
                              // These loops rely on the control ids of a block being consecutive.
                              for (int id = Group::NominalNamesId; id <= Group::NominalLegendId; ++id)
                                  EXPECT_EQ(IsShown(page, id), c.nominal) << id;
                              for (int id = Group::MixedFirstId; id <= Group::MixedLastId; ++id)
                                  EXPECT_EQ(IsShown(page, id), c.mixed) << id;
                              EXPECT_EQ(IsShown(page, Group::NumericNamesId), c.numeric);
                              EXPECT_EQ(IsShown(page, Group::QuartilesId), c.box);
                              EXPECT_EQ(IsShown(page, Group::DeviationsOnlyId), c.deviations);
                              EXPECT_EQ(IsShown(page, Group::SeriesId), c.series);
                              EXPECT_EQ(IsShown(page, Group::MapId), c.map);
                          }),
                  platform::IDOK);
    }
}

TEST_F(GroupGraphicPageTest, TheGroupOptionsAreWrittenAndTheMapButtonAsksForTheCardOptions)
{
    GroupObject* card = AddGroup("col0");
    // Both properties start at 0, so the 1 read after OK can only come from the page.
    card->SetProperty(211, Variant(0));
    card->SetProperty(225, Variant(0));
    EXPECT_EQ(RunPage(KindGroupCard, "Graphique",
                      [](Window& page) {
                          page.CheckItem(Group::NominalNamesId, true);
                          page.SetComboSelection(Group::SeriesId, 1);
                      }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(211).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(225).ToInt(), 1);
    EXPECT_EQ(card->chartModel, String("col0"));
    card->chartModel = "mapping0";
    card->SetProperty(60, Variant(0));
    (void)RunPage(
        KindGroupCard, "Graphique",
        [](Window& page) {
            page.CheckItem(Group::BesideId, false);
            page.CheckItem(Group::BelowId, true);
            dialogtest::Driven<Dialog>::Click(page, Group::MapId);
        },
        platform::IDCANCEL);
    // Applied by "Carte..." before the harness's cancel.
    EXPECT_EQ(card->GetProperty(60).ToInt(), 1);
}

// "..." of a library model hands the library the chart of the first group
// card drawn with that model, not that of some other card of the sheet.
TEST_F(GroupGraphicPageTest, TheLibraryGetsTheChartOfTheFirstGroupCard)
{
    // SetChartModels replaces the shared list, so a copy is kept to put back at the end.
    const std::vector<GraphicModel> savedModels = GetChartModels();
    GraphicModel drawn;
    drawn.mask = ChartModelsGroups;
    drawn.name = "lib0";
    drawn.type = 13;
    std::vector<GraphicModel> models = savedModels;
    models.push_back(drawn);
    SetChartModels(std::move(models));
    ChartLibraryEntries entries;
    entries.getParameters = NotingParameters;
    SetChartLibrary(entries);
    VariableObject* other = Add<VariableObject>("AGE");
    // The variable card draws with the same model and was added first, so a search by model name
    // alone would find its chart instead of the group's.
    other->nominalChart = other->numericChart = "lib0";
    GroupObject* card = AddGroup("lib0");
    // One rule per variable, here two, is set up before the card is computed.
    card->rules.resize(card->variables.size());
    card->SetProperty(146, Variant(1));
    // The results are computed before the children are built from them; the chart is then read
    // from the card's list.
    card->Recompute();
    card->BuildChildren();
    const auto* chart = card->charts.empty() ? nullptr : dynamic_cast<const Graphic2*>(card->charts.front());
    ASSERT_NE(chart, nullptr);
    const std::string expected = chart->DescriptionForSize(300, 300).ToUTF8().GetText();
    // An empty expected text would also match a stub that was never called.
    ASSERT_FALSE(expected.empty());
    lastLibraryData.clear();
    EXPECT_EQ(RunPage(KindGroupCard, "Graphique",
                      [](Window& page) {
                          EXPECT_TRUE(dialogtest::IsShown(page, Group::LibraryId));
                          dialogtest::Driven<Dialog>::Click(page, Group::LibraryId);
                      },
                      platform::IDCANCEL),
              platform::IDCANCEL);
    // The shared library and models are put back before the final checks.
    SetChartLibrary(ChartLibraryEntries());
    SetChartModels(savedModels);
    EXPECT_EQ(lastLibraryData, expected);
    // The stub answered "edited", but the page was cancelled, so the card must still name "lib0".
    EXPECT_EQ(card->chartModel, String("lib0")) << "the card keeps its own model";
}

} // namespace
