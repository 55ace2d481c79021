/*
 * Checks the SPSS reader and writer against each other and against ReadStat called directly, so
 * that a mistake shared by both sides does not pass unseen. Writing has a fixed order that the
 * sample follows: open, define the variables and their labels, end the dictionary with the case
 * count, then set values and write each case, then close. Reading hands over the dictionary first
 * and then the cases, through callbacks. Texts on the project's side are bytes of a single-byte
 * code page, while ReadStat gives UTF-8, which is why the same label is spelled in two ways.
 */
#include "platform/data/SpssFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <readstat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace platform;

namespace
{

std::string SpssTestPath(const std::string& name)
{
    // The process id keeps test processes that run at the same time out of each other's files. A
    // folder that already exists is no error.
    std::string folder = std::string(SUITE_OUTPUT_DIR) + "/spss_platform_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// What ReadStat itself finds in a file, gathered without our reader.
struct SpssBareView
{
    // The names, formats, labels and missing counts run in parallel, one entry for each variable
    // in file order.
    std::vector<std::string> names;
    std::vector<std::string> formats;
    std::vector<std::string> labels;
    std::vector<int> missingCounts;
    // Numeric cells of the first row only, with -1 for a system-missing one. Strings are skipped,
    // so an index here is a place among the numeric variables and not among all of them.
    std::vector<double> firstValues;
    std::string fileLabel;
    // Stays at -1 unless the metadata handler has run, which tells a file that was not parsed from
    // one with no rows.
    int rows = -1;
};

int SpssBareMetadata(readstat_metadata_t* metadata, void* context)
{
    auto* view = static_cast<SpssBareView*>(context);
    view->rows = readstat_get_row_count(metadata);
    const char* label = readstat_get_file_label(metadata);
    // A label can be absent and come as a null pointer, and building a std::string from null is
    // undefined, hence the test here and for the texts of each variable.
    view->fileLabel = label ? label : "";
    return READSTAT_HANDLER_OK;
}

int SpssBareVariable(int, readstat_variable_t* variable, const char*, void* context)
{
    auto* view = static_cast<SpssBareView*>(context);
    view->names.push_back(readstat_variable_get_name(variable));
    const char* format = readstat_variable_get_format(variable);
    view->formats.push_back(format ? format : "");
    const char* label = readstat_variable_get_label(variable);
    view->labels.push_back(label ? label : "");
    view->missingCounts.push_back(readstat_variable_get_missing_ranges_count(variable));
    return READSTAT_HANDLER_OK;
}

int SpssBareValue(int row, readstat_variable_t* variable, readstat_value_t value, void* context)
{
    auto* view = static_cast<SpssBareView*>(context);
    if (row == 0 && readstat_value_type_class(value) == READSTAT_TYPE_CLASS_NUMERIC)
        view->firstValues.push_back(readstat_value_is_system_missing(value) ? -1.0
                                                                             : readstat_double_value(value));
    (void)variable;
    return READSTAT_HANDLER_OK;
}

// Hands its local view to the handlers as the context pointer that each of them casts back. A
// parse error marks the test as failed but does not stop it, so a caller may get a view that is
// only partly filled.
SpssBareView SpssBareRead(const std::string& path)
{
    SpssBareView view;
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, SpssBareMetadata);
    readstat_set_variable_handler(parser, SpssBareVariable);
    readstat_set_value_handler(parser, SpssBareValue);
    EXPECT_EQ(READSTAT_OK, readstat_parse_sav(parser, path.c_str(), &view));
    readstat_parser_free(parser);
    return view;
}

// A small file: a labelled numeric variable with one missing value, a time,
// and a string with an accented label.
bool SpssWriteSample(SpssWriter& writer, const std::string& path)
{
    if (!writer.Open(path))
        return false;
    // The second argument is the width: 0 makes a numeric variable, 20 a string of 20 bytes. The
    // returned numbers are checked to be 0, 1 and 2 below, and the later calls use them to name
    // the variable.
    int q = writer.DefineVariable("Q1", 0);
    int t = writer.DefineVariable("HEURE", 0);
    int s = writer.DefineVariable("NOM", 20);
    SpssMissing missing{1, {9999, 0, 0}};
    // One chain of && keeps the order and stops at the first call that fails. The second case sets
    // Q1 alone, on purpose: the time and the name must then come out as missing and empty, not
    // carried over from the first case.
    return q == 0 && t == 1 && s == 2 && writer.SetVariableLabel(q, "\xC2ge du r\xE9pondant") &&
           writer.AddValueLabel(q, 1, "Oui") && writer.AddValueLabel(q, 2, "Non") &&
           writer.SetDisplayFormat(q, SpssFormatNumber, 0, 8) && writer.SetMissing(q, missing) &&
           writer.SetDisplayFormat(t, SpssFormatTime, 0, 5) && writer.SetVariableLabel(s, "Nom") &&
           writer.SetFileLabel("Enqu\xEAte") && writer.EndDictionary(2) && writer.SetNumber(q, 2) &&
           writer.SetNumber(t, SpssTimeValue(0, 14, 30, 0)) && writer.SetText(s, "\xE9t\xE9") && writer.WriteCase() &&
           writer.SetNumber(q, 9999) && writer.WriteCase() && writer.Close();
}

} // namespace

