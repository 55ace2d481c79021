/*
 * Checks the display commands by number: a test puts cards on the sheet, presets numbered
 * properties, asks Update for the enabled and ticked state, then calls Run and reads the
 * properties back. How objects that disagree are read depends on the command: mixed sort orders
 * and mixed bold read off, while percentages read on as soon as the card has them. A property
 * number has its meaning within a kind: 232 is a 0 or 1 switch on a variable card but holds the
 * chart model's name on a compound. The last two tests cover the galleries, first by direct calls,
 * then through their popup menus.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "shell/view/display/DisplayGalleries.h"
#include "shell/view/display/DisplaySwitches.h"
#include "objects/results/ChartModels.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"

#include <set>

using namespace viewcmdtest;

namespace
{

// One expected reading after a command: the object, the property number and the value it must
// hold.
struct PropertyValue
{
    Object* object;
    int number;
    int value;
};

} // namespace

TEST_F(ViewCommandsTest, DisplaySwitchesAreDefinedOnceAndReachTheView)
{
    Open();
    std::set<unsigned> ids;
    for (const DisplaySwitch& entry : GetDisplaySwitches())
    {
        // The second member of insert's result is false when the id is already in the set, so a
        // duplicate fails here and is named.
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        const ViewCommand* command = FindViewCommand(entry.id);
        ASSERT_NE(command, nullptr) << entry.id;
        EXPECT_EQ(command->policy, ViewEditPolicy::Untouched) << entry.id;
    }
    // Adding a switch to the table or taking one out means changing this count too.
    EXPECT_EQ(ids.size(), 18u);
}

TEST_F(ViewCommandsTest, PercentagesFollowTheFirstPairThatIsOn)
{
    Open();
    VariableObject* card = Variable();
    GroupObject* group = Group();
    Set(card, 232, 1);
    // The card is on and the group off, yet the command reads ticked. The run therefore turns
    // percentages off, after which the card's 232 and the group's 187, 196 and 205 must read 0.
    Set(group, 187, 0);
    const platform::CommandState before = Update(33225);
    EXPECT_TRUE(before.IsEnabled());
    EXPECT_EQ(before.GetCheck(), 1);
    Run(33225);
    for (const PropertyValue& p : {PropertyValue{card, 232, 0}, {group, 187, 0}, {group, 196, 0}, {group, 205, 0}})
        EXPECT_EQ(Get(p.object, p.number), p.value) << p.number;
    EXPECT_EQ(Update(33225).GetCheck(), 0);
    // With those four at 0, the second run turns percentages on again, and in the group it is 187
    // that must come on.
    Run(33225);
    EXPECT_EQ(Get(card, 232), 1);
    EXPECT_EQ(Get(group, 187), 1) << "row percentages";
}

TEST_F(ViewCommandsTest, CardsThatDisagreeReadOff)
{
    Open();
    VariableObject* first = Variable();
    VariableObject* second = Variable();
    Set(first, 231, 1);
    Set(second, 231, 0);
    // 1 and 0 together read as off, so the run switches on: the first card keeps its 1 and the
    // second goes from 0 to 1. Flipping each card separately would only swap the disagreement.
    EXPECT_EQ(Update(33189).GetCheck(), 0);
    Run(33189);
    EXPECT_EQ(Get(first, 231), 1);
    EXPECT_EQ(Get(second, 231), 1);
}

TEST_F(ViewCommandsTest, StatisticsTurnedOnAlsoShowTheValues)
{
    Open();
    // Each row starts with 144 at 0, so a final 1 has to come from the command. Taking 219 from 0
    // to 1 raises 144 with it, while taking it from 1 to 0 leaves 144 alone.
    struct Case
    {
        unsigned id;
        int number;
        int before;
        int after;
        int showValues; // property 144 afterwards
    } cases[] = {
        {33216, 219, 0, 1, 1}, // median shown
        {33245, 218, 0, 1, 1}, // standard deviation shown
        {33256, 213, 0, 1, 1}, // response rate shown
        {33215, 217, 1, 0, 0}, // the mean turned off leaves 144
        {33216, 219, 1, 0, 0}, // the median turned off leaves 144
        {33209, 234, 0, 1, 0}, // the interval has no further effect
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        NodeObject* node = Node();
        Set(node, c.number, c.before);
        Set(node, 144, 0);
        Run(c.id);
        EXPECT_EQ(Get(node, c.number), c.after);
        EXPECT_EQ(Get(node, 144), c.showValues);
        // Earlier nodes stay on the sheet, so each is deselected to keep the next row's command
        // off it.
        node->SetSelected(false);
    }
}

TEST_F(ViewCommandsTest, TestsShowTheValuesOfGroupCardsOnly)
{
    Open();
    VariableObject* a = Variable(false);
    VariableObject* b = Variable(false);
    RelationObject* relation = Attach<RelationObject>(true, a, b);
    GroupObject* group = Group();
    Set(group, 181, 0);
    Set(group, 144, 0);
    // The relation's 144 is not preset, so its value is noted here and compared after the run,
    // whatever it is.
    const int relationValues = relation->GetProperty(144).ToInt();
    EXPECT_TRUE(Update(33253).IsEnabled());
    Run(33253);
    EXPECT_EQ(Get(group, 181), 1);
    EXPECT_EQ(Get(relation, 19), 1);
    EXPECT_EQ(Get(group, 144), 1);
    EXPECT_EQ(relation->GetProperty(144).ToInt(), relationValues);
}

TEST_F(ViewCommandsTest, UpdateMasksLeaveKindsOut)
{
    Open();
    Compound();
    EXPECT_FALSE(Update(33189).IsEnabled()) << "184 leaves compound tables out";
    EXPECT_TRUE(Update(33225).IsEnabled()) << "248 takes them";
    EXPECT_FALSE(Update(33215).IsEnabled());
    // The compound is still on the sheet, so it is the empty selection that disables 33225 here.
    sheet.DeselectAll();
    EXPECT_FALSE(Update(33225).IsEnabled()) << "nothing selected";
}

TEST_F(ViewCommandsTest, SortOrderIsCommonToEverySelectedKind)
{
    Open();
    VariableObject* first = Variable();
    VariableObject* second = Variable();
    Set(first, 212, 3);
    Set(second, 212, 3);
    // 33242 stands for order 3 and 33243 for order 2. Running the ticked one clears the order to
    // 0. With 3 and 2 mixed neither is ticked, and 33242 writes 3 to both cards; 33243 then
    // replaces 3 with 2 in a single run.
    EXPECT_EQ(Update(33242).GetCheck(), 1);
    EXPECT_EQ(Update(33243).GetCheck(), 0);
    Run(33242);
    EXPECT_EQ(Get(first, 212), 0);
    EXPECT_EQ(Get(second, 212), 0);

    Set(first, 212, 3);
    Set(second, 212, 2);
    EXPECT_EQ(Update(33242).GetCheck(), 0);
    EXPECT_EQ(Update(33243).GetCheck(), 0);
    Run(33242);
    EXPECT_EQ(Get(first, 212), 3) << "a mixed order takes the order itself";
    EXPECT_EQ(Get(second, 212), 3);
    Run(33243);
    EXPECT_EQ(Get(first, 212), 2);
}

// A relation's sort order (its property 56) is that of its two end cards:
// sorting a selected relation sorts the cards it joins, and the relation
// reads the common order of its ends.
TEST_F(ViewCommandsTest, SortingARelationSortsTheCardsAtItsEnds)
{
    Open();
    // The ends are left unselected, so a change in their 212 has to come through the relation.
    VariableObject* first = Variable(false);
    VariableObject* second = Variable(false);
    RelationObject* relation = Attach<RelationObject>(true, static_cast<Object*>(first), static_cast<Object*>(second));
    Set(first, 212, 3);
    Set(second, 212, 3);
    EXPECT_EQ(Get(relation, 56), 3);
    EXPECT_TRUE(Update(33242).IsEnabled()) << "a relation alone is enough";
    EXPECT_EQ(Update(33242).GetCheck(), 1);
    Run(33243);
    EXPECT_EQ(Get(first, 212), 2);
    EXPECT_EQ(Get(second, 212), 2);
    EXPECT_EQ(Get(relation, 56), 2);
    EXPECT_EQ(Update(33243).GetCheck(), 1);
    // The ends now hold 2 and 0. Without a common order the relation's 56 is empty rather than one
    // of the two values, and neither order is ticked.
    Set(second, 212, 0);
    EXPECT_TRUE(relation->GetProperty(56).IsEmpty()) << "ends that disagree";
    EXPECT_EQ(Update(33242).GetCheck(), 0);
    EXPECT_EQ(Update(33243).GetCheck(), 0);
}

TEST_F(ViewCommandsTest, TextModeWritesOnlyWhereTheVariableIsText)
{
    Open();
    VariableObject* card = Variable();
    NodeObject* node = Node();
    // 0 in property 193 marks an object the command must pass over, and 1 and 2 are the modes it
    // swaps. Over the two runs below the card goes 1, 2, 1 while the node stays at 0.
    Set(card, 193, 0);
    Set(node, 193, 0);
    EXPECT_FALSE(Update(33259).IsEnabled()) << "no text variable selected";

    Set(card, 193, 1);
    const platform::CommandState state = Update(33259);
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_EQ(state.GetCheck(), 1);
    Run(33259);
    EXPECT_EQ(Get(card, 193), 2);
    EXPECT_EQ(Get(node, 193), 0) << "mode 0 stays";
    Run(33259);
    EXPECT_EQ(Get(card, 193), 1);
}

TEST_F(ViewCommandsTest, DisplaySwitchesKeepTheEditingAndTakeNoSnapshot)
{
    View& shown = Open();
    Variable();
    std::vector<std::unique_ptr<Object>> tool;
    tool.push_back(std::make_unique<LegendObject>(&sheet, unsigned{KindTextBox}));
    // The tool is armed before the loop, so the last check fails if one of the switches disarms
    // it.
    shown.ArmInsertion(std::move(tool));
    for (const DisplaySwitch& entry : GetDisplaySwitches())
        Run(entry.id);
    EXPECT_EQ(Snapshots(), 0);
    EXPECT_TRUE(shown.IsInsertionArmed());
}

TEST_F(ViewCommandsTest, BoldOnAMixedSelectionMakesAllBoldWithOneSnapshot)
{
    Open();
    LegendObject* bold = TextBox();
    LegendObject* plain = TextBox();
    // Property 7 adds up style bits, 1 for bold and 2 for italic. The mixed 1 and 0 read unticked,
    // so the first run gives both boxes 1; italic makes that 1 + 2 = 3, and taking bold off leaves
    // 2.
    Set(bold, 7, 1);
    Set(plain, 7, 0);
    const platform::CommandState state = Update(33179);
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_EQ(state.GetCheck(), 0);
    Run(33179);
    EXPECT_EQ(Get(bold, 7), 1);
    EXPECT_EQ(Get(plain, 7), 1);
    // One box was already bold and the other changed, and the count is 1: a snapshot belongs to
    // the command, not to each object.
    EXPECT_EQ(Snapshots(), 1);
    EXPECT_EQ(Update(33179).GetCheck(), 1);
    Run(33210);
    EXPECT_EQ(Get(plain, 7), 3) << "italic added to the common style";
    Run(33179);
    EXPECT_EQ(Get(bold, 7), 2);
}

TEST_F(ViewCommandsTest, GalleryItemsSetTheCardsParts)
{
    Open();
    VariableObject* card = Variable();
    CompoundObject* compound = Compound();
    // Each item sets 145, 146 and 60 together, so a row does not depend on the one before it. The
    // last row leaves 146 at 0, which lets the later check show that applying a chart model turns
    // the charts on.
    struct Case
    {
        unsigned item;
        int table;
        int chart;
        int label;
    } cases[] = {{33282, 1, 0, 0}, {33283, 0, 1, 0}, {33284, 1, 1, 0}, {33285, 1, 1, 1}, {33286, 0, 0, 0}};
    for (const Case& c : cases)
    {
        ApplyDisplayLayout(sheet, c.item);
        for (Object* object : {static_cast<Object*>(card), static_cast<Object*>(compound)})
        {
            EXPECT_EQ(Get(object, 145), c.table) << c.item;
            EXPECT_EQ(Get(object, 146), c.chart) << c.item;
            EXPECT_EQ(Get(object, 60), c.label) << c.item;
        }
    }
    ApplyChartModel(sheet, String("pie0"));
    EXPECT_EQ(Text(card->GetProperty(239).ToString()), "pie0");
    EXPECT_EQ(Text(compound->GetProperty(232).ToString()), "pie0");
    EXPECT_EQ(Get(card, 146), 1) << "the charts are shown";
    ApplyFormSkin(sheet, String("Bleu"));
    EXPECT_EQ(Text(sheet.skinName), "Bleu");
    EXPECT_TRUE(Update(33320).IsEnabled());
    sheet.DeselectAll();
    EXPECT_FALSE(Update(33291).IsEnabled());
    EXPECT_TRUE(Update(33319).IsEnabled());
    EXPECT_FALSE(Update(35154).IsEnabled()) << "no embedded objects of other programs here";
}

namespace
{

// The galleries are reached from the menus: each shows its items in a popup
// and applies the one chosen; dismissed, nothing changes; an empty list says so.
TEST_F(ViewCommandsTest, TheGalleryMenusApplyTheItemChosen)
{
    Open();
    VariableObject* card = Variable();
    // The choice is queued before the run because the popup is opened and answered inside it. Item
    // 33284 means table and chart without label, hence 1, 1 and 0 below.
    platform::QueuePopupMenuChoice(33284);
    Run(33319);
    EXPECT_EQ(Get(card, 145), 1);
    EXPECT_EQ(Get(card, 146), 1);
    EXPECT_EQ(Get(card, 60), 0);
    platform::QueuePopupMenuChoice(0);
    Run(33319);
    EXPECT_EQ(Get(card, 145), 1) << "dismissed: kept";

    std::vector<GraphicModel> models(2);
    models[0].name = "pie0";
    models[1].name = "bars1";
    SetChartModels(models);
    // Choices in this popup count from 1, so 2 picks models[1], which is bars1.
    platform::QueuePopupMenuChoice(2); // the second model
    Run(33291);
    EXPECT_EQ(Text(card->GetProperty(239).ToString()), "bars1");
    SetChartModels({});
    // The log is emptied first so that a size of 1 counts this run's message alone.
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    Run(33291);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find("Aucun mod"), std::string::npos);
    platform::SetMessageBoxEcho(true);
    EXPECT_EQ(Text(card->GetProperty(239).ToString()), "bars1");
}

} // namespace
