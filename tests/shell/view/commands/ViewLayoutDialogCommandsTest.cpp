#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "shell/view/commands/ViewLayoutDialogs.h"

using namespace viewcmdtest;

namespace
{

// Records what each layout dialog was opened with and answers as told.
class RecordingLayoutDialogs : public ViewLayoutDialogs
{
public:
    bool RunAutoFormat(Sheet&) override
    {
        calls.push_back("format");
        return answer;
    }
    bool RunGroupClose(Sheet&, Object* given) override
    {
        calls.push_back("group");
        preset = given;
        return answer;
    }
    bool RunInsertPage(Sheet&, int at) override
    {
        calls.push_back("page");
        y = at;
        return answer;
    }
    bool RunScale(Sheet&) override
    {
        calls.push_back("scale");
        return answer;
    }
    // Both outputs are filled in even when the answer is false, so a cancelled run also shows that
    // the caller ignores them.
    bool AskPlace(Sheet&, int& frame, bool& selectedOnly) override
    {
        calls.push_back("place");
        frame = 1;
        selectedOnly = false;
        return answer;
    }
    bool AskOrganise(Sheet&, Object*& pivot, bool& selectedOnly) override
    {
        calls.push_back("organise");
        // The pivot arrives already chosen by the command and is left unchanged, so recording it
        // shows the proposal the dialog would open with.
        preset = pivot;
        selectedOnly = false;
        return answer;
    }
    bool RunRelationStudy(Sheet&, Object* card) override
    {
        calls.push_back("study");
        preset = card;
        return answer;
    }
    std::vector<std::string> calls;
    Object* preset = nullptr;
    // Starts at -1, which neither expected position (120 or 700) can be mistaken for.
    int y = -1;
    bool answer = true;
};

class ViewLayoutDialogCommandsTest : public ViewCommandsTest
{
protected:
    // Declared before the service that holds its address: members are built in this order and
    // destroyed in reverse, so the recorder outlives its registration.
    RecordingLayoutDialogs layoutDialogs;
    ScopedService<ViewLayoutDialogs> layoutService{&layoutDialogs};
};

} // namespace

TEST_F(ViewLayoutDialogCommandsTest, EachLayoutCommandOpensItsDialogWithAPresetCardOrAPosition)
{
    Open();
    VariableObject* first = Variable(true);
    // Shifts the card by the distance still missing, so its top is exactly 120 whatever height it
    // was created at.
    first->MoveBy(0, 120 - first->rect.top, false);
    VariableObject* context = Variable(false);
    view->contextObject = context;
    view->contextPoint = platform::Point{40, 700};

    Run(35123);
    EXPECT_EQ(layoutDialogs.preset, first) << "the single selected variable card";
    Run(35026);
    EXPECT_EQ(layoutDialogs.preset, context) << "the context object";
    first->SetSelected(false);
    context->SetSelected(false);
    Run(35123);
    EXPECT_EQ(layoutDialogs.preset, nullptr) << "no card when none or several are selected";

    first->SetSelected(true);
    Run(35228);
    EXPECT_EQ(layoutDialogs.y, 120) << "the top of the selection";
    Run(35041);
    EXPECT_EQ(layoutDialogs.y, 700) << "the context point";
    Run(35161);
    EXPECT_EQ(layoutDialogs.calls, (std::vector<std::string>{"group", "group", "group", "page", "page", "format"}));
    EXPECT_EQ(Snapshots(), 6) << "each ends the editing with a snapshot";
}

TEST_F(ViewLayoutDialogCommandsTest, PlaceAndOrganiseTakeTheirSnapshotOnlyAfterOk)
{
    Open();
    VariableObject* card = Variable(true);
    layoutDialogs.answer = false;
    Run(35163);
    Run(35006);
    EXPECT_EQ(Snapshots(), 0) << "cancelled: no snapshot";
    EXPECT_EQ(layoutDialogs.preset, card) << "the single selected card is the pivot";
    Run(35165);
    EXPECT_EQ(Snapshots(), 1) << "closer or apart ends the editing with a snapshot first";
    layoutDialogs.answer = true;
    view->contextObject = nullptr;
    Run(35012);
    EXPECT_EQ(layoutDialogs.preset, nullptr) << "no context object, no pivot";
    Run(35163);
    // One from the scale command, one from the accepted organise and one from the accepted place;
    // the two cancelled runs at the start added nothing.
    EXPECT_EQ(Snapshots(), 3);
    EXPECT_EQ(layoutDialogs.calls,
              (std::vector<std::string>{"place", "organise", "scale", "organise", "place"}));
}

TEST_F(ViewLayoutDialogCommandsTest, StudyingRelationsLimitsToTheSingleSelectedCardOrTheContextCard)
{
    Open();
    VariableObject* first = Variable(true);
    VariableObject* second = Variable(false);
    view->contextObject = second;
    struct Case
    {
        unsigned id;
        bool secondSelected;
        Object* limit;
        const char* why;
    };
    const Case cases[] = {
        {35245, false, first, "the single selected variable card"},
        {35245, true, nullptr, "two selected cards: no limit"},
        {35042, true, second, "the context card"},
    };
    int snapshots = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // The first card stays selected throughout, so this flag alone decides between one and two
        // selected cards.
        second->SetSelected(c.secondSelected);
        Run(c.id);
        EXPECT_EQ(layoutDialogs.preset, c.limit);
        EXPECT_EQ(Snapshots(), ++snapshots) << "each ends the editing with a snapshot";
    }
    EXPECT_EQ(layoutDialogs.calls, (std::vector<std::string>{"study", "study", "study"}));
}
