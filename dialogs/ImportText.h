#pragma once

#include "core/text/Strings.h"

#include <cstdint>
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
class ImportText
{
public:
    // Without options the separator and the names line are detected.
    [[nodiscard]] bool Open(const String& path, const String& options);
    // The column names (generated "Variable1"... without a names line) and
    // labels; the number of records.
    int ReadFields(Strings& names, Strings& labels);
    // The tokens of data record n (from 0), missing-value marks emptied;
    // nothing when the file has no such record.
    void ReadRecord(int n, Strings& values);
    // The options that open the file again the same way.
    String GetOptions() const;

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

// The survey of a database whose data source is a delimited text file:
// consecutive columns of the same name make one field, every field becomes
// a question of the guessed type, every data line an observation. False
// when the file does not open or has no column. With a model (the data
// imported again into a former survey's questions) a field named as one of
// its questions takes that question's type and categories, any other field
// is numeric, and no type is guessed.
[[nodiscard]] bool ImportTextSurvey(DBase& database, const Survey* model = nullptr);
