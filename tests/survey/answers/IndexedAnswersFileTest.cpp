/*
 * Checks how a survey's answers are saved to an indexed data file and read back, down to single
 * bytes. Such a file is a header, a table of four-byte record offsets, then the records: a prefix,
 * fixed-width fields, and the texts those fields point at. Most tests fill a Survey through shared
 * helpers, save it, then inspect the raw bytes or load them into a second Survey that declares the
 * same questions. Others damage the bytes, build them by hand, or kill a saving process between
 * two writes. Saving a single record needs an existing study file, which the Study fixture
 * creates.
 */
#include "survey/answers/AnswersFile.h"

#include "core/io/FileHandle.h"
#include "survey/Survey.h"
#include "survey/answers/AnswerSet.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveyfiles::At;
using surveytest::AddQuestion;

namespace
{

// Appends the raw bytes of v in the machine's own order. Callers name T explicitly because it sets
// the stored width: a bare 60 would deduce int and add four bytes where the header has a two-byte
// field.
template <typename T> void Put(std::string& bytes, T v)
{
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes.append(b, sizeof(T));
}

// Overwrites bytes in place, so the string keeps its length and later offsets stay valid. The
// whole of T must already lie inside the string, that is offset + sizeof(T) <= bytes.size().
template <typename T> void PutAt(std::string& bytes, std::size_t offset, T v)
{
    std::memcpy(&bytes[offset], &v, sizeof(T));
}

// Ticks in one day: 86,400 seconds of 10,000,000 ticks each.
constexpr double Ticks = 864000000000.0;

// closed "c", multiple "m" (2 positions), numeric "n", text "t", code "k", date "d".
void BuildMixed(Survey& s, int records)
{
    AddQuestion(s, TypeClosed, "c", "a;b;c");
    AddQuestion(s, TypeMultiple, "m", "x;y;z")->SetMaxAnswers(2);
    AddQuestion(s, TypeNumeric, "n")->GetRecord().TypeNombre = 4;
    AddQuestion(s, TypeText, "t");
    AddQuestion(s, TypeCode, "k")->GetRecord().NbCarCode = 6;
    AddQuestion(s, TypeDate, "d");
    s.SetRecordCount(records);
}

// Derives the values from seed so that a record read from the wrong place shows up as a mismatch.
// ExpectObservation repeats the same formulas, so the two must be changed together.
void FillObservation(Survey& s, int o, int seed)
{
    // Stays within the three declared answers: seeds 0, 1, 2 give 1, 2, 3, and seed 50 gives 3.
    s.GetQuestion(0)->SetClosedAnswer(o, 1 + seed % 3, -1);
    // The two positions hold 3 then 1, out of numerical order, so a save that sorted the answers
    // would be noticed.
    s.GetQuestion(1)->SetClosedAnswer(o, 3, 0);
    s.GetQuestion(1)->SetClosedAnswer(o, 1, 1);
    s.GetQuestion(2)->SetNumericValue(o, seed + 0.25, -1);
    s.GetQuestion(3)->SetValueText(o, ("texte " + std::to_string(seed)).c_str(), -1);
    s.GetQuestion(4)->SetText(o, "K" + String(std::to_string(seed).c_str()));
    s.GetQuestion(5)->SetNumericValue(o, 738000.5 + seed, -1);
    Survey::RecordHeader& h = s.GetRecordHeader(o);
    h.value = 1000 + seed;
    // A negative word, and below one above 32 bits, catch a lost sign or a narrowed width.
    h.words[0] = -5;
    h.words[1] = seed;
    h.words[2] = 1LL << 40;
    h.byte = 9;
    h.status = 3;
    h.flag = -2;
}

// Compares observation o with what FillObservation stored for the same seed. The index and the
// seed are separate because a replaced or appended record keeps its place but takes new values, as
// with observation 5 and seed 50.
void ExpectObservation(Survey& s, int o, int seed)
{
    SCOPED_TRACE(o);
    EXPECT_EQ(s.GetQuestion(0)->GetClosedAnswer(o, -1), 1 + seed % 3);
    EXPECT_EQ(s.GetQuestion(1)->GetClosedAnswer(o, 0), 3);
    EXPECT_EQ(s.GetQuestion(1)->GetClosedAnswer(o, 1), 1);
    EXPECT_DOUBLE_EQ(s.GetQuestion(2)->GetNumericValue(o, -1), seed + 0.25);
    EXPECT_STREQ(s.GetQuestion(3)->GetValueText(o, -1).GetText(), ("texte " + std::to_string(seed)).c_str());
    EXPECT_STREQ(s.GetQuestion(4)->GetValueText(o, -1).GetText(), ("K" + std::to_string(seed)).c_str());
    EXPECT_DOUBLE_EQ(s.GetQuestion(5)->GetNumericValue(o, -1), 738000.5 + seed);
    const Survey::RecordHeader& h = s.GetRecordHeader(o);
    EXPECT_EQ(h.value, 1000 + seed);
    EXPECT_EQ(static_cast<long long>(h.words[0]), -5);
    EXPECT_EQ(static_cast<long long>(h.words[1]), seed);
    EXPECT_EQ(static_cast<long long>(h.words[2]), 1LL << 40);
    EXPECT_EQ(h.byte, 9);
    EXPECT_EQ(h.status, 3);
    EXPECT_EQ(h.flag, -2);
}

// A temporary folder with a study file in it and the path of the data file that goes by the same
// base name. Members are initialised in declaration order, so dir must stay first: the other two
// build their paths from it.
struct Study
{
    TempFolder dir;
    File file{dir.File("etude.qvnx").c_str()};
    std::string data = dir.File("etude.qvnd");
    // The study file has to exist before WriteIndexedRecord agrees to save;
    // SavingNeedsTheStudyFile covers the case where it does not.
    Study() { WriteBytes(dir.File("etude.qvnx"), "<study/>"); }
};

} // namespace

