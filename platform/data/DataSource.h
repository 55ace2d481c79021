#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Tables of outside database files and data sources, read a row at a time:
// dBase and Paradox files (our own readers), old spreadsheet files, Access
// files and ODBC data sources. Texts on this side are Windows-1252 bytes, as the program
// holds them. Every call reports failure as a value.
namespace platform
{

enum class DataType
{
    Integer,
    Real,
    Currency,
    Text,
    Date,
    DateTime,
    Time,
    Boolean,
    Other,
};

struct DataField
{
    std::string name;
    DataType type = DataType::Text;
};

// One cell: null, or a value of its field's kind (the date and time parts for
// the three date kinds).
struct DataValue
{
    DataType type = DataType::Other;
    bool null = true;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class DataSource
{
public:
    virtual ~DataSource() = default;

    // The tables the source holds, in its own order (system tables left out).
    virtual std::vector<std::string> Tables() const = 0;
    // Makes a table of Tables() the current one: its fields and its number of
    // rows. A name the source does not list is refused.
    [[nodiscard]] virtual bool SelectTable(const std::string& table, std::vector<DataField>& fields,
                                           long& rows) = 0;
    // The cells of row n (from 0) of the current table, one per field; false
    // when there is no such row.
    [[nodiscard]] virtual bool ReadRow(long n, std::vector<DataValue>& values) = 0;
    // The reason of the last failure, as the reader or the driver gave it.
    const std::string& LastError() const { return error; }

protected:
    std::string error;
};

// Each opener gives null on failure with the reason in error.
std::unique_ptr<DataSource> OpenDBaseFile(const std::string& path, std::string& error);
std::unique_ptr<DataSource> OpenSpreadsheetFile(const std::string& path, std::string& error);
std::unique_ptr<DataSource> OpenAccessFile(const std::string& path, std::string& error);
// Paradox tables (.db, versions 3 to 7), by our own reader; memo fields are
// texts and binary fields (pictures, OLE, formatted memos) cells of kind
// Other holding their bytes, both read from the .mb file beside the table.
std::unique_ptr<DataSource> OpenParadoxFile(const std::string& path, std::string& error);

// An ODBC connection: a connection text of the driver manager's grammar, made
// by the caller from names of the user's own data sources or of a file. The
// table names in the SQL of the reading are always quoted as identifiers.
std::unique_ptr<DataSource> OpenOdbcSource(const std::string& connection, std::string& error);
// The data sources the driver manager knows (user and system).
std::vector<std::string> ListOdbcDataSources();
// Whether a value can stand as it is in a connection text: no NUL and none
// of ";", "=", "{", "}" (which would end it or add a key; drivers read
// braces in their own ways); a data source name neither any of the
// characters ODBC forbids in names ("[]{}(),;?*=!@").
bool IsPlainOdbcValue(const std::string& value, bool dataSourceName);
// A name as an SQL identifier: in double quotes, inner quotes doubled.
std::string QuotedSqlIdentifier(const std::string& name);

} // namespace platform
