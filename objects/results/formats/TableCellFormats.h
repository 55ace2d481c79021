#pragma once

#include "core/text/String.h"
#include "study/StudyServices.h"

#include <memory>
#include <vector>

class PropertyInputStream;
class PropertyOutputStream;
class Question;
class ResultsCellVariables;
class XMLPropertyReader;
class XMLPropertyWriter;

// A cell of a data page: the question and the record whose value it shows,
// and the variable table its conditions run on.
class ResultCell
{
public:
    const Question* question = nullptr;
    int record = -1;
    ResultsCellVariables* variables = nullptr;
};

// One conditional cell format of a study or of a web request.
struct TableCellFormat
{
    // The questions it applies to (a question list); empty for every question.
    String variables;
    String condition;
    int fillColor = -1;
    int textColor = -1;
    String fontName;
    int fontSize = -1;
    int fontStyle = -1;
};

// The HTML attribute text of a format: style="..." and bgcolor="...", each
// when it has something to say (leading blank included).
String CellFormatAttributes(const TableCellFormat& format);

// The conditional cell formats of a study, or of a web request when read as
// one: the conditions of a request run only when they pass
// IsSafeRequestCondition, a refused one never matches.
class TableCellFormats : public StudyCellFormats
{
public:
    TableCellFormats() = default;
    ~TableCellFormats() override;

    bool IsEmpty() const override { return formats.empty(); }
    // CellFormatAttributes of the first format that matches the cell's question and record.
    bool FindStyle(const ResultCell& cell, int context, int rows, String& style) const override;

    int GetCount() const { return static_cast<int>(formats.size()); }
    const TableCellFormat& GetAt(int index) const { return formats[static_cast<std::size_t>(index)]; }
    void Add(const TableCellFormat& format) { formats.push_back(format); }
    bool IsFromRequest() const { return fromRequest; }

    // The first format that matches; null when none does. The script lock is
    // taken while the cell variable is set and the condition runs.
    const TableCellFormat* FindCellFormat(const Question& question, int record,
                                          ResultsCellVariables& variables) const;

    // The list element of that name ("spreadsheetformats" in the study file);
    // reading replaces the list.
    void WriteXML(XMLPropertyWriter& writer, const String& element) const;
    bool ReadXML(XMLPropertyReader& reader, const String& element);
    // The element "formats" of a web request: the list is marked as coming from it.
    bool ReadRequestXML(XMLPropertyReader& reader);
    // The section "FormatsTableur".
    void WriteKeyed(PropertyOutputStream& stream) const;
    bool ReadKeyed(PropertyInputStream& stream);

    // The study file's forms: "FormatsTableur" and "spreadsheetformats".
    void WriteProperties(PropertyOutputStream& stream) const override { WriteKeyed(stream); }
    bool ReadProperties(PropertyInputStream& stream) override { return ReadKeyed(stream); }
    void WriteXML(XMLPropertyWriter& writer) const override { WriteXML(writer, "spreadsheetformats"); }
    bool ReadXML(XMLPropertyReader& reader) override { return ReadXML(reader, "spreadsheetformats"); }

private:
    bool Matches(const TableCellFormat& format, const Question& question, int record,
                 ResultsCellVariables& variables) const;

    std::vector<TableCellFormat> formats;
    bool fromRequest = false;
};
