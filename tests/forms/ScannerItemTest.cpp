/*
 * Checks the scanner zone and its list: default values, clearing of results, equality, matching by
 * key and deep copying. A zone combines a layout (page, question, item, rectangle, shape, border)
 * with the results of a reading, and only the layout counts for equality.
 */
#include "FormsTestSupport.h"

#include "sheets/ScannerItem.h"

#include "survey/Question.h"

#include <memory>

using namespace formstest;

namespace {

class ScannerItemTest : public FormsTest
{
};

TEST_F(ScannerItemTest, ConstructionAndResults)
{
    const ScannerItem plain;
    EXPECT_EQ(plain.page, 0);
    EXPECT_EQ(plain.item, 0);
    EXPECT_EQ(plain.shape, ScannerBox);
    EXPECT_FALSE(plain.border);
    EXPECT_EQ(plain.question, nullptr);
    EXPECT_TRUE(plain.variable.IsEmpty());
    // -1 stands for a zone without a result, which keeps it apart from a darkness of 0.
    // ResetResults goes back to it.
    EXPECT_EQ(plain.darkness, -1);
    EXPECT_EQ(plain.code, 0);

    Question* q = AddClosed(TypeClosed, "Satisfaction", 3);
    ScannerItem zone(2, q, 1, {1, 2, 3, 4}, ScannerOval, true);
    // The variable name is taken from the question given to the constructor.
    EXPECT_EQ(Str(zone.variable), "Satisfaction");
    EXPECT_EQ(zone.darkness, -1);
    zone.darkness = 80;
    zone.code = 2;
    zone.text = "ab";
    zone.uncertainty = "-b";
    // Copied before the reset, so at the end the two zones differ in nothing but their results.
    const ScannerItem copy(zone);
    EXPECT_EQ(copy.darkness, 80);
    EXPECT_EQ(Str(copy.uncertainty), "-b");
    zone.ResetResults();
    EXPECT_EQ(zone.darkness, -1);
    EXPECT_EQ(zone.code, 0);
    EXPECT_TRUE(zone.text.IsEmpty());
    EXPECT_TRUE(zone.uncertainty.IsEmpty());
    // Equality compares the layout, not the results.
    EXPECT_TRUE(zone == copy);
}

TEST_F(ScannerItemTest, EqualityAndMatch)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    Question* other = AddClosed(TypeClosed, "R", 3);
    const ScannerItem base(1, q, 2, {0, 0, 10, 10}, ScannerBox, false);
    struct Case
    {
        const char* change;
        ScannerItem item;
        bool equal;
        bool matches;
    };
    // Each row after the first changes one field. Page, question and item form the key and break
    // both tests. A bottom edge of 11 instead of 10 breaks equality only.
    const Case cases[] = {
        {"same", ScannerItem(1, q, 2, {0, 0, 10, 10}, ScannerBox, false), true, true},
        {"page", ScannerItem(0, q, 2, {0, 0, 10, 10}, ScannerBox, false), false, false},
        {"question", ScannerItem(1, other, 2, {0, 0, 10, 10}, ScannerBox, false), false, false},
        {"item", ScannerItem(1, q, 1, {0, 0, 10, 10}, ScannerBox, false), false, false},
        {"rect", ScannerItem(1, q, 2, {0, 0, 10, 11}, ScannerBox, false), false, true},
        {"shape", ScannerItem(1, q, 2, {0, 0, 10, 10}, ScannerOval, false), false, true},
        {"border", ScannerItem(1, q, 2, {0, 0, 10, 10}, ScannerBox, true), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(c.item == base, c.equal);
        EXPECT_EQ(c.item.Matches(1, q, 2), c.matches);
    }
}

TEST_F(ScannerItemTest, ListOwnsCopiesAndFinds)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    ScannerItems list;
    for (int i = 0; i < 3; ++i)
        list.Add(std::make_unique<ScannerItem>(0, q, i, platform::Rect{i, 0, i + 5, 5}, ScannerBox, false));
    list.GetAt(1).darkness = 50;
    ScannerItems copy;
    // The target isn't empty, so CopyTo has to replace its content: appending would give 4 zones,
    // not 3.
    copy.Add(std::make_unique<ScannerItem>());
    list.CopyTo(copy);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_TRUE(copy == list);
    EXPECT_EQ(copy.GetAt(1).darkness, 50);
    // Different addresses show that each list owns its zones, so the shape changed below in copy
    // doesn't reach list.
    EXPECT_NE(&copy.GetAt(1), &list.GetAt(1));
    EXPECT_EQ(list.Find(0, q, 2), &list.GetAt(2));
    EXPECT_EQ(list.Find(1, q, 2), nullptr);
    copy.GetAt(2).shape = ScannerLine;
    EXPECT_FALSE(copy == list);
    copy.RemoveAll();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_FALSE(copy == list);
}

} // namespace
