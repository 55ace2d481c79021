/*
 * Checks the commands that work on groups and trees of a study sheet, from grouping cards to
 * merging nodes and fitting inserted objects. The tests build cards, relations and nodes with the
 * helpers of EditingTest, set their selected fields, call the sheet and read back counts and
 * positions. GroupSelected, DropOnGroup, AnalyseRelation, MergeNodes and CutTree take true to ask
 * whether they apply and false to do the work. IndexOf gives -1 for an object that has left the
 * sheet; such a pointer is then only looked up, not read.
 */
#include "tests/sheets/SheetEditingTestSupport.h"

#include "objects/cards/group/GroupObject.h"
#include "objects/cards/tree/NodeObject.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "script/runtime/Basic.h"
#include "sheets/groups/GroupCards.h"

namespace sheettest
{
namespace
{

class SheetGroupsTest : public EditingTest
{
protected:
    int GroupCount() const { return studySheet.CountObjects(KindGroupCard, false, true); }
    // The cast gives null for a group card that is not a FakeGroup. With two groups on the sheet
    // the search gives the one made last, and the relation test relies on that.
    FakeGroup* OnlyGroup() const
    {
        return dynamic_cast<FakeGroup*>(studySheet.FindObject(KindGroupCard, false, true));
    }
    // Fills the two texts that MergeNodes joins: the name in value 15 and a text such as Q=A in
    // value 16.
    FakeNode* Named(FakeNode* node, const char* name)
    {
        node->values[15] = Variant(name);
        node->values[16] = Variant(String("Q=") + name);
        return node;
    }
};

// A picture that keeps its proportions when given a width.
class Picture : public PageObject
{
public:
    explicit Picture(ObjectSheet* sheet) : PageObject(sheet, KindMedia) {}
    void Resize(int width, int) override
    {
        // The height asked for is ignored. The new one follows from the old proportions, so it
        // must be computed before the base class changes rect; max keeps an empty rectangle from
        // dividing by zero.
        const int height = rect.Height() * width / std::max(rect.Width(), 1);
        PageObject::Resize(width, height);
    }
};

TEST_F(SheetGroupsTest, GroupingMergesTheRelationsToAFourthCard)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    PageObject* d = Card("D", {200, 300, 250, 330});
    Join(a, d);
    Join(b, d);
    Join(a, b);
    for (PageObject* card : {a, b, c})
        card->selected = 1;
    EXPECT_TRUE(studySheet.GroupSelected(true));
    EXPECT_TRUE(studySheet.GroupSelected(false));
    ASSERT_EQ(GroupCount(), 1);
    FakeGroup* group = OnlyGroup();
    EXPECT_EQ(group->questions.GetCount(), 3);
    EXPECT_EQ(group->flag, 1);
    EXPECT_EQ(studySheet.CountObjects(KindVariableCard, false, true), 1);
    // Three relations become one: those from a and b to d merge, and the one between a and b would
    // tie the group to itself.
    EXPECT_EQ(studySheet.CountObjects(KindRelation, false, true), 1);
    EXPECT_NE(studySheet.FindRelationBetween(group, d), nullptr);
    EXPECT_EQ((group->rect.left + group->rect.right) / 2, 225);
}

TEST_F(SheetGroupsTest, OneSelectedCardIsNoGroup)
{
    Card("A", {100, 100, 150, 130})->selected = 1;
    EXPECT_FALSE(studySheet.GroupSelected(true));
}

TEST_F(SheetGroupsTest, DropGroupsOnTheTitleOnly)
{
    FakeGroup* group = Group({300, 300, 400, 360});
    PageObject* card = Card("X", {100, 100, 150, 130});
    // The group's box runs from y 300 to 360: 340 lies below its title, 305 within it.
    EXPECT_FALSE(studySheet.DropOnGroup(350, 340, card, true));
    EXPECT_FALSE(studySheet.DropOnGroup(350, 340, card, false));
    EXPECT_EQ(IndexOf(card), 1);
    EXPECT_TRUE(studySheet.DropOnGroup(350, 305, card, true));
    EXPECT_TRUE(studySheet.DropOnGroup(350, 305, card, false));
    EXPECT_EQ(IndexOf(card), -1);
    EXPECT_EQ(group->questions.GetCount(), 1);
    EXPECT_EQ(group->rebuilds, 1);
    EXPECT_EQ(group->selected, 1);
}

TEST_F(SheetGroupsTest, AnalysingARelationFindsOrMakesItsGroup)
{
    PageObject* v1 = Card("V1", {100, 100, 150, 130});
    PageObject* v2 = Card("V2", {300, 100, 350, 130});
    RelationObject* relation = Join(v1, v2);
    relation->SetProperty(8, Variant(1));
    relation->selected = 1;
    EXPECT_TRUE(studySheet.AnalyseRelation(true));
    // The call that does the work returns false although it makes the group, so its result does
    // not tell success.
    EXPECT_FALSE(studySheet.AnalyseRelation(false));
    ASSERT_EQ(GroupCount(), 1);
    FakeGroup* first = OnlyGroup();
    EXPECT_EQ(Text(first->title), "V1 / V2");
    EXPECT_EQ(first->flag, 0);
    EXPECT_TRUE(first->highlighting);
    EXPECT_EQ(first->values[145].ToInt(), 1);

    // With the selection cleared, first can be selected again only by the second analysis, which
    // finds this group instead of making another.
    studySheet.DeselectAll();
    relation->selected = 1;
    studySheet.AnalyseRelation(false);
    EXPECT_EQ(GroupCount(), 1);
    EXPECT_EQ(first->selected, 1);

    // Property 8 decides the order of the two variables: 1 gave V1 / V2, 2 gives V2 / V1. No group
    // has that order yet, so a second one is made.
    relation->SetProperty(8, Variant(2));
    relation->selected = 1;
    studySheet.AnalyseRelation(false);
    ASSERT_EQ(GroupCount(), 2);
    FakeGroup* second = OnlyGroup();
    EXPECT_EQ(Text(second->title), "V2 / V1");
    EXPECT_EQ(Text(second->questions.GetAt(0)), "V2");
}

TEST_F(SheetGroupsTest, MergingSiblingsJoinsTheirProfiles)
{
    FakeNode* root = Named(Node(nullptr, {300, 100, 380, 140}), "R");
    FakeNode* c = Named(Node(root, {100, 200, 180, 240}), "C");
    FakeNode* a = Named(Node(root, {300, 200, 380, 240}), "A");
    FakeNode* b = Named(Node(root, {500, 200, 580, 240}), "B");
    FakeNode* grandChild = Node(a, {300, 300, 380, 340});
    a->selected = b->selected = 1;
    // c is not selected itself; as the node passed in, it comes first in the joined texts and
    // takes up the selected siblings. These leave the sheet with what hangs below them, here
    // grandChild.
    EXPECT_TRUE(studySheet.MergeNodes(*c, true));
    EXPECT_TRUE(studySheet.MergeNodes(*c, false));
    const std::string orWord = Text(Basic::GetKeywordName(272));
    EXPECT_EQ(Text(c->values[15].ToString()), "C " + orWord + " A " + orWord + " B");
    EXPECT_EQ(Text(c->values[16].ToString()), "Q=C " + orWord + " Q=A " + orWord + " Q=B");
    EXPECT_EQ(c->values[14].ToInt(), 1);
    EXPECT_EQ(IndexOf(a), -1);
    EXPECT_EQ(IndexOf(b), -1);
    EXPECT_EQ(IndexOf(grandChild), -1);

    // A root has no siblings to merge with, so the call is refused and the name stays.
    EXPECT_FALSE(studySheet.MergeNodes(*root, false));
    EXPECT_EQ(Text(root->values[15].ToString()), "R");
}

TEST_F(SheetGroupsTest, CuttingAndSelectingTrees)
{
    FakeNode* root = Node(nullptr, {300, 100, 380, 140});
    FakeNode* child = Node(root, {100, 200, 180, 240});
    FakeNode* grandChild = Node(child, {100, 300, 180, 340});
    FakeNode* other = Node(nullptr, {600, 100, 680, 140});
    // Starting from the lowest node, the selection climbs to the root and covers its whole tree;
    // selected is 1 per node, hence the sum of 3.
    studySheet.SelectTree(*grandChild);
    EXPECT_EQ(root->selected + child->selected + grandChild->selected, 3);
    EXPECT_EQ(other->selected, 0);
    EXPECT_TRUE(studySheet.CutTree(*root, true));
    EXPECT_TRUE(studySheet.CutTree(*root, false));
    EXPECT_EQ(IndexOf(child), -1);
    EXPECT_EQ(IndexOf(grandChild), -1);
    // The root stays on the sheet but has nothing below it any more, so there is nothing left to
    // cut.
    EXPECT_FALSE(studySheet.CutTree(*root, true));
}

TEST_F(SheetGroupsTest, TreeLayoutGrowsFromTheNodeAndPutsItBack)
{
    FakeNode* root = Node(nullptr, {300, 100, 380, 140});
    FakeNode* left = Node(root, {50, 400, 130, 440});
    FakeNode* right = Node(root, {600, 500, 680, 540});
    // The children start at tops 400 and 500 and both end at 150, 10 below the root's bottom of
    // 140. The root must be back where it was.
    studySheet.OrganiseTree(*root, 1);
    EXPECT_EQ(studySheet.treeDirection, 1);
    EXPECT_EQ(root->rect, (platform::Rect{300, 100, 380, 140}));
    EXPECT_EQ(left->rect.top, right->rect.top);
    EXPECT_EQ(right->rect.left - left->rect.right, 10);
    EXPECT_EQ(left->rect.top - root->rect.bottom, 10);
}

TEST_F(SheetGroupsTest, InsertedPicturesFitTheBody)
{
    const platform::Rect body = studySheet.GetBodyRect(0);
    auto wide = std::make_unique<Picture>(&studySheet);
    Picture* picture = wide.get();
    studySheet.AttachObject(std::move(wide));
    picture->rect = {body.left, body.top, body.left + body.Width() * 2, body.top + 100};
    // Going from twice the body's width to the body's width halves the height too, 100 to 50. The
    // small picture further down already fits and must keep its size and position.
    studySheet.FitInsertedObject(*picture, 100);
    EXPECT_EQ(picture->rect.Width(), body.Width());
    EXPECT_EQ(picture->rect.left, body.left);
    EXPECT_EQ(picture->rect.Height(), 50);

    auto narrow = std::make_unique<Picture>(&studySheet);
    Picture* small = narrow.get();
    studySheet.AttachObject(std::move(narrow));
    small->rect = {body.left + 10, body.top + 200, body.left + 110, body.top + 250};
    studySheet.FitInsertedObject(*small, 100);
    EXPECT_EQ(small->rect, (platform::Rect{body.left + 10, body.top + 200, body.left + 110, body.top + 250}));
}

TEST_F(SheetGroupsTest, LoginObjectsAreAddedOnlyWhenMissing)
{
    PageObject* password = Add(KindTextBox, {100, 100, 200, 120});
    password->values[12] = Variant("Mot de passe");
    PageObject* button = Add(KindShape, {100, 200, 200, 220});
    button->action = ActionFinish;
    // The login objects are recognised by value 12 of the text box and by the action of the
    // button. Once neither matches, two new objects join the old ones: 2 + 2 = 4.
    studySheet.EnsureLoginObjects();
    EXPECT_EQ(studySheet.GetObjects().size(), 2u);

    button->action = ActionNone;
    password->values[12] = Variant("Autre chose");
    studySheet.EnsureLoginObjects();
    EXPECT_EQ(studySheet.GetObjects().size(), 4u);
    EXPECT_EQ(studySheet.CountObjects(KindTextBox, true, true), 1);
}

} // namespace
} // namespace sheettest

