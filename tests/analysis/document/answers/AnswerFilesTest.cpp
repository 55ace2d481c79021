/*
 * Checks how observations are stored: an answers file with a 320-byte header and records of fixed
 * size, and a separate open answers file where "|" parts the texts of an observation and "*" ends
 * them. The first tests compare raw bytes and the values read back through the document. The later
 * ones fork a child that is killed while it writes an observation, then reopen the files in the
 * parent. Memory is not shared after the fork, so only the files carry the child's work, and the
 * parent has to drop what it had loaded before it reads them.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/messages/Messages.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFile.h"
#include "survey/Survey.h"
#include "tests/survey/SurveyTestSupport.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorin;

namespace
{

// Upper-case pairs parted by spaces, so a failed comparison shows the bytes. The loop variable is
// unsigned on purpose: with a signed char, a byte from 0x80 up would give a negative index into
// the digits. 0xA0 gives digits 10 and 0, "A0".
std::string Hex(const std::string& bytes)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes)
    {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

class AnswerFilesTest : public DocumentFixture
{
protected:
    // One closed question and one numeric question stored as 16-bit
    // integers: records of 19 bytes.
    void SmallSurvey()
    {
        // Question 0 takes one byte and question 1 two. They fill the last 3 of the 19 bytes,
        // which is why tests find the first field at byte 16 of the record.
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
        Open();
        // 5108 is 0x13F4, found in a written header as the bytes F4 13, low byte first.
        doc.version = 5108;
    }
};

TEST_F(AnswerFilesTest, HeaderKeepsTheReservedBytesOfTheHeaderLastRead)
{
    SmallSurvey();
    // A hand-made header: reserved bytes set, a stale count and version.
    std::string header(320, '\0');
    // A stale count: the file gets three records, and the count must follow its size and not this
    // 9.
    header[300] = 9;
    // Each reserved byte gets a value of its own, A0 to A5 here and B0 to B7 below, so a byte lost
    // or moved by the rewrite shows up.
    for (int i = 302; i < 308; i++)
        header[static_cast<std::size_t>(i)] = static_cast<char>(0xA0 + i - 302);
    // Not a reserved byte: the rewrite must replace it, and 00 is expected at this place.
    header[308] = 0x55;
    for (int i = 312; i < 320; i++)
        header[static_cast<std::size_t>(i)] = static_cast<char>(0xB0 + i - 312);
    std::string record(static_cast<std::size_t>(doc.recordSize), '\0');
    WriteFile(doc.answersFileName, header + record + record + record);
    // Has to come before the header is written, since this is the read that picks up the reserved
    // bytes to keep.
    ASSERT_EQ(CheckAnswersFile(doc, 0), 1);
    EXPECT_EQ(doc.observationCount, 3);

    ASSERT_TRUE(WriteAnswersHeader(doc));
    std::string bytes = ReadFile(doc.answersFileName);
    // The header made above began with zeros, so these four bytes come from the write itself.
    EXPECT_EQ(Hex(bytes.substr(0, 4)), "01 04 01 00");
    // From byte 300: the count 3 in two bytes, six reserved bytes as read, four rewritten bytes
    // that end with the version, then eight reserved bytes as read.
    EXPECT_EQ(Hex(bytes.substr(300, 20)), "03 00 A0 A1 A2 A3 A4 A5 00 00 F4 13 B0 B1 B2 B3 B4 B5 B6 B7");
}

TEST_F(AnswerFilesTest, CountsAboveTheHeaderLimitAreTakenFromTheSize)
{
    SmallSurvey();
    struct Case
    {
        int records;
        int tail;
        int headerCount;
        int expected;
    };
    // A count too large for the header is written as 0, so only the size can tell 40000. Bytes
    // that don't make a whole record are ignored: 3 records and 18 more bytes leave 75 after the
    // header, and 75 / 19 gives 3; 2 records and 2 more bytes leave 40, which gives 2.
    const Case cases[] = {{40000, 0, 0, 40000}, {3, 18, 3, 3}, {0, 0, 0, 0}, {2, 2, 2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.records);
        std::string bytes(320 + static_cast<std::size_t>(c.records) * static_cast<std::size_t>(doc.recordSize) +
                              static_cast<std::size_t>(c.tail),
                          '\0');
        WriteFile(doc.answersFileName, bytes);
        EXPECT_EQ(ObservationCountOfFile(doc, doc.answersFileName), c.expected);
        CheckAnswersFile(doc, 2);
        EXPECT_EQ(doc.observationCount, c.expected);
        ASSERT_TRUE(WriteAnswersHeader(doc));
        std::string head = ReadFile(doc.answersFileName).substr(300, 2);
        EXPECT_EQ(answer_layout::LoadUInt16(reinterpret_cast<const unsigned char*>(head.data())), c.headerCount);
    }
}

TEST_F(AnswerFilesTest, RecordsOfAnotherStrideAreTakenBackInTheDebuggingMode)
{
    SmallSurvey();
    ASSERT_EQ(doc.recordSize, 19);
    // Three records written 20 bytes apart: 3 bytes more than the layout allows.
    std::string header(320, '\0');
    header[300] = 3;
    std::string old = header;
    // Each record is filled with its own number and followed by one byte EE, so any two bytes of
    // the file tell which record they come from and whether the filler is still there.
    for (int i = 0; i < 3; i++)
        old += std::string(19, static_cast<char>(i + 1)) + "\xEE";
    std::string taken = std::string(320, '\0');
    for (int i = 0; i < 3; i++)
        taken += std::string(19, static_cast<char>(i + 1));
    struct Case
    {
        bool debugging;
        std::size_t size;
        const char* thirdRecord;
    };
    // Byte 358 is 320 + 2 x 19, where the third record belongs. Left alone, the file of 380 bytes
    // has there the last byte of the second record and its filler, "02 EE". Once the records are
    // moved together, it has 377 bytes and the third record starts there, "03 03".
    const Case cases[] = {{false, 380, "02 EE"}, {true, 377, "03 03"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.debugging);
        Messages().debugMode = c.debugging;
        // Emptied for each case, so that a question found afterwards was asked by this call.
        prompts.lastQuestion.clear();
        WriteFile(doc.answersFileName, old);
        ASSERT_EQ(CheckAnswersFile(doc, 2), 1);
        Messages().debugMode = false;
        const std::string bytes = ReadFile(doc.answersFileName);
        EXPECT_EQ(doc.observationCount, 3);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Hex(bytes.substr(358, 2)), c.thirdRecord);
        if (c.debugging)
        {
            // 339 is 320 + 19, the start of the second record: from there on the bytes had to
            // move.
            EXPECT_EQ(bytes.substr(339), taken.substr(339));
            // The difference is given for one record, 20 - 19 = 1, and not for the whole file,
            // where it is 380 - 377 = 3.
            EXPECT_NE(prompts.lastQuestion.find("attendue : 320 + 3 x 19 = 377\rTaille du fichier : 380 \r "
                                                "Diff\xE9rence :1 octets"),
                      std::string::npos)
                << prompts.lastQuestion;
        }
        else
            EXPECT_TRUE(prompts.lastQuestion.empty());
    }
}

TEST_F(AnswerFilesTest, WritingAppendsOrRewritesInPlace)
{
    SmallSurvey();
    AppendObservation({2, 0x05, 0x00});
    // FB FF, low byte first, is 0xFFFB, or -5 as a signed 16-bit integer; it is read back as such
    // below.
    AppendObservation({3, 0xFB, 0xFF});
    EXPECT_EQ(doc.observationCount, 2);
    EXPECT_EQ(ReadFile(doc.answersFileName).size(), 320u + 2u * 19u);

    doc.currentRecord.assign(19, 0);
    doc.currentRecord[16] = 1;
    // An index below the observation count rewrites that record, and one equal to the count
    // appends. The count therefore stays at 2 here.
    ASSERT_TRUE(WriteObservation(doc, 0));
    EXPECT_EQ(doc.observationCount, 2);
    ASSERT_TRUE(ReadObservation(doc, 0));
    EXPECT_EQ(doc.currentRecord[16], 1);
    // Reads the neighbour as well, to show that the rewrite of record 0 did not reach into record
    // 1.
    ASSERT_TRUE(ReadObservation(doc, 1));
    EXPECT_EQ(GetAnswerValue(doc, 1, doc.currentRecord.data()), -5);
    std::string text;
    ASSERT_TRUE(FormatNumericAnswer(doc, 1, doc.currentRecord.data(), text));
    EXPECT_EQ(text, "-5");
    // The length is given because the second byte is zero, which would end a plain C string after
    // one character.
    EXPECT_EQ(ReadFile(doc.answersFileName).substr(300, 2), std::string("\x02\x00", 2));
}

TEST_F(AnswerFilesTest, NoRoomOrNoFileRefusesAndWritesNothing)
{
    SmallSurvey();
    AppendObservation({1});
    std::string before = ReadFile(doc.answersFileName);
    // Ten bytes can't hold a record of 19, so the write must be refused before it touches the
    // file.
    doc.freeSpace = [](const std::string&) { return 10LL; };
    doc.currentRecord.assign(19, 7);
    EXPECT_FALSE(WriteObservation(doc, 1));
    EXPECT_FALSE(doc.lastWriteOk);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), "Il n'y a plus de place sur le disque.");
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    EXPECT_EQ(doc.observationCount, 1);

    // Ample room again, so that the next refusal can only come from the missing file.
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    std::remove(doc.answersFileName.c_str());
    EXPECT_FALSE(WriteObservation(doc, 1));
    EXPECT_EQ(messages.shown.back(), "Impossible d'acc\xE9" "der au fichier, enregistrement impossible");
    // The failed write must not create the file anew: it would lack the observation already
    // counted.
    EXPECT_FALSE(PathExists(doc.answersFileName));
}

TEST_F(AnswerFilesTest, TextsOfNewObservationsAndRewrittenOnes)
{
    AddQuestion({.type = 6, .name = "T1"});
    AddQuestion({.type = 1, .name = "C"});
    AddQuestion({.type = 6, .name = "T2"});
    Open();
    AppendObservation({}, "un|deux*");
    // Passed without the closing "*", which is nevertheless in the file: without it the texts of
    // the next observation would run into these.
    AppendObservation({}, "trois|quatre");
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "un|deux*trois|quatre*");
    // Returns the length, 6, and leaves the text in openAnswers.current. Question 2 is the second
    // text of the observation, since the closed question between the two has no place in this
    // file.
    EXPECT_EQ(GetOpenAnswerText(doc, 2, 1), 6);
    EXPECT_EQ(doc.openAnswers.current, "quatre");

    // An existing observation's new texts take the place of its old ones in
    // the open answers file itself, on the disk before its record.
    ASSERT_TRUE(ReadObservation(doc, 0));
    EXPECT_EQ(doc.currentTexts, "un|deux*");
    // One byte longer than "un|deux*", so the texts of the next observation have to move; they are
    // read back below.
    doc.currentTexts = "UNE|DEUX*";
    doc.currentTextsChanged = true;
    ASSERT_TRUE(WriteObservation(doc, 0));
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "UNE|DEUX*trois|quatre*");
    ASSERT_TRUE(ReadObservation(doc, 1));
    EXPECT_EQ(doc.currentTexts, "trois|quatre*");
    ASSERT_TRUE(ReadObservation(doc, 0));
    EXPECT_EQ(doc.currentTexts, "UNE|DEUX*");
    doc.currentTextsChanged = false;
}

// The main program's writer: an empty signature and count 0 in the header,
// its own record headers; read here field for field.
TEST_F(AnswerFilesTest, ReadsTheMainProgramsAnswerFiles)
{
    Survey s;
    s.GetHeader().Version = 5000;
    surveytest::AddQuestion(s, TypeClosed, "c", "a;b;c");
    Question* m = surveytest::AddQuestion(s, TypeMultiple, "m", "x;y;z");
    m->SetMaxAnswers(2);
    // The same -3.5 goes into all four number kinds. Kinds 1 and 2 give back -3, the fraction
    // dropped, while 3 and 4 keep it.
    for (int kind = 1; kind <= 4; kind++)
    {
        Question* n = surveytest::AddQuestion(s, TypeNumeric, ("n" + std::to_string(kind)).c_str());
        n->GetRecord().TypeNombre = kind;
    }
    surveytest::AddQuestion(s, TypeText, "t");
    surveytest::AddQuestion(s, TypeCode, "k")->GetRecord().NbCarCode = 4;
    surveytest::AddQuestion(s, TypeDate, "d");
    // Only record 0 is filled below; record 1 stays empty to check how missing answers are read.
    s.SetRecordCount(2);
    s.GetQuestion(0)->SetClosedAnswer(0, 2, -1);
    s.GetQuestion(1)->SetClosedAnswer(0, 3, 0);
    s.GetQuestion(1)->SetClosedAnswer(0, 1, 1);
    for (int kind = 1; kind <= 4; kind++)
        s.GetQuestion(1 + kind)->SetNumericValue(0, -3.5, -1);
    s.GetQuestion(6)->SetValueText(0, "hello", -1);
    s.GetQuestion(7)->SetText(0, "ABCD");
    // The two sides count dates from different origins, 693595 apart: the document must give back
    // 100.5, with the half day kept.
    s.GetQuestion(8)->SetNumericValue(0, 693595.0 + 100.5, -1);
    ASSERT_TRUE(s.WriteDataFile(File(Path("s.que").c_str())));

    // The same questions in the same order and with the same sizes as above. Nothing in the files
    // is read rightly unless both sides agree on the record layout, which the comparison of record
    // sizes checks first.
    AddQuestion({.type = 1, .name = "c", .categories = "a;b;c", .categoryCount = 3});
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "m", .categories = "x;y;z", .categoryCount = 3});
    for (int kind = 1; kind <= 4; kind++)
        AddQuestion({.type = 4, .numberKind = kind, .name = "n"});
    AddQuestion({.type = 6, .name = "t"});
    AddQuestion({.type = 7, .codeLength = 4, .name = "k"});
    AddQuestion({.type = 8, .name = "d"});
    Open();
    ASSERT_EQ(doc.recordSize, s.GetRecordSize());
    CheckAnswersFile(doc, 2);
    ASSERT_EQ(doc.observationCount, 2);
    // With -1 as the question, the result serves as the whole record of observation 0; the calls
    // below take it for every question.
    const unsigned char* r = GetAnswerField(doc, -1, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(GetAnswerCode(doc, 0, 0, r, false), 2);
    EXPECT_EQ(GetAnswerValue(doc, 1, r), 4);
    EXPECT_EQ(GetAnswerValue(doc, 2, r), -3);
    EXPECT_EQ(GetAnswerValue(doc, 3, r), -3);
    EXPECT_EQ(GetAnswerValue(doc, 4, r), -3.5);
    EXPECT_EQ(GetAnswerValue(doc, 5, r), -3.5);
    EXPECT_EQ(FormatCodedAnswer(doc, 7, r), "ABCD");
    EXPECT_EQ(GetAnswerValue(doc, 8, r), 100.5);
    EXPECT_EQ(GetOpenAnswerText(doc, 6, 0), 5);
    EXPECT_EQ(doc.openAnswers.current, "hello");
    const unsigned char* empty = GetAnswerField(doc, -1, 1);
    // 32767 stands for no answer, for the closed question as well as for integer and fractional
    // numbers.
    EXPECT_EQ(GetAnswerValue(doc, 0, empty), 32767);
    EXPECT_EQ(GetAnswerValue(doc, 2, empty), 32767);
    EXPECT_EQ(GetAnswerValue(doc, 5, empty), 32767);
    // No record is passed, so the answer is found by observation number: the date is missing in
    // observation 1 and present in observation 0.
    EXPECT_EQ(IsQuestionAnswered(doc, 8, 1, nullptr), 0);
    EXPECT_EQ(IsQuestionAnswered(doc, 8, 0, nullptr), 1);
}

namespace
{

// What one opening of the files reads. The defaulted comparison covers all members, so a record
// with another version's texts equals neither the former nor the edited state. An empty value also
// means that the opening failed; it can't pass for a good one, since the tests expect at least two
// observations.
struct EntryVersion
{
    int count = 0;
    std::vector<int> firstFields;
    std::vector<std::string> texts;
    bool operator==(const EntryVersion&) const = default;
};

} // namespace

class EntryKillTest : public AnswerFilesTest
{
protected:
    // Two observations, each with a closed answer and two texts.
    void TwoObservations()
    {
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 6, .name = "T2"});
        Open();
        AppendObservation({1}, "un|deux*");
        AppendObservation({2}, "trois|quatre*");
    }
    // Writes observation i (its first field, its texts) in a child killed at step.
    void WriteKilled(int i, int field, const std::string& texts, int step, int setStep = 0)
    {
        pid_t child = fork();
        if (child == 0)
        {
            // Set in the child only, so the parent's hooks are unchanged and its later writes run
            // to their end.
            doc.writeStep = [step](int at) {
                if (at == step)
                    raise(SIGKILL);
            };
            answer_set::SetStepHook([setStep](answer_set::Step at) {
                if (static_cast<int>(at) == setStep)
                    raise(SIGKILL);
            });
            // An edit starts from the stored observation, as in normal use. A new one, whose index
            // equals the count, has nothing to read yet.
            if (i < doc.observationCount)
                (void)ReadObservation(doc, i);
            doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
            doc.currentRecord[16] = static_cast<unsigned char>(field);
            doc.currentTexts = texts;
            doc.currentTextsChanged = true;
            // Leaves at once, without the exit handlers or the buffered output copied from the
            // parent, which would otherwise run or appear twice.
            _exit(WriteObservation(doc, i) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that ended by itself never met the step, and the test would then judge a
        // complete write as if it had been cut.
        EXPECT_TRUE(WIFSIGNALED(status)) << "killed at step " << step;
    }
    // The observations as a new opening of the files reads them.
    EntryVersion Reopened()
    {
        // Another name for the same document, not a new one. What it holds in memory has to be
        // dropped first, or the checks would see the parent's own state and not what the child
        // left on disk.
        SurveyDocument& fresh = doc;
        fresh.answersLoaded = false;
        DropOpenAnswersCache(fresh);
        EntryVersion v;
        if (CheckAnswersFile(fresh, 0) != 1)
            return v;
        PrepareObservations(fresh);
        v.count = fresh.observationCount;
        for (int i = 0; i < fresh.observationCount; i++)
        {
            // One unreadable observation makes the whole opening count as failed, so that a
            // partial list is never compared.
            if (!ReadObservation(fresh, i))
                return EntryVersion{};
            v.firstFields.push_back(fresh.currentRecord[16]);
            v.texts.push_back(fresh.currentTexts);
        }
        return v;
    }
    // No survey any more: the next case starts from nothing.
    void Forget()
    {
        // Both files and the lists in memory have to go: the next case adds its questions and
        // observations again, and anything left would double them or shift their indexes.
        std::remove(doc.answersFileName.c_str());
        std::remove(doc.openAnswersFileName.c_str());
        doc.questions.clear();
        doc.runtime.clear();
        doc.observationCount = 0;
        ReleaseObservationArrays(doc);
    }
};

// A new observation killed after its texts or after its record: the files
// open with the observations before it, whole; the next one written lands
// where it belongs.
TEST_F(EntryKillTest, AnAppendKilledBetweenItsWritesOpensTheFormerObservations)
{
    // The open answers in the program's own form, and in UTF-8 with an
    // accented text before the killed one, so that characters and bytes differ.
    for (const bool utf8 : {false, true})
    for (int step : {1, 2})
    {
        SCOPED_TRACE(std::to_string(step) + (utf8 ? " utf-8" : ""));
        // The expected text has one byte for each accented letter in both cases, because the
        // document gives its texts in that form whatever the file's encoding.
        const std::string first = utf8 ? "\xE9t\xE9|deux*" : "un|deux*";
        const EntryVersion before{2, {1, 2}, {first, "trois|quatre*"}};
        const EntryVersion after{3, {1, 2, 3}, {first, "trois|quatre*", "cinq|six*"}};
        TwoObservations();
        if (utf8)
        {
            // In the file each accented letter takes two bytes: "\xE9t\xE9|deux*" is 9 characters
            // but 11 bytes after the mark. A position counted in characters would therefore land 2
            // bytes too early.
            WriteFile(doc.openAnswersFileName,
                      std::string(answer_layout::Utf8Mark) + "\xC3\xA9t\xC3\xA9|deux*trois|quatre*");
            // Confirms the UTF-8 file reads well before the kill; otherwise a failure below could
            // come from the set-up.
            ASSERT_EQ(Reopened(), before);
            ASSERT_TRUE(doc.openAnswersUtf8);
        }
        // Index 2 equals the count, so this appends a third observation.
        WriteKilled(2, 3, "cinq|six*", step);
        EntryVersion opened = Reopened();
        EXPECT_TRUE(opened == before || opened == after) << opened.count;
        if (step == 1)
        {
            // At step 1 the texts are written and the record is not, so the observation must not
            // appear.
            EXPECT_EQ(opened, before) << "no record without its texts";
        }
        // After step 1 the killed texts may have stayed in the file without a record. The next
        // observation must get its own texts and not "cinq|six*".
        AppendObservation({4}, "sept|huit*");
        // The expected state grows from whichever version was opened, since a kill after step 1
        // may leave two or three observations.
        opened.count++;
        opened.firstFields.push_back(4);
        opened.texts.push_back("sept|huit*");
        EXPECT_EQ(Reopened(), opened);
        Forget();
    }
}

// An edit killed after its texts, after its record or after the header:
// the edit is taken back whole (the observation reads as before it, never
// its new texts with its old record), the other observations untouched;
// the next edit of it saves.
TEST_F(EntryKillTest, AnEditKilledBetweenItsWritesOpensTheObservationAsBefore)
{
    const EntryVersion before{2, {1, 2}, {"un|deux*", "trois|quatre*"}};
    for (const int step : {1, 2, 3})
    {
        SCOPED_TRACE(step);
        TwoObservations();
        WriteKilled(1, 3, "TROIS|QUATRE*", step);
        EXPECT_EQ(Reopened(), before);
        // Opening must also clear the copies kept for taking the edit back; one left behind could
        // be put back over a later edit.
        EXPECT_FALSE(PathExists(doc.answersFileName + ".undo"));
        EXPECT_FALSE(PathExists(doc.openAnswersFileName + ".old"));
        // The same edit again, this time in the parent and not killed, to show that the recovered
        // files can still be written.
        ASSERT_TRUE(ReadObservation(doc, 1));
        doc.currentRecord[16] = 3;
        doc.currentTexts = "TROIS|QUATRE*";
        doc.currentTextsChanged = true;
        ASSERT_TRUE(WriteObservation(doc, 1));
        // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping and
        // would split the macro's arguments at their commas.
        EXPECT_EQ(Reopened(), (EntryVersion{2, {1, 3}, {"un|deux*", "TROIS|QUATRE*"}}));
        Forget();
    }
}

// Kills at random moments of an edit: every opening reads the observation as
// before or as edited, whole, and leaves nothing kept. Long: run by name.
TEST_F(EntryKillTest, DISABLED_RandomKillsOfAnEditOpenWhole)
{
    const EntryVersion before{2, {1, 2}, {"un|deux*", "trois|quatre*"}};
    const EntryVersion after{2, {1, 3}, {"un|deux*", "TROIS|QUATRE*"}};
    // A fixed seed repeats the same delays on each run, though the step a kill falls on still
    // depends on scheduling.
    std::mt19937 random(147);
    int asBefore = 0;
    for (int round = 0; round < 200; round++)
    {
        SCOPED_TRACE(round);
        TwoObservations();
        const pid_t child = fork();
        if (child == 0)
        {
            (void)ReadObservation(doc, 1);
            doc.currentRecord[16] = 3;
            doc.currentTexts = "TROIS|QUATRE*";
            doc.currentTextsChanged = true;
            _exit(WriteObservation(doc, 1) ? 0 : 1);
        }
        // From 0 to 5999 microseconds, given in nanoseconds: just under 6 ms, well inside the
        // range of tv_nsec.
        const struct timespec pause{0, static_cast<long>(random() % 6000) * 1000L};
        nanosleep(&pause, nullptr);
        // The child may have finished already. That does no harm: until waitpid collects it, its
        // process number can't be given to another process. Both endings are accepted, so the
        // status isn't examined.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const EntryVersion opened = Reopened();
        EXPECT_TRUE(opened == before || opened == after) << opened.count;
        asBefore += opened == before ? 1 : 0;
        for (const std::string& left : {doc.answersFileName + ".undo", doc.openAnswersFileName + ".undo",
                                        doc.openAnswersFileName + ".old"})
            EXPECT_FALSE(PathExists(left)) << left;
        Forget();
    }
    // Noted in the test results without a pass or fail: a value near 0 or 200 tells that the
    // delays hardly ever fell on both sides of the save.
    RecordProperty("openedAsBefore", asBefore);
}

// The same edit killed at each step of the kept set: before the kept record
// goes the observation reads as before, after it as edited; the texts kept
// with the record, left alone, are never taken back over the new ones.
TEST_F(EntryKillTest, AnEditKilledAtEachKeptStepOpensOneWholeVersionAndLeavesNothingKept)
{
    using answer_set::Step;
    const EntryVersion before{2, {1, 2}, {"un|deux*", "trois|quatre*"}};
    const EntryVersion after{2, {1, 3}, {"un|deux*", "TROIS|QUATRE*"}};
    // saved tells which version must be read after a kill at that step. The change comes with
    // AnswersPlaced: up to RecordWritten the new record may be in the file, yet the opening still
    // takes it back.
    const struct
    {
        Step step;
        bool saved;
    } kills[] = {
        {Step::KeptAside, false},
        {Step::RecordKept, false},
        {Step::RecordWritten, false},
        {Step::AnswersPlaced, true},
    };
    for (const auto& kill : kills)
    {
        SCOPED_TRACE(static_cast<int>(kill.step));
        TwoObservations();
        // The writer's own step is 0, so that the kill comes from the hook on the kept set.
        WriteKilled(1, 3, "TROIS|QUATRE*", 0, static_cast<int>(kill.step));
        EXPECT_EQ(Reopened(), kill.saved ? after : before);
        // Whichever version was opened, none of the kept copies may remain, neither of the record
        // nor of the texts.
        for (const std::string& left : {doc.answersFileName + ".undo", doc.openAnswersFileName + ".undo",
                                        doc.openAnswersFileName + ".old"})
            EXPECT_FALSE(PathExists(left)) << left;
        Forget();
    }
}
