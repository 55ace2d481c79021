/*
 * Checks where a sheet puts its objects, in pixels. A test adds rectangles, may pick a placement
 * method, calls PlaceObjects or one of the calls that shift objects or pages, and compares the
 * result with values worked out from the page body and the spacing. The methods are 0 for best
 * fit, 1 for one object a page, 2 for columns, 3 for rows and 4 for a circle. Pages lie below one
 * another, so a y coordinate also names a page.
 */
#include "tests/sheets/SheetTestSupport.h"

#include <set>

using namespace sheettest;

// An A4 page: bodies are (19, 19 + n 1123, 775, 1104 + n 1123), spacing 18 pixels.
class SheetPlacementTest : public SheetTest
{
protected:
    // Integer division drops the half of an odd sum, in the same way as the body centre (19 +
    // 1104) / 2 counts as 561.
    static platform::Point Centre(const Object* o)
    {
        return {(o->rect.left + o->rect.right) / 2, (o->rect.top + o->rect.bottom) / 2};
    }
    static bool Overlap(const Object* a, const Object* b)
    {
        return a->IntersectsRect(b->rect);
    }
    // The page height, which is also the distance from a point on one page to the same point on
    // the next.
    const int h = 1123;
};

// Four objects stand a quarter turn apart: 561 - 542 = 19 at the top, 397 + 378 = 775 at the
// right. It is the centres that lie on the ellipse, so the first object, 50 high, reaches from -6
// to 44, partly outside the body.
TEST_F(SheetPlacementTest, CircleStartsAtTheTopAndGoesClockwise)
{
    std::vector<PageObject*> objects;
    for (int i = 0; i < 4; ++i)
        objects.push_back(Add(KindTextBox, {0, 0, 100, 50}));
    sheet.placementMethod = 4;
    sheet.PlaceObjects(0, 0, false);
    // The area is the body of page 0: centre (397, 561), radii 378 and 542.
    EXPECT_EQ(Centre(objects[0]), (platform::Point{397, 19}));
    EXPECT_EQ(Centre(objects[1]), (platform::Point{775, 561}));
    EXPECT_EQ(Centre(objects[2]), (platform::Point{397, 1103}));
    EXPECT_EQ(Centre(objects[3]), (platform::Point{19, 561}));
}

TEST_F(SheetPlacementTest, OnePerPageCentresFromTheStartPage)
{
    std::vector<PageObject*> objects;
    for (int i = 0; i < 3; ++i)
        objects.push_back(Add(KindTextBox, {10 * i, 0, 10 * i + 100, 60}));
    PageObject* shape = Add(KindShape, {0, 0, 40, 40}); // shapes are not placed
    sheet.placementMethod = 1;
    // y = 2 x 1123 + 10 = 2256 lies on page 2, so the three objects go to pages 2, 3 and 4.
    sheet.PlaceObjects(0, 2 * h + 10, false);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const platform::Rect body = sheet.GetBodyRect(2 + i);
        EXPECT_EQ(Centre(objects[static_cast<std::size_t>(i)]),
                  (platform::Point{(body.left + body.right) / 2, (body.top + body.bottom) / 2}));
    }
    EXPECT_EQ(shape->rect, (platform::Rect{0, 0, 40, 40}));
}

TEST_F(SheetPlacementTest, FieldOrderOfFormsFollowsTheMethod)
{
    struct Case
    {
        int method;
        bool questionnaireOrder;
        int browseFirst;
    };
    // Without questionnaire order, rows give 1 and columns give 0; with it, both give 2.
    const Case cases[] = {{3, false, 1}, {2, false, 0}, {3, true, 2}, {2, true, 2}};
    sheet.kind = 5;
    Add(KindEntry, {0, 0, 100, 40});
    Add(KindEntry, {0, 100, 100, 140});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        sheet.placementMethod = c.method;
        sheet.placementQuestionnaireOrder = c.questionnaireOrder;
        // Set back to -1 so that a value left by the previous case cannot pass for a new result.
        sheet.browseFirst = -1;
        sheet.PlaceObjects(0, 0, false);
        EXPECT_EQ(sheet.browseFirst, c.browseFirst);
    }
    sheet.kind = 0; // other sheets keep it
    sheet.browseFirst = -1;
    sheet.PlaceObjects(0, 0, false);
    EXPECT_EQ(sheet.browseFirst, -1);
}

