/*
 * Keeps a tree of owned records and flattens it into the rows a view shows, either as a plain tree
 * or under group headers, together with the selection, the focus and the anchor of range
 * selection. Adding records or children does not touch the rows; Populate must run afterwards.
 * Rows point at records without owning them, and selected runs parallel to rows, so the two are
 * rebuilt together. Expanding or collapsing changes the lasting flags first, then makes the rows
 * again and carries the selection over.
 */
#include "platform/controls/lists/ReportRecords.h"

#include <algorithm>

namespace platform {

// Makes the missing items up to index, so asking for item 3 of an empty record creates four. Use
// FindItem to look without creating.
ReportItem& ReportRecord::Item(std::size_t index)
{
    if (items.size() <= index)
        items.resize(index + 1);
    return items[index];
}

const ReportItem* ReportRecord::FindItem(std::size_t index) const
{
    return index < items.size() ? &items[index] : nullptr;
}

// Takes ownership and sets the parent link; child must not be null. The returned pointer stays
// good while the record is owned here, however many siblings follow.
ReportRecord* ReportRecord::AddChild(std::unique_ptr<ReportRecord> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

ReportRecord* ReportRecords::AddRecord(std::unique_ptr<ReportRecord> record)
{
    records.push_back(std::move(record));
    return records.back().get();
}

// The rows go before the records they point at. The collapsed captions are kept, so a group of the
// same caption comes back collapsed when the list is filled again.
void ReportRecords::RemoveAllRecords()
{
    rows.clear();
    selected.clear();
    records.clear();
    focused = anchor = -1;
}

bool ReportRecords::IsGroupCollapsed(const std::string& caption) const
{
    return std::find(collapsedGroups.begin(), collapsedGroups.end(), caption) != collapsedGroups.end();
}

// Goes depth first, each record directly before its children. A collapsed record hides its whole
// subtree, but the expanded flags below it stay and apply again when it is opened.
void ReportRecords::AddRecordRows(ReportRecord* record, int depth)
{
    ReportRow row;
    row.record = record;
    row.depth = depth;
    row.expanded = record->expanded;
    rows.push_back(row);
    if (record->expanded)
        for (const auto& child : record->GetChildren())
            AddRecordRows(child.get(), depth + 1);
}

void ReportRecords::Populate()
{
    rows.clear();
    rows.reserve(records.size() + 16);
    if (groupingColumn < 0)
    {
        for (const auto& record : records)
            AddRecordRows(record.get(), 0);
    }
    else
    {
        // Groups in the order of their first record; a group's records stay in their order.
        std::vector<std::string> captions;
        std::vector<std::vector<ReportRecord*>> members;
        for (const auto& record : records)
        {
            const ReportItem* item = record->FindItem(static_cast<std::size_t>(groupingColumn));
            // Records without an item in the grouping column share a group with those whose text
            // is empty.
            const std::string caption = item ? item->text : std::string();
            auto found = std::find(captions.begin(), captions.end(), caption);
            if (found == captions.end())
            {
                captions.push_back(caption);
                members.emplace_back();
                // push_back may have moved the strings, so the iterator has to be taken again.
                // Values B, A, B give group B with the first and third record, then group A with
                // the second.
                found = captions.end() - 1;
            }
            members[static_cast<std::size_t>(found - captions.begin())].push_back(record.get());
        }
        for (std::size_t g = 0; g < captions.size(); ++g)
        {
            ReportRow header;
            header.groupCaption = captions[g];
            header.expanded = !IsGroupCollapsed(captions[g]);
            // The index right after the header, which is not yet in the list: a header at index 4
            // gets 5. For a collapsed group no record of its own stands there.
            header.firstRecordIndex = static_cast<int>(rows.size()) + 1;
            rows.push_back(header);
            if (header.expanded)
                for (ReportRecord* record : members[g])
                    AddRecordRows(record, 1);
        }
    }
    // Row numbers mean something else after a rebuild, so selection, focus and anchor start
    // afresh; SetRowExpanded restores them by identity.
    selected.assign(rows.size(), false);
    focused = anchor = -1;
}

void ReportRecords::SetRowExpanded(int row, bool expanded)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    ReportRow& target = rows[static_cast<std::size_t>(row)];
    if (target.record)
    {
        if (target.record->GetChildren().empty())
            return;
        target.record->expanded = expanded;
    }
    else
    {
        auto found = std::find(collapsedGroups.begin(), collapsedGroups.end(), target.groupCaption);
        if (expanded && found != collapsedGroups.end())
            collapsedGroups.erase(found);
        else if (!expanded && found == collapsedGroups.end())
            collapsedGroups.push_back(target.groupCaption);
    }
    // The rows that stay keep their selection and the focus.
    std::vector<const ReportRecord*> keptRecords;
    std::vector<std::string> keptHeaders;
    const ReportRow* focusedRow = focused >= 0 && focused < static_cast<int>(rows.size())
                                      ? &rows[static_cast<std::size_t>(focused)] : nullptr;
    const ReportRecord* focusedRecord = focusedRow ? focusedRow->record : nullptr;
    const std::string focusedHeader = focusedRow && !focusedRow->record ? focusedRow->groupCaption : std::string();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i < selected.size() && selected[i])
        {
            if (rows[i].record)
                keptRecords.push_back(rows[i].record);
            else
                keptHeaders.push_back(rows[i].groupCaption);
        }
    const bool hadFocus = focusedRow != nullptr;
    Populate();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const ReportRow& now = rows[i];
        const bool wasSelected = now.record
                                     ? std::find(keptRecords.begin(), keptRecords.end(), now.record) != keptRecords.end()
                                     : std::find(keptHeaders.begin(), keptHeaders.end(), now.groupCaption) != keptHeaders.end();
        selected[i] = wasSelected;
        // The anchor moves to the focused row as well. If that row was hidden by the collapse
        // nothing matches, and both stay at -1 as Populate left them.
        if (hadFocus && (now.record ? now.record == focusedRecord : focusedRecord == nullptr && now.groupCaption == focusedHeader))
            focused = anchor = static_cast<int>(i);
    }
}

std::vector<int> ReportRecords::GetSelectedRows() const
{
    std::vector<int> list;
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            list.push_back(static_cast<int>(i));
    return list;
}

bool ReportRecords::IsRowSelected(int row) const
{
    return row >= 0 && row < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(row)];
}

// Returns whether the selection changed, not whether the row is selected. Focus and anchor move to
// the row even when add switches it off or nothing changes.
bool ReportRecords::SelectRow(int row, bool add)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    const std::vector<bool> before = selected;
    if (!add)
        std::fill(selected.begin(), selected.end(), false);
    selected[static_cast<std::size_t>(row)] = add ? !selected[static_cast<std::size_t>(row)] : true;
    focused = anchor = row;
    return selected != before;
}

bool ReportRecords::SelectRange(int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    // Without an anchor there is nothing to extend from, so the row is selected alone and becomes
    // the anchor.
    if (anchor < 0)
        return SelectRow(row, false);
    const std::vector<bool> before = selected;
    std::fill(selected.begin(), selected.end(), false);
    // The anchor stays put while the focus moves: from anchor 5, row 2 selects 2 to 5, and row 7
    // after that selects 5 to 7.
    for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i)
        selected[static_cast<std::size_t>(i)] = true;
    focused = row;
    return selected != before;
}

void ReportRecords::ClearSelection()
{
    std::fill(selected.begin(), selected.end(), false);
    focused = anchor = -1;
}

} // namespace platform
