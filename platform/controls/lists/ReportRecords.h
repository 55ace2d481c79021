#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The data of the report control: columns, records of items with optional
// child records and a preview line, and the rows they give once populated:
// a header row per value of the grouping column (when one is set), then the
// records, the children of expanded records below them. Texts are in the
// program's code page, as the other controls take them.

namespace platform {

struct ReportColumn
{
    std::string caption;
    int width = 0;
    bool autoSize = false;
    bool visible = true;
};

struct ReportItem
{
    std::string text;
    int icon = -1; // index in the control's image list, -1 none
    bool bold = false;
    std::intptr_t data = 0;
};

class ReportRecord
{
public:
    ReportRecord() = default;
    virtual ~ReportRecord() = default;
    ReportRecord(const ReportRecord&) = delete;
    ReportRecord& operator=(const ReportRecord&) = delete;

    std::vector<ReportItem> items;
    std::string preview; // the line under the record; empty: none
    bool expanded = false;
    // A fixed text colour whatever the row state (0x00BBGGRR), -1: the control's.
    int textColour = -1;

    ReportItem& Item(std::size_t index);
    const ReportItem* FindItem(std::size_t index) const;
    ReportRecord* AddChild(std::unique_ptr<ReportRecord> child);
    const std::vector<std::unique_ptr<ReportRecord>>& GetChildren() const { return children; }
    ReportRecord* GetParent() const { return parent; }

private:
    std::vector<std::unique_ptr<ReportRecord>> children;
    ReportRecord* parent = nullptr;
};

struct ReportRow
{
    ReportRecord* record = nullptr; // null for a group header row
    std::string groupCaption;       // the grouping value of a header row
    int depth = 0;
    bool expanded = true;           // a header row's state
    int firstRecordIndex = -1;      // a header row: the row of its first record
};

class ReportRecords
{
public:
    void AddColumn(const ReportColumn& column) { columns.push_back(column); }
    std::vector<ReportColumn>& GetColumns() { return columns; }
    const std::vector<ReportColumn>& GetColumns() const { return columns; }
    // The column drawn with the tree lines and expand buttons (-1: none).
    void SetTreeColumn(int column) { treeColumn = column; }
    int GetTreeColumn() const { return treeColumn; }
    // The (usually hidden) column whose values group the top-level records (-1: none).
    void SetGroupingColumn(int column) { groupingColumn = column; }
    int GetGroupingColumn() const { return groupingColumn; }

    ReportRecord* AddRecord(std::unique_ptr<ReportRecord> record);
    const std::vector<std::unique_ptr<ReportRecord>>& GetRecords() const { return records; }
    void RemoveAllRecords();

    // Builds the rows from the records (a group keeps its expanded state
    // across populations); the selection is cleared.
    void Populate();
    const std::vector<ReportRow>& GetRows() const { return rows; }
    // Expands or collapses the row (a header or a record with children) and rebuilds the rows;
    // the rows that stay keep their selection and the focus.
    void SetRowExpanded(int row, bool expanded);

    // The selected rows in row order.
    std::vector<int> GetSelectedRows() const;
    bool IsRowSelected(int row) const;
    // Selects one row alone (add: toggles it in the selection); false when nothing changed.
    bool SelectRow(int row, bool add);
    // Selects the rows from the anchor to this one.
    bool SelectRange(int row);
    void ClearSelection();
    int GetFocusedRow() const { return focused; }

private:
    void AddRecordRows(ReportRecord* record, int depth);
    bool IsGroupCollapsed(const std::string& caption) const;

    std::vector<ReportColumn> columns;
    std::vector<std::unique_ptr<ReportRecord>> records;
    std::vector<ReportRow> rows;
    std::vector<bool> selected;
    std::vector<std::string> collapsedGroups;
    int treeColumn = -1;
    int groupingColumn = -1;
    int focused = -1;
    int anchor = -1;
};

} // namespace platform