TEST_F(SheetPlacementTest, FormColumnsGiveUpAColumnForAWideObject)
{
    sheet.kind = 4;
    sheet.placementMethod = 2;
    // Three columns would be (756 - 36) / 3 = 240 pixels wide, too narrow for the object of 300,
    // while two columns of 369 hold it.
    std::vector<PageObject*> objects{Add(KindEntry, {0, 0, 100, 100}), Add(KindEntry, {0, 0, 300, 100})};
    for (int i = 0; i < 3; ++i)
        objects.push_back(Add(KindEntry, {0, 0, 100, 100}));
    sheet.PlaceObjects(0, 0, false);
    // Two columns of (756 - 18) / 2 = 369 pixels, centred at 203 and 590.
    std::set<int> centres;
    for (PageObject* o : objects)
        centres.insert(Centre(o).x);
    // The first centre is 19 + 184 = 203, the second 19 + 369 + 18 + 184 = 590. The set drops
    // duplicates, so five objects leave two values.
    EXPECT_EQ(centres, (std::set<int>{203, 590}));
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (std::size_t j = i + 1; j < objects.size(); ++j)
            EXPECT_FALSE(Overlap(objects[i], objects[j])) << i << " " << j;
}

TEST_F(SheetPlacementTest, PageColumnsSpanAWideObjectOverTwoColumnsWithFullWidth)
{
    sheet.placementMethod = 2;
    sheet.placementSize = 1;
    PageObject* wide = Add(KindTextBox, {0, 0, 300, 100});
    // 300 is more than one column of 240, so this object has to span two. The narrow one goes the
    // other way and is widened from 100 to 240.
    wide->minWidth = 300;
    PageObject* narrow = Add(KindTextBox, {0, 0, 100, 100});
    sheet.PlaceObjects(0, 0, false);
    // Columns of (756 - 36) / 3 = 240 pixels: 300 takes 240 + 18 + 240.
    EXPECT_EQ(wide->rect.Width(), 498);
    EXPECT_EQ(narrow->rect.Width(), 240);
    EXPECT_EQ(wide->rect.left, 19);
    // 19 + 498 + 18 = 535 is the left edge of the third column, still free beside the wide object.
    EXPECT_EQ(narrow->rect.left, 19 + 498 + 18);
    EXPECT_EQ(narrow->rect.top, wide->rect.top);
}

TEST_F(SheetPlacementTest, AFormAreaNarrowerThanItsSpacingsIsOneColumn)
{
    sheet.kind = 4;
    sheet.placementMethod = 2;
    // Two spacings of 18 already exceed 20 pixels, so a split into three would give (20 - 36) / 3,
    // a negative width. One column remains, with the 10 pixel objects centred in it: (20 - 10) / 2
    // = 5.
    sheet.margins = {1000, 0, 947, 0}; // a body 20 pixels wide, from x = 397
    const platform::Rect body = sheet.GetBodyRect(0);
    ASSERT_EQ(body.Width(), 20);
    PageObject* first = Add(KindEntry, {0, 0, 10, 30});
    PageObject* second = Add(KindEntry, {0, 0, 10, 30});
    sheet.PlaceObjects(0, 0, false);
    EXPECT_EQ(first->rect.left, body.left + 5);
    EXPECT_EQ(second->rect.left, body.left + 5);
    EXPECT_EQ(second->rect.top, first->rect.bottom + 18);

    // Runs the column step directly on objects that are already placed. It empties the list it is
    // given, but the objects stay with the sheet, so first can still be read afterwards.
    ObjectList list{first, second};
    platform::Point cursor{body.left, body.top};
    sheet.FlowColumns(list, body, 0, cursor);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(first->rect.left, body.left + 5);
}

