// Damaged, cut and mixed answer files are refused with a message, leave the
// survey as it was and stay on disk as they were.
#include "survey/answers/AnswersFile.h"

#include "core/io/File.h"
#include "survey/answers/AnswersFingerprint.h"
#include "survey/files/DBase.h"
#include "survey/Survey.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

using surveyfiles::ReadBytes;
using surveyfiles::RecordingPrompts;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

std::string Fixture(const char* name)
{
    return ReadBytes(std::string(SUITE_FIXTURES_DIR) + "/hostile/" + name);
}

// Fills a survey whose question 0 is closed and question 1 is text; the tests reach them by these
// indexes, so questions added later start at 2.
void BuildTexts(Survey& s, int count)
{
    s.GetHeader().Version = 5000;
    AddQuestion(s, TypeClosed, "c", "a;b;c");
    AddQuestion(s, TypeText, "t");
    s.SetRecordCount(count);
    for (int o = 0; o < count; o++)
    {
        // Choices run from 1 and cycle through the three labels: records 0, 1, 2, 3 get 1, 2, 3,
        // 1.
        s.GetQuestion(0)->SetClosedAnswer(o, 1 + o % 3, -1);
        s.GetQuestion(1)->SetValueText(o, ("texte " + std::to_string(o)).c_str(), -1);
    }
}

TEST(HostileFiles, QuestionnairesBeyondTheLimitsAreRefused)
{
    for (const char* name : {"que-code-width-overflow.que", "que-code-width-wrap.que"})
    {
        SCOPED_TRACE(name);
        TempFolder dir;
        WriteBytes(dir.File("q.que"), Fixture(name));
        // Just the "wrap" questionnaire comes with an answers file, which must carry the same base
        // name to be found beside it.
        if (std::strstr(name, "wrap"))
            WriteBytes(dir.File("q.rep"), Fixture("que-code-width-wrap.rep"));
        std::string before = ReadBytes(dir.File("q.que"));
        Survey s;
        EXPECT_EQ(s.ReadQuestionnaireFile(File(dir.File("q.que").c_str()), 0, false), SurveyReadResult::BeyondLimits);
        // The refusal must come before any question is kept, not after a part of them has been
        // added.
        EXPECT_EQ(s.GetQuestionCount(), 0);
        EXPECT_EQ(ReadBytes(dir.File("q.que")), before);
    }
}

