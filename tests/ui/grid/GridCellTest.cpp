/*
 * Tests grid cells on their own and inside a small grid: ranges, state bits, copying, and the
 * sizes a cell reports. A cell in a grid takes what it doesn't set itself from one of the grid's
 * default cells, chosen by whether its row and column are fixed; a cell without a grid has nothing
 * to fall back on. The size tests measure the same text directly on a screen context and compare,
 * so they don't depend on the fonts installed.
 */
#include "ui/grid/GridCell.h"
#include "ui/grid/GridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Paint.h"

#include <gtest/gtest.h>

namespace
{

using namespace platform;

TEST(GridCellIDTest, RangeValidityAndMembership)
{
    struct Case
    {
        GridCellRange range;
        bool valid;
        GridCellID probe;
        bool inside;
    };
    // Both corners belong to the range, so (3, 4) is inside 1,1-3,4 and (4, 4) is not. A range
    // with its rows reversed is invalid and contains nothing, and so does a newly made one.
    const Case cases[] = {
        {GridCellRange(), false, GridCellID(0, 0), false},
        {GridCellRange(1, 1, 3, 4), true, GridCellID(1, 1), true},
        {GridCellRange(1, 1, 3, 4), true, GridCellID(3, 4), true},
        {GridCellRange(1, 1, 3, 4), true, GridCellID(4, 4), false},
        {GridCellRange(3, 1, 1, 4), false, GridCellID(2, 2), false},
        {GridCellRange(0, 0, 0, 0), true, GridCellID(0, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.range.minRow << "," << c.range.minCol << "-" << c.range.maxRow << ","
                                        << c.range.maxCol);
        EXPECT_EQ(c.range.IsValid(), c.valid);
        EXPECT_EQ(c.range.InRange(c.probe), c.inside);
    }
    EXPECT_EQ(GridCellID(2, 3), GridCellID(2, 3));
    EXPECT_FALSE(GridCellID(2, 3) == GridCellID(3, 2));
}

TEST(GridCellTest, NewCellIsResetAndFallsBackOnDefaults)
{
    // With one fixed row and one fixed column, the four cells cover the four combinations of fixed
    // and free. The arguments of GetDefaultCell are the row first, then the column: cell (0, 1)
    // lies in the fixed row alone and uses (true, false).
    GridCtrl grid(2, 2, 1, 1);
    GridCellBase* cell = grid.GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetText(), "");
    cell->SetData(42);
    EXPECT_EQ(cell->GetImage(), -1);
    EXPECT_EQ(cell->GetDefaultCell(), grid.GetDefaultCell(false, false));
    EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(true, true));
    EXPECT_EQ(grid.GetCell(0, 1)->GetDefaultCell(), grid.GetDefaultCell(true, false));
    EXPECT_EQ(grid.GetCell(1, 0)->GetDefaultCell(), grid.GetDefaultCell(false, true));

