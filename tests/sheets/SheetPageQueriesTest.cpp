/*
 * Tests what a sheet can tell about its objects without drawing them: which stand on a page, in
 * which order, and where data entry goes next. The first group places objects by pixel position,
 * with pages 1123 pixels apart, and compares the lists that collecting and sorting return. The
 * navigation fixture builds four entry pages, lays them out once and then changes single inputs,
 * so that calls of FindNextEntryPage show how visibility, locking and routing steer the page and
 * end results.
 */
#include "tests/sheets/SheetTestSupport.h"

#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

using namespace sheettest;

using SheetPageQueriesTest = SheetTest;

namespace
{

std::vector<int> Pages(const ObjectList& list)
{
    std::vector<int> pages;
    for (const Object* o : list)
        pages.push_back(o->pageIndex);
    return pages;
}

} // namespace

TEST_F(SheetPageQueriesTest, CollectPageObjectsListsFrontMostFirstWithoutMaskObjects)
{
    PageObject* a = Add(KindTextBox, {0, 0, 10, 10});
    Add(KindTextBox, {0, 0, 10, 10}, true);
    // Top 2000 lies past 1123, so this shape is on page index 1. Kind 0 and page -1 mean no filter
    // and let it through; the later query for text boxes on page 0 leaves it out.
    PageObject* b = Add(KindShape, {0, 2000, 10, 2010});
    PageObject* c = Add(KindTextBox, {0, 10, 10, 20});
    ObjectList list;
    sheet.CollectPageObjects(0, false, -1, list);
    EXPECT_EQ(list, (ObjectList{c, b, a}));
    sheet.CollectPageObjects(KindTextBox, false, 0, list);
    EXPECT_EQ(list, (ObjectList{c, a}));
    c->selected = 1;
    sheet.CollectPageObjects(0, true, -1, list);
    EXPECT_EQ(list, (ObjectList{c}));
    sheet.CollectPageObjects(0, false, -1, list);
    Sheet::ReverseList(list);
    EXPECT_EQ(list, (ObjectList{a, b, c}));

    std::vector<Object*> reading; // the objects' view: reading order
    sheet.CollectPageObjects(KindTextBox, 0, reading);
    EXPECT_EQ(reading, (std::vector<Object*>{a, c}));
}

TEST_F(SheetPageQueriesTest, SortByPageKeepsTheOrderWithinAPage)
{
    PageObject* a = Add(KindTextBox, {0, 0, 1, 1});
    PageObject* b = Add(KindTextBox, {0, 0, 1, 1});
    PageObject* c = Add(KindTextBox, {0, 0, 1, 1});
    PageObject* d = Add(KindTextBox, {0, 0, 1, 1});
    // Page numbers are set by hand because the equal rectangles say nothing about them. a and c
    // share page 2, so an unstable sort could swap them.
    a->pageIndex = 2;
    b->pageIndex = 0;
    c->pageIndex = 2;
    d->pageIndex = 1;
    ObjectList list{a, b, c, d};
    Sheet::SortByPage(list);
    EXPECT_EQ(list, (ObjectList{b, d, a, c}));
    EXPECT_EQ(Pages(list), (std::vector<int>{0, 1, 2, 2}));
}

TEST_F(SheetPageQueriesTest, ReadingAndColumnOrders)
{
    PageObject* topRight = Add(KindTextBox, {300, 10, 400, 20});
    PageObject* lowLeft = Add(KindTextBox, {10, 200, 100, 220});
    PageObject* topLeft = Add(KindTextBox, {10, 20, 100, 30});
    // Its left edge, 0, is the smallest of the four, yet it must come last in both orders: the
    // page counts before row or column.
    PageObject* secondPage = Add(KindTextBox, {0, 1200, 10, 1210});
    ObjectList reading{secondPage, topRight, lowLeft, topLeft};
    SortReadingOrder(reading);
    EXPECT_EQ(reading, (ObjectList{topRight, topLeft, lowLeft, secondPage}));
    ObjectList columns{secondPage, topRight, lowLeft, topLeft};
    SortColumnOrder(columns);
    EXPECT_EQ(columns, (ObjectList{topLeft, lowLeft, topRight, secondPage}));
}