TEST(SpssDates, CountSecondsFromTheGregorianStart)
{
    // The count starts at 0 on 14 October 1582, the day before the Gregorian calendar took effect,
    // and one day is 86400 seconds.
    EXPECT_EQ(0.0, SpssDateValue(14, 10, 1582));
    EXPECT_EQ(86400.0, SpssDateValue(15, 10, 1582));
    // 1 January 1900 is 115,861 days after the start.
    EXPECT_EQ(115861.0 * 86400.0, SpssDateValue(1, 1, 1900));
    struct Case
    {
        int day, month, year;
    };
    // The years cover the leap rule for centuries: 1600 and 2000 divide by 400 and have a 29
    // February. The added 3600 seconds put the value at one in the morning, which must not move
    // the date.
    for (Case c : {Case{29, 2, 2000}, Case{31, 12, 1999}, Case{12, 5, 2020}, Case{1, 3, 1600}})
    {
        int d = 0, m = 0, y = 0;
        ASSERT_TRUE(SplitSpssDate(SpssDateValue(c.day, c.month, c.year) + 3600, d, m, y));
        EXPECT_EQ(c.day, d);
        EXPECT_EQ(c.month, m);
        EXPECT_EQ(c.year, y);
    }
    int days = -1, hours = 0, minutes = 0;
    double seconds = 0;
    // 2 days, 14:30 and 15.5 seconds make 172800 + 52200 + 15.5 = 225015.5, and the split must
    // undo this without losing the half second.
    ASSERT_TRUE(SplitSpssTime(SpssTimeValue(2, 14, 30, 15.5), days, hours, minutes, seconds));
    EXPECT_EQ(2, days);
    EXPECT_EQ(14, hours);
    EXPECT_EQ(30, minutes);
    EXPECT_DOUBLE_EQ(15.5, seconds);
}

// A file's date beyond any calendar is no date: it is refused, not converted.
TEST(SpssDates, ValuesBeyondTheCalendarAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e20 is finite but above what a 64-bit integer holds, about 9.2e18, so even the count of
    // seconds cannot be converted. It needs a range check, as a test for NaN and infinity alone
    // would let it by.
    for (double value : {nan, std::numeric_limits<double>::infinity(), 1e300, -1e300, 1e20})
    {
        SCOPED_TRACE(value);
        int d = 0, m = 0, y = 0, days = 0, hours = 0, minutes = 0;
        double seconds = 0;
        EXPECT_FALSE(SplitSpssDate(value, d, m, y));
        if (value != 1e20)
        {
            EXPECT_FALSE(SplitSpssTime(value, days, hours, minutes, seconds));
        }
    }
}

