#include "platform/data/DataSource.h"

#include "platform/data/SpssFile.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

// ODBC data sources through the unixODBC driver manager. The only SQL this
// program sends is "SELECT * FROM" and "SELECT COUNT(*) FROM" a table whose
// name the source's own catalogue gave, quoted as an identifier.
namespace platform
{
namespace
{

bool OdbcDone(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }

std::string OdbcMessage(SQLSMALLINT kind, SQLHANDLE handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!handle || !OdbcDone(SQLGetDiagRec(kind, handle, 1, state, &native, text, sizeof text, &length)))
        return std::string();
    return SpssTextFromUtf8(reinterpret_cast<const char*>(text));
}

DataType OdbcType(SQLSMALLINT kind)
{
    switch (kind)
    {
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return DataType::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return DataType::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return DataType::DateTime;
    default:
        return DataType::Text;
    }
}

class OdbcSource final : public DataSource
{
public:
    ~OdbcSource() override
    {
        if (statement)
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        if (connected)
            SQLDisconnect(connection);
        if (connection)
            SQLFreeHandle(SQL_HANDLE_DBC, connection);
        if (environment)
            SQLFreeHandle(SQL_HANDLE_ENV, environment);
    }

    bool Connect(const std::string& text)
    {
        if (!OdbcDone(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)) ||
            !OdbcDone(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
            !OdbcDone(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection)))
            return Fail(SQL_HANDLE_ENV, environment, "Gestionnaire ODBC indisponible");
        std::string in = text;
        SQLCHAR out[1024] = {};
        SQLSMALLINT length = 0;
        if (!OdbcDone(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out,
                                       sizeof out, &length, SQL_DRIVER_NOPROMPT)))
            return Fail(SQL_HANDLE_DBC, connection, "Connexion impossible");
        connected = true;
        if (!OdbcDone(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
            return Fail(SQL_HANDLE_DBC, connection, "Connexion impossible");
        return ListTables();
    }

    std::vector<std::string> Tables() const override { return tables; }

    bool SelectTable(const std::string& table, std::vector<DataField>& fields, long& rows) override
    {
        bool listed = false;
        for (const std::string& name : tables)
            listed = listed || name == table;
        if (!listed)
        {
            error = "Table inconnue";
            return false;
        }
        query = QuotedSqlIdentifier(SpssTextToUtf8(table));
        if (!CountRows(rows) || !Execute("SELECT * FROM " + query))
            return false;
        SQLSMALLINT count = 0;
        if (!OdbcDone(SQLNumResultCols(statement, &count)))
            return Fail(SQL_HANDLE_STMT, statement, "Lecture de la table impossible");
        fields.clear();
        types.clear();
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); c++)
        {
            SQLCHAR name[256] = {};
            SQLSMALLINT length = 0;
            SQLSMALLINT kind = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            if (!OdbcDone(SQLDescribeCol(statement, c, name, sizeof name, &length, &kind, &size, &digits, &nullable)))
                return Fail(SQL_HANDLE_STMT, statement, "Lecture de la table impossible");
            fields.push_back({SpssTextFromUtf8(reinterpret_cast<const char*>(name)), OdbcType(kind)});
            types.push_back(fields.back().type);
        }
        next = 0;
        return true;
    }

    bool ReadRow(long n, std::vector<DataValue>& values) override
    {
        if (query.empty() || n < 0)
            return false;
        if (n < next && !Execute("SELECT * FROM " + query))
            return false;
        if (n < next)
            next = 0;
        for (; next <= n; next++)
            if (!OdbcDone(SQLFetch(statement)))
                return false;
        values.clear();
        for (size_t c = 0; c < types.size(); c++)
        {
            DataValue value;
            if (!ReadCell(static_cast<SQLUSMALLINT>(c + 1), types[c], value))
                break;
            values.push_back(value);
        }
        return true;
    }

