/*
 * Writes a survey's answers into a temporary folder, then checks the raw bytes or reads them into
 * a survey with the same questions. The answers file has a 320-byte header followed by one
 * fixed-size record per observation: 16 bytes of record header, then the values in question order.
 * It does not describe the questions, so a reader must build the same ones, with the same widths,
 * before it reads. The words of text questions go to a second file. Other tests craft bytes by
 * hand to try what the reader accepts, or save a single observation into an existing file.
 */
#include "survey/answers/AnswersFile.h"

#include "core/MissingValue.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using surveyfiles::ReadBytes;
using surveyfiles::TempFolder;
using surveyfiles::At;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

// The kind decides how a number is stored in the record: 1 is a 16-bit integer, 2 a 32-bit
// integer, 3 a float and 4 a double, so 2, 4, 4 and 8 bytes.
Question* AddNumeric(Survey& s, const char* name, int kind)
{
    Question* q = AddQuestion(s, TypeNumeric, name);
    q->GetRecord().TypeNombre = kind;
    return q;
}

// closed "c" (3 labels), multiple "m" (2 positions), numeric n1..n4 of each
// storage kind, text "t", code "k" (width 4), date "d".
void BuildMixed(Survey& s)
{
    s.GetHeader().Version = 5000;
    AddQuestion(s, TypeClosed, "c", "a;b;c");
    Question* m = AddQuestion(s, TypeMultiple, "m", "x;y;z");
    // The record holds one byte per position, not per label: three labels but two bytes.
    m->SetMaxAnswers(2);
    for (int kind = 1; kind <= 4; kind++)
    {
        std::string name = "n" + std::to_string(kind);
        AddNumeric(s, name.c_str(), kind);
    }
    AddQuestion(s, TypeText, "t");
    Question* k = AddQuestion(s, TypeCode, "k");
    k->GetRecord().NbCarCode = 4;
    AddQuestion(s, TypeDate, "d");
    // Only observation 0 is filled below. Observation 1 stays untouched and supplies the missing
    // values that the tests look for.
    s.SetRecordCount(2);
    s.GetQuestion(0)->SetClosedAnswer(0, 2, -1);
    s.GetQuestion(1)->SetClosedAnswer(0, 3, 0);
    s.GetQuestion(1)->SetClosedAnswer(0, 1, 1);
    // The same value goes into the four kinds, so the file shows what each keeps: the integers cut
    // it to -3, towards zero, and the float and the double keep the fraction.
    for (int kind = 1; kind <= 4; kind++)
        s.GetQuestion(1 + kind)->SetNumericValue(0, -3.9, -1);
    s.GetQuestion(6)->SetValueText(0, "hello", -1);
    s.GetQuestion(7)->SetText(0, "ABCD");
    // A date in memory is 693595 more than the number in the file, so this one is written as 100.5
    // and gets the 693595 back when read.
    s.GetQuestion(8)->SetNumericValue(0, 693595.0 + 100.5, -1);
    s.GetRecordHeader(0).status = 7;
    s.GetRecordHeader(0).flag = -2;
}

// The companion paths keep the folder and base name and change the extension. Tests below depend
// on it when they write "p.rep" by hand and read it through "p.que".
TEST(AnswersFile, PathsShareTheBaseName)
{
    File f("/data/etude.que");
    EXPECT_STREQ(MakeAnswersPath(f).GetText(), "/data/etude.rep");
    EXPECT_STREQ(MakeOpenAnswersPath(f).GetText(), "/data/etude.ouv");
    EXPECT_STREQ(MakeIndexedAnswersPath(f).GetText(), "/data/etude.qvnd");
    EXPECT_STREQ(MakeXMLStudyPath(f).GetText(), "/data/etude.qvnx");
    EXPECT_STREQ(MakeLockPath(f).GetText(), "/data/etude.lck");
}

