/*
 * Opens a database through ODBC: a source name picked by the user, or an Access file, becomes a
 * connection string, and the opened source goes to TakeSource, which fills the tables. ValueText
 * then turns single values into text, with dates as day/month/year.
 */
#include "import/ImportODBC.h"

#include "core/io/File.h"
#include "core/io/FileSystem.h"
#include "platform/data/DataSource.h"

namespace {

String OdbcDatePart(const platform::DataValue& value)
{
    // Numbers are not padded: 5 March 2024 gives "5/3/2024".
    return String(std::to_string(value.day).c_str()) + "/" + std::to_string(value.month).c_str() + "/" +
           std::to_string(value.year).c_str();
}

String OdbcTimePart(const platform::DataValue& value)
{
    return String(std::to_string(value.hour).c_str()) + ":" + std::to_string(value.minute).c_str() + ":" +
           std::to_string(value.second).c_str();
}

String OdbcText(const platform::DataValue& value)
{
    // Tested before the type, so that a null date gives an empty text and not a date made of its
    // unset parts.
    if (value.null)
        return String();
    switch (value.type)
    {
    case platform::DataType::Date:
        return OdbcDatePart(value);
    case platform::DataType::Time:
        return OdbcTimePart(value);
    case platform::DataType::DateTime:
        return OdbcDatePart(value) + " " + OdbcTimePart(value);
    default:
        return String(value.text.c_str());
    }
}

} // namespace

ImportODBC::ImportODBC(Chooser chooser) : chooser(std::move(chooser)) {}

bool ImportODBC::MakeConnection(const String& source, bool isFile, String& connection)
{
    if (!isFile)
    {
        // The name goes unquoted into the connection string, where a semicolon would begin another
        // keyword, so a value failing the check is refused and connection is left as it was.
        if (!platform::IsPlainOdbcValue(source.GetText(), true))
            return false;
        connection = "DSN=" + source + ";";
        return true;
    }
    // Only Access files have a driver here (mdbtools'); the other file kinds
    // are read by the database file engine alone.
    const std::string path = ToNativePath(source);
    // The extension is compared without case, so "mdb" and "MDB" both pass; other files give
    // false, which Open reports as a missing driver.
    if (File(source).GetExtension().Compare(String("MDB"), false) != 0 || !platform::IsPlainOdbcValue(path, false))
        return false;
    connection = String(("DRIVER={MDBTools};DBQ=" + path + ";").c_str());
    return true;
}

bool ImportODBC::Open(const String& name, const String&, Strings& tables, String& error, bool& cancelled)
{
    cancelled = false;
    Close();
    String chosen = name;
    // The name "ODBC" stands for no source in particular and has the user choose one; other names
    // are taken as file paths.
    const bool isFile = name != "ODBC";
    if (!isFile)
    {
        Strings names;
        for (const std::string& dsn : platform::ListOdbcDataSources())
            names.AddString(String(dsn.c_str()));
        // Without a chooser nothing can be picked, so this counts as a cancel, with no error text.
        if (!chooser || !chooser(names, chosen))
        {
            cancelled = true;
            return false;
        }
    }
    String connection;
    if (!MakeConnection(chosen, isFile, connection))
    {
        error = "Aucun pilote ODBC pour cette source";
        return false;
    }
    std::string reason;
    // The result is not tested here: TakeSource receives it together with the reason and decides
    // what Open returns.
    std::unique_ptr<platform::DataSource> source = platform::OpenOdbcSource(connection.GetText(), reason);
    return TakeSource(std::move(source), reason, tables, error);
}

String ImportODBC::ValueText(const platform::DataValue& value) const { return OdbcText(value); }
