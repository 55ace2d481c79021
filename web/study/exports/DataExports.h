#pragma once

#include "web/study/exports/ValueText.h"

#include <string>
#include <vector>

class OutputStream;
class Question;
class Survey;

// The data exports of the study server, written to a stream: variables by
// records as CSV or tab-separated text, the card of one record, and one
// expanded template per record. CSV through CSVOutputStream (byte-order mark,
// UTF-8, CR LF, quoted fields); text files the same with tabs.

// The separator of a CSV export: the first character of the request's sep,
// else "," when the decimal character is ".", else ";".
char ExportSeparator(const std::string& sep, char decimalChar);

struct VariablesExport
{
    std::vector<const Question*> variables;
    std::vector<int> records;  // in the order they are written
    bool withNumbers = true;   // the "N°" column: the record's number from 1
    bool withLabels = false;   // short labels (else labels) rather than names
    ValueTextStyle style;
};

void WriteVariablesCSV(OutputStream& out, char separator, const VariablesExport& table);
// Header: the variables' names; then one line per record (no number column).
void WriteVariablesText(OutputStream& out, const VariablesExport& table);

// Per question of the survey in order: a line per part that starts there
// ("", label, instruction), a line for a group it opens ("", label, ""), then
// "<n>. ", the label and the value.
void WriteRecordCardCSV(OutputStream& out, char separator, const Survey& survey, int record,
                        const ValueTextStyle& style);
void WriteRecordCardText(OutputStream& out, const Survey& survey, int record, const ValueTextStyle& style);

// Expands the template for one record (automatic fields, key and aspxid).
using RecordTemplateExpander = String (*)(const String& text, int record, void* context);
struct TemplateExport
{
    String text;
    std::vector<int> records;
    // The first is the grouping question when closed; may be empty.
    std::vector<const Question*> variables;
    RecordTemplateExpander expand = nullptr;
    void* context = nullptr;
    const Translation* translation = nullptr;
};
// A heading line "<label> <code label>" (or "Non réponse") before each run
// of equal first answers of a closed first variable, then the expanded lines.
void WriteTemplateText(OutputStream& out, const TemplateExport& job);