TEST(AnswersFile, MixedSurveyBytesFollowTheLayout)
{
    TempFolder dir;
    Survey s;
    BuildMixed(s);
    File file(dir.File("mix.que").c_str());
    ASSERT_TRUE(s.WriteDataFile(file));
    std::string bytes = ReadBytes(dir.File("mix.rep"));
    // 16 + closed 1 + multiple 2 + numerics 2+4+4+8 + text 10 + code 4 + date 8
    const int size = 16 + 1 + 2 + 18 + 10 + 4 + 8;
    // The sum is 59, so two observations make 320 + 118 = 438 bytes. Both sizes are asserted
    // before any offset is used, as a different size would make the reads below land on other
    // fields.
    ASSERT_EQ(s.GetRecordSize(), size);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(320 + 2 * size));
    // The header is zero apart from the version at 308 and the fingerprint at 312.
    EXPECT_EQ(bytes.substr(0, 308), std::string(308, '\0'));
    EXPECT_EQ(bytes.substr(310, 2), std::string(2, '\0'));
    // The last eight bytes tie the file to its questionnaire and open answers.
    AnswersFingerprint fingerprint(s, 2);
    // The fingerprint is computed again from the survey, the count of 2 and the open answers on
    // disk. This can only be done after the save, which writes that file.
    ASSERT_TRUE(fingerprint.AddFile(MakeOpenAnswersPath(file)));
    EXPECT_EQ(At<std::uint64_t>(bytes, 312), fingerprint.Get());
    EXPECT_EQ(At<std::int16_t>(bytes, 308), 5000);
    std::size_t r = 320;
    EXPECT_EQ(At<std::uint16_t>(bytes, r), 7);
    // The flag is one signed byte, so -2 is stored as 0xFE. With the two bytes of status before it
    // and the 13 zeros after it, the record header comes to 16.
    EXPECT_EQ(static_cast<unsigned char>(bytes[r + 2]), 0xFE);
    EXPECT_EQ(bytes.substr(r + 3, 13), std::string(13, '\0'));
    // Offsets from f add up the widths before each value: closed at 0, multiple at 1 and 2,
    // numbers at 3, 5, 9 and 13, text at 21, code at 31, date at 35. The date ends at 43, which is
    // 59 less the record header.
    std::size_t f = r + 16;
    EXPECT_EQ(bytes[f], 2);
    EXPECT_EQ(bytes[f + 1], 3);
    EXPECT_EQ(bytes[f + 2], 1);
    EXPECT_EQ(At<std::int16_t>(bytes, f + 3), -3);
    EXPECT_EQ(At<std::int32_t>(bytes, f + 5), -3);
    EXPECT_FLOAT_EQ(At<float>(bytes, f + 9), -3.9f);
    EXPECT_DOUBLE_EQ(At<double>(bytes, f + 13), -3.9);
    // The text keeps ten zero bytes in the record although the answer is "hello": its words are in
    // the open answers file.
    EXPECT_EQ(bytes.substr(f + 21, 10), std::string(10, '\0'));
    EXPECT_EQ(bytes.substr(f + 31, 4), "ABCD");
    EXPECT_DOUBLE_EQ(At<double>(bytes, f + 35), 100.5);
    // Second observation: every value missing.
    std::size_t g = 320 + size + 16;
    // No answer is written as 0 for a closed question and for a date, but as 32767 for the four
    // kinds of number.
    EXPECT_EQ(bytes[g], 0);
    EXPECT_EQ(At<std::int16_t>(bytes, g + 3), 32767);
    EXPECT_EQ(At<std::int32_t>(bytes, g + 5), 32767);
    EXPECT_EQ(At<float>(bytes, g + 9), 32767.0f);
    EXPECT_EQ(At<double>(bytes, g + 13), 32767.0);
    EXPECT_EQ(At<double>(bytes, g + 35), 0.0);
}

