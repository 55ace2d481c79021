/*
 * Keeps the cells of a grid in one heap block of raw bytes and edits them in place. SetSize has
 * Reserve grow the block before either count is stored, so a failed allocation leaves the grid as
 * it was. Removals move bytes down and lower a count; the bytes past the last cell stay, so cells
 * regained later hold old values.
 */
#include "core/containers/Table.h"

#include "core/containers/Growth.h"

#include <climits>
#include <cstdlib>
#include <cstring>

TableTemplate::TableTemplate(int elementSize) : elementSize(elementSize)
{
    assert(elementSize > 0 && "table element size must be positive");
}

TableTemplate::TableTemplate(int elementSize, int rows, int columns) : TableTemplate(elementSize)
{
    (void)SetSize(rows, columns);
}

TableTemplate::TableTemplate(const TableTemplate& other) : TableTemplate(other.elementSize)
{
    (void)Assign(other);
}

TableTemplate::TableTemplate(TableTemplate&& other) noexcept
    : elementSize(other.elementSize), buffer(other.buffer), capacity(other.capacity), rows(other.rows),
      columns(other.columns)
{
    // The source keeps its element size and becomes an empty table; nulling its buffer stops both
    // destructors from freeing one block.
    other.buffer = nullptr;
    other.capacity = 0;
    other.rows = 0;
    other.columns = 0;
}

TableTemplate& TableTemplate::operator=(const TableTemplate& other)
{
    if (this != &other)
        (void)Assign(other);
    return *this;
}

TableTemplate& TableTemplate::operator=(TableTemplate&& other) noexcept
{
    if (this != &other)
    {
        std::free(buffer);
        elementSize = other.elementSize;
        buffer = other.buffer;
        capacity = other.capacity;
        rows = other.rows;
        columns = other.columns;
        other.buffer = nullptr;
        other.capacity = 0;
        other.rows = 0;
        other.columns = 0;
    }
    return *this;
}

TableTemplate::~TableTemplate()
{
    std::free(buffer);
}

bool TableTemplate::Reserve(long cells)
{
    return cells <= capacity || GrowBuffer(buffer, capacity, elementSize, cells);
}

bool TableTemplate::SetSize(int newRows, int newColumns)
{
    if (newRows < 0 || newColumns < 0)
        return false;
    // Multiplied as long: where that has 64 bits, 65536 x 65536 is refused as too large instead of
    // wrapping to 0 in int.
    long cells = static_cast<long>(newRows) * newColumns;
    if (cells > INT_MAX || !Reserve(cells))
        return false;
    rows = newRows;
    columns = newColumns;
    return true;
}

void TableTemplate::RemoveRow(int row)
{
    assert(row >= 0 && row < rows && "table row out of range");
    size_t rowBytes = static_cast<size_t>(columns) * static_cast<size_t>(elementSize);
    char* at = buffer + row * rowBytes;
    // With 5 rows of 16 bytes, removing row 1 moves 48 bytes from offset 32 to 16; for the last
    // row the count is 0.
    std::memmove(at, at + rowBytes, static_cast<size_t>(rows - 1 - row) * rowBytes);
    rows--;
}

void TableTemplate::RemoveColumn(int column)
{
    assert(column >= 0 && column < columns && "table column out of range");
    // Compacting in place gives the same cells as rebuilding: every cell moves to
    // a lower or equal position, visited in increasing order.
    size_t cell = static_cast<size_t>(elementSize);
    size_t before = static_cast<size_t>(column) * cell;
    size_t after = static_cast<size_t>(columns - 1 - column) * cell;
    size_t oldRow = static_cast<size_t>(columns) * cell;
    size_t newRow = oldRow - cell;
    for (int r = 0; r < rows; r++)
    {
        char* from = buffer + r * oldRow;
        char* to = buffer + r * newRow;
        // The front part must move first: with 3 four-byte columns and column 1 removed, row 1
        // goes from offset 12 to 8, and its tail lands on 12, where its front was.
        std::memmove(to, from, before);
        std::memmove(to + before, from + before + cell, after);
    }
    columns--;
}

bool TableTemplate::Assign(const TableTemplate& other)
{
    if (this == &other)
        return true;
    if (other.elementSize != elementSize)
    {
        // Capacity counts cells of the old size, so the block cannot be kept; if SetSize then
        // fails, the table stays empty with the new element size.
        std::free(buffer);
        buffer = nullptr;
        capacity = 0;
        rows = 0;
        columns = 0;
        elementSize = other.elementSize;
    }
    if (!SetSize(other.rows, other.columns))
        return false;
    size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(columns) * static_cast<size_t>(elementSize);
    if (bytes > 0)
        std::memcpy(buffer, other.buffer, bytes);
    return true;
}
