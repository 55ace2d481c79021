/*
 * Reads an SPSS .sav file back into plain structures through ReadStat, and writes small .sav
 * fixtures with the same library. For reading, the parser calls one handler each for the metadata,
 * the variables, the value labels and the cells, and they all fill one context. Label sets are
 * joined to their variables once parsing is over. For writing, the variables and their label sets
 * are declared first, then the rows are inserted one by one and the file is ended.
 */
#include "tests/analysis/document/exchange/SpssReadBack.h"

#include <readstat.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{

// Handed to each handler as an untyped pointer. It borrows the result being filled and must not
// outlive it.
struct SpssBackContext
{
    SpssReadBack* out;
    // Labels are gathered by set name, because a variable reports only the name of its set and the
    // labels come through another handler.
    std::map<std::string, std::vector<std::pair<double, std::string>>> sets;
};

// Fifteen significant digits drop binary noise and trailing zeros: 0.1 gives "0.1" and 3.0 gives
// "3".
std::string SpssBackNumber(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

int SpssBackMetadata(readstat_metadata_t* metadata, void* context)
{
    auto* c = static_cast<SpssBackContext*>(context);
    c->out->rows = readstat_get_row_count(metadata);
    const char* label = readstat_get_file_label(metadata);
    // The library may return null for an absent text, which a std::string cannot be built from; an
    // empty string stands for it here and in the handlers below.
    c->out->fileLabel = label ? label : "";
    return READSTAT_HANDLER_OK;
}

int SpssBackVariable(int, readstat_variable_t* v, const char* set, void* context)
{
    auto* c = static_cast<SpssBackContext*>(context);
    SpssReadBack::Variable variable;
    variable.name = readstat_variable_get_name(v);
    const char* label = readstat_variable_get_label(v);
    variable.label = label ? label : "";
    const char* format = readstat_variable_get_format(v);
    variable.format = format ? format : "";
    variable.measure = static_cast<int>(readstat_variable_get_measure(v));
    variable.missingCount = readstat_variable_get_missing_ranges_count(v);
    // Only the lower bound of the first range is kept. For a single missing value both bounds are
    // the same number.
    if (variable.missingCount > 0)
        variable.firstMissing = readstat_double_value(readstat_variable_get_missing_range_lo(v, 0));
    variable.labelSet = set ? set : "";
    variable.text = readstat_variable_get_type_class(v) == READSTAT_TYPE_CLASS_STRING;
    c->out->variables.push_back(variable);
    return READSTAT_HANDLER_OK;
}

int SpssBackLabel(const char* set, readstat_value_t value, const char* label, void* context)
{
    auto* c = static_cast<SpssBackContext*>(context);
    // Labels on text values are passed over, so the joined labels are numeric ones only.
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC)
        c->sets[set ? set : ""].emplace_back(readstat_double_value(value), label ? label : "");
    return READSTAT_HANDLER_OK;
}

// Cells are appended in the order the parser delivers them, so a cell's position in its row is the
// index of its variable.
int SpssBackValue(int row, readstat_variable_t* v, readstat_value_t value, void* context)
{
    auto* c = static_cast<SpssBackContext*>(context);
    auto& cells = c->out->cells;
    // Rows are made on demand: row 0 with no rows yet grows the list to 1.
    if (static_cast<int>(cells.size()) <= row)
        cells.resize(static_cast<std::size_t>(row) + 1);
    std::string text;
    // The type is tested first, since the value may be read as a number only when it is not text.
    // A missing number becomes ".", the same mark WriteSpssFixture takes.
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
    {
        const char* s = readstat_string_value(value);
        text = s ? s : "";
    }
    else if (readstat_value_is_system_missing(value))
        text = ".";
    else
        text = SpssBackNumber(readstat_double_value(value));
    cells[static_cast<std::size_t>(row)].push_back(text);
    (void)v;
    return READSTAT_HANDLER_OK;
}

// With an item size of 1, fwrite returns the bytes written, so a short write reaches the library
// as a smaller count.
ssize_t SpssFixtureWrite(const void* bytes, size_t length, void* context)
{
    return static_cast<ssize_t>(std::fwrite(bytes, 1, length, static_cast<std::FILE*>(context)));
}

} // namespace