TEST(AnswersFile, ReadsBackValuesAndMissingValues)
{
    TempFolder dir;
    File file(dir.File("mix.que").c_str());
    {
        Survey s;
        BuildMixed(s);
        ASSERT_TRUE(s.WriteDataFile(file));
    }
    Survey s;
    BuildMixed(s);
    // BuildMixed also fills in the answers. Dropping the observations leaves the questions alone,
    // so the values checked below have to come from the file.
    s.SetRecordCount(0);
    ASSERT_EQ(s.ReadDataFile(file, false), SurveyReadResult::Read);
    ASSERT_EQ(s.GetRecordCount(), 2);
    EXPECT_FALSE(s.answersUnread);
    EXPECT_EQ(s.GetQuestion(0)->GetClosedAnswer(0, -1), 2);
    EXPECT_EQ(s.GetQuestion(1)->GetClosedAnswer(0, 0), 3);
    EXPECT_EQ(s.GetQuestion(1)->GetClosedAnswer(0, 1), 1);
    EXPECT_EQ(s.GetQuestion(2)->GetNumericValue(0, -1), -3.0);
    EXPECT_EQ(s.GetQuestion(3)->GetNumericValue(0, -1), -3.0);
    // Compared as floats: -3.9 stored in four bytes and widened again is not the double -3.9. The
    // double of the next question can be compared exactly.
    EXPECT_FLOAT_EQ(static_cast<float>(s.GetQuestion(4)->GetNumericValue(0, -1)), -3.9f);
    EXPECT_EQ(s.GetQuestion(5)->GetNumericValue(0, -1), -3.9);
    EXPECT_STREQ(s.GetQuestion(6)->GetValueText(0, -1).GetText(), "hello");
    EXPECT_STREQ(s.GetQuestion(7)->GetValueText(0, -1).GetText(), "ABCD");
    EXPECT_DOUBLE_EQ(s.GetQuestion(8)->GetNumericValue(0, -1), 693595.0 + 100.5);
    EXPECT_EQ(s.GetRecordHeader(0).status, 7);
    EXPECT_EQ(s.GetRecordHeader(0).flag, -2);
    // Observation 1 was never given a value, so each question must report it missing, whatever its
    // type stores for that.
    for (int q = 0; q < s.GetQuestionCount(); q++)
    {
        SCOPED_TRACE(q);
        EXPECT_TRUE(s.GetQuestion(q)->IsMissing(1, false));
    }
    EXPECT_EQ(s.GetQuestion(5)->GetNumericValue(1, -1), 32767.0);
}

