/*
 * Fills a real list view control from TAB-separated text and reads titles, cells, widths and row
 * counts back through window messages. FillListViewFromText takes the text line by line: the first
 * line goes to the caption if one is given, the next to the column titles if the flag is set, and
 * the rest become rows. The widths it leaves are the starting point for the FitListViewColumns
 * checks.
 */
#include "ShellTestSupport.h"

#include "TestShellResources.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace quorin;
using platform::HWND;

namespace
{

constexpr int TextListView = 106;
constexpr int TextCaption = 101;

class ListViewTextTest : public ControlsDialogFixture
{
protected:
    HWND List() { return platform::GetDlgItem(dialog, TextListView); }
    std::string Cell(int item, int column)
    {
        // Starts empty so that a message that writes nothing reads as "". Text over 255 characters
        // would come back cut.
        char buffer[256] = "";
        platform::LVITEM cell;
        cell.iSubItem = column;
        cell.pszText = buffer;
        cell.cchTextMax = static_cast<int>(sizeof buffer);
        (void)platform::SendMessage(List(), platform::LVM_GETITEMTEXT, static_cast<platform::WPARAM>(item),
                                    reinterpret_cast<platform::LPARAM>(&cell));
        return buffer;
    }
    std::string Title(int column)
    {
        std::string title;
        GetListViewColumnTitle(List(), column, &title);
        return title;
    }
    int Width(int column)
    {
        return static_cast<int>(platform::SendMessage(List(), platform::LVM_GETCOLUMNWIDTH, column, 0));
    }
    int Rows() { return static_cast<int>(platform::SendMessage(List(), platform::LVM_GETITEMCOUNT, 0, 0)); }
};

TEST(BlankEmptyListCellsTest, EveryEmptyFieldGetsABlank)
{
    // Fields are what lies between TABs, so a lone TAB has two empty ones and becomes " \t ". A
    // wholly empty line is the exception and stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"a", "a"},           {"a\tb", "a\tb"},  {"a\t\tb", "a\t \tb"},
        {"\ta", " \ta"},    {"a\t", "a\t "},      {"\t", " \t "},   {"a\t\t\tb", "a\t \t \tb"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(BlankEmptyListCells(line), expected) << line;
}

TEST_F(ListViewTextTest, HeaderLineOrNumberedTitles)
{
    // The result counts rows only: three lines less the header make 2.
    EXPECT_EQ(2, FillListViewFromText(nullptr, List(), "Nom\tAge\r\nAnne\t31\r\nLuc\t7\r\n", nullptr, 0, true));
    ASSERT_EQ(2, CountListViewColumns(List()));
    EXPECT_EQ("Nom", Title(0));
    EXPECT_EQ("Age", Title(1));
    EXPECT_EQ("Anne", Cell(0, 0));
    EXPECT_EQ("7", Cell(1, 1));
    // Refilled without the flag: the old columns go, the first line is a row.
    EXPECT_EQ(2, FillListViewFromText(nullptr, List(), "a\tb\tc\r\nd", nullptr, 0, false));
    ASSERT_EQ(3, CountListViewColumns(List()));
    // Numbered titles count from 1 while Title counts columns from 0, so V3 belongs to column 2.
    EXPECT_EQ("V1", Title(0));
    EXPECT_EQ("V3", Title(2));
    EXPECT_EQ("d", Cell(1, 0));
    // A line with fewer pieces than there are columns leaves its last cells empty.
    EXPECT_EQ("", Cell(1, 2));
}

TEST_F(ListViewTextTest, TheCaptionTakesTheFirstLine)
{
    HWND caption = platform::GetDlgItem(dialog, TextCaption);
    // Three lines, of which the caption and the header take one each, so one row is left.
    EXPECT_EQ(1, FillListViewFromText(caption, List(), "Titre\r\nX\tY\r\n1\t2\r\n", nullptr, 0, true));
    char text[64] = "";
    platform::GetWindowText(caption, text, static_cast<int>(sizeof text));
    EXPECT_STREQ("Titre", text);
    EXPECT_EQ("X", Title(0));
    EXPECT_EQ(1, Rows());
}

TEST_F(ListViewTextTest, PiecesLinesAndCaptionsFollowTheTextRules)
{
    HWND caption = platform::GetDlgItem(dialog, TextCaption);
    // The caption shows its TABs as ':'; without a header the columns come
    // from the line with most TABs; "a\t\tb" makes no empty piece; a last
    // CR LF and empty lines add no row.
    EXPECT_EQ(3, FillListViewFromText(caption, List(), "a\tb\r\nx\ty\tz\tw\r\na\t\tb\r\n\r\nq\r\n", nullptr, 0, false));
    char text[64] = "";
    platform::GetWindowText(caption, text, static_cast<int>(sizeof text));
    EXPECT_STREQ("a:b", text);
    ASSERT_EQ(4, CountListViewColumns(List()));
    EXPECT_EQ("V4", Title(3));
    EXPECT_EQ("a", Cell(1, 0));
    // The doubled TAB acts as one separator, so b lands in column 1. Text that must keep its
    // columns has to go through BlankEmptyListCells first: "a\t \tb" holds b in column 2.
    EXPECT_EQ("b", Cell(1, 1));
    EXPECT_EQ("", Cell(1, 2));
    EXPECT_EQ("q", Cell(2, 0));
    // A blank keeps an empty cell in its column.
    EXPECT_EQ(1, FillListViewFromText(nullptr, List(), "A\tB\tC\r\n \t \tc\r\n", nullptr, 0, true));
    EXPECT_EQ("c", Cell(0, 2));
    EXPECT_NE(platform::GetWindowLong(List(), platform::GWL_STYLE) & platform::WS_VISIBLE, 0); // shown again after the filling
}

TEST_F(ListViewTextTest, ColumnsFitTheirContentAndOnRequestTheirTitles)
{
    (void)FillListViewFromText(nullptr, List(), "Un titre bien long\tB\r\nx\tune valeur longue\r\n", nullptr, 0, true);
    // Filling fits columns to their items alone: the long title over "x" does not widen column 0.
    const int shortColumn = Width(0);
    const int longColumn = Width(1);
    EXPECT_LT(shortColumn, longColumn);
    FitListViewColumns(List(), FitColumnsToContentAndHeader);
    EXPECT_GT(Width(0), shortColumn); // its title is wider than its item
    // Column 1 is the other way round, its item being wider than "B", so counting the titles
    // changes nothing.
    EXPECT_EQ(longColumn, Width(1));
    // Entries: -1 keeps the fitted width, 0 takes the widest of the others.
    FitListViewColumns(List(), std::vector<int>{0, -1});
    EXPECT_EQ(shortColumn, Width(0)); // the only column not -1 is itself
    // With no -1 both columns enter the maximum, so the wide content of column 1 sets the width of
    // both.
    FitListViewColumns(List(), std::vector<int>{0, 0});
    EXPECT_EQ(longColumn, Width(0));
    EXPECT_EQ(longColumn, Width(1));
}

} // namespace
