/*
 * Two property pages edit the grouping of a closed question's categories. The first page builds a
 * CategoryGrouping from the question's labels and the rules text, applies each choice to it at
 * once and redraws its list; the rules text itself is rewritten only in OnApply. The second page
 * takes a copy of that grouping when it is activated, reorders the copy and hands it back after a
 * move or a sort, so the first page's grouping is the one that gets saved. The free functions at
 * the top wrap the list view messages that both pages use.
 */
#include "dialogs/study/computation/CategoryGroupingPages.h"

#include "core/text/Strings.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "survey/Question.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <string>

namespace
{

// The number beside each title is a share in sixths of the list's client width: shares 2 and 4 on
// a list 600 wide give columns of 200 and 400. Rows are removed first, then the old columns.
void GroupingListColumns(platform::HWND list, const std::vector<std::pair<String, int>>& columns)
{
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    // Deleting column 0 moves the next one into its place, so the loop repeats until the message
    // fails for want of a column.
    while (platform::SendMessage(list, platform::LVM_DELETECOLUMN, 0, 0) != 0)
    {
    }
    platform::Rect client;
    (void)platform::GetClientRect(list, &client);
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        // The column structure wants a writable text pointer, so the title is copied to a local
        // string that lives until the message returns.
        std::string text(columns[i].first.GetText());
        platform::LVCOLUMN column;
        column.mask = platform::LVCF_TEXT | platform::LVCF_WIDTH | platform::LVCF_SUBITEM;
        column.cx = client.Width() * columns[i].second / 6;
        column.iSubItem = static_cast<int>(i);
        column.pszText = text.data();
        (void)platform::SendMessage(list, platform::LVM_INSERTCOLUMN, i, reinterpret_cast<platform::LPARAM>(&column));
    }
}

// The item must be inserted with its first text before the second column can be set, since a
// subitem belongs to an existing row.
void GroupingListRow(platform::HWND list, int row, const String& first, const String& second)
{
    std::string text(first.GetText());
    platform::LVITEM item;
    item.mask = platform::LVIF_TEXT;
    item.iItem = row;
    item.pszText = text.data();
    (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
    (void)SetListViewItem(list, row, 1, second, -1);
}

void GroupingListSelect(platform::HWND list, int row, bool selected)
{
    platform::LVITEM item;
    item.stateMask = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;
    // The mask names both bits, so a state of 0 clears selection and focus together while other
    // state bits stay as they were.
    item.state = selected ? item.stateMask : 0;
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(row),
                                reinterpret_cast<platform::LPARAM>(&item));
}

// The search from -1 begins at the first row, and each hit is the excluded start of the next
// search. The rows therefore come back in ascending order, and the result is empty when nothing is
// selected.
std::vector<int> GroupingListSelection(platform::HWND list)
{
    std::vector<int> rows;
    int row = -1;
    for (;;)
    {
        row = static_cast<int>(platform::SendMessage(list, platform::LVM_GETNEXTITEM, static_cast<platform::WPARAM>(row),
                                                     platform::LVNI_SELECTED));
        if (row < 0)
            return rows;
        rows.push_back(row);
    }
}

} // namespace

UserItemsGroupPage::UserItemsGroupPage(const Question& question, std::optional<String>& rules)
    : PropPage("IDD_USERITEMS_GROUP"), grouping(question.GetModalities(), rules.value_or(String())), rules(rules)
{
    // The list also reports text changes, which ShowGrouping causes itself. Only a change of state
    // made outside an update counts as a new selection.
    MapNotify(ListId, platform::LVN_ITEMCHANGED, [this](const platform::NMHDR& header) -> platform::LRESULT {
        if (!updating && (reinterpret_cast<const platform::NMLISTVIEW&>(header).uChanged & platform::LVIF_STATE))
            OnSelectionChanged();
        return 0;
    });
    for (int id : {GroupUnderId, AloneId, HideId})
        MapCommand(static_cast<platform::UINT>(id), [this, id] {
            if (!updating)
                ApplyAction(id, GetItemText(NameId));
        });
    // While this notification is handled the edit part may still hold the old text, so the name is
    // read from the drop-down list by its index.
    MapControl(NameId, platform::CBN_SELCHANGE, [this] {
        const int chosen = GetComboSelection(NameId);
        if (!updating && chosen >= 0)
            ApplyAction(GroupUnderId, GetComboBoxText(GetItem(NameId).GetHandle(), chosen));
    });
    MapControl(NameId, platform::CBN_EDITCHANGE, [this] {
        if (!updating)
            ApplyAction(GroupUnderId, GetItemText(NameId));
    });
    MapControl(NameId, platform::CBN_DROPDOWN, [this] { FillNames(); });
}