// Closed questions side by side are read together; around them a numeric
// question, a multiple one and, last in the record, closed ones again.
TEST(AnswersFile, CodesOfClosedQuestionsSideBySideReadBackForAnyNumberOfObservations)
{
    // Twelve labels give codes 1 to 12, with 0 for no answer.
    const char* labels = "a;b;c;d;e;f;g;h;i;j;k;l";
    auto build = [&](Survey& s, int leading, int trailing) {
        s.GetHeader().Version = 5000;
        for (int i = 0; i < leading; i++)
            AddQuestion(s, TypeClosed, ("f" + std::to_string(i)).c_str(), labels);
        AddNumeric(s, "n", 1);
        Question* m = AddQuestion(s, TypeMultiple, "m", labels);
        m->SetMaxAnswers(3);
        for (int i = 0; i < trailing; i++)
            AddQuestion(s, TypeClosed, ("g" + std::to_string(i)).c_str(), labels);
    };
    // The remainder by 13 covers just the codes 0 to 12. For observation 3, question 2, position 1
    // it is (21 + 26 + 5) % 13 = 0, no answer, so gaps are tested among the codes too. Writer and
    // reader compute it from the same indexes and no table of expected values is kept.
    auto code = [](int o, int q, int p) { return (o * 7 + q * 13 + p * 5) % 13; };
    struct Case
    {
        int leading;
        int trailing;
        int observations;
    };
    // Runs and observation counts lie on and around multiples of 16: 16 and 17 observations, 47
    // just under 48, a run of 33 just over 32. With no trailing question, the multiple one ends
    // the record.
    const Case cases[] = {{20, 3, 1}, {20, 3, 16}, {20, 3, 17}, {33, 1, 47}, {16, 16, 300}, {2, 0, 40}, {17, 18, 16}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.leading) + " + " + std::to_string(c.trailing) + ", " +
                     std::to_string(c.observations) + " observations");
        TempFolder dir;
        File file(dir.File("codes.que").c_str());
        {
            Survey s;
            build(s, c.leading, c.trailing);
            s.SetRecordCount(c.observations);
            for (int o = 0; o < c.observations; o++)
                for (int q = 0; q < s.GetQuestionCount(); q++)
                {
                    Question* question = s.GetQuestion(q);
                    if (question->GetType() == TypeNumeric)
                        question->SetNumericValue(o, o - 100, -1);
                    else if (question->GetType() == TypeMultiple)
                        for (int p = 0; p < 3; p++)
                            question->SetClosedAnswer(o, code(o, q, p), p);
                    else
                        question->SetClosedAnswer(o, code(o, q, 0), -1);
                }
            ASSERT_TRUE(s.WriteDataFile(file));
        }
        Survey s;
        build(s, c.leading, c.trailing);
        // The survey was built without observations; reading finds their number and makes room for
        // them.
        ASSERT_EQ(s.ReadDataFile(file, false), SurveyReadResult::Read);
        ASSERT_EQ(s.GetRecordCount(), c.observations);
        // Mismatches are counted and checked once. The largest case has 300 observations of 34
        // questions, and an expectation per value could bury the log.
        int wrong = 0;
        for (int o = 0; o < c.observations; o++)
            for (int q = 0; q < s.GetQuestionCount(); q++)
            {
                const Question* question = s.GetQuestion(q);
                if (question->GetType() == TypeNumeric)
                    wrong += question->GetNumericValue(o, -1) != o - 100;
                else if (question->GetType() == TypeMultiple)
                    for (int p = 0; p < 3; p++)
                        wrong += question->GetClosedAnswer(o, p) != code(o, q, p);
                else
                    wrong += question->GetClosedAnswer(o, -1) != code(o, q, 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AnswersFile, DataVersionRules)
{
    // 3500 is raised to 5000 by 40000 observations or by a date question, and stays with 32000
    // observations and no date. 0 becomes 5000. 4000 is kept although that row has both a date and
    // 40000 observations.
    struct Case
    {
        int version, records;
        bool date;
        int expected;
    } cases[] = {{3500, 40000, false, 5000}, {3500, 32000, false, 3500}, {3500, 10, true, 5000},
                 {0, 1, false, 5000},       {4000, 40000, true, 4000},   {2500, 100, false, 2500}};
    for (const Case& c : cases)
    {
        // Version and count are joined in one number for the trace: 3500 with 40000 shows as
        // 350040000, well within an int.
        SCOPED_TRACE(c.version * 100000 + c.records);
        Survey s;
        s.GetHeader().Version = c.version;
        AddQuestion(s, c.date ? TypeDate : TypeClosed, "q", "a");
        s.SetRecordCount(c.records);
        EXPECT_EQ(s.DecideDataVersion(), c.expected);
        // The decision is also stored in the survey's header, not just returned.
        EXPECT_EQ(s.GetHeader().Version, c.expected);
    }
}

TEST(AnswersFile, HeaderVersionTest)
{
    // Versions below 6000 are accepted, so 5999 passes and 6000 does not. The field is read as
    // signed, which lets -5 through.
    struct Case
    {
        int version;
        bool accepted;
    } cases[] = {{6000, false}, {5999, true}, {0, true}, {-5, true}, {32000, false}};
    TempFolder dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        std::string bytes(320, '\0');
        std::int16_t v = static_cast<std::int16_t>(c.version);
        std::memcpy(&bytes[308], &v, 2);
        // One record of this survey: 16 bytes of header and one byte for the closed question. An
        // accepted file therefore gives exactly one observation.
        bytes += std::string(17, '\0');
        WriteBytes(dir.File("v.rep"), bytes);
        Survey s;
        AddQuestion(s, TypeClosed, "q", "a");
        // A refused version still returns Read. The refusal shows only in the count of 0 and in
        // answersUnread, so a caller that looks at the result alone would miss it.
        ASSERT_EQ(s.ReadDataFile(File(dir.File("v.que").c_str()), false), SurveyReadResult::Read);
        EXPECT_EQ(s.GetRecordCount(), c.accepted ? 1 : 0);
        EXPECT_EQ(s.answersUnread, !c.accepted);
    }
}