    // -1 stands for no format of its own, so the default cell's value shows through. 0 is a real
    // format and isn't replaced.
    cell->SetFormat(-1);
    EXPECT_EQ(cell->GetFormat(), grid.GetDefaultCell(false, false)->GetFormat());
    EXPECT_EQ(cell->GetFormat(), static_cast<int>(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
    cell->SetFormat(0);
    EXPECT_EQ(cell->GetFormat(), 0);
    EXPECT_EQ(cell->GetMargin(), grid.GetDefaultCell(false, false)->GetMargin());
}

TEST(GridCellTest, CellWithoutGridHasNoDefaults)
{
    GridCell cell;
    EXPECT_EQ(cell.GetDefaultCell(), nullptr);
    EXPECT_EQ(cell.GetFormat(), 0);
    EXPECT_EQ(cell.GetMargin(), 0);
    EXPECT_EQ(cell.GetFont(), nullptr);
    // Without a device context there is nothing to paint on, and Draw reports this with false.
    EXPECT_FALSE(cell.Draw(nullptr, 0, 0, Rect{0, 0, 10, 10}, false));
}

TEST(GridCellTest, StateBits)
{
    GridCell cell;
    cell.SetState(GRIDSTATE_FOCUSED | GRIDSTATE_READONLY | GRIDSTATE_FIXED | GRIDSTATE_FIXEDROW);
    EXPECT_TRUE(cell.IsFocused());
    EXPECT_TRUE(cell.IsReadOnly());
    EXPECT_TRUE(cell.IsFixed());
    EXPECT_TRUE(cell.IsFixedRow());
    EXPECT_FALSE(cell.IsFixedCol());
    EXPECT_FALSE(cell.IsSelected());
    EXPECT_FALSE(cell.IsModified());
    EXPECT_FALSE(cell.IsDropTarget());
    cell.Reset();
    EXPECT_EQ(cell.GetState(), 0);

    GridDefaultCell def;
    // The default cell adds the read-only bit to whatever state it is given, so even 0 leaves it
    // read-only.
    def.SetState(0);
    EXPECT_EQ(def.GetState(), GRIDSTATE_READONLY);
}

TEST(GridCellTest, CopyFromKeepsComboOptionsAndEditingFlag)
{
    GridCtrl grid(1, 1, 0, 0);
    GridCell source;
    source.SetGrid(&grid);
    source.SetText("Oui");
    source.SetData(7);
    source.SetState(GRIDSTATE_SELECTED);
    source.SetFormat(0x24);
    source.SetBackColour(0x123456);

    GridCellCombo combo;
    combo.SetOptions({"Oui", "Non"});
    // The copy takes over text, data, state, format, colour and grid. What belongs to the combo
    // cell, such as its options, has no counterpart in the source and must survive.
    combo.CopyFrom(source);
    EXPECT_EQ(combo.GetText(), "Oui");
    EXPECT_EQ(combo.GetData(), 7);
    EXPECT_EQ(combo.GetState(), GRIDSTATE_SELECTED);
    EXPECT_EQ(combo.GetFormat(), 0x24);
    EXPECT_EQ(combo.GetBackColour(), 0x123456u);
    EXPECT_EQ(combo.GetGrid(), &grid);
    EXPECT_EQ(combo.GetOptions(), (std::vector<std::string>{"Oui", "Non"}));
    EXPECT_FALSE(combo.IsEditing());
    EXPECT_EQ(combo.GetStyle(), 2);
    // Copying a cell onto itself must not clear the text before reading it.
    combo.CopyFrom(combo);
    EXPECT_EQ(combo.GetText(), "Oui");
}

TEST(GridCellTest, DefaultCellMeasuresItsFont)
{
    GridDefaultCell def;
    LogFont font;
    font.height = -16; // 12 points at 96 dpi
    font.faceName = "Arial";
    def.SetFont(&font);
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The cell's own font has to be selected for measuring, and the previous one goes back before
    // the context is released, since others may use it.
    const FontHandle previous = dc->SelectFont(def.GetFontObject());
    const Size wide = dc->GetTextExtent(" XXXXXXXXXXXX ");
    const int blank = dc->GetTextExtent(" ").cx;
    dc->SelectFont(previous);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(def.GetWidth(), wide.cx);
    // The height is one and a half lines in integer arithmetic: a line of 15 pixels gives 22. The
    // margin is the width of one blank.
    EXPECT_EQ(def.GetHeight(), wide.cy * 3 / 2);
    EXPECT_EQ(def.GetMargin(), blank);
    ASSERT_NE(def.GetFont(), nullptr);
    EXPECT_EQ(def.GetFont()->height, -16);
    def.SetFont(nullptr); // changes nothing
    EXPECT_EQ(def.GetWidth(), wide.cx);
}

// A text extent is the bare text plus a margin on both sides. The cell adds one pixel to that, and
// a fixed cell one more. With a margin of 4, a text 50 pixels wide gives 58, a body cell 59 and a
// header 60.
TEST(GridCellTest, ExtentsAddMarginsAndFixedPixel)
{
    GridCtrl grid(2, 2, 1, 0);
    GridCellBase* body = grid.GetCell(1, 0);
    GridCellBase* header = grid.GetCell(0, 0);
    body->SetText("Bonjour");
    header->SetText("Bonjour");
    HDC dc = GetDC(nullptr);
    const Size text = body->GetTextExtent("Bonjour", dc);
    const Size bodyExtent = body->GetCellExtent(dc);
    const Size headerExtent = header->GetCellExtent(dc);
    // GetTextExtent of the context uses whichever font is selected, so the cell's font is set
    // first to make the raw size comparable.
    const FontHandle previous = dc->SelectFont(body->GetFontObject());
    const Size raw = dc->GetTextExtent("Bonjour");
    dc->SelectFont(previous);
    ReleaseDC(nullptr, dc);
    const int margin = body->GetMargin();
    EXPECT_EQ(text.cx, raw.cx + 2 * margin);
    EXPECT_EQ(text.cy, raw.cy + 2 * margin);
    EXPECT_EQ(bodyExtent.cx, text.cx + 1);
    EXPECT_EQ(headerExtent.cx, text.cx + 2);
    EXPECT_EQ(headerExtent.cy, text.cy + 2);
    // No text and no context: the default cell's size.
    const GridDefaultCell* def = grid.GetDefaultCell(false, false);
    // With nothing to measure the cell answers the size that its default cell worked out from the
    // font.
    EXPECT_EQ(body->GetTextExtent("", nullptr).cx, def->GetWidth());
    EXPECT_EQ(body->GetTextExtent("", nullptr).cy, def->GetHeight());
}

// A vertical header font exchanges width and height, and the height (the
// text's length) takes four margins more than the text's own extent.
TEST(GridCellTest, AVerticalFontExchangesTheExtentAndAddsFourMargins)
{
    GridCtrl grid(2, 2, 0, 0);
    GridDefaultCell* def = grid.GetDefaultCell(false, false);
    ASSERT_NE(def, nullptr);
    LogFont font;
    font.height = -16;
    font.faceName = "Arial";
    def->SetFont(&font);
    // SetFont derives a new margin from the font, so the margin must be set after it, here and
    // again in the loop.
    def->SetMargin(3);
    GridCellBase* cell = grid.GetCell(1, 1);
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const Size flat = cell->GetTextExtent("Bonjour", dc);
    // A quarter turn either way, in tenths of a degree, must give the same size.
    for (const int escapement : {900, -900})
    {
        SCOPED_TRACE(escapement);
        font.escapement = escapement;
        def->SetFont(&font);
        def->SetMargin(3);
        const Size vertical = cell->GetTextExtent("Bonjour", dc);
        EXPECT_EQ(vertical.cx, flat.cy);
        // The flat width already holds two margins. For a text w pixels wide it is w + 6, and the
        // vertical height becomes w + 6 + 12 = w + 18.
        EXPECT_EQ(vertical.cy, flat.cx + 4 * 3);
    }
    ReleaseDC(nullptr, dc);
}

} // namespace
