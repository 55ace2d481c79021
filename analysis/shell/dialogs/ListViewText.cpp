/*
 * Turns delimited text into the columns and rows of a list view, then sizes the columns.
 * FillListViewFromText splits the text into lines, spends the leading ones on caption and titles,
 * and appends the rest as rows while the list is hidden. For the widths, the list fits its own
 * columns and the results are read back. Splitting drops empty fields, so a line with gaps keeps
 * its columns only if it has gone through BlankEmptyListCells first.
 */
#include "analysis/shell/dialogs/ListViewText.h"

#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/util/TextEditing.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The non-empty lines between CR characters, every LF removed.
std::vector<std::string> ListTextLines(const std::string& text)
{
    // LF never ends a line here: "a\r\nb" gives "a" and "b", but "a\nb" gives the single line
    // "ab".
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text)
        if (c != '\n')
            plain += c;
    std::vector<std::string> lines;
    for (std::string& line : SplitText(plain, '\r'))
        if (!line.empty())
            lines.push_back(std::move(line));
    return lines;
}

// The non-empty runs between TABs: two TABs in a row make no empty piece.
std::vector<std::string> ListTextPieces(const std::string& line)
{
    std::vector<std::string> pieces;
    for (std::string& piece : SplitText(line, '\t'))
        if (!piece.empty())
            pieces.push_back(std::move(piece));
    return pieces;
}

std::size_t TabCount(const std::string& line) { return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')); }

int ListTextWidth(platform::HDC dc, const std::string& text)
{
    return dc != nullptr ? dc->GetTextExtent(text).cx : 0;
}

// Each column fitted by the list itself to its widest item (and title when asked).
std::vector<int> FittedListWidths(HWND list, bool withTitles)
{
    // Columns are counted by their titles, so one with an empty title ends the count and it and
    // those after it are not fitted.
    const int columns = CountListViewColumns(list);
    std::vector<int> widths(static_cast<std::size_t>(std::max(columns, 0)), 0);
    const platform::LPARAM code = withTitles ? platform::LVSCW_AUTOSIZE_USEHEADER : platform::LVSCW_AUTOSIZE;
    for (int c = 0; c < columns; c++)
    {
        (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), code);
        widths[static_cast<std::size_t>(c)] =
            static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, static_cast<platform::WPARAM>(c), 0));
    }
    return widths;
}

void SetListWidths(HWND list, const std::vector<int>& widths)
{
    for (std::size_t c = 0; c < widths.size(); c++)
        (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, c, widths[c]);
}

} // namespace

void FitListViewColumns(HWND list, int widthCode)
{
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 0, 0);
    SetListWidths(list, FittedListWidths(list, widthCode < 0));
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 1, 0);
}

void FitListViewColumns(HWND list, const std::vector<int>& entries)
{
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 0, 0);
    std::vector<int> widths = FittedListWidths(list, false);
    // Fitted widths 40, 70, 90 with entries 0, 5, -1 give a common width of 70. If the first 5
    // characters of the second title measure 85, the columns end as 70, 85, 90.
    int common = 0;
    for (std::size_t c = 0; c < widths.size() && c < entries.size(); c++)
        if (entries[c] != -1)
            common = std::max(common, widths[c]);
    int titled = common;
    platform::HDC dc = platform::GetDC(list);
    for (std::size_t c = 0; c < widths.size() && c < entries.size(); c++)
        if (entries[c] > 0)
        {
            std::string title;
            GetListViewColumnTitle(list, static_cast<int>(c), &title);
            // A title shorter than the entry is measured whole. Without a device context the
            // measure is 0 and the common width stands.
            titled = std::max(common, ListTextWidth(dc, title.substr(0, static_cast<std::size_t>(entries[c]))));
        }
    if (dc != nullptr)
        platform::ReleaseDC(list, dc);
    for (std::size_t c = 0; c < widths.size() && c < entries.size(); c++)
        widths[c] = entries[c] == 0 ? common : entries[c] > 0 ? titled : widths[c];
    SetListWidths(list, widths);
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 1, 0);
}

// A field counts as empty until a character other than TAB arrives: "a\t\tb" becomes "a\t \tb",
// and "a\t" becomes "a\t " through the check after the loop. An empty line stays empty.
std::string BlankEmptyListCells(const std::string& line)
{
    std::string out;
    out.reserve(line.size() + 8);
    bool fieldEmpty = true;
    for (const char c : line)
    {
        if (c == '\t' && fieldEmpty)
            out += ' ';
        out += c;
        fieldEmpty = c == '\t';
    }
    if (fieldEmpty && !out.empty())
        out += ' ';
    return out;
}

int FillListViewFromText(HWND caption, HWND list, const std::string& text, const std::vector<int>* formats,
                         int widths, bool header)
{
    platform::ShowWindow(list, platform::SW_HIDE);
    // ClearListView ends by turning redrawing on, so it is switched off after this call and not
    // before.
    ClearListView(list);
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 0, 0);
    const std::vector<std::string> lines = ListTextLines(text);
    // Index of the first line not yet used. With a caption and a header, "T\rA\tB\r1\t2" moves it
    // from 0 to 2: caption "T", titles "A" and "B", one row.
    std::size_t first = 0;
    if (caption != nullptr && first < lines.size())
    {
        std::string title = lines[first++];
        std::replace(title.begin(), title.end(), '\t', ':');
        platform::SetWindowText(caption, title.c_str());
    }
    std::size_t tabs = 0;
    for (std::size_t l = first; l < lines.size(); l++)
        tabs = std::max(tabs, TabCount(lines[l]));
    const std::vector<std::string> titles =
        header && first < lines.size() ? ListTextPieces(lines[first++]) : std::vector<std::string>{};
    // Without a header the line with the most TABs decides: two TABs make V1 to V3, even if empty
    // fields leave fewer cells. With a header each non-empty title makes a column, and surplus
    // TABs in the rows add none.
    const std::size_t columns = header ? titles.size() : tabs + 1;
    for (std::size_t c = 0; c < columns; c++)
    {
        const std::string title = header ? titles[c] : "V" + std::to_string(c + 1);
        const int format = formats != nullptr && c < formats->size() ? (*formats)[c] : platform::LVCFMT_LEFT;
        (void)InsertListViewColumn(list, title, format, static_cast<int>(c));
    }
    int rows = 0;
    // A line of TABs alone is not empty, so it still adds a row, with a blank first cell, and is
    // counted.
    for (std::size_t l = first; l < lines.size(); l++, rows++)
    {
        const std::vector<std::string> cells = ListTextPieces(lines[l]);
        (void)AppendListViewRow(list, cells);
    }
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 1, 0);
    FitListViewColumns(list, widths);
    platform::ShowWindow(list, platform::SW_SHOW);
    return rows;
}

} // namespace quorin
