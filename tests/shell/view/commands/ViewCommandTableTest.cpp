/*
 * Checks the table of view commands and the rules around it: the ids, how a command is reached
 * through the view or a key, when it is enabled or ticked, and when its undo snapshot is taken.
 * Tests that act on objects open a view, put shapes or cards on the sheet and compare selection,
 * state or message log after Run; those that just read the tables need no view. A command's state
 * can depend on the sheet's kind, the selection, a copied format or the armed tool, so these are
 * set before Update is called.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "objects/drawn/Shape.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "shell/view/commands/ViewKeys.h"

#include <utility>

using namespace viewcmdtest;

TEST_F(ViewCommandsTest, EveryIdIsDefinedOnce)
{
    const auto commands = GetViewCommands();
    ASSERT_GT(commands.size(), 150u);
    // Strictly rising ids prove two things at once: no id appears twice, and the table is sorted.
    // The loop starts at 1 because each entry is compared with the one before it.
    for (std::size_t i = 1; i < commands.size(); ++i)
        EXPECT_LT(commands[i - 1].id, commands[i].id) << commands[i].id;
    // Addresses are compared, so the lookup must return the table's own entry and not an equal
    // copy.
    for (const ViewCommand& entry : commands)
        EXPECT_EQ(FindViewCommand(entry.id), &entry);
    EXPECT_EQ(FindViewCommand(12345), nullptr);
}

TEST_F(ViewCommandsTest, CommandsReachTheViewThroughItsRouting)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 150});
    // With a null state the command is run; with a CommandState it is asked for its state instead,
    // and WasHandled tells that it was answered. An id that is not in the table gives false.
    EXPECT_TRUE(shown.RouteCommand(57642, nullptr)) << "select all";
    EXPECT_TRUE(shape->selected);
    platform::CommandState state(57632, static_cast<platform::HWND>(nullptr));
    EXPECT_TRUE(shown.RouteCommand(57632, &state));
    EXPECT_TRUE(state.WasHandled());
    EXPECT_FALSE(shown.RouteCommand(12345, nullptr));
}

TEST_F(ViewCommandsTest, KeepingVariableCardsDeselectsTheRest)
{
    Open();
    VariableObject* card = Variable();
    GroupObject* group = Group();
    Object* shape = AddShape({0, 0, 10, 10}, true);
    EXPECT_TRUE(Update(35221).IsEnabled());
    Run(35221);
    EXPECT_TRUE(card->selected);
    EXPECT_FALSE(group->selected);
    EXPECT_FALSE(shape->selected);
    EXPECT_EQ(Snapshots(), 0) << "a selection command";
    EXPECT_FALSE(Update(35220).IsEnabled()) << "no relation selected";
}

TEST_F(ViewCommandsTest, NextObjectStartsAtTheFirstAndWraps)
{
    Open();
    // The shapes are attached in the order second, first, third, so the walk has to come from
    // their positions: the row at top 100 from left to right, then the row at top 300. The fourth
    // step wraps to the first shape, and 35230 steps back from there to the last.
    Object* second = AddShape({300, 100, 400, 150});
    Object* first = AddShape({100, 100, 200, 150});
    Object* third = AddShape({100, 300, 200, 350});
    const struct
    {
        unsigned id;
        Object* selected;
    } steps[] = {{35229, first}, {35229, second}, {35229, third}, {35229, first}, {35230, third}};
    for (const auto& step : steps)
    {
        Run(step.id);
        for (Object* object : {first, second, third})
            EXPECT_EQ(object->selected, object == step.selected) << step.id;
    }
}

TEST_F(ViewCommandsTest, UpdateRulesFollowTheSheet)
{
    View& shown = Open();
    // A row gives a command, the sheet's kind and the expected state. For example 35099 is enabled
    // on kind 0 and greyed on 4, while 35116 is the reverse.
    struct Case
    {
        unsigned id;
        int kind;
        bool enabled;
    } cases[] = {
        {35099, 0, true}, {35099, 4, false}, {35099, 5, false}, {35231, 5, false},
        {35231, 2, true}, {35116, 4, true},  {35116, 0, false},
    };
    for (const Case& c : cases)
    {
        sheet.kind = c.kind;
        EXPECT_EQ(Update(c.id).IsEnabled(), c.enabled) << c.id << " on kind " << c.kind;
    }
    // The kind is set back explicitly, so the checks below do not depend on which row comes last
    // in the table.
    sheet.kind = 0;

    EXPECT_FALSE(Update(57635).IsEnabled());
    Object* shape = AddShape({100, 100, 200, 150}, true);
    EXPECT_TRUE(Update(57635).IsEnabled());
    shape->SetSelected(false);
    EXPECT_FALSE(Update(35110).IsEnabled()) << "nothing selected";

    sheet.zoom[0] = 1;
    EXPECT_EQ(Update(35250).GetCheck(), 1);
    sheet.zoom[0] = -1;
    EXPECT_EQ(Update(35250).GetCheck(), 0);
    EXPECT_EQ(Update(35162).IsEnabled(), true);
    (void)shown;
}

TEST_F(ViewCommandsTest, FormatPasteNeedsACopiedFormatAndASelection)
{
    Open();
    Object* shape = AddShape({100, 100, 200, 150}, true);
    Run(35104);
    EXPECT_TRUE(Update(35110).IsEnabled());
    EXPECT_TRUE(Update(35109).IsEnabled());
    // Nothing but the selection changes here, so its loss alone must disable the paste.
    shape->SetSelected(false);
    EXPECT_FALSE(Update(35110).IsEnabled());
}

// Bold, italic, underline and the two colours format the selected objects, the
// profile steps move the profiles of the selected result cards: with nothing
// they could act on selected they are greyed rather than doing nothing.
TEST_F(ViewCommandsTest, CommandsOnTheSelectionAreGreyedWithoutIt)
{
    Open();
    Object* shape = AddShape({100, 100, 200, 150}, false);
    const std::pair<unsigned, bool> cases[] = {
        {33179, true}, {33210, true}, {33260, true}, {33336, true}, {33335, true},
        {35031, false}, {35033, false}, // a shape has no profile
    };
    for (const auto& [id, withShape] : cases)
    {
        // Each round goes unselected, selected, unselected, so the next id again starts with
        // nothing selected.
        EXPECT_FALSE(Update(id).IsEnabled()) << id << " with nothing selected";
        shape->SetSelected(true);
        EXPECT_EQ(Update(id).IsEnabled(), withShape) << id << " with a shape selected";
        shape->SetSelected(false);
    }
}

TEST_F(ViewCommandsTest, ToolsAreTickedWhileArmed)
{
    Open();
    // Running one tool while another is armed must move the tick: after each run the inner loop
    // expects 1 for that id and 0 for the other two.
    for (unsigned id : {35047u, 35048u, 35155u})
    {
        Run(id);
        for (unsigned other : {35047u, 35048u, 35155u})
            EXPECT_EQ(Update(other).GetCheck(), other == id ? 1 : 0) << id << " armed, " << other;
    }
    Run(35007);
    EXPECT_FALSE(view->IsInsertionArmed()) << "the selection tool cancels the armed tool";
    EXPECT_EQ(Update(35155).GetCheck(), 0);
}

TEST_F(ViewCommandsTest, PermutingACardThatIsNoCubeChangesNothing)
{
    Open();
    GroupObject* group = Group();
    // A group with a single variable is refused: the run logs one message, and the list must still
    // hold A alone.
    group->AddVariable(String("A"), StatisticRules());
    view->contextObject = group;
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    Run(35035);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Ce groupe ne forme pas un cube.");
    ASSERT_EQ(group->variables.size(), 1u);
    EXPECT_EQ(Text(group->variables[0]), "A");
}

TEST_F(ViewCommandsTest, ACommandWhoseContextObjectLeftDoesNothing)
{
    Open();
    GroupObject* group = Group();
    view->contextObject = group;
    // contextObject was set before the removal, so it refers to a group that is no longer on the
    // sheet. Both commands must notice this, showing no message and opening no properties.
    sheet.RemoveObject(group);
    platform::ClearMessageBoxLog();
    Run(35035);
    Run(35034);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
    EXPECT_TRUE(properties.opened.empty());
}

TEST_F(ViewCommandsTest, EveryArrangementKeyRunsACommandOfTheViewAndEachKeyOnce)
{
    const auto keys = GetViewKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        SCOPED_TRACE(keys[i].command);
        EXPECT_NE(FindViewCommand(keys[i].command), nullptr);
        EXPECT_EQ(FindViewKeyCommand(keys[i].key, keys[i].shift, keys[i].control, keys[i].alt), keys[i].command);
        // Looking back at the earlier entries compares each pair once. A clash needs the same key
        // and the same three modifiers, so one key may serve several commands under different
        // modifiers.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(keys[j].key == keys[i].key && keys[j].shift == keys[i].shift &&
                         keys[j].control == keys[i].control && keys[j].alt == keys[i].alt);
    }
    // 0 is the answer for a key combination that has no command.
    EXPECT_EQ(FindViewKeyCommand(platform::VK_LEFT, false, false, false), 0u) << "plain arrows move the objects";
}

TEST_F(ViewCommandsTest, ControlLeftAlignsTheSelectionOnItsLeftmostObject)
{
    View& shown = Open();
    Object* first = AddShape({100, 100, 200, 150}, true);
    Object* second = AddShape({300, 200, 360, 260}, true);
    GestureKeys control;
    control.control = true;
    EXPECT_TRUE(shown.KeyDown(platform::VK_LEFT, control));
    // The left edges start at 100 and 300 and must end up equal.
    EXPECT_EQ(first->rect.left, second->rect.left);
    GestureKeys plain;
    // The rectangle is copied because KeyDown changes the object's own, and the step of one pixel
    // is measured from where the alignment left it.
    const platform::Rect before = second->rect;
    EXPECT_TRUE(shown.KeyDown(platform::VK_RIGHT, plain));
    EXPECT_EQ(second->rect.left, before.left + 1) << "a plain arrow still moves by a pixel";
}

TEST_F(ViewCommandsTest, WhatACommandDoesWithTheEditingBeforeItRuns)
{
    // Selection, zoom, format, group study, export, undo and the dialogs named
    // take no undo snapshot; the commands that confirm a dialog first take it at
    // the OK; every other command takes it first, even when its dialog is then
    // cancelled.
    const unsigned noSnapshot[] = {57642, 35216, 35217, 35218, 35219, 35220, 35221, 35037, 35038, 35040, 35039,
                                   33170, 33191, 33333, 33332, 35250, 35167, 35104, 35113, 35122, 35044,
                                   35093, 33334, 35098, 33311, 35099, 35100, 33315, 35159, 35065, 57643,
                                   57644, 35076, 35247, 35248, 35114, 35115, 35029};
    const unsigned atTheOk[] = {35006, 35012, 35163, 35112, 35010, 35134};
    const unsigned first[] = {35160, 35164, 35165, 35161, 35002, 35224, 35170, 35030};
    for (unsigned id : noSnapshot)
    {
        const ViewCommand* entry = FindViewCommand(id);
        // The assertion ends the test on an unknown id, before the null entry would be read.
        ASSERT_NE(entry, nullptr) << id;
        // Either policy passes, since what matters for this list is that no snapshot is taken.
        EXPECT_TRUE(entry->policy == ViewEditPolicy::Untouched || entry->policy == ViewEditPolicy::EndOnly) << id;
    }
    for (unsigned id : atTheOk)
    {
        const ViewCommand* entry = FindViewCommand(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->policy, ViewEditPolicy::AfterDialog) << id;
    }
    for (unsigned id : first)
    {
        const ViewCommand* entry = FindViewCommand(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->policy, ViewEditPolicy::Snapshot) << id;
    }
}