TEST_F(SheetPlacementTest, RowsTakeATitleAlongWithAGroupThatMovesToTheNextPage)
{
    sheet.placementMethod = 3;
    PageObject* title1 = Add(KindTitle, {0, 0, 300, 40});
    PageObject* tall = Add(KindTextBox, {0, 0, 200, 900});
    PageObject* title2 = Add(KindTitle, {0, 0, 300, 40});
    PageObject* next = Add(KindTextBox, {0, 0, 200, 500});
    // The tall object ends at 77 + 900 = 977. title2 alone would fit from 995 to 1035, but next
    // would run from 1053 to 1553, past the bottom at 1104. Both therefore go to page 1, so the
    // title is not left behind without its group.
    sheet.PlaceObjects(0, 0, false);
    EXPECT_EQ(title1->rect.top, 19);
    EXPECT_EQ(tall->rect.top, 19 + 40 + 18);
    const platform::Rect body1 = sheet.GetBodyRect(1);
    EXPECT_EQ(title2->rect.top, body1.top);
    EXPECT_EQ(next->rect.top, body1.top + 40 + 18);
    EXPECT_EQ(next->rect.left, body1.left);
}

TEST_F(SheetPlacementTest, RowsWrapAndCarryARowThatDoesNotFit)
{
    sheet.placementMethod = 3;
    sheet.placementQuestionnaireOrder = false;
    PageObject* a = Add(KindTextBox, {0, 0, 400, 500});
    PageObject* b = Add(KindTextBox, {500, 0, 900, 300});
    PageObject* c = Add(KindTextBox, {0, 600, 300, 1200});
    // a reaches from 19 to 519, so the next row would start at 537. There b would end at 837, but
    // c, 600 high, at 1137, past 1104. On page 1 c starts at 19 + 400 + 18 = 437 and ends at 737,
    // within 775.
    sheet.PlaceObjects(0, 0, false);
    EXPECT_EQ(a->rect.top, 19);
    EXPECT_EQ(a->rect.left, 19);
    // 400 + 18 + 400 is wider than 756: b starts a row, c would pass the
    // bottom of page 0 and takes b with it to page 1.
    const platform::Rect body1 = sheet.GetBodyRect(1);
    EXPECT_EQ(b->rect.top, body1.top);
    EXPECT_EQ(b->rect.left, 19);
    EXPECT_EQ(c->rect.top, body1.top);
    EXPECT_EQ(c->rect.left, b->rect.right + 18);
}

TEST_F(SheetPlacementTest, BestFitFillsFreePlacesWithTheSpacing)
{
    PageObject* obstacle = Add(KindShape, {19, 19, 219, 119});
    std::vector<PageObject*> objects;
    // The sizes grow from 150 x 120 to 260 x 175, so no two objects need the same free place.
    for (int i = 0; i < 12; ++i)
        objects.push_back(Add(KindTextBox, {0, 0, 150 + 10 * i, 120 + 5 * i}));
    sheet.PlaceObjects(0, 0, false);
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        SCOPED_TRACE(i);
        const platform::Rect& r = objects[i]->rect;
        // The page is taken from the top edge, so an object that ran over the end of its page
        // would fail the check of its bottom.
        const platform::Rect body = sheet.GetBodyRect(sheet.PageOfY(r.top));
        EXPECT_GE(r.left, body.left);
        EXPECT_LE(r.right, body.right);
        EXPECT_LE(r.bottom, body.bottom);
        EXPECT_FALSE(Overlap(objects[i], obstacle));
        for (std::size_t j = i + 1; j < objects.size(); ++j)
            EXPECT_FALSE(Overlap(objects[i], objects[j])) << j;
    }
    // The first goes right of the obstacle, with room for the spacing.
    EXPECT_EQ(objects[0]->rect.top, 19);
    // The obstacle ends at 219; the limit of 236 is one pixel less than the full spacing of 18
    // would give.
    EXPECT_GE(objects[0]->rect.left, 219 + 17);
}