// Builds the complete expected file for the smallest survey and compares it byte for byte, so a
// change to the layout fails here first. The offsets used by the other tests (14, 29, 33, 57)
// follow from this one.
TEST(IndexedAnswersFile, OneQuestionOneObservationMatchesTheLayout)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeClosed, "q", "oui;non");
    s.SetRecordCount(1);
    s.GetQuestion(0)->SetClosedAnswer(0, 2, -1);
    s.GetRecordHeader(0).value = 0x01020304;
    s.GetRecordHeader(0).status = 5;
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::string b = ReadBytes(st.data);
    // A header of 57 + 3 bytes for one question, a table of 1024 four-byte offsets, and one record
    // of a 32-byte prefix plus a two-byte closed answer.
    ASSERT_EQ(b.size(), 60u + 4096u + 34u);

    // The explicit length is needed because the literal contains zero bytes, at the first of which
    // a plain C string would end.
    std::string expected("1.1\0\0\0\0\0\1\1", 10);
    Put<std::uint16_t>(expected, 60);
    Put<std::uint16_t>(expected, 32);
    expected.push_back(7);
    // Seven pairs of kind and size describe the record prefix. The escapes are octal, so \10 is 8,
    // and the sizes 4 + 8 + 8 + 8 + 1 + 1 + 2 add up to the prefix length of 32 given above.
    expected += std::string("\1\4\2\10\3\10\4\10\5\1\6\1\7\2", 14);
    Put<std::int32_t>(expected, 1);
    Put<std::int32_t>(expected, 1024);
    // The two times depend on the clock, so they are copied from the file itself here and checked
    // for plausibility at the end.
    Put<std::int64_t>(expected, At<std::int64_t>(b, 37));
    Put<std::int64_t>(expected, At<std::int64_t>(b, 45));
    Put<std::int32_t>(expected, 1);
    expected.push_back(1);
    Put<std::uint16_t>(expected, 2);
    // The first table entry is the absolute offset of the record: 60 + 4096 = 4156. The 1023
    // unused entries after it are zero.
    Put<std::uint32_t>(expected, 4156);
    expected.append(4 * 1023, '\0');
    Put<std::int32_t>(expected, 0x01020304);
    // Three eight-byte words left at zero, followed by the one-byte field, the status 5 and the
    // two-byte flag.
    expected.append(24, '\0');
    expected += std::string("\0\5\0\0", 4);
    Put<std::int16_t>(expected, 2);
    EXPECT_EQ(b, expected);

    // Both times are ticks of this century, the modification not before the creation.
    std::int64_t created = At<std::int64_t>(b, 37);
    EXPECT_GT(created, static_cast<std::int64_t>(730000 * Ticks));
    EXPECT_GE(At<std::int64_t>(b, 45), created);
}

