/*
 * Checks how a report list view fits a column to its texts, by message and by a double click on a
 * header divider. MakeList builds a two-column list with both columns 50 wide, Width reads a
 * column back, and ExpectFits compares it with the text extent that Extent measures in the list's
 * own font. The expected widths are measured at run time, so no pixel width of a text is written
 * down here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/controls/ControlTestSupport.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

constexpr const char* LongTitle = "Un titre de colonne bien plus long que les textes";

// Two columns: the first one's items short, the second one's of mixed lengths under a long title.
HWND MakeList(const std::vector<std::string>& seconds)
{
    HWND parent = MakeParent();
    HWND list = MakeControl(ListViewClassName, "", LVS_REPORT, 72, Rect{10, 10, 610, 310}, parent);
    const char* titles[] = {"N", LongTitle};
    for (int c = 0; c < 2; ++c)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        // pszText is a mutable pointer, so the literal is copied into a string that outlives the
        // SendMessage call.
        std::string text = titles[c];
        column.pszText = text.data();
        column.cx = 50;
        SendMessage(list, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column));
    }
    for (size_t i = 0; i < seconds.size(); ++i)
    {
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        std::string label = std::to_string(i + 1);
        item.pszText = label.data();
        // The index returned by the insertion addresses the sub-item text set below.
        int at = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        LVITEM sub;
        sub.iSubItem = 1;
        std::string text = seconds[i];
        sub.pszText = text.data();
        SendMessage(list, LVM_SETITEMTEXT, at, reinterpret_cast<LPARAM>(&sub));
    }
    Pump();
    return list;
}

int Extent(HWND list, const std::string& text)
{
    controls::ClientDC dc(list);
    // Without this the text would be measured in the DC's own font, and ExpectFits would be wrong
    // after WM_SETFONT.
    dc->SelectFont(controls::ControlFont(list));
    return dc->GetTextExtent(text).cx;
}

int Width(HWND list, int column) { return static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0)); }

// The fitted width holds the text and its margins on both sides, not much more.
void ExpectFits(HWND list, int column, const std::string& widest)
{
    int room = Width(list, column) - Extent(list, widest);
    // For a text 200 wide, widths from 208 to 216 pass.
    EXPECT_GE(room, 8) << widest;
    EXPECT_LE(room, 16) << widest;
}

// The longest text is neither first nor last, so a fit that measures one end of the list fails.
const std::vector<std::string> Seconds = {"court", "un texte nettement plus long que les autres", "moyen texte", ""};

TEST(ListViewColumnWidth, AutosizeFitsTheWidestItemAndUseHeaderTheTitleToo)
{
    HWND list = MakeList(Seconds);
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE));
    ExpectFits(list, 1, Seconds[1]);
    // Had the title been measured, the width would be at least the title's extent.
    EXPECT_LT(Width(list, 1), Extent(list, LongTitle)) << "the title is not measured";

    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER));
    ExpectFits(list, 1, LongTitle);

    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
    // The labels of column 0 run from "1" to "4", so one digit is the widest text.
    ExpectFits(list, 0, "4");
    EXPECT_FALSE(SendMessage(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE)) << "no such column";
}

TEST(ListViewColumnWidth, AnEmptyListFitsItsMarginsOrItsTitle)
{
    HWND list = MakeList({});
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE));
    // With no items the text width is zero, which leaves just the 8 to 16 allowed for margins.
    EXPECT_GE(Width(list, 1), 8);
    EXPECT_LE(Width(list, 1), 16);
    ASSERT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER));
    ExpectFits(list, 1, LongTitle);
}

TEST(ListViewColumnWidth, TheListsFontIsTheMeasure)
{
    HWND list = MakeList(Seconds);
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    int normal = Width(list, 1);
    LogFont big;
    big.height = -28;
    big.faceName = "DejaVu Sans";
    FontHandle font = CreateFontIndirect(big);
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), 1);
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
    EXPECT_GT(Width(list, 1), normal + 50);
    ExpectFits(list, 1, Seconds[1]);
    // The list still exists here, so it drops the font before the handle goes out of scope.
    SendMessage(list, WM_SETFONT, 0, 0);
}

// A double click on the header at a given distance from column 1's right edge.
struct DividerCase
{
    int dx;
    bool inHeader;
    bool fits;
};

TEST(ListViewColumnWidth, ADoubleClickOnAHeaderDividerFitsTheColumnOnItsLeft)
{
    // With the edge at 50 + 50 = 100, the header cases hit x = 100, 103, 97, 80 and 112; the first
    // three count as the divider.
    const DividerCase cases[] = {
        {0, true, true}, {3, true, true}, {-3, true, true}, {-20, true, false}, {12, true, false}, {0, false, false},
    };
    for (const DividerCase& c : cases)
    {
        // A new list for each case, because a fit moves the edge that the next case would aim at.
        HWND list = MakeList(Seconds);
        int edge = Width(list, 0) + Width(list, 1);
        int y = c.inHeader ? 3 : 60;
        SendMessage(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(edge + c.dx, y));
        Pump();
        if (c.fits)
            ExpectFits(list, 1, Seconds[1]);
        else
            EXPECT_EQ(Width(list, 1), 50) << c.dx << (c.inHeader ? " header" : " row");
        EXPECT_EQ(Width(list, 0), 50) << c.dx;
    }
}

} // namespace
