/*
 * Holds the designer's single shared state and answers questions about its rows and their
 * selection. The selection flags run parallel to the rows but may lag behind when rows are added,
 * so reads check the bounds and SelectRow resizes first.
 */
#include "analysis/design/model/DesignerState.h"

namespace quorin
{

DesignerState& Designer()
{
    // Built on the first call and shared by all callers, who may change it through the reference.
    static DesignerState state;
    return state;
}

DesignerTextServices& TextServices()
{
    static DesignerTextServices services;
    return services;
}

int RowCount() { return static_cast<int>(Designer().rows.size()); }

bool IsRowSelected(int row)
{
    const DesignerState& d = Designer();
    return row >= 0 && row < static_cast<int>(d.selected.size()) && d.selected[static_cast<std::size_t>(row)] != 0;
}

int GetSelectedRowIndex(int mode)
{
    const DesignerState& d = Designer();
    for (int r = 0; r < RowCount(); r++)
    {
        if (!IsRowSelected(r))
            continue;
        const QuestionRow& row = d.rows[static_cast<std::size_t>(r)];
        // A part title has no question of its own and gives the first one after it, which may be
        // -1 even though a row is selected.
        if (mode == 1)
            return row.kind == QuestionRowKind ? row.index : row.questionAtRow;
        if (mode == 2)
            return row.part;
        return r;
    }
    return -1;
}

int CountSelectedRows(int mode)
{
    const DesignerState& d = Designer();
    int count = 0;
    for (int r = 0; r < RowCount(); r++)
    {
        if (!IsRowSelected(r))
            continue;
        const int kind = d.rows[static_cast<std::size_t>(r)].kind;
        count += mode == 3 || (mode == 1 && kind == QuestionRowKind) || (mode == 2 && kind == PartRowKind);
    }
    return count;
}

namespace
{

// A row index passes through unchecked; the caller tests the range.
int RowOf(int index, int kind)
{
    if (kind == 3)
        return index;
    const DesignerState& d = Designer();
    for (int r = 0; r < RowCount(); r++)
    {
        const QuestionRow& row = d.rows[static_cast<std::size_t>(r)];
        if (row.index == index && row.kind == kind)
            return r;
    }
    return -1;
}

} // namespace

void SelectRow(int index, int kind, int mode)
{
    DesignerState& d = Designer();
    // Gives rows added since the last change an unselected flag, so that the index below exists.
    d.selected.resize(d.rows.size(), 0);
    const int row = RowOf(index, kind);
    if (row < 0 || row >= RowCount())
        return;
    char& flag = d.selected[static_cast<std::size_t>(row)];
    if (mode == 0)
        ClearSelection();
    if (mode == 0 || mode == 1)
        flag = 1;
    else if (mode == 2)
        flag = 0;
    else
        flag = flag ? 0 : 1;
    // Adding or toggling on sets the current row only when there is none, while mode 0 always
    // moves it.
    if (flag && d.currentRow < 0)
        d.currentRow = row;
    if (mode == 0)
        d.currentRow = row;
    if ((mode == 0 || mode == 1) && d.showRow)
        d.showRow(row);
}

void ClearSelection()
{
    DesignerState& d = Designer();
    // Also brings the flags to the number of rows; the current row is left alone.
    d.selected.assign(d.rows.size(), 0);
}

bool IsPartTitleRow(int row)
{
    return row >= 0 && row < RowCount() && Designer().rows[static_cast<std::size_t>(row)].kind == PartRowKind;
}

// The clipboard owns its copies, so clearing it destroys them and pointers to them become invalid.
void FreeQuestionClipboard() { Designer().clipboard.clear(); }

} // namespace quorin