// The capacity is strictly greater than the count and at least 1024, so 1023 still fits in 1024
// while 1024 already needs 2048. The header is written on its own because saving a whole survey
// without observations deletes the file instead of writing a zero count.
TEST(IndexedAnswersFile, CapacityIsThePowerOfTwoAboveTheCount)
{
    const struct
    {
        int count;
        int capacity;
    } cases[] = {{0, 1024}, {1, 1024}, {1023, 1024}, {1024, 2048}, {2047, 2048}, {2048, 4096}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        TempFolder dir;
        Survey s;
        AddQuestion(s, TypeClosed, "q", "a;b");
        s.SetRecordCount(c.count);
        FileHandle f;
        ASSERT_TRUE(f.Create(dir.File("h.qvnd").c_str()));
        ASSERT_TRUE(s.WriteIndexedHeader(f));
        f.Close();
        std::string b = ReadBytes(dir.File("h.qvnd"));
        EXPECT_EQ(At<std::int32_t>(b, 29), c.count);
        EXPECT_EQ(At<std::int32_t>(b, 33), c.capacity);
        EXPECT_EQ(s.GetIndexedHeader().capacity, c.capacity);
    }
}

TEST(IndexedAnswersFile, MixedSurveyReadsBackEveryField)
{
    Study st;
    Survey s;
    BuildMixed(s, 3);
    for (int o = 0; o < 3; o++)
        FillObservation(s, o, o);
    // Observation 2 with missing numeric and date.
    s.GetQuestion(2)->SetNumericValue(2, MissingNumber, -1);
    s.GetQuestion(5)->SetNumericValue(2, 0, -1);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));

    Survey r;
    // The reader declares the same questions but no observations, so the count of 3 has to come
    // from the file.
    BuildMixed(r, 0);
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    ASSERT_EQ(r.GetRecordCount(), 3);
    ExpectObservation(r, 0, 0);
    ExpectObservation(r, 1, 1);
    // Observation 2 is checked by hand, since ExpectObservation would demand an ordinary number
    // and date there.
    EXPECT_EQ(r.GetQuestion(2)->GetNumericValue(2, -1), MissingNumber);
    EXPECT_EQ(r.GetQuestion(5)->GetNumericValue(2, -1), 0.0);
    EXPECT_EQ(r.GetIndexedHeader().created, s.GetIndexedHeader().created);
}

