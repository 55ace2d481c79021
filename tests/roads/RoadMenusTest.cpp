#include "tests/roads/RoadMenus.h"

#include <gtest/gtest.h>

#include <vector>

namespace roads
{
namespace
{

constexpr unsigned long Menu = 0xC0C0C0, Edge = 0x808080, Black = 0x000000, Grey = 0x808080, Highlight = 0x000080,
                        White = 0xFFFFFF;

// A popup drawn as the program draws one: a frame of one pixel, rows from 2
// pixels inside, each item's label a few strokes of its colour.
class PopupPicture
{
public:
    PopupPicture(int width, int height) : box{10, 20, width, height}
    {
        image.width = 200;
        image.height = 300;
        image.rgb.assign(static_cast<std::size_t>(image.width * image.height * 3), 0x33);
        Fill(box.x, box.y, box.width, box.height, Edge);
        Fill(box.x + 1, box.y + 1, box.width - 2, box.height - 2, Menu);
    }
    void Item(unsigned long text, bool hot = false)
    {
        if (hot)
            Fill(box.x + 2, top, box.width - 4, 20, Highlight);
        Fill(box.x + 30, top + 6, 3, 8, text);
        Fill(box.x + 40, top + 9, 20, 1, text);
        top += 20;
    }
    void Blank() { top += 20; }
    void Separator()
    {
        Fill(box.x + 4, top + 3, box.width - 8, 1, Edge);
        top += 7;
    }
    void Fill(int x, int y, int width, int height, unsigned long rgb)
    {
        for (int j = y; j < y + height; ++j)
            for (int i = x; i < x + width; ++i)
            {
                const auto at = static_cast<std::size_t>((j * image.width + i) * 3);
                image.rgb[at] = static_cast<unsigned char>(rgb >> 16);
                image.rgb[at + 1] = static_cast<unsigned char>(rgb >> 8);
                image.rgb[at + 2] = static_cast<unsigned char>(rgb);
            }
    }
    WindowBox box;
    ScreenImage image;
    int top = 22;
};

std::vector<PopupRow::Kind> Kinds(const std::vector<PopupRow>& rows)
{
    std::vector<PopupRow::Kind> kinds;
    for (const PopupRow& row : rows)
        kinds.push_back(row.kind);
    return kinds;
}

using Kind = PopupRow::Kind;

} // namespace

// The rows of a popup as the screen shows them: enabled and greyed labels,
// the hot row on the highlight, a label-less item and the separators, each
// at its place.
TEST(RoadMenus, ThePopupsRowsAreReadFromItsPixels)
{
    PopupPicture popup(120, 2 + 20 * 5 + 7 * 2 + 2);
    popup.Item(White, true);
    popup.Item(Black);
    popup.Separator();
    popup.Item(Grey);
    popup.Blank();
    popup.Separator();
    popup.Item(Grey, true);
    const std::vector<PopupRow> rows = ReadPopupRows(popup.image, popup.box);
    EXPECT_EQ(Kinds(rows), (std::vector<Kind>{Kind::Enabled, Kind::Enabled, Kind::Separator, Kind::Greyed, Kind::Blank,
                                              Kind::Separator, Kind::Greyed}));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2].top, 62);
    EXPECT_EQ(rows[3].top, 69);
    EXPECT_EQ(rows[3].height, 20);
}

// A box the rows do not fill as a popup's do (another window, a popup caught
// while it grows) reads as no rows at all.
TEST(RoadMenus, ABoxThatIsNoPopupHasNoRows)
{
    for (const int height : {2 + 20 + 5 + 2, 2 + 20 + 10 + 2})
    {
        SCOPED_TRACE(height);
        PopupPicture popup(120, height);
        popup.Item(Black);
        EXPECT_TRUE(ReadPopupRows(popup.image, popup.box).empty());
    }
}

} // namespace roads
