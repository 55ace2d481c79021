#pragma once

// An SQLite database reached through the unixODBC driver manager, for the
// tests of the ODBC readers: the SQLite ODBC driver and one data source are
// registered in ini files of the test's own folder (ODBCSYSINI, ODBCINI),
// never in the machine's, and the tables are made by SQL sent through the
// driver. The test binary links the driver manager.

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport
{

inline const char* SqliteOdbcDriverPath() { return "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"; }

// Registers the driver "SQLite3" and the data source dsn on the database
// file folder/database; the environment keeps pointing there for the test.
inline void RegisterSqliteDataSource(const std::filesystem::path& folder, const std::string& dsn,
                                     const std::string& database)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << SqliteOdbcDriverPath() << "\n";
    std::ofstream(folder / "odbc.ini") << "[" << dsn << "]\nDriver=SQLite3\nDatabase=" << (folder / database).string()
                                       << "\n";
    setenv("ODBCSYSINI", folder.string().c_str(), 1);
    setenv("ODBCINI", (folder / "odbc.ini").string().c_str(), 1);
}

// Runs each statement on the data source; false at the first failure.
inline bool RunOdbcStatements(const std::string& dsn, const std::vector<std::string>& statements)
{
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    bool done = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)) &&
                SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                            reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) &&
                SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection));
    std::string text = "DSN=" + dsn + ";";
    done = done && SQL_SUCCEEDED(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                                  SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    const bool connected = done;
    done = done && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement));
    for (const std::string& sql : statements)
    {
        std::string copy = sql;
        done = done && SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS));
        if (statement)
            SQLFreeStmt(statement, SQL_CLOSE);
    }
    if (statement)
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (connected)
        SQLDisconnect(connection);
    if (connection)
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
    if (environment)
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return done;
}

} // namespace testsupport