// Pins the stored form of each field: a date is a missing flag and eight bytes of ticks, a text is
// an offset and a length, a number is a missing flag and a double. Missing values keep their full
// width with a zero payload, so the positions of later fields do not depend on the answers.
TEST(IndexedAnswersFile, FieldsHoldTheirStoredForms)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeDate, "d");
    AddQuestion(s, TypeText, "t");
    AddQuestion(s, TypeNumeric, "n");
    s.SetRecordCount(1);
    s.GetQuestion(1)->SetValueText(0, String("éèà").FromUTF8(), -1);
    s.GetQuestion(2)->SetNumericValue(0, MissingNumber, -1);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::string b = ReadBytes(st.data);
    // Three questions take three header bytes each, so the table starts at 57 + 9 = 66 and the
    // record at 66 + 4096 = 4162.
    std::size_t record = 57 + 9 + 4096;
    ASSERT_EQ(At<std::uint32_t>(b, 57 + 9), record);
    std::size_t f = record + 32;
    EXPECT_EQ(b[f], 1);
    EXPECT_EQ(At<std::int64_t>(b, f + 1), 0);
    // The text follows the fixed fields of its record: 4162 + 32 + 9 + 8 + 9 = 4220. The offset in
    // the field counts from the start of the file, not of the record.
    std::size_t textStart = record + 32 + 9 + 8 + 9;
    EXPECT_EQ(At<std::uint32_t>(b, f + 9), textStart);
    // The length counts UTF-8 bytes, not characters: three accented letters of two bytes each.
    EXPECT_EQ(At<std::uint32_t>(b, f + 13), 6u);
    // Taking everything up to the end also shows that nothing is written after the text.
    EXPECT_EQ(b.substr(textStart), "éèà");
    EXPECT_EQ(b[f + 17], 1);
    EXPECT_EQ(At<double>(b, f + 18), 0.0);

    Survey r;
    AddQuestion(r, TypeDate, "d");
    AddQuestion(r, TypeText, "t");
    AddQuestion(r, TypeNumeric, "n");
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, false), SurveyReadResult::Read);
    EXPECT_EQ(r.GetQuestion(0)->GetNumericValue(0, -1), 0.0);
    EXPECT_STREQ(r.GetQuestion(1)->GetValueText(0, -1).ToUTF8().GetText(), "éèà");
    EXPECT_EQ(r.GetQuestion(2)->GetNumericValue(0, -1), MissingNumber);
}

// The fraction of a day survives the conversion: 693695.5 days times 864000000000 is
// 599352912000000000 ticks. The flag before it is 0 because the date is present.
TEST(IndexedAnswersFile, DateTicksAreDaysTimesTicksPerDay)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeDate, "d");
    s.SetRecordCount(1);
    s.GetQuestion(0)->SetNumericValue(0, 693695.5, -1);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::string b = ReadBytes(st.data);
    std::size_t f = 60 + 4096 + 32;
    EXPECT_EQ(b[f], 0);
    EXPECT_EQ(At<std::int64_t>(b, f + 1), 599352912000000000LL);
}

// The new version goes to the old end of the file and table entry 5 is pointed at it, while the
// count stays 10. The neighbours 4 and 6 are read back to show that their entries were left alone.
TEST(IndexedAnswersFile, ReplacingAnObservationAppendsACopy)
{
    Study st;
    Survey s;
    BuildMixed(s, 10);
    for (int o = 0; o < 10; o++)
        FillObservation(s, o, o);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::size_t before = ReadBytes(st.data).size();
    FillObservation(s, 5, 50);
    ASSERT_TRUE(s.WriteIndexedRecord(st.file, 5, false, false));
    std::string b = ReadBytes(st.data);
    ASSERT_GT(b.size(), before);
    std::size_t table = s.GetIndexedHeader().headerSize;
    EXPECT_EQ(At<std::uint32_t>(b, table + 4 * 5), before);
    EXPECT_EQ(At<std::int32_t>(b, 29), 10);

    Survey r;
    BuildMixed(r, 0);
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    ASSERT_EQ(r.GetRecordCount(), 10);
    ExpectObservation(r, 5, 50);
    ExpectObservation(r, 4, 4);
    ExpectObservation(r, 6, 6);
}

// An append puts the record at the old end of the file, fills the next free entry and raises the
// count. Entry 3 lies 3 * 4 = 12 bytes into the table, and the capacity stays 1024 because 4 is
// below it.
TEST(IndexedAnswersFile, AppendingWritesTheRecordAndOneEntry)
{
    Study st;
    Survey s;
    BuildMixed(s, 3);
    for (int o = 0; o < 3; o++)
        FillObservation(s, o, o);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::size_t before = ReadBytes(st.data).size();
    int o = s.InsertRecord(3);
    FillObservation(s, o, 7);
    ASSERT_TRUE(s.WriteIndexedRecord(st.file, o, true, false));
    std::string b = ReadBytes(st.data);
    EXPECT_EQ(At<std::int32_t>(b, 29), 4);
    EXPECT_EQ(At<std::int32_t>(b, 33), 1024);
    EXPECT_EQ(At<std::uint32_t>(b, s.GetIndexedHeader().headerSize + 12), before);

    Survey r;
    BuildMixed(r, 0);
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    ASSERT_EQ(r.GetRecordCount(), 4);
    ExpectObservation(r, 3, 7);
    ExpectObservation(r, 0, 0);
}

