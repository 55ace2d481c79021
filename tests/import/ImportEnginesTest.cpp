/*
 * Drives the two import engines through one sequence: Open fills the list of tables, ReadFields
 * picks a table and gives its field names, and ReadRecord then returns a row as texts by its index
 * from 0. The file engine reads small dBASE files written into a folder made for the test, and the
 * ODBC engine reads a SQLite data source registered there. Refused files, a closed chooser and the
 * building of connection strings are checked beside the normal road.
 */
#include "import/ImportDAO.h"
#include "import/ImportODBC.h"

#include "tests/support/DBaseFixture.h"
#include "tests/support/OdbcFixture.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> EngineTexts(const Strings& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); i++)
        out.emplace_back(list.GetAt(i).GetText());
    return out;
}

class ImportEnginesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("engines");
        // Clears what an earlier run left behind, so a test sees only the files it wrote itself.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    String Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps line feed bytes in a fixture as they are. The unnamed stream is closed
        // at the end of the statement, so the file is complete before an engine opens it.
        std::ofstream((folder / name), std::ios::binary) << bytes;
        return String((folder / name).string().c_str());
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(ImportEnginesTest, DatabaseFileValuesBecomeTheDesktopEnginesTexts)
{
    // Each field is given as name, type, width and decimals, and the rows follow as raw texts in
    // the same order.
    const String path = Write("Panel.DBF", testsupport::DBaseFixtureBytes(
                                                {{"NOM", 'C', 6, 0}, {"AGE", 'N', 3, 0}, {"PI", 'N', 8, 5},
                                                 {"NE", 'D', 8, 0}, {"OK", 'L', 1, 0}},
                                                {{{"Ann", " 34", " 3.14159", "20090305", "T"}},
                                                 {{"Bob", "", "", "", "F"}}}));
    ImportDAO engine;
    Strings tables;
    String error;
    // Starts as true so that the check after Open proves the engine cleared it.
    bool cancelled = true;
    ASSERT_TRUE(engine.Open(path, String(), tables, error, cancelled)) << error.GetText();
    EXPECT_FALSE(cancelled);
    // The table is named after the file, without folder or extension.
    EXPECT_EQ(EngineTexts(tables), std::vector<std::string>{"Panel"});
    Strings names;
    Strings labels;
    // The result is the number of records, 2 here, and not the number of fields, which is 5.
    EXPECT_EQ(engine.ReadFields("Panel", names, labels), 2);
    EXPECT_EQ(EngineTexts(names), (std::vector<std::string>{"NOM", "AGE", "PI", "NE", "OK"}));
    EXPECT_EQ(labels.GetCount(), 0) << "database files have no labels";
    Strings first;
    engine.ReadRecord(0, first);
    // The texts are not the stored ones: " 34" loses its blank, 3.14159 becomes two decimals
    // padded to ten characters, 20090305 is turned into day/month/year, and the logical T reads
    // "Vrai".
    EXPECT_EQ(EngineTexts(first), (std::vector<std::string>{"Ann", "34", "      3.14", "05/03/2009", "Vrai"}));
    Strings second;
    engine.ReadRecord(1, second);
    // Blank number and date fields stay empty and do not turn into a zero or a default date.
    EXPECT_EQ(EngineTexts(second), (std::vector<std::string>{"Bob", "", "", "", "Faux"}));
    Strings beyond;
    engine.ReadRecord(2, beyond);
    // An index past the last record leaves the list empty and raises no error.
    EXPECT_EQ(beyond.GetCount(), 0);
    EXPECT_EQ(engine.ReadFields("Other", names, labels), 0);
}

TEST_F(ImportEnginesTest, FilesNoReaderOpensFailOnceWithTheReadersReason)
{
    struct Case
    {
        const char* name;
        bool database;
    };
    // All these files hold the same "garbage", so the extension alone makes the difference, and
    // "d.DbF" shows that its case does not matter.
    const Case cases[] = {{"a.xls", true}, {"b.mdb", true}, {"c.db", true}, {"d.DbF", true}, {"e.txt", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDatabaseFileSource(Write(c.name, "garbage")), c.database);
        if (!c.database)
            continue;
        ImportDAO engine;
        Strings tables;
        String error;
        bool cancelled = true;
        EXPECT_FALSE(engine.Open(Write(c.name, "garbage"), String(), tables, error, cancelled));
        EXPECT_FALSE(cancelled) << "a refused file is no user's cancel";
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(tables.GetCount(), 0);
    }
}

