/*
 * Exercises the sheet's editing commands: arranging, ordering, selecting, scaling, rotating,
 * deleting, changing the paper and switching what cards display. Tests place objects with known
 * rectangles, select some by setting their flag directly, run a command on the sheet and compare
 * rectangles, positions in the object list or property values. Several tests run a second command
 * on the result of the first, so their steps depend on each other and cannot be reordered. Mask
 * objects are mixed in where a command has to treat them apart from ordinary ones.
 */
#include "tests/sheets/SheetEditingTestSupport.h"

#include "core/io/File.h"
#include "objects/media/MediaObject.h"

namespace sheettest
{
namespace
{

class SheetEditingTest : public EditingTest
{
protected:
    // The view's scope of an arrangement command.
    void AlignLeft()
    {
        // The last two arguments are worked out from the selection at the time of the call, so
        // objects must be selected beforehand. Mask objects move only when nothing else is
        // selected.
        studySheet.AlignObjects(1, 0, studySheet.HasSelection(), studySheet.OnlyMaskObjectsSelected());
    }
};

// Records the order in which its properties are set.
class LoggingCard : public PageObject
{
public:
    LoggingCard(ObjectSheet* sheet, unsigned kind) : PageObject(sheet, kind) {}
    // The number is logged before the base class stores the value. Values a test writes straight
    // into the map bypass this method and leave no entry.
    void SetProperty(int number, const Variant& value) override
    {
        log.push_back(number);
        PageObject::SetProperty(number, value);
    }
    std::vector<int> log;
};

TEST_F(SheetEditingTest, AlignmentLeavesMaskObjectsUnlessOnlyTheyAreSelected)
{
    PageObject* a = Add(KindShape, {100, 100, 150, 150});
    PageObject* b = Add(KindShape, {200, 200, 260, 250});
    PageObject* m1 = Add(KindShape, {300, 60, 320, 80}, true);
    PageObject* m2 = Add(KindShape, {400, 60, 430, 80}, true);
    // A mixed selection: b moves from 200 to the left edge of a at 100, while the mask object
    // keeps its 300.
    for (PageObject* o : {a, b, m1})
        o->selected = 1;
    AlignLeft();
    EXPECT_EQ(b->rect.left, 100);
    EXPECT_EQ(m1->rect.left, 300);

    studySheet.DeselectAll();
    // Now the selection holds nothing but mask objects, so they are aligned with each other and m2
    // goes from 400 to 300. The ordinary object stays at 100, where the first step left it.
    m1->selected = m2->selected = 1;
    AlignLeft();
    EXPECT_EQ(m1->rect.left, 300);
    EXPECT_EQ(m2->rect.left, 300);
    EXPECT_EQ(b->rect.left, 100);
}

TEST_F(SheetEditingTest, DistributionSpreadsOverTheUnion)
{
    PageObject* first = Add(KindShape, {100, 100, 150, 150});
    PageObject* second = Add(KindShape, {400, 100, 420, 150});
    first->selected = second->selected = 1;
    // The selection spans 100 to 420. Its outermost edges are already in place, so two objects
    // keep their positions.
    studySheet.DistributeObjects(1, 2, true);
    EXPECT_EQ(first->rect.left, 100);
    EXPECT_EQ(second->rect.right, 420);

    studySheet.DeselectAll();
    PageObject* alone = Add(KindShape, {500, 300, 520, 330});
    alone->selected = 1;
    // A single object has nothing to be spread against and must not move.
    studySheet.DistributeObjects(1, 2, true);
    EXPECT_EQ(alone->rect, (platform::Rect{500, 300, 520, 330}));
}

TEST_F(SheetEditingTest, SendToBackKeepsTheOrderOfTheSelection)
{
    std::vector<PageObject*> list;
    for (int i = 0; i < 5; ++i)
        list.push_back(Add(KindShape, {100 + 10 * i, 100, 120 + 10 * i, 120}));
    list[1]->selected = list[3]->selected = 1;
    // The answer is true while a selected object can still go further back, and false once the
    // selection already lies at the back in its own order.
    EXPECT_TRUE(studySheet.SendToBack(true));
    studySheet.SendToBack(false);
    EXPECT_EQ(IndexOf(list[1]), 0);
    EXPECT_EQ(IndexOf(list[3]), 1);
    EXPECT_EQ(IndexOf(list[0]), 2);
    EXPECT_FALSE(studySheet.SendToBack(true));

    // The list is now 1, 3, 0, 2, 4. Bringing 1 and 3 to the front gives 0, 2, 4, 1, 3, and one
    // step backward then gives 0, 2, 1, 3, 4, which puts object 3 at index 3.
    studySheet.BringToFront(false);
    EXPECT_EQ(IndexOf(list[1]), 3);
    EXPECT_EQ(IndexOf(list[3]), 4);
    EXPECT_FALSE(studySheet.BringForward(true));
    studySheet.SendBackward(false);
    EXPECT_EQ(IndexOf(list[3]), 3);
}

TEST_F(SheetEditingTest, TabStepsInReadingOrderAndWraps)
{
    // Added in an order that differs from the reading order, so the test fails if stepping follows
    // the object list. The mask object nearest the top left corner must be passed over.
    PageObject* last = Add(KindShape, {300, 400, 320, 420});
    PageObject* first = Add(KindShape, {100, 100, 120, 120});
    PageObject* middle = Add(KindShape, {300, 100, 320, 120});
    Add(KindShape, {50, 50, 60, 60}, true);
    studySheet.SelectNextObject(1);
    EXPECT_EQ(first->selected, 1);
    studySheet.SelectNextObject(1);
    EXPECT_EQ(middle->selected, 1);
    EXPECT_EQ(first->selected, 0);
    studySheet.DeselectAll();
    first->selected = 1;
    // One step back from the first object wraps to the last. The count of one confirms that
    // stepping replaces the selection and does not extend it.
    studySheet.SelectNextObject(-1);
    EXPECT_EQ(last->selected, 1);
    EXPECT_EQ(studySheet.CountObjects(0, true, true), 1);
}

TEST_F(SheetEditingTest, GrowWidensEvenlyAndDownwards)
{
    PageObject* object = Add(KindShape, {50, 100, 150, 140});
    object->selected = 1;
    studySheet.GrowObjects(true, false);
    // The width grows from 100 to 110, 5 on each side, so the middle stays put. The height grows
    // from 40 to 50 at the bottom edge alone.
    EXPECT_EQ(object->rect, (platform::Rect{45, 100, 155, 150}));
}

TEST_F(SheetEditingTest, ScalingMovesTowardsTheCentre)
{
    struct Case
    {
        double factor;
        int width;
        int height;
        platform::Point a;
        platform::Point b;
    };
    // Corners at 100 and 300: the centre is 210 along a size of 20 and 200 along a
    // size of 0, since lines and points have no area but do have positions.
    const Case cases[] = {
        {0.5, 20, 20, {155, 155}, {255, 255}}, {1.0, 20, 20, {100, 100}, {300, 300}},
        {0.5, 0, 20, {150, 155}, {250, 255}},  {2.0, 20, 0, {-10, 0}, {390, 400}},
        {0.5, 0, 0, {150, 150}, {250, 250}},
    };
    // Each corner's distance from the centre is multiplied by the factor, and the size stays as it
    // was. With size 20 and factor 0.5, 210 - 110 * 0.5 gives 155 and 210 + 90 * 0.5 gives 255.
    // With factor 2 the same corners go to -10 and 390, so positions may become negative.
    for (const Case& c : cases)
    {
        PageObject* a = Add(KindShape, {100, 100, 100 + c.width, 100 + c.height});
        PageObject* b = Add(KindShape, {300, 300, 300 + c.width, 300 + c.height});
        a->selected = b->selected = 1;
        studySheet.ScalePositions(c.factor, true, false);
        const auto at = [&](platform::Point p) { return platform::Rect{p.x, p.y, p.x + c.width, p.y + c.height}; };
        EXPECT_EQ(a->rect, at(c.a)) << c.factor << " " << c.width << "x" << c.height;
        EXPECT_EQ(b->rect, at(c.b)) << c.factor << " " << c.width << "x" << c.height;
        // The objects are still selected, and left on the sheet they would shift the centre for
        // the next case.
        studySheet.RemoveObject(a);
        studySheet.RemoveObject(b);
    }
}

TEST_F(SheetEditingTest, RotatingAPictureTurnsItAboutItsCentre)
{
    auto made = std::make_unique<MediaObject>(&studySheet, File(String("photo.png")));
    MediaObject* picture = made.get();
    studySheet.AttachObject(std::move(made));
    picture->rect = {100, 100, 300, 200};
    picture->selected = 1;
    // A quarter turn swaps 200 by 100 into 100 by 200 around the same centre, 200,150. That gives
    // 150 to 250 across and 50 to 250 down.
    studySheet.AdjustPictures(0, 0, 0, 1, true, false);
    EXPECT_EQ(picture->rect, (platform::Rect{150, 50, 250, 250}));
    // Three more quarter turns complete the circle, so rotation and rectangle return to their
    // start without drift. The saturation step adds up across calls: 50 + 3 * 3 = 59.
    for (int i = 0; i < 3; ++i)
        studySheet.AdjustPictures(3, -3, 0, 1, true, false);
    EXPECT_EQ(picture->rotation, 0);
    EXPECT_EQ(picture->rect, (platform::Rect{100, 100, 300, 200}));
    EXPECT_EQ(picture->saturation, 59);
    studySheet.ResetPictures(true, false);
    EXPECT_EQ(picture->saturation, 50);
    EXPECT_EQ(picture->lightness, 50);
}

TEST_F(SheetEditingTest, DeletingTakesRelationsAndChildNodes)
{
    PageObject* card = Card("Q1", {100, 100, 200, 150});
    PageObject* other = Card("Q2", {300, 100, 400, 150});
    RelationObject* relation = Join(card, other);
    FakeNode* root = Node(nullptr, {100, 300, 150, 330});
    FakeNode* child = Node(root, {100, 400, 150, 430});
    // Neither the relation nor the child node is selected. They have to go because an end and a
    // parent are deleted, which leaves the other card alone at index 0.
    card->selected = 1;
    root->selected = 1;
    studySheet.DeleteSelection();
    EXPECT_EQ(IndexOf(card), -1);
    EXPECT_EQ(IndexOf(relation), -1);
    EXPECT_EQ(IndexOf(root), -1);
    EXPECT_EQ(IndexOf(child), -1);
    EXPECT_EQ(IndexOf(other), 0);
}

TEST_F(SheetEditingTest, SelectAllLeavesTheMask)
{
    PageObject* ordinary = Add(KindShape, {100, 100, 120, 120});
    PageObject* masked = Add(KindTextBox, {100, 40, 120, 50}, true);
    studySheet.SelectAllObjects();
    EXPECT_EQ(ordinary->selected, 1);
    EXPECT_EQ(masked->selected, 0);
}

TEST_F(SheetEditingTest, PaperChangeKeepsObjectsOnTheirContentArea)
{
    // The page height and both content areas are read before the change, since the sheet answers
    // with the new paper's values afterwards.
    const int pageHeight = studySheet.GetPageHeight();
    PageObject* first = Add(KindShape, {100, 100, 150, 150});
    PageObject* second = Add(KindShape, {100, pageHeight + 100, 150, pageHeight + 150});
    const platform::Rect c0 = studySheet.GetContentRect(0);
    const platform::Rect c1 = studySheet.GetContentRect(1);
    studySheet.ChangePaper(1, 2159, 2794, 1, {200, 300, 200, 300});
    EXPECT_EQ(studySheet.paper, 1);
    // What is kept is the distance from the content area of the object's own page, not the
    // position on the sheet. The second object therefore follows the start of page 1 when the page
    // height changes.
    EXPECT_EQ(first->rect.left - studySheet.GetContentRect(0).left, 100 - c0.left);
    EXPECT_EQ(first->rect.top - studySheet.GetContentRect(0).top, 100 - c0.top);
    EXPECT_EQ(second->rect.top - studySheet.GetContentRect(1).top, pageHeight + 100 - c1.top);
}

TEST_F(SheetEditingTest, ShowingChartsBringsChartLabelsInLine)
{
    auto made = std::make_unique<LoggingCard>(&studySheet, KindVariableCard);
    LoggingCard* card = made.get();
    studySheet.AttachObject(std::move(made));
    card->rect = {100, 100, 200, 200};
    // Preset directly in the map, so that the log holds nothing but the command's own changes. It
    // is also cleared below, in case attaching the card set properties.
    card->values[145] = Variant(1);
    card->values[240] = Variant(1);
    card->values[146] = Variant(0);
    auto compound = std::make_unique<LoggingCard>(&studySheet, KindCompoundTable);
    LoggingCard* table = compound.get();
    studySheet.AttachObject(std::move(compound));
    table->values[240] = Variant(0xFF00);
    card->log.clear();
    studySheet.ShowCharts(false, 1);
    EXPECT_EQ(card->values[240].ToInt(), 0);
    EXPECT_EQ(card->values[146].ToInt(), 1);
    // Exactly two changes are expected, and 240 must be reset before 146 is set. The size is
    // asserted first because the entries are read by index.
    ASSERT_EQ(card->log.size(), 2u);
    EXPECT_EQ(card->log[0], 240);
    EXPECT_EQ(card->log[1], 146);

    card->values[240] = Variant(1);
    studySheet.ShowTables(false, 1);
    EXPECT_EQ(card->values[240].ToInt(), 0);
    EXPECT_EQ(card->values[145].ToInt(), 1);
    studySheet.ShowTables(false, 2);
    studySheet.ShowCharts(false, 0);
    // The compound table keeps its value for 240 through all the commands, whereas the card's was
    // reset to 0. Property 146 is still switched off for both kinds by the last call's argument,
    // as checked here on the table.
    EXPECT_EQ(table->values[240].ToInt(), 0xFF00);
    EXPECT_EQ(table->values[146].ToInt(), 0);
}

TEST_F(SheetEditingTest, FactorialMapIsNotShownTwice)
{
    PageObject* shown = Card("Q1", {100, 100, 200, 200});
    shown->values[146] = Variant(1);
    shown->values[239] = Variant("mapping0");
    PageObject* other = Card("Q2", {300, 100, 400, 200});
    EXPECT_TRUE(studySheet.ShowFactorialMap(false, 0));
    // Looks the key up with find, because the index operator would create the entry and hide
    // whether the command had written it.
    EXPECT_TRUE(other->values.find(146) == other->values.end());
    // With 1 instead of 0 the call returns false and the second card does receive the map that the
    // first one already shows.
    EXPECT_FALSE(studySheet.ShowFactorialMap(false, 1));
    EXPECT_EQ(other->values[146].ToInt(), 1);
    EXPECT_EQ(Text(other->values[239].ToString()), "mapping0");
}

TEST_F(SheetEditingTest, TestsCommandHighlightsSelectedGroups)
{
    FakeGroup* chosen = Group({100, 100, 200, 160});
    FakeGroup* left = Group({300, 100, 400, 160});
    chosen->selected = 1;
    // The command works on the selection: the chosen group gets both properties and its
    // highlighting, and the other group stays as it was.
    studySheet.ShowGroupTests();
    EXPECT_TRUE(chosen->highlighting);
    EXPECT_EQ(chosen->values[182].ToInt(), 1);
    EXPECT_EQ(chosen->values[144].ToInt(), 1);
    EXPECT_FALSE(left->highlighting);
    // The two groups now differ, so the answer is empty with the second flag off. With it on, the
    // answer is 1, the value set on the chosen group.
    EXPECT_TRUE(studySheet.GetGroupHighlighting(false, false).IsEmpty());
    EXPECT_EQ(studySheet.GetGroupHighlighting(false, true).ToInt(), 1);
}

} // namespace
} // namespace sheettest
