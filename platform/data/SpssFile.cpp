/*
 * Writes SPSS system files through ReadStat and converts the dates, texts and format names they
 * use. The writer expects Open, then the variables and their attributes, then EndDictionary, then
 * the values and WriteCase for each case, and last Close. Its shared State holds the pending case
 * and the first failure, which blocks later cases. ReadStat gives the bytes it produces back to a
 * callback here, which puts them in the open file.
 */
#include "platform/data/SpssFile.h"

#include "core/text/CodePages.h"
#include "platform/data/SpssFormats.h"
#include "core/WholeNumber.h"

#include <readstat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform
{

namespace
{

// Days from 1 January 1970 of a proleptic Gregorian date.
long long SpssCivilDays(int year, int month, int day)
{
    // The year is counted from March, so that a leap day falls at its very end; January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years: -1 gives era -1, where plain division would give 0.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    // Days since 1 March. The 153 stands for the days in five months from March on, which repeats
    // the 31 and 30 day pattern: 1 April gives 155 / 5 = 31.
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 1 March of year 0 to 1 January 1970. For that date era is 4,
    // yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

// The inverse of SpssCivilDays, with the same years starting in March: 0 gives back 1 January
// 1970.
void SpssCivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. On the last day of an era, 146096, this
    // gives 145999 / 365 = 399; without the final term it would reach 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // calendar year; the year line below adds that 1 back.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Negative, -141428, as the SPSS epoch lies before 1970; subtracting it moves a day count to the
// SPSS epoch and adding it moves one back.
const long long SpssEpochDays = SpssCivilDays(1582, 10, 14);

// The table is looked up once and kept. Both text conversions also handle a null table.
const std::uint16_t* SpssCodePage()
{
    static const std::uint16_t* table = FindCodePageTable("windows-1252");
    return table;
}

// Three bytes are enough because the codes come from 16-bit table entries or single bytes. The
// euro sign, 0x20AC, becomes E2 82 AC.
void SpssAppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

struct SpssFormatName
{
    int code;
    const char* name;
};

// Searched by name and by code, so each may appear only once. Names must be in capitals, because
// SpssFormatCode raises its input to capitals before comparing.
const SpssFormatName SpssFormatNames[] = {
    {1, "A"},         {3, "COMMA"},  {4, "DOLLAR"},  {5, "F"},      {17, "E"},      {20, "DATE"},
    {21, "TIME"},     {22, "DATETIME"}, {23, "ADATE"}, {24, "JDATE"}, {25, "DTIME"}, {26, "WKDAY"},
    {27, "MONTH"},    {28, "MOYR"},  {29, "QYR"},     {30, "WKYR"},  {31, "PCT"},    {32, "DOT"},
    {38, "EDATE"},    {39, "SDATE"}, {40, "MTIME"},   {41, "YMDHMS"},
};

} // namespace

// ---- Shared helpers ----------------------------------------------------

SpssRange SpssValueRange()
{
    // The lowest double is the system-missing value; the next one up is the
    // lowest value a case can hold.
    return {std::nextafter(-DBL_MAX, 0.0), DBL_MAX};
}

// 15 October 1582 gives 86400. The day is not checked against the month: 30 February simply counts
// on into March.
double SpssDateValue(int day, int month, int year)
{
    return static_cast<double>(SpssCivilDays(year, month, day) - SpssEpochDays) * 86400.0;
}

double SpssTimeValue(int days, int hours, int minutes, double seconds)
{
    return days * 86400.0 + hours * 3600.0 + minutes * 60.0 + seconds;
}

// Days beyond this from the epoch have years outside an int.
constexpr double SpssFarthestDays = 500000000000.0;

bool SplitSpssDate(double value, int& day, int& month, int& year)
{
    const double whole = std::floor(value / 86400.0);
    long long days = 0;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // The bound also keeps the year within the int that SpssCivilFromDays fills.
    if (!(std::fabs(whole) <= SpssFarthestDays) || !ToWhole(whole, days))
        return false;
    SpssCivilFromDays(days + SpssEpochDays, year, month, day);
    return true;
}

bool SplitSpssTime(double value, int& days, int& hours, int& minutes, double& seconds)
{
    const double whole = std::floor(value / 86400.0);
    if (!ToWhole(whole, days))
        return false;
    // floor rounds down, so the rest is not negative even for values before zero: -1 gives day -1
    // and a rest of 86399 seconds.
    double rest = value - whole * 86400.0;
    hours = WholeOr(rest / 3600.0, 0);
    rest -= hours * 3600.0;
    minutes = WholeOr(rest / 60.0, 0);
    seconds = rest - minutes * 60.0;
    return true;
}

std::string SpssTextToUtf8(const std::string& text)
{
    const std::uint16_t* table = SpssCodePage();
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        // Bytes below 0x80 are the same in both encodings. A zero code, from an empty table entry
        // or a zero byte in the text, becomes '?', so the result holds no zero byte that would cut
        // it short when passed on as a C string.
        unsigned code = c < 0x80 || !table ? c : table[c];
        SpssAppendUtf8(out, code ? code : '?');
    }
    return out;
}

std::string SpssTextFromUtf8(const std::string& text)
{
    const std::uint16_t* table = SpssCodePage();
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        std::size_t length = 1;
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        if (length > 1)
        {
            // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three
            // and 0x07 for four. Each following byte then adds six bits.
            code = c & (0x7F >> length);
            bool valid = i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; k++)
            {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                code = (code << 6) | (next & 0x3F);
            }
            // A broken or truncated sequence costs only its lead byte, and decoding resumes at the
            // next one: C3 41 reads as "?A".
            if (!valid)
                length = 1, code = '?';
        }
        else if (c >= 0x80)
            code = '?';
        i += length;
        if (code < 0x80)
        {
            out += static_cast<char>(code);
            continue;
        }
        char byte = '?';
        // Searches the upper half of the code page for the character: 0x20AC is found at byte
        // 0x80. Without a match, or without a table, the '?' stays.
        for (int b = 0x80; table && b < 256; b++)
            if (table[b] == code)
            {
                byte = static_cast<char>(b);
                break;
            }
        out += byte;
    }
    return out;
}

