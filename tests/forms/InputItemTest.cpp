/*
 * Checks what the choice controls have in common: captions, typing of category numbers, conditions
 * that hide a category, the order of categories, the drop button and the scanner zone. InputItem
 * is used directly, while number typing and ordering are tested through CategoryTyping and the
 * order functions. Captions, choices and orders count categories from 0, whereas the printed
 * numbers, the condition lines and the attribute table count from 1, so the expected values often
 * differ by one.
 */
#include "FormsTestSupport.h"

#include "forms/controls/CategoryTyping.h"
#include "forms/controls/InputItem.h"
#include "sheets/ScannerItem.h"

#include "survey/Question.h"
#include "tests/support/SurveyAnswers.h"
#include "ui/texts/Translation.h"

#include <algorithm>
#include <vector>

using namespace formstest;

namespace {

class InputItemTest : public FormsTest
{
};

TEST_F(InputItemTest, CaptionsAreNumberedByTheCategoryCount)
{
    struct Case
    {
        int categories;
        bool numbered;
        const char* expected;
    };
    // Numbers are as wide as the category count: 9 categories use one digit, 10 and 12 use two.
    // Index 2 is the third category.
    const Case cases[] = {{9, true, "3.c3"}, {12, true, "03.c3"}, {12, false, "c3"}, {10, true, "03.c3"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.categories);
        Question* q = AddClosed(TypeClosed, "Q", c.categories);
        InputItem item(q, nullptr, c.numbered, false);
        EXPECT_EQ(Str(item.GetCaption(2)), c.expected);
    }
}

TEST_F(InputItemTest, CaptionsUseTheTranslatedLabel)
{
    Question* q = AddQuestion(TypeClosed, "Q", "oui;non");
    Translation table;
    // Only "non" has a translation. A label without an entry in the table keeps its own text, and
    // the number is added in either case.
    table.Add("non", "no");
    InputItem item(q, &table, true, false);
    EXPECT_EQ(Str(item.GetCaption(1)), "2.no");
    EXPECT_EQ(Str(item.GetCaption(0)), "1.oui");
}

// Each row types its characters one after the other; the result of the last
// one and the choice it made are checked.
TEST_F(InputItemTest, TypingCategoryNumbers)
{
    using R = CategoryTyping::Result;
    struct Case
    {
        int categories;
        bool twoDigits;
        const char* typed;
        R last;
        int choice;
        int beeps;
    };
    // A digit waits while it could still begin a valid number: of 12 categories "1" waits for 10
    // to 12, but "2" is chosen at once unless two digits are required. In "2x5" the letter is
    // skipped and 25 is chosen, while in "2 5" the blank drops the 2 and category 5 is chosen. A
    // number out of range beeps.
    const Case cases[] = {
        {12, false, "1", R::Pending, -1, 0},
        {12, false, "2", R::Chosen, 1, 0},
        {12, false, "04", R::Chosen, 3, 0},
        {12, false, "12", R::Chosen, 11, 0},
        {12, false, "13", R::Beeped, -1, 1},
        {12, true, "4", R::Pending, -1, 0},
        {12, true, "05", R::Chosen, 4, 0},
        {9, false, "4", R::Chosen, 3, 0},
        {9, false, "04", R::Chosen, 3, 0},
        {25, false, "25", R::Chosen, 24, 0},
        {25, false, "26", R::Beeped, -1, 1},
        {25, false, "2x5", R::Chosen, 24, 0},
        {25, false, "2 5", R::Chosen, 4, 0},
        {25, false, "2 ", R::Cleared, -1, 0},
        {5, false, "0", R::Pending, -1, 0},
        {5, false, "00", R::Beeped, -1, 1},
        {5, false, "x", R::Ignored, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " of " + std::to_string(c.categories));
        // The counter outlives a row, so it is reset before each one.
        beeps = 0;
        // A new object for each row, since a pending digit is kept between calls and would join
        // the next row's first character.
        CategoryTyping typing;
        R result = R::Ignored;
        int choice = -1;
        for (const char* p = c.typed; *p; ++p)
            result = typing.Type(*p, c.twoDigits, c.categories, choice);
        EXPECT_EQ(result, c.last);
        // The choice is compared for chosen results alone; the -1 in the other rows is not
        // checked.
        if (c.last == R::Chosen)
        {
            EXPECT_EQ(choice, c.choice);
        }
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(InputItemTest, DynamicCategoriesFollowTheirConditionLine)
{
    Question* gate = AddQuestion(TypeClosed, "Q1", "oui;non");
    // Observation 1 answers 2, so there the condition "Q1 = 1" fails and the second category,
    // index 1, is hidden.
    studytest::SetCodes(*gate, {1, 2, 1});
    Question* q = AddQuestion(TypeClosed, "Q2", "a;b;c");
    q->GetRecord().RestrictionMod = String("2=Q1 = 1");
    InputItem dynamic(q, nullptr, false, true);
    InputItem fixed(q, nullptr, false, false);
    for (int observation : {0, 1, 2})
    {
        SCOPED_TRACE(observation);
        EXPECT_TRUE(dynamic.IsCategoryShown(observation, 0));
        EXPECT_TRUE(dynamic.IsCategoryShown(observation, 2));
        EXPECT_EQ(dynamic.IsCategoryShown(observation, 1), observation != 1);
        EXPECT_TRUE(fixed.IsCategoryShown(observation, 1));
    }
    // The gate has answers for observations 0 to 2. Outside that range the condition does not hide
    // the category.
    EXPECT_TRUE(dynamic.IsCategoryShown(-1, 1));
    EXPECT_TRUE(dynamic.IsCategoryShown(3, 1));
}

TEST_F(InputItemTest, RandomOrderKeepsFixedCategoriesInPlace)
{
    Question* q = AddClosed(TypeClosed, "Q", 8);
    // The attributes count from 1, so entries 1 and 8 fix the first and last categories, which are
    // 0 and 7 in the order.
    q->GetRecord().AttributsModalites[1] = CategoryFixed;
    q->GetRecord().AttributsModalites[8] = CategoryFixed;
    bool moved = false;
    for (unsigned seed = 0; seed < 500; ++seed)
    {
        std::vector<int> order;
        BuildCategoryOrderWithSeed(*q, seed * 7919u, order);
        ASSERT_EQ(order.size(), 8u);
        EXPECT_EQ(order.front(), 0);
        EXPECT_EQ(order.back(), 7);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting must give back 0 to 7, which shows that no category is lost or repeated by the
        // shuffle.
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // One seed may happen to leave the order unchanged, so a change is asked of the 500 seeds
        // together.
        moved = moved || order != sorted;
    }
    EXPECT_TRUE(moved);
    std::vector<int> plain;
    // Without the random flag the question's own order is returned.
    BuildCategoryOrder(*q, false, plain);
    EXPECT_EQ(plain, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(InputItemTest, DropButtonOnlyOnTheScreen)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    InputItem item(q, nullptr, false, false);
    item.rect = {10, 20, 110, 41};
    FormsDC screen;
    item.DrawDropButton(screen);
    ASSERT_FALSE(screen.boxes.empty());
    // The button is 16 wide and lies one pixel inside the top, right and bottom edges: 110 - 1 =
    // 109, and 109 - 16 = 93.
    EXPECT_EQ(screen.boxes.front().rect, (platform::Rect{93, 21, 109, 40}));
    EXPECT_EQ(screen.boxes.front().fill, 0xC0C0C0);
    // The triangle: four black rows, each one narrower on both sides.
    std::vector<platform::Rect> rows;
    for (const FormsDC::Box& box : screen.boxes)
        if (box.fill == 0 && box.rect.Height() == 1)
            rows.push_back(box.rect);
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 1; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].top, rows[i - 1].top + 1);
        EXPECT_EQ(rows[i].left, rows[i - 1].left + 1);
        EXPECT_EQ(rows[i].right, rows[i - 1].right - 1);
    }
    FormsDC printed(true);
    item.DrawDropButton(printed);
    EXPECT_TRUE(printed.boxes.empty());
    EXPECT_TRUE(printed.lines.empty());
}

TEST_F(InputItemTest, BaseScannerZoneCoversTheRectangle)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    InputItem item(q, nullptr, false, false);
    item.rect = {110, 220, 210, 250};
    ScannerItems items;
    item.AddScannerZones(items, 2, 100, 200);
    ASSERT_EQ(items.GetCount(), 1);
    const ScannerItem& zone = items.GetAt(0);
    EXPECT_EQ(zone.page, 2);
    EXPECT_EQ(zone.question, q);
    EXPECT_EQ(Str(zone.variable), "Q");
    EXPECT_EQ(zone.item, 0);
    // The zone is the rectangle less the offsets 100 and 200: left 110 - 100 = 10 and top 220 -
    // 200 = 20, with the size kept.
    EXPECT_EQ(zone.rect, (platform::Rect{10, 20, 110, 50}));
    EXPECT_EQ(zone.shape, ScannerBox);
    EXPECT_FALSE(zone.border);
    EXPECT_EQ(zone.darkness, -1);
    EXPECT_EQ(zone.code, 0);
}

} // namespace