TEST(HostileFiles, RecordLayoutLimits)
{
    // The limit itself is allowed and one more is not. The last width is the largest 32-bit int,
    // where adding anything in int arithmetic would overflow.
    struct Case
    {
        int width;
        bool valid;
    } cases[] = {{0, true}, {49, true}, {MaxCodeWidth, true}, {MaxCodeWidth + 1, false}, {-1, false},
                 {2147483647, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        Survey s;
        AddQuestion(s, TypeCode, "k")->GetRecord().NbCarCode = c.width;
        EXPECT_EQ(s.HasValidRecordLayout(), c.valid);
    }
    // Many wide questions: each within its limit, the record beyond it.
    Survey wide;
    // Integer division rounds down, so one question more always passes the limit: with limits of
    // 100 and 30 it would give 3 + 1 = 4 questions, 120 in all.
    for (int i = 0; i < MaxRecordSize / MaxCodeWidth + 1; i++)
        AddQuestion(wide, TypeCode, ("k" + std::to_string(i)).c_str())->GetRecord().NbCarCode = MaxCodeWidth;
    EXPECT_FALSE(wide.HasValidRecordLayout());
}

TEST(HostileFiles, IndexedFileCutAfterItsHeaderIsRefused)
{
    TempFolder dir;
    WriteBytes(dir.File("k.qvnd"), Fixture("kill9-truncated-header-only.qvnd"));
    WriteBytes(dir.File("k.qvnx"), Fixture("kill9-truncated-header-only.qvnx"));
    Survey s;
    // The indexed file is read into a survey that already has its questions. Its two records are
    // there to show, after the refusal, that the read has not replaced them.
    BuildTexts(s, 2);
    std::string before = ReadBytes(dir.File("k.qvnd"));
    EXPECT_EQ(s.ReadIndexedDataFile(File(dir.File("k.que").c_str()), true), SurveyReadResult::Refused);
    EXPECT_TRUE(s.answersRefused);
    EXPECT_TRUE(s.answersUnread);
    EXPECT_EQ(s.GetRecordCount(), 2);
    EXPECT_STREQ(s.GetQuestion(1)->GetValueText(1, -1).GetText(), "texte 1");
    EXPECT_EQ(ReadBytes(dir.File("k.qvnd")), before);
    // A later save asks first.
    EXPECT_FALSE(s.WriteIndexedDataFile(File(dir.File("k.que").c_str())));
}

TEST(HostileFiles, IndexedRecordsOutsideTheFileAreRefused)
{
    struct Case
    {
        const char* what;
        // Cutting 7 + 5 = 12 bytes removes the whole last text, "texte 2", and 5 bytes of what
        // stands before it.
        std::size_t cut;         // bytes taken off the end (the last text is 7)
        // Wider than the 32-bit entry in the file, so that -1 can mean "kept" without taking up a
        // possible entry value.
        std::int64_t firstEntry; // the first table entry replaced (-1: kept)
    } cases[] = {{"cut in the last record", 7 + 5, -1}, {"entry past the end", 0, 1 << 30},
                 {"entry inside the table", 0, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        // No i.que is ever written here; the path serves to find i.qvnd, which has the same base
        // name.
        File file(dir.File("i.que").c_str());
        Survey w;
        BuildTexts(w, 3);
        ASSERT_TRUE(w.WriteIndexedDataFile(file));
        std::string bytes = ReadBytes(dir.File("i.qvnd"));
        bytes.resize(bytes.size() - c.cut);
        if (c.firstEntry >= 0)
        {
            std::uint32_t entry = static_cast<std::uint32_t>(c.firstEntry);
            // The table of entries starts right after the header, and each entry takes 4 bytes, so
            // this overwrites the first one and leaves the rest intact.
            std::memcpy(bytes.data() + w.GetIndexedHeader().headerSize, &entry, 4);
        }
        WriteBytes(dir.File("i.qvnd"), bytes);
        Survey r;
        // One record against the three in the file: a count still at 1 afterwards shows that
        // nothing was taken from it.
        BuildTexts(r, 1);
        EXPECT_EQ(r.ReadIndexedDataFile(file, false), SurveyReadResult::Refused);
        EXPECT_EQ(r.GetRecordCount(), 1);
    }
}

// What a kill between the renames, or a copy of one file, leaves behind.
TEST(HostileFiles, MixedOrCutAnswerSetsAreRefused)
{
    struct Case
    {
        const char* what;
        bool oldOpenAnswers; // the open answers of the earlier save
        // A record of this survey takes 18 bytes. Cutting 18 leaves four whole records out of
        // five, which the file length alone would not give away; cutting 7 leaves 11 bytes of the
        // last one.
        std::size_t cut;     // bytes taken off the answers file
        bool pending;        // the header of a save of one record under way
        // The default lets the other rows leave this member out.
        bool unreadableTexts = false; // a folder where the open answers were
    } cases[] = {{"new answers, old open answers", true, 0, false},
                 {"answers cut by a whole record", false, 18, false},
                 {"answers cut inside a record", false, 7, false},
                 {"single save interrupted", false, 0, true},
                 {"open answers unreadable", false, 0, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        File file(dir.File("m.que").c_str());
        Survey first;
        BuildTexts(first, 4);
        ASSERT_TRUE(first.WriteQuestionnaireFile(file, true));
        // Must be read between the two saves, since the second one replaces m.ouv.
        std::string oldTexts = ReadBytes(dir.File("m.ouv"));
        Survey second;
        BuildTexts(second, 5);
        // Makes the two sets differ in a text they both have, besides the fifth record.
        second.GetQuestion(1)->SetValueText(0, "autre", -1);
        ASSERT_TRUE(second.WriteQuestionnaireFile(file, true));
        if (c.oldOpenAnswers)
            WriteBytes(dir.File("m.ouv"), oldTexts);
        std::string answers = ReadBytes(dir.File("m.rep"));
        answers.resize(answers.size() - c.cut);
        if (c.pending)
        {
            // Puts the pending mark over the 8-byte fingerprint in the header, the state in which
            // a single save that never finished leaves the file.
            std::uint64_t pending = AnswersFingerprint::Pending;
            std::memcpy(answers.data() + AnswersFingerprintOffset, &pending, 8);
        }
        WriteBytes(dir.File("m.rep"), answers);
        if (c.unreadableTexts)
        {
            // A folder cannot be read as a file, whatever the rights of the user running the test,
            // yet the name still exists. So this is the unreadable case and not the missing one.
            ASSERT_EQ(std::remove(dir.File("m.ouv").c_str()), 0);
            ASSERT_EQ(mkdir(dir.File("m.ouv").c_str(), 0700), 0);
        }

        RecordingPrompts prompts;
        DBase db(file, String("m"));
        // Opening succeeds although the answers are refused: the questionnaire is good, and the
        // refusal shows in answersRefused and the warning.
        ASSERT_TRUE(db.Open(0, false, nullptr));
        EXPECT_TRUE(db.answersRefused);
        EXPECT_EQ(db.GetRecordCount(), 0);
        // Asserted, because the next line takes the first warning.
        ASSERT_EQ(prompts.Warnings().size(), 1u);
        EXPECT_NE(prompts.Warnings()[0].find("incomplets"), std::string::npos);
        EXPECT_EQ(ReadBytes(dir.File("m.rep")), answers);
        // Saving asks before the refused files are replaced; No keeps them.
        EXPECT_FALSE(db.SaveAnswers(file));
        EXPECT_EQ(prompts.Questions().size(), 1u);
        EXPECT_EQ(ReadBytes(dir.File("m.rep")), answers);
    }
}

// Over about 16 MB of records the reading is shared between threads and the
// set's check runs beside it: the values are the same as one reader's (the
// texts of several text questions shared too, blanks trimmed), and a mixed
// set is still refused with nothing kept of it.
TEST(HostileFiles, LargeSetsReadInSharesAsWholeAndMixedOnesAreRefused)
{
    // At 101 bytes a record this makes 22,220,000 bytes, above the size from which reading is
    // shared.
    constexpr int Count = 220000;
    // Question indexes after this: 0 and 1 from BuildTexts, 2 to 9 numeric, 10 for "u" and 11 for
    // "v".
    auto build = [](Survey& s, const char* firstText) {
        BuildTexts(s, Count);
        for (int n = 0; n < 8; n++)
        {
            Question* q = AddQuestion(s, TypeNumeric, ("n" + std::to_string(n)).c_str());
            // The eight numeric questions go through the TypeNombre values 1 to 4 twice, so each
            // one is read back in two columns.
            q->GetRecord().TypeNombre = 1 + n % 4;
        }
        AddQuestion(s, TypeText, "u");
        AddQuestion(s, TypeText, "v");
        // BuildTexts set the count when the survey had two questions; it is set again now that
        // there are twelve.
        s.SetRecordCount(Count);
        for (int o = 0; o < Count; o++)
        {
            for (int n = 0; n < 8; n++)
                s.GetQuestion(2 + n)->SetNumericValue(o, (o * 7 + n) % 30000, -1);
            // The blanks around the text are there to be trimmed: record 98 gets " mot 1  " (98 %
            // 97 = 1) and must read back as "mot 1".
            s.GetQuestion(10)->SetValueText(o, (" mot " + std::to_string(o % 97) + "  ").c_str(), -1);
            // Four records out of five keep an empty text here, so the shares also meet records
            // without one.
            if (o % 5 == 0)
                s.GetQuestion(11)->SetValueText(o, "cinq", -1);
        }
        // The two sets have the same number of records and differ in this one text, so a mixed set
        // cannot be told by its count.
        s.GetQuestion(1)->SetValueText(0, firstText, -1);
    };
    // Stops the test if the set gets too small to be read in shares, which would leave that path
    // untried. With fewer than two cores a single reader is accepted.
    ASSERT_TRUE(IsReadInShares(Count * 101LL) || UsableCores() < 2);
    TempFolder dir;
    File file(dir.File("l.que").c_str());
    Survey first;
    build(first, "premier");
    ASSERT_TRUE(first.WriteQuestionnaireFile(file, true));
    const std::string oldTexts = ReadBytes(dir.File("l.ouv"));
    Survey second;
    build(second, "second");
    ASSERT_TRUE(second.WriteQuestionnaireFile(file, true));
    {
        Survey r;
        ASSERT_EQ(r.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
        EXPECT_FALSE(r.answersUnread);
        ASSERT_EQ(r.GetRecordCount(), Count);
        // Differences are counted and checked once, since 220000 records by 12 questions make
        // 2,640,000 comparisons and a fault could otherwise print a message for each.
        int differing = 0;
        for (int o = 0; o < Count; o++)
            for (int q = 0; q < r.GetQuestionCount(); q++)
                if (r.GetQuestion(q)->GetValueText(o, -1) != second.GetQuestion(q)->GetValueText(o, -1))
                    differing++;
        EXPECT_EQ(differing, 0);
        EXPECT_STREQ(r.GetQuestion(1)->GetValueText(0, -1).GetText(), "second");
        EXPECT_STREQ(r.GetQuestion(10)->GetValueText(98, -1).GetText(), "mot 1");
        EXPECT_STREQ(r.GetQuestion(11)->GetValueText(10, -1).GetText(), "cinq");
        EXPECT_STREQ(r.GetQuestion(11)->GetValueText(11, -1).GetText(), "");
    }
    // Only the open answers go back to the first save; l.rep stays that of the second.
    WriteBytes(dir.File("l.ouv"), oldTexts);
    const std::string answers = ReadBytes(dir.File("l.rep"));
    RecordingPrompts prompts;
    Survey r;
    // The questionnaire itself is read; its answers are not.
    EXPECT_EQ(r.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
    EXPECT_TRUE(r.answersRefused);
    EXPECT_EQ(r.GetRecordCount(), 0);
    EXPECT_EQ(ReadBytes(dir.File("l.rep")), answers);
    EXPECT_EQ(ReadBytes(dir.File("l.ouv")), oldTexts);
}

TEST(HostileFiles, WholeSetsAndSingleSavesReadBack)
{
    TempFolder dir;
    File file(dir.File("w.que").c_str());
    Survey s;
    BuildTexts(s, 3);
    ASSERT_TRUE(s.WriteQuestionnaireFile(file, true));
    // Position 3 is the end of the three records, so the new one is appended and o is 3.
    int o = s.InsertRecord(3);
    s.GetQuestion(1)->SetValueText(o, "ajout", -1);
    ASSERT_TRUE(s.SaveRecord(file, o, true, true));
    s.GetQuestion(1)->SetValueText(1, "remplace", -1);
    // Record 1 is already in the file, so this save replaces it, where the one above added a
    // record.
    ASSERT_TRUE(s.SaveRecord(file, 1, false, false));
    Survey r;
    ASSERT_EQ(r.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
    EXPECT_FALSE(r.answersRefused);
    ASSERT_EQ(r.GetRecordCount(), 4);
    EXPECT_STREQ(r.GetQuestion(1)->GetValueText(3, -1).GetText(), "ajout");
    EXPECT_STREQ(r.GetQuestion(1)->GetValueText(1, -1).GetText(), s.GetQuestion(1)->GetValueText(1, -1).GetText());
    // Neither single save touched record 2, so its text must still be found after both.
    EXPECT_STREQ(r.GetQuestion(1)->GetValueText(2, -1).GetText(), "texte 2");
}

TEST(HostileFiles, AnalysisProgramFilesShorterThanTheirCountAreRefused)
{
    TempFolder dir;
    File file(dir.File("a.que").c_str());
    Survey s;
    BuildTexts(s, 3);
    ASSERT_TRUE(s.WriteQuestionnaireFile(file, true));
    std::string answers = ReadBytes(dir.File("a.rep"));
    // The analysis program's header: its signature first, the count at 300.
    std::memset(answers.data(), 0, 320);
    answers[0] = 1;
    answers[1] = 6;
    // The file holds three records, so a count of 5 promises more than there is.
    std::uint16_t count = 5;
    std::memcpy(answers.data() + 300, &count, 2);
    WriteBytes(dir.File("a.rep"), answers);
    Survey r;
    EXPECT_EQ(r.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
    EXPECT_TRUE(r.answersRefused);
    EXPECT_EQ(r.GetRecordCount(), 0);
    // The count it gives holds: read as before.
    count = 3;
    // Nothing but the count changes from the refused file, so the count alone decides between the
    // two results.
    std::memcpy(answers.data() + 300, &count, 2);
    WriteBytes(dir.File("a.rep"), answers);
    // A new survey, so that the refusal noted in r plays no part.
    Survey again;
    EXPECT_EQ(again.ReadQuestionnaireFile(file, 0, false), SurveyReadResult::Read);
    EXPECT_FALSE(again.answersRefused);
    EXPECT_EQ(again.GetRecordCount(), 3);
}

} // namespace
