/*
 * Checks the picture menu's layout, its square grid, picture fitting and folder listing by direct
 * calls, with no dialog opened. Pictures builds the items for the two menu tests, equal in size
 * and in one row, and each test then alters them. The expected values are worked out by hand, so a
 * changed margin, rounding or list of extensions shows up here as a wrong number.
 */
#include <gtest/gtest.h>

#include "dialogs/study/insertion/SelectImageDialog.h"
#include "dialogs/study/insertion/SelectMenuIcon.h"
#include "platform/image/Bitmap.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<SelectMenuIcon::Item> Pictures(int count, int width, int height)
{
    std::vector<SelectMenuIcon::Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({String(std::to_string(i).c_str()), 0, platform::Bitmap::Create(width, height)});
    return items;
}

TEST(SelectMenuIconTest, EachItemStandsAfterTheEarlierItemsOfItsRow)
{
    std::vector<SelectMenuIcon::Item> items = Pictures(5, 32, 20);
    // Rows are interleaved: row 0 gets items 0 and 2, row 1 gets items 1, 3 and 4, so an item's
    // column depends on how many earlier items share its row, not on its index.
    const int rows[] = {0, 1, 0, 1, 1};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].row = rows[i];
    // A larger picture later does not change the cell, which follows the first.
    items[4].image = platform::Bitmap::Create(64, 64);
    SelectMenuIcon menu(items);
    // A 32 x 20 picture gives a 36 x 24 cell, 4 more each way. Item 4 is third in row 1, so its
    // left edge is 2 * 36 = 72 and its top 24.
    const platform::Rect expected[] = {
        {0, 0, 36, 24}, {0, 24, 36, 48}, {36, 0, 72, 24}, {36, 24, 72, 48}, {72, 24, 108, 48}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu.GetItemRect(i), expected[i]) << i;
    EXPECT_TRUE(menu.GetItemRect(5).IsEmpty()) << "the end of the items";
    EXPECT_TRUE(SelectMenuIcon({}).GetItemRect(0).IsEmpty());
}

TEST(SelectMenuIconTest, SquareGridsHaveTheRootOfTheCountPerRow)
{
    struct Case
    {
        int count;
        int perRow;
        int rows;
    };
    // The row length is the root rounded down: 10 pictures give 3 per row, so rows of 3, 3, 3 and
    // 1.
    for (const Case c : {Case{9, 3, 3}, Case{10, 3, 4}, Case{1, 1, 1}, Case{4, 2, 2}})
    {
        SCOPED_TRACE(c.count);
        const std::vector<SelectMenuIcon::Item> items = BuildSquareGridItems(Pictures(c.count, 10, 10));
        ASSERT_EQ(static_cast<int>(items.size()), c.count);
        EXPECT_EQ(items.back().row + 1, c.rows);
        int firstRow = 0;
        for (const SelectMenuIcon::Item& item : items)
            firstRow += item.row == 0 ? 1 : 0;
        EXPECT_EQ(firstRow, c.perRow);
    }
    std::vector<SelectMenuIcon::Item> withHole = Pictures(3, 10, 10);
    withHole[1].image.reset();
    EXPECT_EQ(BuildSquareGridItems(withHole).size(), 2u) << "an entry without a picture is left out";
}

TEST(SelectMenuIconTest, PicturesShrinkIntoTheirAreaButAreNeverEnlarged)
{
    struct Case
    {
        int width;
        int height;
        platform::Rect expected;
    };
    // An 80 x 80 area at (5, 5).
    const Case cases[] = {
        {400, 100, {5, 35, 85, 55}}, // min(80/400, 80/100, 1) = 0.2: 80 x 20, centred
        {40, 20, {25, 35, 65, 55}},  // smaller than the area: as it is, centred
        {100, 400, {35, 5, 55, 85}},
        {0, 100, {}},
        {100, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Centring counts from the area's corner: 80 x 20 leaves 60 free in height, so the top is
        // 5 + 30 = 35. A zero width or height gives a default rectangle.
        EXPECT_EQ(FitPicture({5, 5, 85, 85}, c.width, c.height), c.expected);
    }
}

TEST(SelectMenuIconTest, PictureFoldersListPicturesWhateverTheCaseOfTheirExtension)
{
    const std::filesystem::path folder = testsupport::PerTestOutput("pictures");
    // Leftovers of an earlier run would appear in the listing, so the folder starts empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.JPG", "b.png", "c.TIFF", "d.emf", "e.txt"})
        std::ofstream(folder / name) << "x";
    const std::vector<String> pictures = SelectImageDialog::ListPictures(String(folder.string().c_str()));
    std::vector<std::string> names;
    for (const String& picture : pictures)
        names.push_back(std::filesystem::path(picture.GetText()).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"a.JPG", "b.png", "c.TIFF", "d.emf"}));
}

} // namespace