SpssReadBack ReadSpssBack(const std::string& path)
{
    SpssReadBack out;
    SpssBackContext context{&out, {}};
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, SpssBackMetadata);
    readstat_set_variable_handler(parser, SpssBackVariable);
    readstat_set_value_label_handler(parser, SpssBackLabel);
    readstat_set_value_handler(parser, SpssBackValue);
    // On failure ok is false, and whatever the handlers had gathered by then is still returned.
    out.ok = readstat_parse_sav(parser, path.c_str(), &context) == READSTAT_OK;
    readstat_parser_free(parser);
    // Has to wait until parsing is over, when all sets are known. A set that had only text labels
    // gives an empty list.
    for (auto& v : out.variables)
        if (!v.labelSet.empty())
            v.labels = context.sets[v.labelSet];
    return out;
}

// A width of 0 makes a numeric variable, any other width a text one. Returns false if the file
// cannot be opened or if starting, filling or closing it fails.
bool WriteSpssFixture(const std::string& path, const std::vector<SpssFixtureVariable>& variables,
                      const std::vector<std::vector<std::string>>& rows, const std::string& fileLabel)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    readstat_writer_t* writer = readstat_writer_init();
    readstat_set_data_writer(writer, SpssFixtureWrite);
    if (!fileLabel.empty())
        readstat_writer_set_file_label(writer, fileLabel.c_str());
    // Runs parallel to the variables, so the same index serves both when cells are inserted. The
    // writer owns what these point to.
    std::vector<readstat_variable_t*> added;
    int n = 0;
    for (const auto& v : variables)
    {
        readstat_variable_t* variable = readstat_add_variable(
            writer, v.name.c_str(), v.width ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, static_cast<size_t>(v.width));
        if (!v.label.empty())
            readstat_variable_set_label(variable, v.label.c_str());
        // Text variables get their format from the width, 8 giving "A8"; the given format is used
        // for numbers only.
        readstat_variable_set_format(variable, v.width ? ("A" + std::to_string(v.width)).c_str() : v.format.c_str());
        if (!v.labels.empty() || !v.textLabels.empty())
        {
            // Numbered by the variable's position, so names stay distinct even when some variables
            // have no labels.
            std::string name = "set" + std::to_string(n);
            readstat_label_set_t* set =
                readstat_add_label_set(writer, v.width ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, name.c_str());
            for (const auto& l : v.labels)
                readstat_label_double_value(set, l.first, l.second.c_str());
            for (const auto& l : v.textLabels)
                readstat_label_string_value(set, l.first.c_str(), l.second.c_str());
            readstat_variable_set_label_set(variable, set);
        }
        for (const auto& range : v.missingRanges)
            readstat_variable_add_missing_double_range(variable, range.first, range.second);
        for (double m : v.missing)
            readstat_variable_add_missing_double_value(variable, m);
        added.push_back(variable);
        n++;
    }
    // The row count is declared up front, so exactly that many rows must follow.
    bool ok = readstat_begin_writing_sav(writer, file, static_cast<long>(rows.size())) == READSTAT_OK;
    for (const auto& row : rows)
    {
        // After the first failure no further row call is made; the loop just runs out.
        ok = ok && readstat_begin_row(writer) == READSTAT_OK;
        for (std::size_t i = 0; ok && i < added.size(); i++)
        {
            // A row shorter than the variables is filled up with ".", which is a missing value in
            // a numeric column. Cells beyond the last variable are ignored.
            const std::string& cell = i < row.size() ? row[i] : std::string(".");
            if (variables[i].width)
                ok = readstat_insert_string_value(writer, added[i], cell.c_str()) == READSTAT_OK;
            else if (cell == ".")
                ok = readstat_insert_missing_value(writer, added[i]) == READSTAT_OK;
            else
                ok = readstat_insert_double_value(writer, added[i], std::strtod(cell.c_str(), nullptr)) == READSTAT_OK;
        }
        ok = ok && readstat_end_row(writer) == READSTAT_OK;
    }
    ok = ok && readstat_end_writing(writer) == READSTAT_OK;
    readstat_writer_free(writer);
    // The close stands first so that the file is closed even after a failure, and buffered data
    // that cannot be written still turns the result false.
    return std::fclose(file) == 0 && ok;
}