TEST(AnswersFile, PartialRecordsAreIgnoredAndShortHeadersRefused)
{
    TempFolder dir;
    File file(dir.File("p.que").c_str());
    // Three records of 17 bytes and five bytes over: (376 - 320) / 17 gives 3 and the rest is
    // ignored.
    std::string bytes(320 + 17 * 3 + 5, '\0');
    bytes[320 + 16] = 1;
    // The second record starts at 337 and its answer follows its 16-byte header, at 353.
    bytes[320 + 17 + 16] = 2;
    WriteBytes(dir.File("p.rep"), bytes);
    Survey s;
    AddQuestion(s, TypeClosed, "q", "a;b");
    ASSERT_EQ(s.ReadDataFile(file, false), SurveyReadResult::Read);
    EXPECT_EQ(s.GetRecordCount(), 3);
    EXPECT_EQ(s.GetQuestion(0)->GetClosedAnswer(1, -1), 2);
    // 100 bytes cannot hold the 320-byte header. As with a refused version, the result is Read
    // with no observation and answersUnread set.
    WriteBytes(dir.File("p.rep"), std::string(100, '\0'));
    Survey t;
    AddQuestion(t, TypeClosed, "q", "a;b");
    ASSERT_EQ(t.ReadDataFile(file, false), SurveyReadResult::Read);
    EXPECT_EQ(t.GetRecordCount(), 0);
    EXPECT_TRUE(t.answersUnread);
}

TEST(AnswersFile, ReadsTheAnalysisProgramsLayout)
{
    // That program writes the structure signature, the count at 300, its
    // reserved word at 308 and the questionnaire version at 310; each record
    // header holds the record number and 65535 at offset 4.
    TempFolder dir;
    std::string bytes(320, '\0');
    bytes[0] = 1;
    bytes[1] = 4;
    bytes[2] = 3;
    std::uint16_t count = 2, questionnaireVersion = 5000;
    std::memcpy(&bytes[300], &count, 2);
    // The version sits at 310 here, so the word at 308 stays 0, which the version test accepts.
    std::memcpy(&bytes[310], &questionnaireVersion, 2);
    for (std::uint16_t n = 0; n < 2; n++)
    {
        // The record header, one byte for the closed question and four for the float of kind 3: 21
        // bytes.
        std::string record(16 + 1 + 4, '\0');
        std::uint16_t number = static_cast<std::uint16_t>(n + 1), marker = 65535;
        std::memcpy(&record[0], &number, 2);
        std::memcpy(&record[4], &marker, 2);
        record[16] = static_cast<char>(n + 1);
        float value = 2.5f * static_cast<float>(n + 1);
        std::memcpy(&record[17], &value, 4);
        bytes += record;
    }
    WriteBytes(dir.File("a.rep"), bytes);
    Survey s;
    AddQuestion(s, TypeClosed, "c", "x;y");
    AddNumeric(s, "n", 3);
    ASSERT_EQ(s.ReadDataFile(File(dir.File("a.que").c_str()), false), SurveyReadResult::Read);
    ASSERT_EQ(s.GetRecordCount(), 2);
    // The record number lies where a status is kept, so the second record reads back with status
    // 2. The flag is the byte at offset 2, still zero, and the 65535 at offset 4 does not reach
    // it.
    EXPECT_EQ(s.GetRecordHeader(1).status, 2);
    EXPECT_EQ(s.GetRecordHeader(1).flag, 0);
    EXPECT_EQ(s.GetQuestion(0)->GetClosedAnswer(1, -1), 2);
    EXPECT_EQ(s.GetQuestion(1)->GetNumericValue(1, -1), 5.0);
}

TEST(AnswersFile, QuestionnaireCheckCodes)
{
    TempFolder dir;
    Survey s;
    AddQuestion(s, TypeClosed, "q", "a");
    EXPECT_EQ(s.ReadDataFile(File(dir.File("none.que").c_str()), true), SurveyReadResult::Missing);
    std::string folderAsQue = dir.File("dir.que");
    // A folder with the questionnaire's name exists but cannot be opened as a file, which
    // separates NotOpened from Missing.
    ASSERT_EQ(mkdir(folderAsQue.c_str(), 0700), 0);
    EXPECT_EQ(s.ReadDataFile(File(dir.File("dir.que").c_str()), true), SurveyReadResult::NotOpened);
}

