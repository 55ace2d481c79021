#pragma once

#include <cassert>
#include <type_traits>

// A two-dimensional array of fixed-size cells kept as raw bytes, row-major: cell
// (r, c) is at linear index r x columns + c. Growth follows the arrays (doubling,
// floor 32, never shrinking); a size change keeps every cell's linear position, so
// changing the column count of a filled table rearranges its rows. The table owns
// its cell buffer, never what a cell points to.
class TableTemplate
{
public:
    explicit TableTemplate(int elementSize);
    // rows x columns cells of zero bytes.
    TableTemplate(int elementSize, int rows, int columns);
    TableTemplate(const TableTemplate& other);
    TableTemplate(TableTemplate&& other) noexcept;
    TableTemplate& operator=(const TableTemplate& other);
    TableTemplate& operator=(TableTemplate&& other) noexcept;
    virtual ~TableTemplate();

    // Sets both counts, growing the buffer to hold rows x columns cells. False
    // (and nothing changed) for a negative or too large size, or out of memory.
    bool SetSize(int rows, int columns);
    bool AddRow() { return SetSize(rows + 1, columns); }
    // The rows after it move up by one row.
    void RemoveRow(int row);
    // Every row keeps its other cells in order.
    void RemoveColumn(int column);
    // Takes the other's element size, rows, columns and cells.
    bool Assign(const TableTemplate& other);

    int GetRowCount() const { return rows; }
    int GetColumnCount() const { return columns; }
    int GetCapacity() const { return capacity; }
    int GetElementSize() const { return elementSize; }

    void* GetCell(int row, int column)
    {
        assert(row >= 0 && row < rows && column >= 0 && column < columns && "table cell out of range");
        return buffer + (static_cast<long>(row) * columns + column) * elementSize;
    }
    const void* GetCell(int row, int column) const
    {
        assert(row >= 0 && row < rows && column >= 0 && column < columns && "table cell out of range");
        return buffer + (static_cast<long>(row) * columns + column) * elementSize;
    }
    // The raw cell buffer (null while nothing was allocated).
    void* GetBuffer() { return buffer; }
    const void* GetBuffer() const { return buffer; }

private:
    bool Reserve(long cells);

    int elementSize;
    char* buffer = nullptr;
    int capacity = 0;
    int rows = 0;
    int columns = 0;
};

// Cells holding values of a trivially copyable type.
template <class T>
class Table : public TableTemplate
{
    static_assert(std::is_trivially_copyable_v<T>, "Table<T> copies its cells as raw bytes");

public:
    Table() : TableTemplate(static_cast<int>(sizeof(T))) {}
    Table(int rows, int columns) : TableTemplate(static_cast<int>(sizeof(T)), rows, columns) {}

    T& operator()(int row, int column) { return *static_cast<T*>(GetCell(row, column)); }
    const T& operator()(int row, int column) const { return *static_cast<const T*>(GetCell(row, column)); }
    T& GetAt(int row, int column) { return (*this)(row, column); }
    const T& GetAt(int row, int column) const { return (*this)(row, column); }
    void SetAt(int row, int column, const T& value) { (*this)(row, column) = value; }

    T* GetData() { return static_cast<T*>(GetBuffer()); }
    const T* GetData() const { return static_cast<const T*>(GetBuffer()); }
};

// Cells holding pointers to heap objects, which the owner deletes (RemoveAll when
// told to); the table itself frees only its cell array.
template <class T>
class TableOf : public TableTemplate
{
public:
    TableOf() : TableTemplate(static_cast<int>(sizeof(T*))) {}
    TableOf(int rows, int columns) : TableTemplate(static_cast<int>(sizeof(T*)), rows, columns) {}

    T*& operator()(int row, int column) { return *static_cast<T**>(GetCell(row, column)); }
    T* operator()(int row, int column) const { return *static_cast<T* const*>(GetCell(row, column)); }
    T* GetAt(int row, int column) const { return (*this)(row, column); }
    void SetAt(int row, int column, T* item) { (*this)(row, column) = item; }

    // Deletes every non-null cell's object, then leaves the table with no cells.
    void RemoveAll()
    {
        for (int r = 0; r < GetRowCount(); r++)
        {
            for (int c = 0; c < GetColumnCount(); c++)
            {
                T* item = (*this)(r, c);
                (*this)(r, c) = nullptr;
                delete item;
            }
        }
        SetSize(0, 0);
    }
};