TEST(SpssTexts, ConvertBetweenTheCodePageAndUtf8)
{
    // The euro sign is the single byte 0x80 in the code page and three bytes in UTF-8, so lengths
    // differ between the two forms.
    EXPECT_EQ("\xC3\xA2ge \xE2\x82\xAC", SpssTextToUtf8("\xE2ge \x80"));
    EXPECT_EQ("\xE2ge \x80", SpssTextFromUtf8("\xC3\xA2ge \xE2\x82\xAC"));
    // A character the code page lacks, and a broken sequence, read as '?'.
    EXPECT_EQ("a?b?", SpssTextFromUtf8("a\xE4\xB8\xAD" "b\xC3"));
}

TEST(SpssWriterTest, WritesWhatReadStatReadsBack)
{
    std::string path = SpssTestPath("sample.sav");
    SpssWriter writer;
    ASSERT_TRUE(SpssWriteSample(writer, path)) << writer.LastError();
    SpssBareView view = SpssBareRead(path);
    EXPECT_EQ(2, view.rows);
    EXPECT_EQ((std::vector<std::string>{"Q1", "HEURE", "NOM"}), view.names);
    // Width 8 with no decimals is spelled F8.0, and a time of width 5 is TIME5.
    EXPECT_EQ("F8.0", view.formats[0]);
    EXPECT_EQ("TIME5", view.formats[1]);
    EXPECT_EQ("\xC3\x82ge du r\xC3\xA9pondant", view.labels[0]);
    EXPECT_EQ(1, view.missingCounts[0]);
    EXPECT_EQ(0, view.missingCounts[1]);
    EXPECT_EQ("Enqu\xC3\xAAte", view.fileLabel);
    // Two entries for three variables, since NOM is a string.
    ASSERT_EQ(2u, view.firstValues.size());
    EXPECT_EQ(2.0, view.firstValues[0]);
    // 14:30 is 14 * 3600 + 30 * 60 = 52200 seconds.
    EXPECT_EQ(52200.0, view.firstValues[1]);
}

TEST(SpssReaderTest, GivesTheDictionaryThenEachCase)
{
    std::string path = SpssTestPath("read.sav");
    SpssWriter writer;
    ASSERT_TRUE(SpssWriteSample(writer, path)) << writer.LastError();
    SpssDictionary dictionary;
    std::vector<std::vector<SpssValue>> cases;
    SpssReader reader;
    // Both callbacks return true to let the reading go on. They copy what they receive, because
    // the checks run after Read has returned.
    ASSERT_TRUE(reader.Read(
        path,
        [&](const SpssDictionary& d) {
            dictionary = d;
            return true;
        },
        [&](long, const std::vector<SpssValue>& values) {
            cases.push_back(values);
            return true;
        }))
        << reader.LastError();
    ASSERT_EQ(3u, dictionary.variables.size());
    EXPECT_EQ("Enqu\xEAte", dictionary.fileLabel);
    EXPECT_EQ(2, dictionary.caseCount);
    const SpssVariable& q = dictionary.variables[0];
    EXPECT_EQ("\xC2ge du r\xE9pondant", q.label);
    EXPECT_EQ(SpssFormatNumber, q.format);
    ASSERT_EQ(2u, q.numberLabels.size());
    EXPECT_EQ(1.0, q.numberLabels[0].first);
    EXPECT_EQ("Non", q.numberLabels[1].second);
    EXPECT_EQ(1, q.missing.kind);
    EXPECT_EQ(9999.0, q.missing.values[0]);
    EXPECT_EQ(SpssFormatTime, dictionary.variables[1].format);
    EXPECT_EQ(5, dictionary.variables[1].displayWidth);
    EXPECT_EQ(20, dictionary.variables[2].width);
    ASSERT_EQ(2u, cases.size());
    ASSERT_FALSE(cases[0].empty());
    EXPECT_EQ(2.0, cases[0][0].number);
    // The variable is 20 bytes wide and the text 3, so the padding of the stored string must be
    // gone.
    EXPECT_EQ("\xE9t\xE9", cases[0][2].text);
    // A value not set reads as system-missing, a string not set as empty.
    EXPECT_TRUE(cases[1][1].systemMissing);
    EXPECT_EQ("", cases[1][2].text);
    ASSERT_FALSE(cases[1].empty());
    // 9999 is declared as missing, yet it comes back as a plain number. Code that uses the value
    // has to compare it with the missing values of the variable itself.
    EXPECT_EQ(9999.0, cases[1][0].number);
}

