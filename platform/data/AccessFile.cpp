/*
 * Serves the tables of an Access database through the DataSource interface. Opening the file lists
 * its user tables and fixes the text form of dates and booleans; selecting a table binds a buffer
 * and a length to each column; reading a row has the library fill those buffers, which are then
 * parsed into typed values. The steps must run in that order, since each relies on the state left
 * by the one before. The library keeps the addresses of the bound buffers, so they must stay in
 * place while the table is open.
 */
#include "platform/data/DataSource.h"

#include "platform/data/SpssFile.h"

#include <glib.h>
// glib first: the library's header uses its types without including it.
#include <mdbtools.h>

#include <cstdio>
#include <cstdlib>

// Access files (.mdb) read through mdbtools, which reads the tables in their
// stored order, a row after the other: a row before the last one read
// starts the table again. The system tables (names starting "MSys") are
// hidden, as the desktop's engine hides them.
namespace platform
{
namespace
{

DataType AccessType(int kind)
{
    switch (kind)
    {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return DataType::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return DataType::Real;
    case MDB_MONEY:
        return DataType::Currency;
    case MDB_DATETIME:
        return DataType::DateTime;
    case MDB_TEXT:
    case MDB_MEMO:
        return DataType::Text;
    case MDB_BOOL:
        return DataType::Boolean;
    default:
        return DataType::Other;
    }
}

DataValue AccessCell(DataType type, const char* text, int length)
{
    DataValue value;
    value.type = type;
    // A length of zero means null, except for a Boolean, whose value is still parsed from its
    // text.
    value.null = length <= 0 && type != DataType::Boolean;
    if (value.null)
        return value;
    char* end = nullptr;
    switch (type)
    {
    case DataType::Integer:
    case DataType::Boolean:
        value.integer = std::strtoll(text, &end, 10);
        break;
    case DataType::Real:
        value.real = std::strtod(text, &end);
        break;
    case DataType::DateTime:
        // The pattern mirrors the date format set in Open: "2021-03-04 05:06:07" fills all six
        // parts, and a text that yields fewer than six makes the cell null.
        value.null = std::sscanf(text, "%d-%d-%d %d:%d:%d", &value.year, &value.month, &value.day, &value.hour,
                                 &value.minute, &value.second) != 6;
        break;
    case DataType::Text:
        value.text = SpssTextFromUtf8(std::string(text, static_cast<size_t>(length)));
        break;
    default:
        break;
    }
    return value;
}

class AccessFile final : public DataSource
{
public:
    ~AccessFile() override
    {
        // The table definition is freed before the handle it was read from.
        CloseTable();
        if (mdb)
            mdb_close(mdb);
    }

    bool Open(const std::string& path)
    {
        mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        {
            error = "Fichier Access illisible";
            return false;
        }
        // Both formats must be set before a row is read, because AccessCell parses dates by this
        // pattern and booleans as digits; a word in place of the digit would parse as 0.
        mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb);
        for (unsigned int i = 0; i < mdb->num_catalog; i++)
        {
            const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            const std::string name = entry->object_name;
            if (entry->object_type == MDB_TABLE && name.compare(0, 4, "MSys") != 0)
                tables.push_back(name);
        }
        return true;
    }

    std::vector<std::string> Tables() const override
    {
        std::vector<std::string> shown;
        for (const std::string& name : tables)
            shown.push_back(SpssTextFromUtf8(name));
        return shown;
    }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        // Closing comes before the lookup, so after an unknown name no table is current and
        // ReadRow returns false.
        CloseTable();
        std::string stored;
        // Callers know the names as Tables() shows them, while the library needs the stored
        // spelling, so the converted forms are compared and the stored one is kept.
        for (const std::string& name : tables)
            if (SpssTextFromUtf8(name) == table)
                stored = name;
        if (stored.empty())
        {
            error = "Table inconnue";
            return false;
        }
        current = mdb_read_table_by_name(mdb, stored.data(), MDB_TABLE);
        if (!current || !mdb_read_columns(current))
        {
            error = "Lecture de la table impossible";
            return false;
        }
        BindColumns(fields);
        rows = static_cast<long>(current->num_rows);
        return true;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        if (!current || n < 0)
            return false;
        // next is the number of rows fetched since the last rewind. After row 5 it is 6: row 7
        // then takes two fetches, while row 5 again rewinds and takes six, as the buffers are
        // refilled only by fetching.
        if (n < next)
        {
            mdb_rewind_table(current);
            next = 0;
        }
        for (; next <= n; next++)
            if (!mdb_fetch_row(current))
                return false;
        values.clear();
        for (size_t c = 0; c < types.size(); c++)
            values.push_back(AccessCell(types[c], buffers[c].data(), lengths[c]));
        return true;
    }

private:
    void BindColumns(std::vector<DataField>& fields)
    {
        fields.clear();
        const size_t count = current->num_cols;
        // Buffers and lengths get their final size before the loop binds them; resizing either one
        // later would leave the library writing through stale addresses.
        buffers.assign(count, std::vector<char>(mdb->bind_size + 1, '\0'));
        lengths.assign(count, 0);
        types.clear();
        for (size_t c = 0; c < count; c++)
        {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(current->columns, c));
            DataField field;
            field.name = SpssTextFromUtf8(column->name);
            field.type = AccessType(column->col_type);
            fields.push_back(field);
            types.push_back(field.type);
            // The library numbers columns from 1, the vectors from 0.
            mdb_bind_column(current, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
        }
        mdb_rewind_table(current);
        next = 0;
    }

    void CloseTable()
    {
        if (current)
            mdb_free_tabledef(current);
        // The null pointer makes a second call harmless and tells ReadRow that no table is
        // selected.
        current = nullptr;
    }

    MdbHandle* mdb = nullptr;
    MdbTableDef* current = nullptr;
    std::vector<std::string> tables;
    std::vector<std::vector<char>> buffers;
    std::vector<int> lengths;
    std::vector<DataType> types;
    long next = 0;
};

} // namespace

std::unique_ptr<DataSource> OpenAccessFile(const std::string& path, std::string& error)
{
    auto source = std::make_unique<AccessFile>();
    if (!source->Open(path))
    {
        error = source->LastError();
        return nullptr;
    }
    return source;
}

} // namespace platform