TEST(AnswersFile, NoObservationDeletesBothFiles)
{
    TempFolder dir;
    WriteBytes(dir.File("e.rep"), "x");
    WriteBytes(dir.File("e.ouv"), "y");
    Survey s;
    AddQuestion(s, TypeText, "t");
    // With no observation to write, the save succeeds by removing the two files, so earlier
    // answers do not come back at the next read.
    ASSERT_TRUE(s.WriteDataFile(File(dir.File("e.que").c_str())));
    EXPECT_FALSE(File(dir.File("e.rep").c_str()).Exists());
    EXPECT_FALSE(File(dir.File("e.ouv").c_str()).Exists());
}

TEST(AnswersFile, UnreadAnswersAreNeverOverwritten)
{
    TempFolder dir;
    File file(dir.File("u.que").c_str());
    std::string damaged(320, '\0');
    // 7000 is beyond the versions accepted, so the file is refused and its answers are known to be
    // unread.
    std::int16_t v = 7000;
    std::memcpy(&damaged[308], &v, 2);
    WriteBytes(dir.File("u.rep"), damaged);
    Survey s;
    AddQuestion(s, TypeClosed, "q", "a");
    ASSERT_EQ(s.ReadDataFile(file, false), SurveyReadResult::Read);
    ASSERT_TRUE(s.answersUnread);
    // Without observations a save would normally delete the files. After a refused read it must
    // return false and leave the bytes as they are, or answers that could not be read would be
    // lost.
    s.SetRecordCount(0);
    EXPECT_FALSE(s.WriteDataFile(file));
    EXPECT_EQ(ReadBytes(dir.File("u.rep")), damaged);
    // SaveRecord also refuses when the questionnaire is absent. With the file there, the refusal
    // below can only come from the unread answers.
    WriteBytes(dir.File("u.que"), "q");
    s.SetRecordCount(1);
    EXPECT_FALSE(s.SaveRecord(file, 0, true, true));
    EXPECT_EQ(ReadBytes(dir.File("u.rep")), damaged);
}

TEST(AnswersFile, CodeOfFullWidthAndTruncatedIntegers)
{
    TempFolder dir;
    File file(dir.File("k.que").c_str());
    Survey s;
    s.GetHeader().Version = 5000;
    Question* k = AddQuestion(s, TypeCode, "k");
    // The three letters fill the field exactly, leaving no byte for a terminator. The reader has
    // to stop at the width, or it would run into the integer stored next.
    k->GetRecord().NbCarCode = 3;
    Question* n = AddNumeric(s, "n", 1);
    s.SetRecordCount(1);
    k->SetText(0, "XYZ");
    n->SetNumericValue(0, 3.9, -1);
    ASSERT_TRUE(s.WriteDataFile(file));
    std::string bytes = ReadBytes(dir.File("k.rep"));
    EXPECT_EQ(bytes.substr(336, 3), "XYZ");
    s.SetRecordCount(0);
    // The same survey reads its own file, so k and n still point to its questions and only the
    // answers are replaced.
    ASSERT_EQ(s.ReadDataFile(file, false), SurveyReadResult::Read);
    EXPECT_STREQ(k->GetValueText(0, -1).GetText(), "XYZ");
    EXPECT_EQ(n->GetNumericValue(0, -1), 3.0);
}

TEST(AnswersFile, SaveRecordWritesOneObservationInPlaceOrAppended)
{
    TempFolder dir;
    File file(dir.File("r.que").c_str());
    // SaveRecord needs this file to exist; its content does not matter here.
    WriteBytes(dir.File("r.que"), "questionnaire");
    Survey s;
    s.GetHeader().Version = 5000;
    Question* q = AddQuestion(s, TypeClosed, "q", "a;b;c");
    s.SetRecordCount(2);
    q->SetClosedAnswer(0, 1, -1);
    q->SetClosedAnswer(1, 2, -1);
    ASSERT_TRUE(s.WriteDataFile(file));
    q->SetClosedAnswer(1, 3, -1);
    // Observation 1 is written over the second record, so the file keeps its 354 bytes and only
    // the answer changes from 2 to 3.
    ASSERT_TRUE(s.SaveRecord(file, 1, false, false));
    std::string bytes = ReadBytes(dir.File("r.rep"));
    ASSERT_EQ(bytes.size(), 320u + 2 * 17);
    EXPECT_EQ(bytes[320 + 17 + 16], 3);
    // Observation 0 is added at the end as a third record, although the survey in memory still has
    // two. Its code, 1, is found at 320 + 34 + 16 = 370.
    ASSERT_TRUE(s.SaveRecord(file, 0, true, true));
    bytes = ReadBytes(dir.File("r.rep"));
    ASSERT_EQ(bytes.size(), 320u + 3 * 17);
    EXPECT_EQ(bytes[320 + 34 + 16], 1);
    // Without its questionnaire the survey is not there to save into.
    EXPECT_FALSE(s.SaveRecord(File(dir.File("absent.que").c_str()), 0, false, false));
    EXPECT_FALSE(File(dir.File("absent.que").c_str()).Exists());
    EXPECT_FALSE(File(dir.File("absent.rep").c_str()).Exists());
}