// With 1023 records the table of 1024 has no room left, as the count must stay below the capacity.
// The append makes it 1024, so the table doubles to 2048 entries; it then takes 4096 more bytes,
// which moves the records and changes their offsets.
TEST(IndexedAnswersFile, AppendingToAFullTableRebuildsTheFile)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeNumeric, "n");
    s.SetRecordCount(1023);
    for (int o = 0; o < 1023; o++)
        s.GetQuestion(0)->SetNumericValue(o, o, -1);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    ASSERT_EQ(At<std::int32_t>(ReadBytes(st.data), 33), 1024);
    int o = s.InsertRecord(1023);
    s.GetQuestion(0)->SetNumericValue(o, 4242, -1);
    ASSERT_TRUE(s.WriteIndexedRecord(st.file, o, true, false));
    std::string b = ReadBytes(st.data);
    EXPECT_EQ(At<std::int32_t>(b, 29), 1024);
    EXPECT_EQ(At<std::int32_t>(b, 33), 2048);

    Survey r;
    AddQuestion(r, TypeNumeric, "n");
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    ASSERT_EQ(r.GetRecordCount(), 1024);
    EXPECT_EQ(r.GetQuestion(0)->GetNumericValue(1023, -1), 4242);
    // An older record is read too, because its offset had to be renewed along with the table.
    EXPECT_EQ(r.GetQuestion(0)->GetNumericValue(1000, -1), 1000);
}

TEST(IndexedAnswersFile, SavingNeedsTheStudyFile)
{
    TempFolder dir;
    Survey s;
    AddQuestion(s, TypeNumeric, "n");
    s.SetRecordCount(1);
    File file(dir.File("absent.qvnx").c_str());
    EXPECT_FALSE(s.WriteIndexedRecord(file, 0, true, false));
    EXPECT_EQ(s.ReadIndexedDataFile(file, true), SurveyReadResult::Missing);
    EXPECT_FALSE(File(dir.File("absent.qvnx").c_str()).Exists());
}

// Saving an empty survey succeeds and removes the data file of the earlier save, so old
// observations cannot come back on the next read.
TEST(IndexedAnswersFile, NoObservationDeletesTheFile)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeNumeric, "n");
    s.SetRecordCount(2);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    s.SetRecordCount(0);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    EXPECT_FALSE(File(st.data.c_str()).Exists());
}

// Each case breaks one thing in a good file. Reading must refuse it and leave the survey in memory
// as it was, and saving a record must refuse as well, without touching the file.
TEST(IndexedAnswersFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const struct
    {
        const char* name;
        std::size_t offset; // where the damage goes; 0 truncates instead
        std::int64_t value;
        int width;
        // A non-zero length cuts the file there and the other damage columns are ignored. The 2060
        // bytes hold the 60-byte header but not the whole 4096-byte table; 20 bytes end inside the
        // header.
        std::size_t truncateTo;
    } cases[] = {
        {"negative count", 29, -1, 4, 0},
        {"count equal to capacity", 29, 1024, 4, 0},
        {"capacity not a power of two", 33, 1000, 4, 0},
        {"capacity below 1024", 33, 512, 4, 0},
        {"capacity negative", 33, -2048, 4, 0},
        {"negative description count", 14, -1, 1, 0},
        {"table past the end", 0, 0, 0, 60 + 2000},
        {"short header", 0, 0, 0, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Study st;
        Survey w;
        AddQuestion(w, TypeNumeric, "n");
        w.SetRecordCount(2);
        w.GetQuestion(0)->SetNumericValue(0, 11, -1);
        w.GetQuestion(0)->SetNumericValue(1, 12, -1);
        ASSERT_TRUE(w.WriteIndexedDataFile(st.file));
        std::string b = ReadBytes(st.data);
        if (c.truncateTo)
            b.resize(c.truncateTo);
        else if (c.width == 4)
            PutAt<std::int32_t>(b, c.offset, static_cast<std::int32_t>(c.value));
        else
            b[c.offset] = static_cast<char>(c.value);
        WriteBytes(st.data, b);

        Survey r;
        AddQuestion(r, TypeNumeric, "n");
        r.SetRecordCount(1);
        // A value that is not in the file, so a partial load would show.
        r.GetQuestion(0)->SetNumericValue(0, 99, -1);
        EXPECT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Refused);
        EXPECT_EQ(r.GetRecordCount(), 1);
        EXPECT_EQ(r.GetQuestion(0)->GetNumericValue(0, -1), 99);
        EXPECT_FALSE(r.WriteIndexedRecord(st.file, 0, false, false));
        EXPECT_EQ(ReadBytes(st.data), b);
    }
}