TEST_F(SheetPlacementTest, RemoveEmptyPagesMovesLaterObjectsUp)
{
    Add(KindTextBox, {100, 100, 200, 200});
    Add(KindTextBox, {100, h + 100, 200, h + 200});
    // Pages 0, 1 and 4 are in use, 2 and 3 are empty. This object moves up by two whole page
    // heights and keeps its offset of 100 within the page.
    PageObject* last = Add(KindTextBox, {100, 4 * h + 100, 200, 4 * h + 200});
    ASSERT_TRUE(sheet.Recalculate(false));
    ASSERT_EQ(sheet.pageCount, 5);
    sheet.RemoveEmptyPages();
    EXPECT_EQ(last->rect.top, 2 * h + 100);
    EXPECT_EQ(last->pageIndex, 2);
    EXPECT_EQ(sheet.pageCount, 3);
}

TEST_F(SheetPlacementTest, ShiftingObjectsArrangesThemByTheFlagOfTheSheetsKind)
{
    struct Case
    {
        int kind;
        bool select;
        bool graph;
        bool arranged;
    };
    // Graph sheets follow the graph flag, the others the select flag.
    const Case cases[] = {
        {2, false, true, true}, {2, true, false, false}, {0, false, true, false}, {0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " select " << c.select << " graph " << c.graph);
        sheet.Reset();
        sheet.kind = c.kind;
        sheet.organiseMode = 0;
        PageObject* above = Add(KindTextBox, {100, 100, 200, 200});
        PageObject* first = Add(KindTextBox, {100, 500, 200, 600});
        PageObject* second = Add(KindTextBox, {100, 700, 200, 800});
        // A selection made beforehand: a call that arranges the objects replaces it with those it
        // moved, so above ends up unselected.
        above->selected = 1;
        // Objects below y = 300 go down by 100: first from 500 to 600, second from 700 to 800. In
        // the arranged case these are the positions that must not both remain.
        sheet.ShiftObjectsBelow(100, 300, c.select, c.graph);
        EXPECT_EQ(above->rect.top, 100);
        EXPECT_EQ(first->selected != 0, c.arranged);
        EXPECT_EQ(second->selected != 0, c.arranged);
        if (c.arranged)
        {
            // Laid out again in a circle from y + dy (centres on the ellipse): no longer a plain shift.
            EXPECT_EQ(above->selected, 0);
            EXPECT_GE(std::min(Centre(first).y, Centre(second).y), 400);
            EXPECT_FALSE(Overlap(first, second));
            EXPECT_TRUE(first->rect.top != 600 || second->rect.top != 800);
        }
        else
        {
            EXPECT_EQ(first->rect.top, 600);
            EXPECT_EQ(second->rect.top, 800);
        }
    }
}

TEST_F(SheetPlacementTest, PageBreakAndPageRemoval)
{
    PageObject* above = Add(KindTextBox, {100, 100, 200, 200});
    PageObject* below = Add(KindTextBox, {100, 500, 200, 600});
    // below goes from 500 to the body top of page 1, 19 + 1123 = 1142, while above lies before the
    // break and stays.
    sheet.InsertPageBreak(300, false, false);
    EXPECT_EQ(above->rect.top, 100);
    EXPECT_EQ(below->rect.top, sheet.GetBodyRect(1).top);
    // The argument is a y coordinate inside page 1, not a page index. below moves up one page
    // height, from 1142 to 19, and now overlaps above, which kept its place: the removal shifts
    // objects without placing them again.
    sheet.RemovePage(h + 10);
    EXPECT_EQ(below->rect.top, sheet.GetBodyRect(1).top - h);
    sheet.MoveObjects(5, 7, false);
    EXPECT_EQ(above->rect.left, 105);
    EXPECT_EQ(above->rect.top, 107);
}
