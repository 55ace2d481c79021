#pragma once

#include "core/text/Strings.h"
#include "import/ImportNet.h"
#include "import/ImportODBC.h"
#include "import/ImportType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DBase;
class Survey;

// The import engine of delimited text files: one record a line, fields cut
// by one character. Lines that are empty or of 32,768 bytes or more are
// skipped everywhere. The options are six tokens: first line, names line,
// labels line, field and record separators (codes; above 127 as negative
// bytes) and the missing-value characters.
// The file is one table, named after it.
class ImportText : public ImportType
{
public:
    // Without options the separator and the names line are detected.
    [[nodiscard]] bool Open(const String& path, const String& options);
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
    // The column names (generated "Variable1"... without a names line) and
    // labels; the number of records.
    int ReadFields(Strings& names, Strings& labels);
    int ReadFields(const String& table, Strings& names, Strings& labels) override;
    // The tokens of data record n (from 0), missing-value marks emptied;
    // nothing when the file has no such record.
    void ReadRecord(int n, Strings& values) override;
    // The options that open the file again the same way.
    String GetOptions() const;
    // The start of the file as it stands (at most 32,000 bytes).
    String GetPreview() const;
    // Counts the lines again after the separators or lines were changed.
    void Recount();

    int firstLine = 1;
    bool namesLine = true;
    bool labelsLine = false;
    char recordSeparator = '\n';
    char fieldSeparator = '\t';
    String missingCharacters = "-";

private:
    void DetectFormat();
    std::string ReadLine(int index);
    std::vector<std::string> SplitLine(const std::string& line) const;

    std::string nativePath;
    // The counted lines' places in the file, numbered from 1 (index 0 is line 1).
    std::vector<std::pair<std::int64_t, std::int64_t>> lines;
};

// One field of a text import: a run of columns of the same name, with the
// guess of its question.
struct TextImportField;

// The fields of a data source, the ones chosen for the survey (in the order
// chosen), the current record, the type guess and the survey made of them.
// The engine follows the source: the word "ODBC" an ODBC data source, a
// database file (MDB, DBF, XLS, DB) its reader (then, failing, its ODBC
// driver), a web source (".net") the engine its options name, anything else
// a delimited text file.
class TextImporter
{
public:
    TextImporter();
    ~TextImporter();

    // Opens the source and loads its first table (false also when that
    // table has no column); GetError and WasCancelled then tell why.
    [[nodiscard]] bool Open(const DBase& database);
    const Strings& GetTables() const { return tables; }
    // The fields of another table of the source (the chosen ones emptied).
    [[nodiscard]] bool LoadTable(const String& table);
    const String& GetTable() const { return table; }
    const String& GetError() const { return error; }
    bool WasCancelled() const { return cancelled; }
    // Where the user picks one of the driver manager's data sources.
    void SetOdbcChooser(ImportODBC::Chooser chooser) { odbcChooser = std::move(chooser); }
    // What a web source's engine shows while it downloads.
    void SetNetWaitMaker(ImportNet::WaitMaker maker) { netWaitMaker = std::move(maker); }
    int GetFieldCount() const { return static_cast<int>(fields.size()); }
    int GetRecordCount() const { return records; }
    String GetFieldName(int field) const;
    void SetFieldName(int field, const String& name);
    // The field's value in the current record, on one line.
    String GetDisplayValue(int field) const;
    void GoToRecord(int n);
    int GetCurrentRecord() const { return current; }
    // The guessed (or chosen) question type and categories of a field.
    unsigned GetFieldType(int field) const;
    void SetFieldType(int field, unsigned type);
    Strings GetFieldCategories(int field) const;
    void SetFieldCategories(int field, const Strings& categories);
    bool HasSeveralAnswers(int field) const;
    // Every selected field's type guessed over every record. The quick
    // analysis gives up (false, the types left numeric) when reading the
    // first fifth of the records takes more than four seconds. The pass shows
    // "Analyse des types"; stopped there, it gives true with the types unsettled.
    bool AnalyseTypes(bool quick = false);
    // The milliseconds the quick analysis measures (a steady clock unless set).
    void SetClock(std::function<std::int64_t()> milliseconds) { clock = std::move(milliseconds); }
    // The former survey's types for the fields named as its questions.
    void TakeModel(const Survey& model);
    // The survey: one question per selected field, one observation per record
    // (shown as "Création de l'enquête"; stopped there, the records after are empty).
    void CreateSurvey(DBase& database);

    std::vector<int> selected;

private:
    String FieldValue(int field, const Strings& record) const;
    bool OpenEngine(const DBase& database);

    std::unique_ptr<ImportType> engine;
    ImportODBC::Chooser odbcChooser;
    ImportNet::WaitMaker netWaitMaker;
    Strings tables;
    String table;
    String error;
    bool cancelled = false;
    std::vector<std::unique_ptr<TextImportField>> fields;
    int records = 0;
    int current = -1;
    Strings currentRecord;
    std::function<std::int64_t()> clock;
};

// Chooses the table (when the source has several), the fields and their
// types before the survey is made: true when finished. Without one every
// field of the first table is imported with its guessed type.
class TextImportWizard
{
public:
    virtual ~TextImportWizard() = default;
    virtual bool ChooseFields(TextImporter& importer) = 0;
    // Where an ODBC source's data source is chosen (none: cancelled).
    virtual ImportODBC::Chooser GetOdbcChooser() { return nullptr; }
    // What a web import shows while it downloads (none: nothing shown).
    virtual ImportNet::WaitMaker GetNetWaitMaker() { return nullptr; }
    // The format of a delimited text file the user has just chosen, stored
    // in the database's source options; false cancels.
    virtual bool ChooseTextFormat(DBase&) { return true; }
};

// The survey of a database from its data source (a delimited text file, a
// database file, an ODBC data source or web pages): consecutive columns of the same
// name make one field, every field becomes a question of the guessed type,
// every record an observation. False when the source does not open or its
// table has no column, with *error (when given) the reader's reason. With a model (the data
// imported again into a former survey's questions) a field named as one of
// its questions takes that question's type and categories, any other field
// is numeric, and no type is guessed.
// A wizard (may be null) chooses the fields and types; when it is not
// finished the result is false with *cancelled (when given) set.
// A survey fetched from a distant server (a web source of the "survey"
// kind) is the survey itself: it is read, its survey file left empty for
// the user to name, and the password dropped from the source options
// whatever the outcome.
[[nodiscard]] bool ImportTextSurvey(DBase& database, const Survey* model = nullptr, TextImportWizard* wizard = nullptr,
                                    bool* cancelled = nullptr, String* error = nullptr);