TEST_F(SheetPageQueriesTest, PageTextWithoutBoldTags)
{
    PageObject* second = Add(KindTextBox, {0, 100, 10, 110});
    second->text = " b";
    PageObject* first = Add(KindTextBox, {0, 10, 10, 20});
    // The objects are added against their position on the page, so the text has to follow
    // position. Tags go in either case, and nothing is put between objects: the space before b is
    // the second object's own.
    first->text = "a <b>x</B>";
    PageObject* other = Add(KindTextBox, {0, 1200, 10, 1210});
    other->text = "ailleurs";
    EXPECT_EQ(Text(sheet.GetPageText(0, 0, false)), "a x b");
}

// Four pages of one question object each, for the entry navigation.
class SheetEntryNavigationTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        sheet.kind = 5;
        for (int page = 0; page < 4; ++page)
        {
            // Page n starts at n * 1123, so the tops are 100, 1223, 2346 and 3469, and index n in
            // both lists means page n.
            PageObject* object = Add(KindEntry, {10, page * 1123 + 100, 100, page * 1123 + 150});
            inputs.push_back(&MakeInput(object));
            objects.push_back(object);
        }
        ASSERT_TRUE(sheet.Recalculate(false));
        ASSERT_EQ(sheet.pageCount, 4);
    }
    std::vector<FakeInput*> inputs;
    std::vector<PageObject*> objects;
};

TEST_F(SheetEntryNavigationTest, SkipsHiddenPages)
{
    inputs[2]->visibility = Visibility::Refused;
    int page = 1;
    bool end = false;
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_EQ(page, 3); // page index 2 is hidden
    EXPECT_FALSE(end);

    inputs[3]->visibility = Visibility::NotEvaluable; // hidden for navigation
    inputs[1]->visibility = Visibility::Refused;
    page = 0;
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_EQ(page, 1); // every later page hidden: the next one

    page = 3;
    // Page 3 is the last, so there is no next page: the end flag is raised and page stays put.
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_TRUE(end);
    EXPECT_EQ(page, 3);
}

TEST_F(SheetEntryNavigationTest, EmptyObjectsCountAsHidden)
{
    objects[2]->empty = true;
    int page = 1;
    bool end = false;
    sheet.FindNextEntryPage(0, page, end);
    EXPECT_EQ(page, 3);
}

TEST_F(SheetEntryNavigationTest, SkipsFollowTheRoutingOption)
{
    Survey survey;
    survey.SetRecordCount(1);
    Question* target = studytest::AddQuestion(survey, TypeNumeric, "suite");
    objects[3]->used.insert(target);
    ASSERT_FALSE(inputs.empty());
    inputs[0]->routing = {RoutingTarget::ToQuestion, target};
    int page = 0;
    bool end = false;
    // A jump is reported through the returned object, which is on page 3; page keeps 0, so the
    // caller has to take the target page from the object.
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), objects[3]);
    EXPECT_EQ(page, 0);

    inputs[3]->locked = true; // no object that can take the entry
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_EQ(page, 1);
    inputs[3]->locked = false;

    inputs[1]->routing = {RoutingTarget::EndOfForm, nullptr};
    page = 1;
    // The form ends on page 1 although pages 2 and 3 are still visible.
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_TRUE(end);
    EXPECT_EQ(page, 1);

    sheet.enableRouting = false;
    page = 0;
    // end still holds true from the call before, so this also checks that the call clears it.
    EXPECT_EQ(sheet.FindNextEntryPage(0, page, end), nullptr);
    EXPECT_FALSE(end);
    EXPECT_EQ(page, 1);
}

TEST_F(SheetEntryNavigationTest, FormFieldsInTheFieldOrder)
{
    objects[1]->rect = {500, 10, 600, 20}; // page 0 after layout's page index below
    objects[1]->pageIndex = 0;
    objects[0]->rect = {10, 200, 100, 250};
    ObjectList fields;
    // Objects 0 and 1 share page 0. By column, left 10 precedes 500; by row, top 10 precedes 200.
    sheet.browseFirst = 0; // top to bottom: by column first
    sheet.CollectFormFields(fields);
    EXPECT_EQ(fields, (ObjectList{objects[0], objects[1], objects[2], objects[3]}));
    sheet.browseFirst = 1; // left to right: by row first
    sheet.CollectFormFields(fields);
    EXPECT_EQ(fields, (ObjectList{objects[1], objects[0], objects[2], objects[3]}));
    sheet.browseFirst = 2; // questionnaire order: pages first, then unbound objects keep their order
    sheet.CollectFormFields(fields);
    EXPECT_EQ(Pages(fields), (std::vector<int>{0, 0, 2, 3}));
}