namespace sheettest
{
namespace
{

class SheetGroupInsertionsTest : public EditingTest
{
};

TEST_F(SheetGroupInsertionsTest, InsertedGroupHoldsItsQuestionsAndTitle)
{
    PageObject* before = Card("A", {100, 100, 150, 130});
    before->selected = 1;
    Strings questions;
    questions.Add("Q1");
    questions.Add("Q2");
    // The static_cast holds only while the fixture's services make FakeGroup cards; the next test
    // installs others. InsertGroup moves the selection to the new group, whereas
    // AddIndependentVariablesGroup leaves its group unselected.
    auto* group = static_cast<FakeGroup*>(studySheet.InsertGroup(questions, "Titre", StatisticRules(), 1, false));
    EXPECT_EQ(group->questions.GetCount(), 2);
    EXPECT_EQ(Text(group->title), "Titre");
    EXPECT_EQ(group->selected, 1);
    EXPECT_EQ(before->selected, 0);

    auto* independent = static_cast<FakeGroup*>(studySheet.AddIndependentVariablesGroup(questions));
    EXPECT_EQ(independent->selected, 0);
    EXPECT_EQ(independent->values[23].ToInt(), 65535);
    EXPECT_EQ(Text(independent->title), Text(Literal("Variables indépendantes")));
}

TEST_F(SheetGroupInsertionsTest, TheProgramsGroupCardsHoldTheInsertedQuestions)
{
    // Must come before InsertGroup, so that the sheet makes GroupObject cards and not the
    // fixture's fakes.
    InstallGroupCardServices();
    cardstest::FakeResultsSetup setup;
    // Declared after setup, so it is destroyed first and does not outlive the object it points to.
    ScopedService<ResultsSetup> installedSetup{&setup};
    Strings questions;
    questions.Add("Q1");
    questions.Add("Q2");
    Object* group = studySheet.InsertGroup(questions, "Titre", StatisticRules(), 1, false);
    ASSERT_NE(dynamic_cast<GroupObject*>(group), nullptr);
    GroupCardServices& cards = Service<GroupCardServices>::Get();
    Strings names = cards.GetQuestionNames(*group);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(Text(names.GetAt(1)), "Q2");
    cards.SetHighlighting(*group, true);
    EXPECT_TRUE(cards.GetHighlighting(*group));
    // A segmentation tree starts with one root node of its own.
    const std::size_t before = studySheet.GetObjects().size();
    auto* root = dynamic_cast<NodeObject*>(studySheet.AddRootNode());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetParentNode(), nullptr);
    EXPECT_EQ(studySheet.GetObjects().size(), before + 1);
}

TEST_F(SheetGroupInsertionsTest, CloseVariablesOfACycleBecomeOneGroup)
{
    PageObject* a = Card("A", {100, 100, 150, 130});
    PageObject* b = Card("B", {200, 100, 250, 130});
    PageObject* c = Card("C", {300, 100, 350, 130});
    PageObject* far = Card("F", {500, 500, 550, 530});
    PageObject* lonely = Card("U", {600, 600, 650, 630});
    Join(a, b);
    Join(b, c);
    Join(c, a);
    Join(c, far);
    // The relations lead from a round to a again, so the search has to stop at cards it has
    // already met. lonely has no relation and stays out of reach.
    studySheet.SelectCloseVariables(a);
    EXPECT_EQ(a->selected + b->selected + c->selected, 3);
    EXPECT_EQ(lonely->selected, 0);
    studySheet.GroupCloseVariables(nullptr, 0);
    EXPECT_EQ(studySheet.CountObjects(KindGroupCard, false, true), 1);
    EXPECT_EQ(IndexOf(lonely) >= 0, true);
    EXPECT_EQ(IndexOf(a), -1);
}

} // namespace
} // namespace sheettest
