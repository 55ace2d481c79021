#pragma once

#include "import/ImportType.h"

#include <memory>

namespace platform
{
class DataSource;
}

// The engine of database files: dBase (.dbf), old spreadsheets (.xls, one
// table a sheet, field names on the first row), Access (.mdb); Paradox
// (.db) has no reader here and fails. Values become texts as the desktop's
// database engine gave them: integers in decimal, reals with two decimals
// ("%10.2f"), dates as dd/mm/yyyy (with hh:mm:ss when they have a time),
// booleans "Vrai" or "Faux", anything else (null, currency) empty.
class ImportDAO : public ImportType
{
public:
    ImportDAO();
    ~ImportDAO() override;

    void Close() override;
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
    void ReadRecord(int n, Strings& values) override;
    int ReadFields(const String& table, Strings& names, Strings& labels) override;

private:
    std::unique_ptr<platform::DataSource> source;
};

// Whether a data source names a database file by its extension (MDB, DBF,
// XLS or DB, in any case).
bool IsDatabaseFileSource(const String& source);