// The prefix is read through its descriptions, not at fixed positions. The two unknown fields sit
// in the middle and at the end, so a reader that failed to step over them by their size would
// misplace the words or the question's field.
TEST(IndexedAnswersFile, UnknownPrefixKindsAreSkipped)
{
    // Nine descriptions, two of an unknown kind 8.
    const std::pair<int, int> descriptions[] = {{1, 4}, {8, 4}, {2, 8}, {3, 8}, {4, 8},
                                                {5, 1}, {6, 1}, {7, 2}, {8, 2}};
    const int p = 9;
    // The sum of the sizes above: 4 + 4 + 8 + 8 + 8 + 1 + 1 + 2 + 2.
    const int prefix = 38;
    // 15 bytes up to the descriptions, two per description, 28 for counts, times and the number of
    // questions, and three for the single question: 64 in all.
    const int headerSize = 15 + 2 * p + 28 + 3;
    std::string b("1.1\0\0\0\0\0\1\1", 10);
    Put<std::uint16_t>(b, headerSize);
    Put<std::uint16_t>(b, prefix);
    b.push_back(p);
    for (const auto& d : descriptions)
    {
        b.push_back(static_cast<char>(d.first));
        b.push_back(static_cast<char>(d.second));
    }
    Put<std::int32_t>(b, 1);
    Put<std::int32_t>(b, 1024);
    Put<std::int64_t>(b, 1);
    Put<std::int64_t>(b, 2);
    Put<std::int32_t>(b, 1);
    b.push_back(16);
    Put<std::uint16_t>(b, 9);
    Put<std::uint32_t>(b, headerSize + 4096);
    b.append(4 * 1023, '\0');
    Put<std::int32_t>(b, 77);
    // The first unknown field. It is filled with ones so that reading it as part of a word could
    // not give the expected 10.
    Put<std::uint32_t>(b, 0xFFFFFFFF);
    Put<std::int64_t>(b, 10);
    Put<std::int64_t>(b, 20);
    Put<std::int64_t>(b, 30);
    b.push_back(4);
    b.push_back(6);
    Put<std::int16_t>(b, -3);
    Put<std::uint16_t>(b, 0xFFFF);
    b.push_back(0);
    Put<double>(b, 2.5);

    Study st;
    WriteBytes(st.data, b);
    Survey r;
    AddQuestion(r, TypeNumeric, "n")->GetRecord().TypeNombre = 4;
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    ASSERT_EQ(r.GetRecordCount(), 1);
    const Survey::RecordHeader& h = r.GetRecordHeader(0);
    EXPECT_EQ(h.value, 77);
    EXPECT_EQ(static_cast<long long>(h.words[0]), 10);
    EXPECT_EQ(static_cast<long long>(h.words[1]), 20);
    EXPECT_EQ(static_cast<long long>(h.words[2]), 30);
    EXPECT_EQ(h.byte, 4);
    EXPECT_EQ(h.status, 6);
    EXPECT_EQ(h.flag, -3);
    EXPECT_DOUBLE_EQ(r.GetQuestion(0)->GetNumericValue(0, -1), 2.5);
}