TEST(SpssReaderTest, StopsAtTheRowLimit)
{
    std::string path = SpssTestPath("limit.sav");
    SpssWriter writer;
    ASSERT_TRUE(writer.Open(path));
    int v = writer.DefineVariable("N", 0);
    ASSERT_TRUE(writer.EndDictionary(50));
    for (int i = 0; i < 50; i++)
        ASSERT_TRUE(writer.SetNumber(v, i) && writer.WriteCase());
    ASSERT_TRUE(writer.Close());
    int seen = 0;
    SpssReader reader;
    // Reaching the limit of 10 is a success and not an error, although 40 of the 50 cases are left
    // unread.
    ASSERT_TRUE(reader.Read(
        path, [](const SpssDictionary&) { return true; },
        [&](long, const std::vector<SpssValue>&) {
            seen++;
            return true;
        },
        10));
    EXPECT_EQ(10, seen);
}

TEST(SpssReaderTest, RefusesADamagedFile)
{
    std::string path = SpssTestPath("damaged.sav");
    SpssWriter writer;
    ASSERT_TRUE(SpssWriteSample(writer, path));
    // 100 bytes is less than the fixed header of a system file, so nothing after it can be read.
    std::filesystem::resize_file(path, 100);
    SpssReader reader;
    bool dictionary = false;
    EXPECT_FALSE(reader.Read(
        path,
        [&](const SpssDictionary&) {
            dictionary = true;
            return true;
        },
        [](long, const std::vector<SpssValue>&) { return true; }));
    EXPECT_FALSE(reader.LastError().empty());
    // Opening with "wb" empties the file first, so the second check meets plain text from the
    // first byte, this time through the call that wants the dictionary alone.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a system file at all", f);
    std::fclose(f);
    SpssDictionary d;
    EXPECT_FALSE(ReadSpssDictionary(path, d));
}

TEST(SpssWriterTest, ReportsAFailedWriteAndMisuse)
{
    std::string path = SpssTestPath("fail.sav");
    SpssWriter writer;
    // Makes writing fail from the start. Open still succeeds, so the failure has to surface in one
    // of the later calls.
    writer.FailWriteAfter(0);
    ASSERT_TRUE(writer.Open(path));
    int v = writer.DefineVariable("N", 0);
    bool ok = writer.EndDictionary(1) && writer.SetNumber(v, 1) && writer.WriteCase();
    // Close stands first so that it runs even when ok is already false; the other way round, &&
    // would skip it. The test accepts the failure from whichever call reports it.
    ok = writer.Close() && ok;
    EXPECT_FALSE(ok);
    EXPECT_FALSE(writer.LastError().empty());

    SpssWriter misuse;
    ASSERT_TRUE(misuse.Open(SpssTestPath("misuse.sav")));
    int n = misuse.DefineVariable("N", 0);
    int s = misuse.DefineVariable("S", 4);
    // A numeric label on a string variable is refused, and so is a format code that does not
    // exist. Close then fails too, on a file whose dictionary was never ended.
    EXPECT_FALSE(misuse.AddValueLabel(s, 1, "x"));
    EXPECT_FALSE(misuse.SetDisplayFormat(n, 999, 0, 8));
    EXPECT_FALSE(misuse.Close());
    (void)n;
}
