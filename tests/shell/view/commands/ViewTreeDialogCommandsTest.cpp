/*
 * Checks when the tree commands are offered and what they open, by setting the view's context
 * object and then asking for a command's state or running it. The fake dialogs log which
 * decomposition was opened and on which node. Decomposition needs a node that is still on the
 * sheet, and the orientation commands also need that node to have children.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "shell/view/commands/ViewTreeDialogs.h"

using namespace viewcmdtest;

namespace
{

// Records which decomposition dialog opened on which node and answers as told.
class RecordingTreeDialogs : public ViewTreeDialogs
{
public:
    bool RunAutoDecompose(Sheet&, Object& node) override
    {
        calls.push_back("auto");
        opened = &node;
        return answer;
    }
    bool RunDecompose(Sheet&, Object& node) override
    {
        calls.push_back("manual");
        opened = &node;
        return answer;
    }
    // Grows over a whole test, while opened holds only the latest node.
    std::vector<std::string> calls;
    Object* opened = nullptr;
    bool answer = true;
};

class ViewTreeDialogCommandsTest : public ViewCommandsTest
{
protected:
    RecordingTreeDialogs treeDialogs;
    ScopedService<ViewTreeDialogs> treeService{&treeDialogs};
};

} // namespace

TEST_F(ViewTreeDialogCommandsTest, DecompositionOpensOnTheContextNodeOnly)
{
    Open();
    NodeObject* node = Node(false);
    VariableObject* card = Variable(true);
    struct Case
    {
        Object* context;
        bool enabled;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, false, "no context object"},
        {card, false, "a variable card is no tree node"},
        {node, true, "the clicked node"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        view->contextObject = c.context;
        // Cleared for each case, so a node opened earlier cannot be taken for this case's result.
        treeDialogs.opened = nullptr;
        for (unsigned id : {35019u, 35021u})
        {
            EXPECT_EQ(Update(id).IsEnabled(), c.enabled) << id;
            // Run in the disabled cases too, where the dialog must stay shut.
            Run(id);
        }
        EXPECT_EQ(treeDialogs.opened, c.enabled ? c.context : nullptr);
    }
    EXPECT_EQ(treeDialogs.calls, (std::vector<std::string>{"auto", "manual"}));
    // Three contexts times two commands make six, so the four runs that open no dialog take a
    // snapshot as well.
    EXPECT_EQ(Snapshots(), 6) << "each ends the editing with a snapshot, a cancel keeps it";
}

TEST_F(ViewTreeDialogCommandsTest, ANodeThatLeftTheSheetOpensNoDialog)
{
    Open();
    NodeObject* node = Node(false);
    // The context is set before the removal and not changed after it, so the command meets a node
    // that the sheet no longer holds.
    view->contextObject = node;
    sheet.RemoveObject(node);
    treeDialogs.answer = false;
    Run(35021);
    EXPECT_TRUE(treeDialogs.calls.empty());
}

TEST_F(ViewTreeDialogCommandsTest, TheOrientationIsOfferedOnANodeWithChildrenAndTickedByTheSheet)
{
    Open();
    NodeObject* root = Node(false);
    // Passing root makes it the parent. The next line asserts this, since the enabled cases depend
    // on root having a child.
    NodeObject* leaf = Attach<NodeObject>(false, root);
    ASSERT_EQ(leaf->GetParentNode(), root);
    VariableObject* card = Variable(false);
    struct Case
    {
        Object* context;
        int direction;
        bool enabled;
        const char* why;
    };
    const Case cases[] = {
        {root, 0, true, "a node with a child, left to right"},
        {root, 1, true, "a node with a child, top to bottom"},
        {leaf, 0, false, "a node without children"},
        {card, 1, false, "a variable card is no tree node"},
        {nullptr, 0, false, "no context object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        sheet.treeDirection = c.direction;
        view->contextObject = c.context;
        const platform::CommandState leftToRight = Update(35013);
        const platform::CommandState topToBottom = Update(35014);
        EXPECT_EQ(leftToRight.IsEnabled(), c.enabled);
        EXPECT_EQ(topToBottom.IsEnabled(), c.enabled);
        // The tick follows the sheet's direction alone, whether or not the command is enabled. For
        // leaf with direction 0, 35013 is disabled but ticked.
        EXPECT_EQ(leftToRight.GetCheck(), c.direction == 0 ? 1 : 0);
        EXPECT_EQ(topToBottom.GetCheck(), c.direction == 1 ? 1 : 0);
    }
}
