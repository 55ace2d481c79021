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
        treeDialogs.opened = nullptr;
        for (unsigned id : {35019u, 35021u})
        {
            EXPECT_EQ(Update(id).IsEnabled(), c.enabled) << id;
            Run(id);
        }
        EXPECT_EQ(treeDialogs.opened, c.enabled ? c.context : nullptr);
    }
    EXPECT_EQ(treeDialogs.calls, (std::vector<std::string>{"auto", "manual"}));
    EXPECT_EQ(Snapshots(), 6) << "each ends the editing with a snapshot, a cancel keeps it";
}

TEST_F(ViewTreeDialogCommandsTest, ANodeThatLeftTheSheetOpensNoDialog)
{
    Open();
    NodeObject* node = Node(false);
    view->contextObject = node;
    sheet.RemoveObject(node);
    treeDialogs.answer = false;
    Run(35021);
    EXPECT_TRUE(treeDialogs.calls.empty());
}