private:
    bool Fail(SQLSMALLINT kind, SQLHANDLE handle, const char* fallback)
    {
        error = OdbcMessage(kind, handle);
        if (error.empty())
            error = fallback;
        return false;
    }

    bool Execute(const std::string& sql)
    {
        SQLFreeStmt(statement, SQL_CLOSE);
        std::string text = sql;
        if (!OdbcDone(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)))
            return Fail(SQL_HANDLE_STMT, statement, "Lecture de la table impossible");
        return true;
    }

    bool CountRows(long& rows)
    {
        SQLBIGINT count = 0;
        SQLLEN indicator = 0;
        if (!Execute("SELECT COUNT(*) FROM " + query) || !OdbcDone(SQLFetch(statement)) ||
            !OdbcDone(SQLGetData(statement, 1, SQL_C_SBIGINT, &count, 0, &indicator)))
            return Fail(SQL_HANDLE_STMT, statement, "Lecture de la table impossible");
        rows = static_cast<long>(count);
        return true;
    }

    // Every object of the catalogue is asked for, the tables and synonyms
    // kept: drivers read a list of kinds in different ways.
    bool ListTables()
    {
        if (!OdbcDone(SQLTables(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0)))
            return Fail(SQL_HANDLE_STMT, statement, "Liste des tables impossible");
        SQLRETURN code = SQL_SUCCESS;
        while (OdbcDone(code = SQLFetch(statement)))
        {
            SQLCHAR name[256] = {};
            SQLCHAR kind[64] = {};
            SQLLEN length = 0;
            SQLLEN kindLength = 0;
            if (!OdbcDone(SQLGetData(statement, 3, SQL_C_CHAR, name, sizeof name, &length)) || length <= 0 ||
                !OdbcDone(SQLGetData(statement, 4, SQL_C_CHAR, kind, sizeof kind, &kindLength)))
                continue;
            const std::string type = reinterpret_cast<const char*>(kind);
            if (type == "TABLE" || type == "SYNONYM")
                tables.push_back(SpssTextFromUtf8(reinterpret_cast<const char*>(name)));
        }
        SQLFreeStmt(statement, SQL_CLOSE);
        if (code != SQL_NO_DATA)
            return Fail(SQL_HANDLE_STMT, statement, "Liste des tables impossible");
        return true;
    }

    bool ReadCell(SQLUSMALLINT column, DataType type, DataValue& value)
    {
        value.type = type;
        SQLLEN indicator = 0;
        SQLRETURN code = SQL_SUCCESS;
        if (type == DataType::Date || type == DataType::DateTime || type == DataType::Time)
        {
            SQL_TIMESTAMP_STRUCT stamp{};
            code = SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof stamp, &indicator);
            value.year = stamp.year, value.month = stamp.month, value.day = stamp.day;
            value.hour = stamp.hour, value.minute = stamp.minute, value.second = stamp.second;
        }
        else
            code = ReadText(column, value.text, indicator);
        if (!OdbcDone(code))
            return false;
        value.null = indicator == SQL_NULL_DATA;
        return true;
    }

    // A long text comes in pieces: every piece is kept.
    SQLRETURN ReadText(SQLUSMALLINT column, std::string& text, SQLLEN& indicator)
    {
        std::string bytes;
        char piece[1024];
        SQLRETURN code = SQL_SUCCESS;
        while ((code = SQLGetData(statement, column, SQL_C_CHAR, piece, sizeof piece, &indicator)) ==
                   SQL_SUCCESS_WITH_INFO ||
               code == SQL_SUCCESS)
        {
            if (indicator == SQL_NULL_DATA)
                return SQL_SUCCESS;
            const bool cut = code == SQL_SUCCESS_WITH_INFO &&
                             (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof piece));
            bytes.append(piece, cut ? sizeof piece - 1 : std::strlen(piece));
            if (!cut)
                break;
        }
        if (code == SQL_NO_DATA && !bytes.empty())
            code = SQL_SUCCESS;
        text = SpssTextFromUtf8(bytes);
        return code;
    }

    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC connection = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    bool connected = false;
    std::vector<std::string> tables;
    std::vector<DataType> types;
    std::string query;
    long next = 0;
};

} // namespace

std::unique_ptr<DataSource> OpenOdbcSource(const std::string& connection, std::string& error)
{
    auto source = std::make_unique<OdbcSource>();
    if (!source->Connect(connection))
    {
        error = source->LastError();
        return nullptr;
    }
    return source;
}

std::vector<std::string> ListOdbcDataSources()
{
    std::vector<std::string> names;
    SQLHENV environment = SQL_NULL_HENV;
    if (!OdbcDone(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return names;
    if (OdbcDone(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    {
        SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
        SQLCHAR description[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        while (OdbcDone(SQLDataSources(environment, direction, name, sizeof name, &nameLength, description,
                                       sizeof description, &descriptionLength)))
        {
            names.push_back(SpssTextFromUtf8(reinterpret_cast<const char*>(name)));
            direction = SQL_FETCH_NEXT;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return names;
}

bool IsPlainOdbcValue(const std::string& value, bool dataSourceName)
{
    const char* forbidden = dataSourceName ? "[]{}(),;?*=!@" : ";={}";
    return !value.empty() && value.find('\0') == std::string::npos &&
           value.find_first_of(forbidden) == std::string::npos;
}

std::string QuotedSqlIdentifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
    {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace platform