bool UserItemsGroupPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    GroupingListColumns(GetItem(ListId).GetHandle(), {{Literal("Modalités"), 3}, {Literal("Regroupement"), 3}});
    ShowGrouping();
    OnSelectionChanged();
    return true;
}

// Existing rows only get new text in the second column and missing rows are appended, which keeps
// the user's selection. The null test covers a call made before the page has its window.
void UserItemsGroupPage::ShowGrouping() const
{
    const platform::HWND list = GetItem(ListId).GetHandle();
    if (list == nullptr)
        return;
    const int rows = static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < grouping.GetCategoryCount(); ++i)
        if (i < rows)
            (void)SetListViewItem(list, i, 1, grouping.GetGroupingText(i), -1);
        else
            GroupingListRow(list, i, grouping.GetLabel(i), grouping.GetGroupingText(i));
}

std::vector<int> UserItemsGroupPage::GetSelectedRows() const { return GroupingListSelection(GetItem(ListId).GetHandle()); }

// A radio is set only if the selected rows share one grouping text; with a mixed or empty
// selection the action is 0 and the name box is emptied and disabled.
void UserItemsGroupPage::OnSelectionChanged()
{
    const std::vector<int> rows = GetSelectedRows();
    action = 0;
    if (!rows.empty())
    {
        const String first = grouping.GetGroupingText(rows.front());
        const bool same = std::all_of(rows.begin(), rows.end(),
                                      [&](int row) { return grouping.GetGroupingText(row) == first; });
        // Hidden is tested first, because a hidden row may have a text of its own; after that an
        // empty text means alone and another text names the group.
        if (same)
            action = grouping.IsHidden(rows.front()) ? HideId : first.IsEmpty() ? AloneId : GroupUnderId;
    }
    updating = true;
    CheckRadio(GroupUnderId, HideId, action);
    EnableItem(NameId, action == GroupUnderId);
    SetItemText(NameId, action == GroupUnderId ? grouping.GetGroupingText(rows.front()) : String());
    updating = false;
}

// The name box is not rewritten here: this runs at each keystroke in it, and setting its text
// again would disturb the typing.
void UserItemsGroupPage::ApplyAction(int chosen, const String& name)
{
    const std::vector<int> rows = GetSelectedRows();
    action = chosen;
    if (chosen == GroupUnderId)
        grouping.GroupUnder(rows, name);
    else if (chosen == AloneId)
        grouping.SetApart(rows);
    else if (chosen == HideId)
        grouping.Hide(rows);
    updating = true;
    EnableItem(NameId, chosen == GroupUnderId);
    ShowGrouping();
    updating = false;
}

// Offers the distinct names of groups that hold grouped categories, leaving out the literal name
// "Groupe".
void UserItemsGroupPage::FillNames() const
{
    Strings names;
    for (int group = 1; group <= grouping.GetGroupCount(); ++group)
    {
        const String& name = grouping.GetGroupName(group);
        if (grouping.IsGroupOfGrouped(group) && name != Literal("Groupe") && names.IndexOf(name, true) < 0)
            names.AddString(name);
    }
    // Resetting the combo box also clears its edit part, so the typed text is kept here and put
    // back after the names are added.
    const String typed = GetItemText(NameId);
    const platform::HWND box = GetItem(NameId).GetHandle();
    (void)platform::SendMessage(box, platform::CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < names.GetCount(); ++i)
    {
        std::string text(names.GetAt(i).GetText());
        (void)platform::SendMessage(box, platform::CB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(text.c_str()));
    }
    SetItemText(NameId, typed);
}

