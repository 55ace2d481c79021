#include "tests/sheets/SheetTestSupport.h"


using namespace sheettest;

using SheetRecalculateTest = SheetTest;

TEST_F(SheetRecalculateTest, PageCountFollowsTheLowestObject)
{
    EXPECT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(sheet.pageCount, 1);
    const int h = sheet.GetPageHeight();
    Add(KindTextBox, {100, h + 100, 200, h + 200});
    Add(KindTextBox, {100, 3 * h + 100, 200, 3 * h + 200}, true); // mask objects do not count
    EXPECT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(sheet.pageCount, 2);
}

TEST_F(SheetRecalculateTest, RecomputesAndLaysOutMarkedObjectsOnce)
{
    PageObject* card = Add(KindVariableCard, {100, 100, 200, 200});
    PageObject* other = Add(KindVariableCard, {300, 100, 400, 200});
    PageObject* relation = Relate(card, other);
    other->modified = other->needsLayout = false;
    relation->modified = relation->needsLayout = false;
    card->needsLayout = false;
    ASSERT_TRUE(card->modified);
    EXPECT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(card->recomputes, 1);
    EXPECT_EQ(other->recomputes, 0);
    EXPECT_EQ(relation->recomputes, 1); // one of its ends changed
    EXPECT_FALSE(card->modified);
    EXPECT_EQ(sheet.Recalculate(false), true);
    EXPECT_EQ(card->recomputes, 1);
}

TEST_F(SheetRecalculateTest, ReentryFromALayoutDoesNothing)
{
    PageObject* object = Add(KindTextBox, {100, 100, 200, 200});
    int inner = -1;
    object->onLayout = [&] { inner = sheet.Recalculate(false) ? 1 : 0; };
    EXPECT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(object->layouts, 1);
    EXPECT_EQ(inner, 0);
}

TEST_F(SheetRecalculateTest, MarginsLargerThanThePageMakeAOnePixelCustomPage)
{
    sheet.margins = {1500, 2000, 1500, 2000};
    EXPECT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(sheet.paper, 74);
    const platform::Rect content = sheet.GetContentRect(0);
    EXPECT_EQ(content.Width(), 1);
    EXPECT_EQ(content.Height(), 1);
}

