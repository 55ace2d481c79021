#pragma once

#include "import/ImportDataSource.h"

// The engine of database files: dBase (.dbf), old spreadsheets (.xls, one
// table a sheet, field names on the first row), Access (.mdb), Paradox
// (.db). Values become texts as the desktop's
// database engine gave them: integers in decimal, reals with two decimals
// ("%10.2f"), dates as dd/mm/yyyy (with hh:mm:ss when they have a time),
// booleans "Vrai" or "Faux", anything else (null, currency) empty.
class ImportDAO : public ImportDataSource
{
public:
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;

protected:
    String ValueText(const platform::DataValue& value) const override;
};

// Whether a data source names a database file by its extension (MDB, DBF,
// XLS or DB, in any case).
bool IsDatabaseFileSource(const String& source);