// Only the leading letters count, so "F8.2" gives 5 and "datetime20" gives 22. The whole name must
// match; null, unknown or letterless text gives 0.
int SpssFormatCode(const char* text)
{
    if (!text)
        return 0;
    std::size_t letters = 0;
    while (text[letters] && ((text[letters] >= 'A' && text[letters] <= 'Z') || (text[letters] >= 'a' && text[letters] <= 'z')))
        letters++;
    std::string name(text, letters);
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const auto& entry : SpssFormatNames)
        if (name == entry.name)
            return entry.code;
    return 0;
}

const char* SpssFormatNameOf(int code)
{
    for (const auto& entry : SpssFormatNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

// ---- Writer --------------------------------------------------------------

struct SpssPendingValue
{
    // While false, a number is written as missing and a string as empty, whatever the other fields
    // hold.
    bool set = false;
    double number = 0;
    std::string text;
};

// The handle of a variable indexes variables, widths, labelSets and values alike, so the first
// three must grow together; values is sized when the dictionary ends. The variables and label sets
// belong to the ReadStat writer and go with it.
struct SpssWriter::State
{
    readstat_writer_t* writer = nullptr;
    std::FILE* file = nullptr;
    std::vector<readstat_variable_t*> variables;
    std::vector<int> widths;
    std::vector<readstat_label_set_t*> labelSets;
    std::vector<SpssPendingValue> values;
    bool begun = false;
    bool failed = false;
    // Negative means no limit; otherwise the number of writes that may still succeed.
    int writesLeft = -1;
    std::string error;
    std::string fileLabel;

    // Keeps the first reason, since later failures usually follow from it, and returns false so
    // that callers can return the call itself.
    bool Fail(const std::string& why)
    {
        if (!failed)
            error = why;
        failed = true;
        return false;
    }
    bool Check(readstat_error_t result, const char* what)
    {
        if (result == READSTAT_OK)
            return true;
        return Fail(std::string(what) + ": " + readstat_error_message(result));
    }
    // Also refuses the -1 that a failed DefineVariable returns.
    bool Known(int handle) const { return handle >= 0 && handle < static_cast<int>(variables.size()); }
};

namespace
{

// ReadStat calls this for its output, with the State given to readstat_begin_writing_sav as
// context. A count shorter than length, as on a full disk, makes the library's call fail, and
// Check then records it.
ssize_t SpssWriteBytes(const void* bytes, size_t length, void* context)
{
    auto* state = static_cast<SpssWriter::State*>(context);
    if (state->writesLeft == 0)
    {
        errno = ENOSPC;
        return 0; // the library takes a short count as the failure
    }
    if (state->writesLeft > 0)
        state->writesLeft--;
    std::size_t written = std::fwrite(bytes, 1, length, state->file);
    return static_cast<ssize_t>(written);
}

// The longest head of a UTF-8 text within limit bytes, cut between characters.
std::string SpssCutUtf8(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // text[end] is the first byte left out. If it continues a character, the cut would split that
    // character, so the end moves back to its lead byte: 61 C3 A9 with limit 2 keeps only 61.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end--;
    return text.substr(0, end);
}

} // namespace

SpssWriter::SpssWriter() : state(std::make_unique<State>()) {}

// Releases what is still held when Close was not called; it does not finish the file, so the
// result is complete only after a successful Close.
SpssWriter::~SpssWriter()
{
    if (state->writer)
        readstat_writer_free(state->writer);
    if (state->file)
        std::fclose(state->file);
}

bool SpssWriter::Open(const std::string& path)
{
    if (state->writer || state->file)
        return state->Fail("already open");
    state->file = std::fopen(path.c_str(), "wb");
    if (!state->file)
        return state->Fail(std::string("cannot create the file: ") + std::strerror(errno));
    state->writer = readstat_writer_init();
    if (!state->writer)
        return state->Fail("out of memory");
    // A failure here leaves the file and the writer in the state, for Close or the destructor to
    // release.
    return state->Check(readstat_set_data_writer(state->writer, SpssWriteBytes), "data writer");
}

int SpssWriter::DefineVariable(const std::string& name, int width)
{
    // Variables can be added only between Open and EndDictionary, because the dictionary is
    // written before the cases.
    if (!state->writer || state->begun || width < 0 || width > SpssLongestString)
    {
        state->Fail("variable defined out of place: " + name);
        return -1;
    }
    const std::string utf8 = SpssTextToUtf8(name);
    readstat_variable_t* variable = readstat_add_variable(
        state->writer, utf8.c_str(), width ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, static_cast<size_t>(width));
    if (!variable)
    {
        state->Fail("cannot define " + name);
        return -1;
    }
    // These three must be extended together, so that the returned index fits them all.
    state->variables.push_back(variable);
    state->widths.push_back(width);
    state->labelSets.push_back(nullptr);
    return static_cast<int>(state->variables.size()) - 1;
}

bool SpssWriter::SetVariableLabel(int handle, const std::string& label)
{
    if (!state->Known(handle) || state->begun)
        return state->Fail("label of an unknown variable");
    readstat_variable_set_label(state->variables[static_cast<std::size_t>(handle)], SpssTextToUtf8(label).c_str());
    return !state->failed;
}

bool SpssWriter::AddValueLabel(int handle, double value, const std::string& label)
{
    if (!state->Known(handle) || state->begun || state->widths[static_cast<std::size_t>(handle)] != 0)
        return state->Fail("value label of an unknown or string variable");
    auto& set = state->labelSets[static_cast<std::size_t>(handle)];
    // The label set is made on the first label of a variable and attached to it once; later labels
    // go into the same set. Using the handle in its name, as in "labels3", keeps the names
    // distinct.
    if (!set)
    {
        const std::string name = "labels" + std::to_string(handle);
        set = readstat_add_label_set(state->writer, READSTAT_TYPE_DOUBLE, name.c_str());
        if (!set)
            return state->Fail("cannot add value labels");
        readstat_variable_set_label_set(state->variables[static_cast<std::size_t>(handle)], set);
    }
    readstat_label_double_value(set, value, SpssTextToUtf8(label).c_str());
    return !state->failed;
}

bool SpssWriter::SetDisplayFormat(int handle, int code, int decimals, int width)
{
    const char* name = SpssFormatNameOf(code);
    if (!state->Known(handle) || state->begun || !name || width < 1 || decimals < 0)
        return state->Fail("display format refused");
    std::string text = name + std::to_string(width);
    // Plain numbers always carry their decimals, other formats only when there are some: number
    // format 5 with width 8 gives "F8.0", while a date of width 11 gives "DATE11".
    if (code == SpssFormatNumber || decimals > 0)
        text += "." + std::to_string(decimals);
    readstat_variable_set_format(state->variables[static_cast<std::size_t>(handle)], text.c_str());
    return !state->failed;
}

bool SpssWriter::SetMeasure(int handle, SpssMeasure measure)
{
    if (!state->Known(handle) || state->begun)
        return state->Fail("measure of an unknown variable");
    readstat_measure_t value = measure == SpssMeasure::Scale     ? READSTAT_MEASURE_SCALE
                               : measure == SpssMeasure::Ordinal ? READSTAT_MEASURE_ORDINAL
                                                                 : READSTAT_MEASURE_NOMINAL;
    readstat_variable_set_measure(state->variables[static_cast<std::size_t>(handle)], value);
    return !state->failed;
}

bool SpssWriter::SetMissing(int handle, const SpssMissing& missing)
{
    if (!state->Known(handle) || state->begun || state->widths[static_cast<std::size_t>(handle)] != 0)
        return state->Fail("missing values of an unknown or string variable");
    readstat_variable_t* variable = state->variables[static_cast<std::size_t>(handle)];
    // For positive kinds, the kind is itself the count of discrete values to add.
    if (missing.kind >= 1 && missing.kind <= 3)
    {
        for (int k = 0; k < missing.kind; k++)
            if (!state->Check(readstat_variable_add_missing_double_value(variable, missing.values[static_cast<std::size_t>(k)]),
                              "missing value"))
                return false;
        return true;
    }
    if (missing.kind == -2 || missing.kind == -3)
    {
        if (!state->Check(readstat_variable_add_missing_double_range(variable, missing.values[0], missing.values[1]),
                          "missing range"))
            return false;
        // Kind -2 is done after the range; kind -3 goes on to add the third value.
        return missing.kind == -2 ||
               state->Check(readstat_variable_add_missing_double_value(variable, missing.values[2]), "missing value");
    }
    // Kind 0 succeeds without touching the variable; others, such as 4 or -1, are refused.
    return missing.kind == 0 || state->Fail("unknown kind of missing values");
}

// The cut comes after the conversion because the limit counts UTF-8 bytes, and an accented letter
// takes two of them.
bool SpssWriter::SetFileLabel(const std::string& label)
{
    if (!state->writer || state->begun)
        return state->Fail("file label out of place");
    // The file format holds 64 bytes of file label.
    state->fileLabel = SpssCutUtf8(SpssTextToUtf8(label), 64);
    return state->Check(readstat_writer_set_file_label(state->writer, state->fileLabel.c_str()), "file label");
}

bool SpssWriter::EndDictionary(long caseCount)
{
    // After an earlier failure the call is refused and the original reason stays in place.
    if (!state->writer || state->begun || state->failed || caseCount < 0)
        return state->Fail(state->failed ? state->error : "dictionary ended out of place");
    // Set before the library is called, so the dictionary stays closed to changes even when
    // writing it fails.
    state->begun = true;
    state->values.assign(state->variables.size(), {});
    // The State passed here is the context SpssWriteBytes receives, so it must stay at the same
    // address until writing ends.
    return state->Check(readstat_begin_writing_sav(state->writer, state.get(), caseCount), "dictionary");
}

int SpssWriter::VariableCount() const { return static_cast<int>(state->variables.size()); }

// The value only waits in the state until WriteCase; setting it again before then replaces it.
bool SpssWriter::SetNumber(int handle, double value)
{
    if (!state->begun || !state->Known(handle) || state->widths[static_cast<std::size_t>(handle)] != 0)
        return state->Fail("number for an unknown or string variable");
    auto& pending = state->values[static_cast<std::size_t>(handle)];
    pending.set = true;
    pending.number = value;
    return true;
}

bool SpssWriter::SetMissingNumber(int handle)
{
    if (!state->begun || !state->Known(handle) || state->widths[static_cast<std::size_t>(handle)] != 0)
        return state->Fail("number for an unknown or string variable");
    // Takes back a number already set for this case; an untouched variable is missing anyway.
    state->values[static_cast<std::size_t>(handle)].set = false;
    return true;
}

bool SpssWriter::SetText(int handle, const std::string& text)
{
    if (!state->begun || !state->Known(handle) || state->widths[static_cast<std::size_t>(handle)] == 0)
        return state->Fail("text for an unknown or numeric variable");
    auto& pending = state->values[static_cast<std::size_t>(handle)];
    pending.set = true;
    // The width counts UTF-8 bytes, so the cut follows the conversion: "été" takes five bytes, and
    // a width of 3 keeps "ét".
    pending.text = SpssCutUtf8(SpssTextToUtf8(text), static_cast<std::size_t>(state->widths[static_cast<std::size_t>(handle)]));
    return true;
}

bool SpssWriter::WriteCase()
{
    if (!state->begun || state->failed)
        return state->Fail(state->failed ? state->error : "case written before the dictionary ended");
    if (!state->Check(readstat_begin_row(state->writer), "case"))
        return false;
    // Each variable gets a value in every row, in the order of definition, whether or not the
    // caller set one.
    for (std::size_t i = 0; i < state->variables.size(); i++)
    {
        auto& pending = state->values[i];
        readstat_variable_t* variable = state->variables[i];
        readstat_error_t result;
        if (state->widths[i] != 0)
            result = readstat_insert_string_value(state->writer, variable, pending.set ? pending.text.c_str() : "");
        else if (pending.set)
            result = readstat_insert_double_value(state->writer, variable, pending.number);
        else
            result = readstat_insert_missing_value(state->writer, variable);
        if (!state->Check(result, "value"))
            return false;
        // Reset so that a value does not carry over into the next case.
        pending = {};
    }
    return state->Check(readstat_end_row(state->writer), "case");
}

// Releases the writer and the file even after a failure, but lets ReadStat finish the file only
// when the dictionary was begun and nothing failed.
bool SpssWriter::Close()
{
    bool ok = !state->failed && state->begun;
    if (ok)
        ok = state->Check(readstat_end_writing(state->writer), "end of the file");
    if (state->writer)
        readstat_writer_free(state->writer);
    state->writer = nullptr;
    if (state->file)
    {
        // The flush and the close stand before "&& ok" so that they run even when ok is already
        // false. Buffered bytes may fail to reach the disk only now, so both results count.
        ok = std::fflush(state->file) == 0 && ok;
        ok = std::fclose(state->file) == 0 && ok;
        state->file = nullptr;
    }
    // Gives a reason when none was recorded, as when the dictionary was never ended or the flush
    // failed.
    if (!ok && !state->failed)
        state->Fail("the file could not be finished");
    return ok;
}

const std::string& SpssWriter::LastError() const { return state->error; }

// With 2, two writes pass and the third fails; 0 fails the very next one, and a negative number
// lifts the limit.
void SpssWriter::FailWriteAfter(int writes) { state->writesLeft = writes; }

} // namespace platform