bool UserItemsGroupPage::OnApply()
{
    rules = grouping.BuildText();
    return PropPage::OnApply();
}

UserItemsSortPage::UserItemsSortPage(UserItemsGroupPage& groupPage) : PropPage("IDD_USERITEMS_SORT"), groupPage(groupPage)
{
    MapNotify(ListId, platform::LVN_ITEMCHANGED, [this](const platform::NMHDR& header) -> platform::LRESULT {
        if (reinterpret_cast<const platform::NMLISTVIEW&>(header).uChanged & platform::LVIF_STATE)
            UpdateButtons();
        return 0;
    });
    MapCommand(UpId, [this] { Move(-1); });
    MapCommand(DownId, [this] { Move(1); });
    MapCommand(SortId, [this] { Sort(); });
}

bool UserItemsSortPage::OnInitDialog()
{
    PropPage::OnInitDialog();
    GroupingListColumns(GetItem(ListId).GetHandle(),
                        {{Literal("Modalités / Regroupements"), 2}, {Literal("Modalités regroupées"), 4}});
    return true;
}

// The copy is renewed at each activation because the first page may have changed the grouping in
// between; the first group is then selected.
bool UserItemsSortPage::OnSetActive()
{
    grouping = groupPage.grouping;
    ShowGroups(0);
    return PropPage::OnSetActive();
}

// Groups are numbered from 1 and rows from 0, so group 3 stands in row 2. A selected value outside
// the rows, such as -1, selects nothing.
void UserItemsSortPage::ShowGroups(int selected) const
{
    const platform::HWND list = GetItem(ListId).GetHandle();
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    for (int group = 1; group <= grouping.GetGroupCount(); ++group)
    {
        String members;
        if (grouping.IsGroupOfGrouped(group))
            for (const String& label : grouping.GetMembers(group))
                members += (members.IsEmpty() ? String() : String(" ; ")) + label;
        GroupingListRow(list, group - 1, grouping.GetGroupName(group), members);
    }
    if (selected >= 0 && selected < grouping.GetGroupCount())
        GroupingListSelect(list, selected, true);
    UpdateButtons();
}

void UserItemsSortPage::UpdateButtons() const
{
    const int row = GetListViewSelection(GetItem(ListId).GetHandle());
    EnableItem(UpId, row > 0);
    EnableItem(DownId, row >= 0 && row < grouping.GetGroupCount() - 1);
}

// Moving row 2 up gives target 1, so groups 3 and 2 are swapped and row 1 is selected, which lets
// the selection follow the moved group. A target beyond either end changes nothing.
void UserItemsSortPage::Move(int by)
{
    const int row = GetListViewSelection(GetItem(ListId).GetHandle());
    const int target = row + by;
    if (row < 0 || target < 0 || target >= grouping.GetGroupCount())
        return;
    grouping.SwapGroups(row + 1, target + 1);
    groupPage.grouping = grouping;
    groupPage.ShowGrouping();
    ShowGroups(target);
}

void UserItemsSortPage::Sort()
{
    grouping.SortGroups();
    groupPage.grouping = grouping;
    groupPage.ShowGrouping();
    // The selected row is read before ShowGroups empties the list. It is the position that stays
    // selected, whichever group the sort has put there.
    ShowGroups(GetListViewSelection(GetItem(ListId).GetHandle()));
}

int RunCategoryGroupingSheet(const Question& question, std::optional<String>& rules, platform::HWND parent)
{
    PropSheet sheet(Literal("Regrouper / ordonner les modalités").GetText(), 0);
    UserItemsGroupPage group(question, rules);
    // The sort page keeps a reference to the grouping page, so that page must be constructed first
    // and outlive it.
    UserItemsSortPage sort(group);
    sheet.AddPage(&group);
    sheet.AddPage(&sort);
    return static_cast<int>(sheet.DoModal(parent));
}
