/*
 * Reads an SPSS file through the ReadStat library and hands it on as one dictionary followed by
 * its cases. The library calls the static handlers below during a single parse, and they share one
 * SpssReadContext passed as the context pointer. Variables and value label sets are gathered
 * first; the first value, or the end of a parse without values, joins them and calls the
 * dictionary handler. From then on values fill one reused row, which goes to the case handler once
 * its last variable arrives. A handler that returns false ends the parse early, and that counts as
 * success.
 */
#include "platform/data/SpssFile.h"

#include "platform/data/SpssFormats.h"

#include <readstat.h>

#include <cstdlib>
#include <map>

namespace platform
{

namespace
{

struct SpssReadContext
{
    SpssDictionary dictionary;
    // Value labels by the name of their set, gathered before the cases.
    std::map<std::string, std::vector<std::pair<double, std::string>>> numberSets;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> textSets;
    // Both handlers point at the arguments of Read, so the context must not outlive that call.
    const SpssReader::DictionaryHandler* onDictionary = nullptr;
    const SpssReader::CaseHandler* onCase = nullptr;
    bool dictionaryGiven = false;
    // Set when a handler of the caller returns false, which tells a wanted stop from a failed
    // parse.
    bool stopped = false;
    // One slot per variable, overwritten from case to case: a case handler that keeps a row must
    // copy it.
    std::vector<SpssValue> values;
    long currentCase = -1;
    std::string error;
};

// The display format's code, decimals and width from a text like "F8.2".
void SpssReadFormat(const char* text, SpssVariable& variable)
{
    int code = SpssFormatCode(text);
    // An unknown format leaves the defaults that SpssOnVariable has set before.
    if (code == 0)
        return;
    variable.format = code;
    const char* p = text;
    // Skips the letters of the name: "F8.2" leaves p at "8", so the width is 8 and the decimals
    // after the dot are 2; "EDATE10" gives width 10 and no decimals.
    while (*p && !(*p >= '0' && *p <= '9'))
        p++;
    char* end = nullptr;
    long width = std::strtol(p, &end, 10);
    // Without digits, or with width 0, the display width reported by the library stays.
    if (end != p && width > 0)
        variable.displayWidth = static_cast<int>(width);
    variable.decimals = end && *end == '.' ? static_cast<int>(std::strtol(end + 1, nullptr, 10)) : 0;
}

// Widens the numeric types to double; anything else gives 0, so callers sort out strings first.
double SpssNumberOf(readstat_value_t value)
{
    switch (readstat_value_type(value))
    {
    case READSTAT_TYPE_INT8:
        return readstat_int8_value(value);
    case READSTAT_TYPE_INT16:
        return readstat_int16_value(value);
    case READSTAT_TYPE_INT32:
        return readstat_int32_value(value);
    case READSTAT_TYPE_FLOAT:
        return readstat_float_value(value);
    case READSTAT_TYPE_DOUBLE:
        return readstat_double_value(value);
    default:
        return 0;
    }
}

// The library reports a single missing value as a range with equal ends. Kind is the count of
// single values, -2 for a range alone and -3 for a range with one single value. Ranges 5 to 5 and
// 90 to 99 give kind -3 and the values 90, 99, 5; single values 8 and 9 give kind 2.
void SpssReadMissing(readstat_variable_t* source, SpssVariable& variable)
{
    int ranges = readstat_variable_get_missing_ranges_count(source);
    std::vector<std::pair<double, double>> bounds;
    for (int k = 0; k < ranges && k < 3; k++)
        bounds.emplace_back(SpssNumberOf(readstat_variable_get_missing_range_lo(source, k)),
                            SpssNumberOf(readstat_variable_get_missing_range_hi(source, k)));
    SpssMissing missing;
    std::vector<double> discrete;
    // Points into bounds, which must not grow from here on.
    const std::pair<double, double>* range = nullptr;
    for (const auto& b : bounds)
        if (b.first == b.second)
            discrete.push_back(b.first);
        else if (!range)
            range = &b;
    if (range)
    {
        missing.kind = discrete.empty() ? -2 : -3;
        missing.values = {range->first, range->second, discrete.empty() ? 0.0 : discrete[0]};
    }
    else if (!discrete.empty())
    {
        missing.kind = static_cast<int>(discrete.size());
        for (std::size_t k = 0; k < discrete.size(); k++)
            missing.values[k] = discrete[k];
    }
    variable.missing = missing;
}

int SpssOnMetadata(readstat_metadata_t* metadata, void* context)
{
    auto* read = static_cast<SpssReadContext*>(context);
    const char* label = readstat_get_file_label(metadata);
    read->dictionary.fileLabel = label ? SpssTextFromUtf8(label) : "";
    int rows = readstat_get_row_count(metadata);
    read->dictionary.caseCount = rows;
    return READSTAT_HANDLER_OK;
}

int SpssOnVariable(int, readstat_variable_t* source, const char* labelSet, void* context)
{
    auto* read = static_cast<SpssReadContext*>(context);
    SpssVariable variable;
    const char* name = readstat_variable_get_name(source);
    const char* label = readstat_variable_get_label(source);
    variable.name = name ? SpssTextFromUtf8(name) : "";
    variable.label = label ? SpssTextFromUtf8(label) : "";
    bool text = readstat_variable_get_type_class(source) == READSTAT_TYPE_CLASS_STRING;
    // Width 0 marks a number, and SpssGiveDictionary picks the kind of labels by it; so a string
    // gets at least 1 below.
    variable.width = text ? static_cast<int>(readstat_variable_get_storage_width(source)) : 0;
    if (text && variable.width == 0)
        variable.width = 1;
    variable.format = text ? SpssFormatString : SpssFormatNumber;
    variable.displayWidth = readstat_variable_get_display_width(source);
    // Comes after the defaults because it overrides them, and before the width is trimmed: a
    // string stored in 16 bytes whose string format says 10 ends with width 10.
    SpssReadFormat(readstat_variable_get_format(source), variable);
    // Strings are stored in blocks of 8 bytes; their format gives the width.
    if (text && variable.format == SpssFormatString && variable.displayWidth > 0 &&
        variable.displayWidth <= variable.width)
        variable.width = variable.displayWidth;
    if (!text)
        SpssReadMissing(source, variable);
    // Only the set's name is kept here; the labels are joined later, so sets may arrive after the
    // variables that use them.
    variable.labelSet = labelSet ? labelSet : "";
    read->dictionary.variables.push_back(std::move(variable));
    return READSTAT_HANDLER_OK;
}

int SpssOnValueLabel(const char* set, readstat_value_t value, const char* label, void* context)
{
    auto* read = static_cast<SpssReadContext*>(context);
    std::string name = set ? set : "";
    std::string text = label ? SpssTextFromUtf8(label) : "";
    // The type of the labelled value picks the map. Labels of tagged missing values are left out,
    // as such values are read as system missing.
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
    {
        const char* key = readstat_string_value(value);
        read->textSets[name].emplace_back(key ? SpssTextFromUtf8(key) : "", text);
    }
    else if (!readstat_value_is_tagged_missing(value))
        read->numberSets[name].emplace_back(SpssNumberOf(value), text);
    return READSTAT_HANDLER_OK;
}

// Joins the value labels to their variables and hands the dictionary over.
bool SpssGiveDictionary(SpssReadContext& read)
{
    // Runs for every value, so after the first call it only reports whether reading goes on.
    if (read.dictionaryGiven)
        return !read.stopped;
    read.dictionaryGiven = true;
    for (auto& variable : read.dictionary.variables)
    {
        if (variable.labelSet.empty())
            continue;
        if (variable.width == 0)
        {
            auto found = read.numberSets.find(variable.labelSet);
            if (found != read.numberSets.end())
                variable.numberLabels = found->second;
        }
        else
        {
            auto found = read.textSets.find(variable.labelSet);
            if (found != read.textSets.end())
                variable.textLabels = found->second;
        }
    }
    // Sizes the row that SpssOnValue checks its indexes against.
    read.values.assign(read.dictionary.variables.size(), {});
    if (read.onDictionary && !(*read.onDictionary)(read.dictionary))
        read.stopped = true;
    return !read.stopped;
}

int SpssOnValue(int row, readstat_variable_t* source, readstat_value_t value, void* context)
{
    auto* read = static_cast<SpssReadContext*>(context);
    if (!SpssGiveDictionary(*read))
        return READSTAT_HANDLER_ABORT;
    int index = readstat_variable_get_index(source);
    if (index < 0 || index >= static_cast<int>(read->values.size()))
    {
        read->error = "value of an unknown variable";
        return READSTAT_HANDLER_ABORT;
    }
    SpssValue& target = read->values[static_cast<std::size_t>(index)];
    // Clears what the previous case left in the slot, including its missing flag.
    target = {};
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
    {
        const char* text = readstat_string_value(value);
        target.text = text ? SpssTextFromUtf8(text) : "";
    }
    else if (readstat_value_is_system_missing(value) || readstat_value_is_tagged_missing(value))
        target.systemMissing = true;
    else
        target.number = SpssNumberOf(value);
    read->currentCase = row;
    // The last variable completes the row: with three variables, index 2 triggers the case
    // handler. This relies on values arriving in variable order.
    if (index + 1 == static_cast<int>(read->values.size()))
    {
        if (read->onCase && !(*read->onCase)(row, read->values))
        {
            read->stopped = true;
            return READSTAT_HANDLER_ABORT;
        }
    }
    return READSTAT_HANDLER_OK;
}

void SpssOnError(const char* message, void* context)
{
    auto* read = static_cast<SpssReadContext*>(context);
    // The first message wins, since later ones may only follow from it.
    if (read->error.empty() && message)
        read->error = message;
}

} // namespace

bool SpssReader::Read(const std::string& path, const DictionaryHandler& onDictionary, const CaseHandler& onCase,
                      long rowLimit)
{
    error.clear();
    SpssReadContext read;
    read.onDictionary = &onDictionary;
    read.onCase = &onCase;
    readstat_parser_t* parser = readstat_parser_init();
    if (!parser)
    {
        error = "out of memory";
        return false;
    }
    // A value handler is never set without a variable handler: the library
    // crashes otherwise.
    bool ok = readstat_set_metadata_handler(parser, SpssOnMetadata) == READSTAT_OK &&
              readstat_set_variable_handler(parser, SpssOnVariable) == READSTAT_OK &&
              readstat_set_value_label_handler(parser, SpssOnValueLabel) == READSTAT_OK &&
              readstat_set_value_handler(parser, SpssOnValue) == READSTAT_OK &&
              readstat_set_error_handler(parser, SpssOnError) == READSTAT_OK &&
              (rowLimit <= 0 || readstat_set_row_limit(parser, rowLimit) == READSTAT_OK);
    // A handler that could not be set skips the parse and is reported as a parse error.
    readstat_error_t result = ok ? readstat_parse_sav(parser, path.c_str(), &read) : READSTAT_ERROR_PARSE;
    readstat_parser_free(parser);
    // Tested before the result, because an abort asked for by a handler also comes back as an
    // error.
    if (read.stopped)
        return true;
    if (result != READSTAT_OK)
    {
        error = read.error.empty() ? readstat_error_message(result) : read.error;
        return false;
    }
    // A file without cases never reaches SpssOnValue, so its dictionary is handed over here.
    if (!read.dictionaryGiven)
        SpssGiveDictionary(read);
    return true;
}

bool ReadSpssDictionary(const std::string& path, SpssDictionary& dictionary, std::string* error)
{
    SpssReader reader;
    bool seen = false;
    // The dictionary handler returns false, so the parse ends at the first value and no case is
    // delivered; Read still returns true.
    bool ok = reader.Read(
        path,
        [&](const SpssDictionary& given) {
            dictionary = given;
            seen = true;
            return false;
        },
        [](long, const std::vector<SpssValue>&) { return false; });
    if (error)
        *error = reader.LastError();
    // The dictionary must also have arrived, not just the parse have succeeded.
    return ok && seen;
}

} // namespace platform
