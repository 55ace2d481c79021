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


namespace
{

bool AnyTwoMeet(const Sheet& sheet)
{
    const auto& objects = sheet.GetObjects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (std::size_t j = i + 1; j < objects.size(); ++j)
            if (objects[i]->IntersectsRect(objects[j]->rect))
                return true;
    return false;
}

} // namespace

// A card laid out before that grows over a neighbour (a new question or
// profile, its table and chart shown) has the sheet placed again by its own
// method; a card that grows into free room, or one just added (its insertion
// places it), moves nothing.
TEST_F(SheetRecalculateTest, ACardThatGrowsOverItsNeighboursHasTheSheetPlacedAgain)
{
    struct Case
    {
        const char* name;
        int method;
        platform::Rect grown; // the first card's rectangle after its new layout
        bool replaced;
    };
    const Case cases[] = {
        {"down over the card below, best fit", 0, {100, 100, 300, 400}, true},
        {"right over the card beside, best fit", 0, {100, 100, 600, 200}, true},
        {"down over the card below, in rows", 3, {100, 100, 300, 400}, true},
        {"down over the card below, in columns", 2, {100, 100, 300, 400}, true},
        {"into free room", 0, {100, 100, 300, 220}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheet fresh{nullptr};
        target = &fresh;
        fresh.placementMethod = c.method;
        PageObject* grows = Add(KindVariableCard, {100, 100, 300, 200});
        PageObject* below = Add(KindVariableCard, {100, 240, 300, 340});
        PageObject* beside = Add(KindGroupCard, {400, 100, 600, 200});
        ASSERT_TRUE(fresh.Recalculate(false));
        ASSERT_FALSE(AnyTwoMeet(fresh));
        const platform::Rect belowBefore = below->rect;
        const platform::Rect besideBefore = beside->rect;

        // It keeps the place it is given and takes the size of its new content.
        grows->onLayout = [grows, &c] {
            grows->rect.right = grows->rect.left + c.grown.Width();
            grows->rect.bottom = grows->rect.top + c.grown.Height();
        };
        grows->MarkModified();
        ASSERT_TRUE(fresh.Recalculate(false));
        EXPECT_EQ(grows->rect.Width(), c.grown.Width());
        EXPECT_EQ(grows->rect.Height(), c.grown.Height());
        EXPECT_FALSE(AnyTwoMeet(fresh));
        EXPECT_EQ(below->rect != belowBefore || beside->rect != besideBefore, c.replaced);
        grows->onLayout = nullptr;
        target = &sheet;
    }
}

// A view arranged by hand and placed by best fit stays so when a card grows:
// only the neighbours it now covers are placed again, the grown card and the
// others keep their place, wherever the selection is.
TEST_F(SheetRecalculateTest, ACardThatGrowsMovesOnlyWhatItCovers)
{
    for (bool farSelected : {false, true})
    {
        SCOPED_TRACE(farSelected);
        Sheet fresh{nullptr};
        target = &fresh;
        fresh.placementMethod = 0;
        PageObject* grows = Add(KindVariableCard, {400, 300, 600, 400});
        PageObject* below = Add(KindVariableCard, {400, 440, 600, 540});
        PageObject* far = Add(KindGroupCard, {100, 700, 300, 800});
        PageObject* above = Add(KindVariableCard, {700, 100, 900, 200});
        ASSERT_TRUE(fresh.Recalculate(false));
        far->SetSelected(farSelected);
        const platform::Rect farBefore = far->rect;
        const platform::Rect aboveBefore = above->rect;
        const platform::Rect growsBefore = grows->rect;
        grows->onLayout = [grows] { grows->rect.bottom = grows->rect.top + 300; };
        grows->MarkModified();
        ASSERT_TRUE(fresh.Recalculate(false));
        EXPECT_EQ(grows->rect.left, growsBefore.left);
        EXPECT_EQ(grows->rect.top, growsBefore.top);
        EXPECT_EQ(far->rect, farBefore);
        EXPECT_EQ(above->rect, aboveBefore);
        EXPECT_FALSE(AnyTwoMeet(fresh));
        EXPECT_FALSE(below->selected) << "the selection is left as it was";
        EXPECT_EQ(far->selected != 0, farSelected);
        grows->onLayout = nullptr;
        target = &sheet;
    }
}

TEST_F(SheetRecalculateTest, ANewCardOverOthersIsLeftToItsInsertion)
{
    PageObject* first = Add(KindVariableCard, {100, 100, 300, 200});
    ASSERT_TRUE(sheet.Recalculate(false));
    PageObject* added = Add(KindVariableCard, {90, 90, 90, 90});
    added->onLayout = [added] {
        added->rect.right = added->rect.left + 150;
        added->rect.bottom = added->rect.top + 80;
    };
    ASSERT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(first->rect, (platform::Rect{100, 100, 300, 200}));
    EXPECT_EQ(added->rect.Width(), 150);
    EXPECT_EQ(added->rect.Height(), 80);
}
