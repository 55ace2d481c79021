/*
 * Checks DrawWidthItem by painting list items on a small grey bitmap and measuring the dark
 * pixels. DarkSpan finds the extent of one row and DarkRows counts the rows that have any, which
 * gives a line's height, inset and centring without a reference image.
 */
#include <gtest/gtest.h>

#include "dialogs/objects/ObjectWidthItem.h"
#include "platform/image/Bitmap.h"
#include "tests/dialogs/objects/OwnerDrawnItemBitmap.h"
#include "ui/draw/PlatformObjects.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int ItemWidth = 100;
constexpr int ItemHeight = 16;

bool IsDarkPixel(std::uint32_t pixel)
{
    // All three colour bytes must be below 0x80, so the grey fill of 0x808080 does not count as
    // dark.
    return (pixel & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && ((pixel >> 16) & 0xFF) < 0x80;
}

// The item drawn on a grey bitmap (so the background shows), its pixels.
std::shared_ptr<platform::Bitmap> DrawItem(int itemId)
{
    StartDrawingObjects(96);
    return objectsheettest::DrawOnGrey(DrawWidthItem, itemId, ItemWidth, ItemHeight);
}

// The dark columns of the line's rows: first and one past the last.
void DarkSpan(const platform::Bitmap& surface, int row, int& first, int& end)
{
    // Both stay -1 for a row without dark pixels; DarkRows relies on this.
    first = -1;
    end = -1;
    for (int x = 0; x < ItemWidth; ++x)
        if (IsDarkPixel(surface.GetPixel(x, row)))
        {
            if (first < 0)
                first = x;
            end = x + 1;
        }
}

int DarkRows(const platform::Bitmap& surface)
{
    int rows = 0;
    for (int y = 0; y < ItemHeight; ++y)
    {
        int first = 0;
        int end = 0;
        DarkSpan(surface, y, first, end);
        rows += first >= 0 ? 1 : 0;
    }
    return rows;
}

TEST(ObjectWidthItemTest, LinesAreInsetByTwoThirdsOfTheirWidthPlusThree)
{
    struct Case
    {
        int item;
        int first;
        int end;
    };
    // item 3: from 0 + 2*3/3 + 3 = 5 to 100 - 5 = 95; item 1: from 3 to 97.
    for (const Case c : {Case{3, 5, 95}, Case{1, 3, 97}, Case{6, 7, 93}})
    {
        SCOPED_TRACE(c.item);
        const auto surface = DrawItem(c.item);
        EXPECT_EQ(DarkRows(*surface), c.item) << "a line as many pixels high as its width";
        int first = 0;
        int end = 0;
        // The line is centred in height: for item 3, (16 - 3) / 2 gives row 6, the first of its
        // three rows.
        DarkSpan(*surface, (ItemHeight - c.item) / 2, first, end);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
    }
}

TEST(ObjectWidthItemTest, TheFineItemIsTextAndTheEmptyItemOnlyBackground)
{
    const auto empty = DrawItem(-1);
    EXPECT_EQ(DarkRows(*empty), 0);
    // White rather than the grey fill proves that the empty item paints its background.
    EXPECT_EQ(empty->GetPixel(50, 8) & 0xFFFFFF, 0xFFFFFFu);
    const auto fine = DrawItem(0);
    EXPECT_GT(DarkRows(*fine), 0) << "the text's rows";
    // Starting values are reversed so that an item with no dark pixels fails the ASSERT_LT below.
    int left = ItemWidth;
    int right = 0;
    for (int y = 0; y < ItemHeight; ++y)
    {
        int first = 0;
        int end = 0;
        DarkSpan(*fine, y, first, end);
        if (first >= 0)
        {
            left = std::min(left, first);
            right = std::max(right, end);
        }
    }
    ASSERT_LT(left, right);
    EXPECT_NEAR(left, ItemWidth - right, 2) << "centred";
}

} // namespace
