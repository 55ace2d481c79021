/*
 * Checks what a sheet does with the objects it holds: default styles, shared properties, filtered
 * searches, removal, the graph formed by cards and relations, and the passing on of renamings. The
 * tests place recording PageObject instances with Add and link cards with Relate, then call the
 * sheet and read back pointers, lists or the values the objects recorded. Kind 0 means every kind
 * in the filters, and mask objects are counted only where a call asks for them.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "core/time/DateTime.h"
#include "objects/ObjectFactory.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <algorithm>

using namespace sheettest;

using SheetObjectsTest = SheetTest;

namespace
{

// Kinds in the order their makers were called. It is global because a registered maker is a plain
// function with nowhere to keep state, so the test clears it before use.
std::vector<unsigned> made;

// Stores the kind in property 7, so that a value copied from a default style object can be
// recognised later.
std::unique_ptr<Object> MakeRecorded(ObjectSheet* sheet, unsigned kind)
{
    made.push_back(kind);
    auto object = std::make_unique<PageObject>(sheet, kind);
    object->SetProperty(7, Variant(int(kind)));
    return object;
}

// A maker receives only the sheet; the template argument supplies the kind, giving one distinct
// function per kind.
template <unsigned Kind>
std::unique_ptr<Object> Maker(ObjectSheet* sheet)
{
    return MakeRecorded(sheet, Kind);
}

} // namespace

TEST_F(SheetObjectsTest, DefaultStyleObjectsAreMadeInKindOrderAndMissingMakersLeaveGaps)
{
    made.clear();
    RegisterObjectKind(KindTextBox, &Maker<KindTextBox>);
    RegisterObjectKind(KindShape, &Maker<KindShape>);
    RegisterObjectKind(KindMedia, &Maker<KindMedia>);
    {
        // Constructing the sheet is what runs the makers. The inner scope destroys it before the
        // makers are taken out again.
        Sheet styled(nullptr);
        // The makers were registered text box first, yet the shape is made first: kind order
        // decides, not registration order.
        EXPECT_EQ(made, (std::vector<unsigned>{KindShape, KindTextBox, KindMedia}));
        ASSERT_NE(styled.GetDefaultObject(KindTextBox), nullptr);
        EXPECT_EQ(styled.GetDefaultObject(KindTextBox)->GetKind(), KindTextBox);
        EXPECT_EQ(styled.GetDefaultObject(KindTitle), nullptr);
        // A default object is looked up by exactly one kind, so a combination of two finds nothing
        // even though both exist.
        EXPECT_EQ(styled.GetDefaultObject(KindShape | KindTextBox), nullptr);
        // A new object copies the style of its kind.
        auto box = std::make_unique<PageObject>(&styled, KindTextBox);
        // This value has to lose: attaching overwrites 99 with the one held by the default text
        // box.
        box->values[7] = Variant(99);
        PageObject* attached = box.get();
        styled.AttachObject(std::move(box));
        EXPECT_TRUE(attached->modified);
        EXPECT_EQ(attached->GetProperty(7).ToInt(), int(KindTextBox)); // 7, the property the style carries
    }
    // Registration is not tied to the sheet's lifetime. Without this, sheets built by later tests
    // would also get these recorded default objects.
    RegisterObjectKind(KindTextBox, nullptr);
    RegisterObjectKind(KindShape, nullptr);
    RegisterObjectKind(KindMedia, nullptr);
}

// A property read over several objects has a value only when they agree: 1, 1 and 2 over all kinds
// give an empty result, while the two text boxes alone give 1. No matching object gives an empty
// result as well.
TEST_F(SheetObjectsTest, PropertiesOverSeveralObjects)
{
    PageObject* a = Add(KindTextBox, {0, 0, 10, 10});
    PageObject* b = Add(KindTextBox, {0, 0, 10, 10});
    PageObject* c = Add(KindShape, {0, 0, 10, 10});
    a->values[20] = Variant(1);
    b->values[20] = Variant(1);
    c->values[20] = Variant(2);
    EXPECT_TRUE(sheet.GetObjectsProperty(0, 20, false, false, false).IsEmpty());
    EXPECT_EQ(sheet.GetObjectsProperty(KindTextBox, 20, false, false, false).ToInt(), 1);
    EXPECT_EQ(sheet.GetObjectsProperty(KindShape, 20, false, false, false).ToInt(), 2);
    EXPECT_TRUE(sheet.GetObjectsProperty(KindTitle, 20, false, false, false).IsEmpty());
    EXPECT_TRUE(sheet.GetObjectsProperty(3, 20, true, false, false).IsEmpty());

    // An empty value means no change, so it cannot be used to clear a property.
    sheet.SetObjectsProperty(0, 20, Variant(), false, false, false);
    EXPECT_EQ(a->values[20].ToInt(), 1);
    EXPECT_EQ(c->values[20].ToInt(), 2);
    b->selected = 1;
    // The second flag limits the change to selected objects: b becomes 5 and a keeps 1.
    sheet.SetObjectsProperty(0, 20, Variant(5), false, true, false);
    EXPECT_EQ(a->values[20].ToInt(), 1);
    EXPECT_EQ(b->values[20].ToInt(), 5);
}

// Objects added later lie in front. FindObject and CollectObjects go from front to back, with the
// mask object first when masks are included; FindFirstObject and CollectObjectsInOrder go the
// other way.
TEST_F(SheetObjectsTest, FiltersWalkTheDrawingOrder)
{
    PageObject* back = Add(KindTextBox, {0, 0, 50, 50});
    PageObject* front = Add(KindTextBox, {10, 10, 60, 60});
    PageObject* mask = Add(KindTextBox, {0, 0, 5, 5}, true);
    EXPECT_EQ(sheet.FindObject(KindTextBox, false, false), front);
    EXPECT_EQ(sheet.FindFirstObject(KindTextBox, false, false), back);
    EXPECT_EQ(sheet.FindObject(KindTextBox, false, true), mask);
    ObjectList list;
    sheet.CollectObjects(0, false, true, list);
    EXPECT_EQ(list, (ObjectList{mask, front, back}));
    // The list still holds three objects from the previous call, so the exact comparison also
    // shows that it is emptied before being filled.
    sheet.CollectObjectsInOrder(0, false, false, list);
    EXPECT_EQ(list, (ObjectList{back, front}));
    EXPECT_EQ(sheet.CountObjects(KindTextBox, false, true), 3);
    EXPECT_EQ(sheet.GetObjectsRect(0, false, false), (platform::Rect{0, 0, 60, 60}));
    EXPECT_TRUE(sheet.GetObjectsRect(KindTitle, false, false).IsEmpty());
    EXPECT_FALSE(sheet.HasSelection());
    // A selected mask object counts as a selection, but HasSelectedObjects leaves it out when
    // masks are not asked for.
    mask->selected = 1;
    EXPECT_TRUE(sheet.HasSelection());
    EXPECT_TRUE(sheet.OnlyMaskObjectsSelected());
    EXPECT_FALSE(sheet.HasSelectedObjects(0, false));
    sheet.SelectObjects(KindTextBox, false, true);
    EXPECT_FALSE(sheet.OnlyMaskObjectsSelected());
    sheet.DeselectAll();
    EXPECT_FALSE(sheet.HasSelection());
    EXPECT_EQ(sheet.FindObjectByName(front->id), front);
    EXPECT_EQ(sheet.FindObjectByName("none"), nullptr);
}

// Removal cascades. The card takes along both relations that touch it, whichever end it is on, so
// the count of other falls from 3 to 1. A tree node takes its whole subtree.
TEST_F(SheetObjectsTest, RemovingACardRemovesItsRelationsAndANodeItsChildren)
{
    PageObject* card = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* other = Add(KindVariableCard, {0, 0, 10, 10});
    Relate(card, other);
    Relate(other, card);
    PageObject* kept = Relate(other, Add(KindGroupCard, {0, 0, 10, 10}));
    // What the cards' titles count.
    const ObjectSheet& asCards = sheet;
    EXPECT_EQ(asCards.CountRelationsOf(card), 2);
    EXPECT_EQ(asCards.CountRelationsOf(other), 3);
    EXPECT_EQ(asCards.CountRelationsOf(nullptr), 0);
    sheet.RemoveObject(card);
    EXPECT_EQ(asCards.CountRelationsOf(other), 1);
    EXPECT_EQ(sheet.CountObjects(KindRelation, false, true), 1);
    EXPECT_EQ(sheet.FindObject(KindRelation, false, true), kept);
    EXPECT_EQ(IndexOf(card), -1);

    PageObject* root = Add(KindTreeNode, {0, 0, 10, 10});
    PageObject* child = Add(KindTreeNode, {0, 0, 10, 10});
    PageObject* grandChild = Add(KindTreeNode, {0, 0, 10, 10});
    PageObject* sibling = Add(KindTreeNode, {0, 0, 10, 10});
    // The parent links come from roles, not from position: all the nodes share one rectangle.
    // Removing root must reach grandChild through child, so four of the five nodes go.
    roles.children[root] = {child, sibling};
    roles.children[child] = {grandChild};
    PageObject* unrelated = Add(KindTreeNode, {0, 0, 10, 10});
    sheet.RemoveObject(root);
    EXPECT_EQ(sheet.CountObjects(KindTreeNode, false, true), 1);
    EXPECT_EQ(sheet.FindObject(KindTreeNode, false, true), unrelated);
}

TEST_F(SheetObjectsTest, RemoveEmptyObjects)
{
    // Being a mask object does not protect a blank text box from removal.
    PageObject* blank = Add(KindTextBox, {0, 0, 10, 10}, true);
    PageObject* written = Add(KindTextBox, {0, 0, 10, 10});
    written->text = "texte";
    PageObject* emptyShape = Add(KindShape, {0, 0, 10, 10});
    emptyShape->empty = true;
    PageObject* shape = Add(KindShape, {0, 0, 10, 10});
    PageObject* card = Add(KindVariableCard, {0, 0, 10, 10});
    card->empty = true; // only text boxes, shapes and relations go
    sheet.RemoveEmptyObjects();
    EXPECT_EQ(IndexOf(blank), -1);
    EXPECT_EQ(IndexOf(emptyShape), -1);
    EXPECT_GE(IndexOf(written), 0);
    EXPECT_GE(IndexOf(shape), 0);
    EXPECT_GE(IndexOf(card), 0);
}

// The result holds the cards of the cycle plus those hanging from it by their single link. Here
// that is a, b, c and hanging; far has a second link, to farther, and is left out with it.
TEST_F(SheetObjectsTest, CyclesFromAnyCardOfATriangleWithTheirPendants)
{
    PageObject* a = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* b = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* c = Add(KindGroupCard, {0, 0, 10, 10});
    PageObject* hanging = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* far = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* farther = Add(KindVariableCard, {0, 0, 10, 10});
    Relate(a, b);
    Relate(b, c);
    Relate(c, a);
    Relate(hanging, b);
    Relate(c, far);
    Relate(far, farther); // two steps away from the cycle: not pending on it
    for (PageObject* start : {a, b, c})
    {
        ObjectList result;
        ObjectList path;
        ASSERT_TRUE(sheet.FindCycles(start, result, path, false));
        // The path is working storage for the search and must come back empty, even after a
        // success.
        EXPECT_TRUE(path.empty());
        // The order found depends on the starting card, so both lists are sorted by address before
        // being compared.
        std::sort(result.begin(), result.end());
        ObjectList expected{a, b, c, hanging};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(result, expected);
    }
    ObjectList result;
    ObjectList path;
    // A cycle can be reached from far, but far is not on it, so the search fails and leaves the
    // result empty.
    EXPECT_FALSE(sheet.FindCycles(far, result, path, false));
    EXPECT_TRUE(result.empty());
}

TEST_F(SheetObjectsTest, ChainHasNoCycleAndPairsArePendants)
{
    PageObject* a = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* b = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* c = Add(KindVariableCard, {0, 0, 10, 10});
    Relate(a, b);
    Relate(b, c);
    ObjectList result;
    ObjectList path;
    EXPECT_FALSE(sheet.FindCycles(a, result, path, false));
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(sheet.FindPendants(b, result, true, false)); // b has two links
    // Without the single-link condition the call succeeds and gathers three entries, as many as
    // the chain has cards.
    EXPECT_TRUE(sheet.FindPendants(b, result, false, false));
    EXPECT_EQ(result.size(), 3u);
}

// Times are in days, so 90 seconds is 90.0 / 86400. The result is -1 when the display is off or
// the start is 0. One second of tolerance covers rounding and the time that passes between the two
// clock readings.
TEST_F(SheetObjectsTest, ElapsedSeconds)
{
    EXPECT_EQ(sheet.GetElapsedSeconds(700000.0), -1); // not shown
    sheet.showElapsedTime = true;
    EXPECT_EQ(sheet.GetElapsedSeconds(0), -1);
    const double now = DateTime().ToDays();
    const int elapsed = sheet.GetElapsedSeconds(now - 90.0 / 86400);
    EXPECT_GE(elapsed, 89);
    EXPECT_LE(elapsed, 91);
}

// The question already bears its new name when QuestionNameChanged is called, so the old one is
// passed separately. RenameQuestion instead receives the new name. Both have to reach the mask
// object b as well as a.
TEST_F(SheetObjectsTest, RenamingsReachEveryObject)
{
    Survey survey;
    survey.SetRecordCount(1);
    Question* question = studytest::AddQuestion(survey, TypeClosed, "nouveau", "a;b");
    sheet.profile.active = 1;
    sheet.profile.expression = "ancien = 1";
    PageObject* a = Add(KindTextBox, {0, 0, 10, 10});
    PageObject* b = Add(KindVariableCard, {0, 0, 10, 10}, true);
    // Cleared so that the later checks see marks set by the renamings, not by the placing of the
    // objects.
    a->needsLayout = b->modified = false;
    sheet.QuestionNameChanged(*question, "ancien");
    EXPECT_EQ(a->renames, (std::vector<std::string>{"reference ancien nouveau"}));
    EXPECT_TRUE(b->modified);
    sheet.RenameQuestion(*question, "autre");
    ASSERT_FALSE(b->renames.empty());
    EXPECT_EQ(b->renames.back(), "condition autre");
    EXPECT_TRUE(a->needsLayout);
    Strings labels;
    labels.Add("x");
    labels.Add("y");
    sheet.CodeLabelsChanged(*question, labels);
    // Two labels were passed, and the object recorded 2.
    EXPECT_EQ(a->relabelled, 2);
}

TEST_F(SheetObjectsTest, SelectedInputAndNames)
{
    PageObject* input = Add(KindEntry, {0, 0, 10, 10});
    // Selected, but a mask object, so the search still returns null until input is selected.
    Add(KindEntry, {0, 0, 10, 10}, true)->selected = 1; // mask objects are not taken
    EXPECT_EQ(sheet.FindSelectedInput(), nullptr);
    input->selected = 1;
    EXPECT_EQ(sheet.FindSelectedInput(), input);

    SetLanguageText(sheet.names, "Feuille 1");
    EXPECT_EQ(Text(sheet.GetNameInCurrentLanguage()), "Feuille 1");
    EXPECT_EQ(Text(sheet.GetName()), "Feuille 1");
    EXPECT_TRUE(sheet.GetProfileDescription(false).IsEmpty());
    EXPECT_EQ(sheet.FindObservation(0, 1), -1); // no study
}

// The two ends may be given in either order. A relation from a card to itself is never returned,
// and a null end gives null.
TEST_F(SheetObjectsTest, TheRelationBetweenTwoCardsSkipsMasksAndNeedsTwoObjects)
{
    PageObject* a = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* b = Add(KindVariableCard, {0, 0, 10, 10});
    PageObject* masked = Relate(a, b);
    masked->mask = 1;
    EXPECT_EQ(sheet.FindRelationBetween(a, b), nullptr) << "a mask object is no relation of the page";
    PageObject* real = Relate(b, a);
    EXPECT_EQ(sheet.FindRelationBetween(a, b), real);
    EXPECT_EQ(sheet.FindRelationBetween(b, a), real);
    PageObject* loop = Relate(a, a);
    EXPECT_NE(loop, nullptr);
    EXPECT_EQ(sheet.FindRelationBetween(a, a), nullptr);
    EXPECT_EQ(sheet.FindRelationBetween(a, nullptr), nullptr);
}