TEST(AnswersFile, SaveRecordWaitsForAnotherWriter)
{
    TempFolder dir;
    File file(dir.File("w.que").c_str());
    WriteBytes(dir.File("w.que"), "q");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0)
    {
        // Another writer holds the questionnaire for a moment.
        FileHandle held;
        bool opened = held.OpenReadWrite(MakeQuestionnairePath(file));
        // The byte is sent only once the file has been tried, and says whether it opened. It fixes
        // the order between the two processes: the parent does not save before the child has the
        // questionnaire.
        char c = opened ? 'y' : 'n';
        (void)write(ready[1], &c, 1);
        usleep(300000);
        // Ending the process closes the file and lets the parent's save go on. _exit also keeps
        // the child from running the rest of the test program and its exit handlers.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has reported, so the save below starts while the file is still held.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    Survey s;
    Question* q = AddQuestion(s, TypeClosed, "q", "a;b");
    s.SetRecordCount(1);
    q->SetClosedAnswer(0, 2, -1);
    // The child keeps the file for about 300 ms. The save has to wait that out and succeed instead
    // of giving up at once.
    EXPECT_TRUE(s.SaveRecord(file, 0, true, true));
    int status = 0;
    waitpid(child, &status, 0);
    std::string bytes = ReadBytes(dir.File("w.rep"));
    ASSERT_EQ(bytes.size(), 320u + 17);
    EXPECT_EQ(bytes[336], 2);
    close(ready[0]);
    close(ready[1]);
}

} // namespace

// A real 32767 given as text (a posted form, an import) is no answer in
// memory at once: the next write says how many there were, once.
TEST(AnswersFile, RealValuesEqualToTheMarkerAreSaidWhenWritten)
{
    TempFolder dir;
    File file(dir.File("m.que").c_str());
    Survey s;
    s.GetHeader().Version = 5000;
    AddNumeric(s, "n", 4);
    s.SetRecordCount(3);
    // The text is a real value that happens to equal the number standing for no answer.
    // Observation 2 ends up with no answer too, but from an empty text.
    s.GetQuestion(0)->SetValueText(0, "32767", -1);
    s.GetQuestion(0)->SetValueText(1, "5", -1);
    s.GetQuestion(0)->SetValueText(2, "", -1);
    EXPECT_EQ(s.GetQuestion(0)->GetNumericValue(0, -1), MissingNumber) << "the marker, as the format holds it";
    surveyfiles::RecordingPrompts prompts;
    ASSERT_TRUE(s.WriteDataFile(file));
    ASSERT_EQ(prompts.Warnings().size(), 1u);
    // One value is reported, for observation 0. The empty text of observation 2 is not counted, so
    // the count cannot be taken from the stored numbers alone: what was given as text has to be
    // noted when it is set.
    EXPECT_NE(prompts.Warnings()[0].find("\"n\" : 1 valeur"), std::string::npos) << prompts.Warnings()[0];
    EXPECT_NE(prompts.Warnings()[0].find("32767"), std::string::npos);
    // Emptied so that the second write is judged on its own warnings. The value is still in the
    // survey, but its report has already been made.
    prompts.Clear();
    ASSERT_TRUE(s.WriteDataFile(file));
    EXPECT_TRUE(prompts.Warnings().empty()) << "said once";
}
