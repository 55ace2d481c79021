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

// The lines of the text, without their LF, a last empty line dropped.
std::vector<std::string> ListTextLines(const std::string& text)
{
    std::vector<std::string> lines = SplitText(text, '\r');
    for (std::string& line : lines)
        if (!line.empty() && line.front() == '\n')
            line.erase(0, 1);
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

int ListTextWidth(platform::HDC dc, const std::string& text)
{
    return dc != nullptr ? dc->GetTextExtent(text).cx : 0;
}

// Each column fitted by the list itself to its widest item (and title when asked).
std::vector<int> FittedListWidths(HWND list, bool withTitles)
{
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
            titled = std::max(common, ListTextWidth(dc, title.substr(0, static_cast<std::size_t>(entries[c]))));
        }
    if (dc != nullptr)
        platform::ReleaseDC(list, dc);
    for (std::size_t c = 0; c < widths.size() && c < entries.size(); c++)
        widths[c] = entries[c] == 0 ? common : entries[c] > 0 ? titled : widths[c];
    SetListWidths(list, widths);
    (void)platform::SendMessage(list, platform::WM_SETREDRAW, 1, 0);
}

int FillListViewFromText(HWND caption, HWND list, const std::string& text, const std::vector<int>* formats,
                         int widths, bool header)
{
    ClearListView(list);
    std::vector<std::string> lines = ListTextLines(text);
    std::size_t first = 0;
    if (caption != nullptr && first < lines.size())
        platform::SetWindowText(caption, lines[first++].c_str());
    std::size_t columns = 0;
    for (std::size_t l = first; l < lines.size(); l++)
        columns = std::max(columns, SplitText(lines[l], '\t').size());
    const std::vector<std::string> titles =
        header && first < lines.size() ? SplitText(lines[first++], '\t') : std::vector<std::string>{};
    for (std::size_t c = 0; c < columns; c++)
    {
        const std::string title = c < titles.size() ? titles[c] : header ? std::string() : "V" + std::to_string(c + 1);
        const int format = formats != nullptr && c < formats->size() ? (*formats)[c] : platform::LVCFMT_LEFT;
        (void)InsertListViewColumn(list, title, format, static_cast<int>(c));
    }
    int rows = 0;
    for (std::size_t l = first; l < lines.size(); l++, rows++)
    {
        const std::vector<std::string> cells = SplitText(lines[l], '\t');
        const int item = AppendListViewItemText(list, cells[0]);
        for (std::size_t c = 1; c < cells.size(); c++)
        {
            std::string value = cells[c];
            platform::LVITEM cell;
            cell.iSubItem = static_cast<int>(c);
            cell.pszText = value.data();
            (void)platform::SendMessage(list, platform::LVM_SETITEMTEXT, static_cast<platform::WPARAM>(item),
                                        reinterpret_cast<platform::LPARAM>(&cell));
        }
    }
    FitListViewColumns(list, widths);
    return rows;
}

} // namespace quorin