// Damage to one text costs that text alone: the read succeeds and the first text is intact,
// whereas a broken header or table refuses the whole file.
TEST(IndexedAnswersFile, TextsPastTheEndReadAsEmpty)
{
    Study st;
    Survey s;
    AddQuestion(s, TypeText, "t");
    AddQuestion(s, TypeText, "u");
    s.SetRecordCount(1);
    s.GetQuestion(0)->SetValueText(0, "premier", -1);
    s.GetQuestion(1)->SetValueText(0, "second", -1);
    ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
    std::string b = ReadBytes(st.data);
    // The second text's length now runs past the end of the file.
    std::size_t field = 57 + 6 + 4096 + 32 + 8;
    // A text field is a four-byte offset followed by a four-byte length, so this changes the
    // length and leaves the offset valid.
    PutAt<std::uint32_t>(b, field + 4, 1000);
    WriteBytes(st.data, b);

    Survey r;
    AddQuestion(r, TypeText, "t");
    AddQuestion(r, TypeText, "u");
    ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
    EXPECT_STREQ(r.GetQuestion(0)->GetValueText(0, -1).GetText(), "premier");
    EXPECT_STREQ(r.GetQuestion(1)->GetValueText(0, -1).GetText(), "");
}

// One observation saved in place, appended or replaced, killed at each step
// between its writes: the file reads back as before the save or after it,
// every observation whole, never a count beyond the records or a record half
// replaced. An append is counted only by its header, the last write; a
// replacement is its table entry.
TEST(IndexedAnswersFile, ARecordsSaveKilledAtEachStepReadsAsOneWholeVersion)
{
    struct Case
    {
        bool append;
        // The step after which the writer is killed; without a value it runs to its end.
        std::optional<answer_set::Step> stop;
        // Whether the file must show the new version. After the entry is written this is false for
        // an append, whose count is still the old one, and true for a replacement, which needs no
        // new count.
        bool saved;
    };
    const Case cases[] = {
        {true, answer_set::Step::IndexedRecordWritten, false},
        {true, answer_set::Step::IndexedEntryWritten, false},
        {true, std::nullopt, true},
        {false, answer_set::Step::IndexedRecordWritten, false},
        {false, answer_set::Step::IndexedEntryWritten, true},
        {false, std::nullopt, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.append ? "append" : "replace") << ", stop "
                                        << (c.stop ? static_cast<int>(*c.stop) : 0));
        Study st;
        Survey s;
        BuildMixed(s, 3);
        for (int o = 0; o < 3; o++)
            FillObservation(s, o, o);
        ASSERT_TRUE(s.WriteIndexedDataFile(st.file));
        // The writer runs in a process of its own, so SIGKILL stops it without any cleanup while
        // the test goes on. The hook and the changed answers exist only in the child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            answer_set::SetStepHook([&c](answer_set::Step step) {
                if (c.stop && step == *c.stop)
                    raise(SIGKILL);
            });
            const int o = c.append ? s.InsertRecord(3) : 1;
            FillObservation(s, o, 70);
            // _exit skips the destructors of the child's copies of the test's objects, which share
            // the folder with the parent, and keeps the child from running on into the test.
            _exit(s.WriteIndexedRecord(st.file, o, c.append, false) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.stop)
        {
            // Without this check a step that was never reached would let the child finish
            // normally, and the case would not test a kill at all.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer reached the step";
        }
        else
        {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Survey r;
        BuildMixed(r, 0);
        ASSERT_EQ(r.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
        ASSERT_EQ(r.GetRecordCount(), c.append && c.saved ? 4 : 3);
        ExpectObservation(r, 0, 0);
        ExpectObservation(r, 1, !c.append && c.saved ? 70 : 1);
        ExpectObservation(r, 2, 2);
        if (r.GetRecordCount() == 4)
            ExpectObservation(r, 3, 70);
        // The next save goes on from what the kill left.
        FillObservation(r, 2, 20);
        ASSERT_TRUE(r.WriteIndexedRecord(st.file, 2, false, false));
        Survey again;
        BuildMixed(again, 0);
        ASSERT_EQ(again.ReadIndexedDataFile(st.file, true), SurveyReadResult::Read);
        ExpectObservation(again, 2, 20);
    }
}