TEST_F(ImportEnginesTest, OdbcDataSourceChosenByTheUserIsRead)
{
    testsupport::RegisterSqliteDataSource(folder, "Ventes", "ventes.db");
    ASSERT_TRUE(testsupport::RunOdbcStatements(
        "Ventes", {"CREATE TABLE Sales (Name TEXT, Amount REAL, Sold TIMESTAMP)",
                   "INSERT INTO Sales VALUES ('Ann', 3.5, '2009-03-05 08:07:06')",
                   "INSERT INTO Sales VALUES (NULL, 2, NULL)"}));
    Strings offered;
    // The callback plays the user in the chooser: it gets the names on offer, and returning true
    // means that one was chosen. It keeps a reference to the list, which is therefore declared
    // before the engine.
    ImportODBC engine([&offered](const Strings& names, String& chosen) {
        offered = names;
        chosen = "Ventes";
        return true;
    });
    Strings tables;
    String error;
    bool cancelled = true;
    ASSERT_TRUE(engine.Open("ODBC", String(), tables, error, cancelled)) << error.GetText();
    // Other data sources may be registered on the machine, so the test looks for its own name and
    // does not compare the whole list.
    EXPECT_GE(offered.IndexOf("Ventes", true), 0);
    EXPECT_EQ(EngineTexts(tables), std::vector<std::string>{"Sales"});
    Strings names;
    Strings labels;
    EXPECT_EQ(engine.ReadFields("Sales", names, labels), 2);
    EXPECT_EQ(EngineTexts(names), (std::vector<std::string>{"Name", "Amount", "Sold"}));
    Strings first;
    engine.ReadRecord(0, first);
    ASSERT_EQ(first.GetCount(), 3);
    // Day and month come without leading zeros, unlike the "05/03/2009" of a database file.
    EXPECT_EQ(std::string(first.GetAt(2).GetText()), "5/3/2009 8:7:6");
    Strings second;
    engine.ReadRecord(1, second);
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_EQ(EngineTexts(second)[0], "") << "NULL reads empty";
    EXPECT_EQ(EngineTexts(second)[2], "");
    engine.Close();
    // A second Close must find nothing left to do and still return normally.
    engine.Close();

    ImportODBC refused([](const Strings&, String&) { return false; });
    EXPECT_FALSE(refused.Open("ODBC", String(), tables, error, cancelled));
    EXPECT_TRUE(cancelled) << "closing the chooser is a cancel";
}

TEST(ImportOdbcConnection, OnlyAccessFilesAndPlainNamesMakeAConnection)
{
    struct Case
    {
        const char* source;
        bool file;
        bool made;
        const char* connection;
    };
    // A semicolon or a brace in a data source name would reach into the syntax of the connection
    // string, so such names are refused, as is an empty one. Among the file paths only the .mdb
    // one without ";" or "=" makes a connection. A refusal leaves the text empty.
    const Case cases[] = {
        {"Ventes", false, true, "DSN=Ventes;"},
        {"Ventes 2009", false, true, "DSN=Ventes 2009;"},
        {"x;DRIVER=evil", false, false, ""},
        {"x}", false, false, ""},
        {"", false, false, ""},
        {"/data/base.mdb", true, true, "DRIVER={MDBTools};DBQ=/data/base.mdb;"},
        {"/data/a;b.MDB", true, false, ""},
        {"/data/a=b.mdb", true, false, ""},
        {"/data/base.dbf", true, false, ""},
        {"/data/base.xls", true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        String connection;
        EXPECT_EQ(ImportODBC::MakeConnection(c.source, c.file, connection), c.made);
        EXPECT_EQ(std::string(connection.GetText()), c.connection);
    }
}
