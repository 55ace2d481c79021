#pragma once

// The rows of a dialog's report list as the tests choose and read them: the
// selection set as a click leaves it, then told to the dialog at once (the
// list itself tells it after a pause).

#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"
#include "ui/window/Window.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace dialogtest {

inline void SetListViewRowSelected(platform::HWND list, int row, bool selected)
{
    platform::LVITEM item;
    item.stateMask = platform::LVIS_SELECTED;
    item.state = selected ? platform::LVIS_SELECTED : 0;
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(row),
                                reinterpret_cast<platform::LPARAM>(&item));
}

// Adds the rows to the selection of list id and tells the dialog (code 1).
inline void SelectListViewRows(const Window& dialog, int id, std::initializer_list<int> rows)
{
    const platform::HWND list = dialog.GetItem(id).GetHandle();
    for (int row : rows)
        SetListViewRowSelected(list, row, true);
    (void)platform::SendMessage(dialog.GetHandle(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(static_cast<unsigned>(id), 1u),
                                reinterpret_cast<platform::LPARAM>(list));
}

inline int ListViewRowCount(platform::HWND list)
{
    return static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
}

inline bool IsListViewRowSelected(platform::HWND list, int row)
{
    return platform::SendMessage(list, platform::LVM_GETITEMSTATE, static_cast<platform::WPARAM>(row),
                                 platform::LVIS_SELECTED) != 0;
}

// Column 0 of every row.
inline std::vector<std::string> ListViewNames(platform::HWND list)
{
    std::vector<std::string> names;
    for (int row = 0; row < ListViewRowCount(list); ++row)
        names.push_back(GetListCtrlText(list, row, 0).GetText());
    return names;
}

inline int ListViewRowImage(platform::HWND list, int row) { return GetListViewItemImage(list, row); }

} // namespace dialogtest
