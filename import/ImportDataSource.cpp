/*
 * Owns the one open data source and turns its tables, columns and cells into lists of texts.
 * ReadFields has to select a table before ReadRecord can read that table's rows.
 */
#include "import/ImportDataSource.h"

#include "platform/data/DataSource.h"

#include <vector>

// Defined here, where platform::DataSource is a complete type, as unique_ptr needs to delete it.
ImportDataSource::ImportDataSource() = default;
ImportDataSource::~ImportDataSource() = default;

void ImportDataSource::Close() { source.reset(); }

bool ImportDataSource::TakeSource(std::unique_ptr<platform::DataSource> opened, const std::string& reason,
                                  Strings& tables, String& error)
{
    // Replaces the former source even with null, so a failed opening leaves nothing to read.
    source = std::move(opened);
    if (!source)
    {
        error = String(reason.c_str());
        return false;
    }
    for (const std::string& table : source->Tables())
        tables.AddString(String(table.c_str()));
    error = String();
    return true;
}

int ImportDataSource::ReadFields(const String& table, Strings& names, Strings&)
{
    std::vector<platform::DataField> fields;
    long rows = 0;
    // The result 0 stands for a failed selection as well as for an empty table.
    if (!source || !source->SelectTable(table.GetText(), fields, rows))
        return 0;
    for (const platform::DataField& field : fields)
        names.AddString(String(field.name.c_str()));
    return static_cast<int>(rows);
}

void ImportDataSource::ReadRecord(int n, Strings& values)
{
    std::vector<platform::DataValue> cells;
    if (!source || !source->ReadRow(n, cells))
        return;
    for (const platform::DataValue& cell : cells)
        values.AddString(ValueText(cell));
}
