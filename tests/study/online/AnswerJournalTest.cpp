#include "study/online/AnswerJournal.h"

#include "core/text/StdString.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "tests/study/StudyTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

using namespace studytest;

namespace
{

// A survey of every kind of answer the journal carries: closed, multiple,
// numeric, text (open answers), code and date; records answers records.
std::unique_ptr<DBase> JournalSurvey(int records)
{
    auto survey = std::make_unique<DBase>(File("journal.que"), "test");
    AddQuestion(*survey, TypeClosed, "Colour", "a;b;c;d");
    AddQuestion(*survey, TypeMultiple, "Fruits", "a;b;c", 3);
    AddQuestion(*survey, TypeNumeric, "Age");
    AddQuestion(*survey, TypeText, "Opinion");
    AddQuestion(*survey, TypeCode, "Postal");
    AddQuestion(*survey, TypeDate, "When");
    AddQuestion(*survey, TypeText, "Other");
    survey->SetRecordCount(records);
    return survey;
}

void FillRecord(Survey& survey, int o, int seed)
{
    const std::string n = std::to_string(seed);
    survey.GetQuestion(0)->SetValueText(o, FromStdString(std::to_string(seed % 4 + 1)), -1);
    survey.GetQuestion(1)->SetValueText(o, FromStdString(std::to_string(seed % 3 + 1)), -1);
    survey.GetQuestion(2)->SetValueText(o, FromStdString(n), -1);
    survey.GetQuestion(3)->SetValueText(o, FromStdString("avis " + n + " | avec \xE9t\xE9"), -1);
    survey.GetQuestion(4)->SetValueText(o, FromStdString("F" + std::to_string(seed % 10)), -1);
    survey.GetQuestion(5)->SetValueText(o, String("12/05/2024"), -1);
    survey.GetQuestion(6)->SetValueText(o, FromStdString(seed % 2 == 0 ? std::string() : "autre " + n), -1);
    survey.GetRecordHeader(o).status = static_cast<std::uint8_t>(seed % 256);
    survey.GetRecordHeader(o).flag = static_cast<std::int16_t>(seed);
}

std::string RecordOf(Survey& survey, int o)
{
    std::string text;
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        text += ToStdString(survey.GetQuestion(q)->GetValueText(o, -1)) + "\x01";
    return text + std::to_string(survey.GetRecordHeader(o).status) + "/" +
           std::to_string(survey.GetRecordHeader(o).flag);
}

class AnswerJournalTest : public ::testing::Test
{
protected:
    AnswerJournalTest() : path(TestFolder("answer_journal") + "/journal.jnl") { std::filesystem::remove(path); }

    std::string path;
};

TEST_F(AnswerJournalTest, NamedAfterTheQuestionnaire)
{
    EXPECT_EQ(AnswerJournal::PathFor("/d/etude.que"), "/d/etude.jnl");
    EXPECT_EQ(AnswerJournal::PathFor("/d.x/etude"), "/d.x/etude.jnl");
}

// Changed and new observations, each appended when stored, read back into the
// survey as the answer files had it: every answer, open answers and header.
TEST_F(AnswerJournalTest, ReplayGivesBackEveryStoredObservation)
{
    std::unique_ptr<DBase> served = JournalSurvey(3);
    for (int o = 0; o < 3; ++o)
        FillRecord(*served, o, o);
    std::unique_ptr<DBase> onDisk = JournalSurvey(3);
    for (int o = 0; o < 3; ++o)
        FillRecord(*onDisk, o, o);
    {
        AnswerJournal journal(path);
        ASSERT_TRUE(journal.Open(*served));
        FillRecord(*served, 1, 41);
        std::uint64_t last = journal.Append(*served, 1);
        for (int n = 0; n < 5; ++n)
        {
            const int o = served->InsertRecord(-1);
            FillRecord(*served, o, 100 + n);
            last = journal.Append(*served, o);
        }
        FillRecord(*served, 4, 7); // stored twice: the later entry wins
        last = journal.Append(*served, 4);
        ASSERT_NE(last, 0u);
        EXPECT_TRUE(journal.WaitDurable(last));
    }
    EXPECT_EQ(AnswerJournal::Replay(path, *onDisk), 7);
    ASSERT_EQ(onDisk->GetRecordCount(), served->GetRecordCount());
    for (int o = 0; o < served->GetRecordCount(); ++o)
        EXPECT_EQ(RecordOf(*onDisk, o), RecordOf(*served, o)) << o;
    // A second replay changes nothing: the entries name their places.
    EXPECT_EQ(AnswerJournal::Replay(path, *onDisk), 7);
    EXPECT_EQ(onDisk->GetRecordCount(), served->GetRecordCount());
    // Over answers that lack observations before an entry's place, the entry
    // still comes back; the observations it skips over come empty.
    std::unique_ptr<DBase> shorter = JournalSurvey(0);
    const std::unique_ptr<DBase> blank = JournalSurvey(1);
    EXPECT_EQ(AnswerJournal::Replay(path, *shorter), 7);
    ASSERT_EQ(shorter->GetRecordCount(), served->GetRecordCount());
    EXPECT_EQ(RecordOf(*shorter, 0), RecordOf(*blank, 0));
    EXPECT_EQ(RecordOf(*shorter, 2), RecordOf(*blank, 0));
    for (int o : {1, 3, 4, 5, 6, 7})
        EXPECT_EQ(RecordOf(*shorter, o), RecordOf(*served, o)) << o;
}

// A file cut anywhere (the process killed while writing) replays exactly the
// entries that are whole before the cut, and never more.
TEST_F(AnswerJournalTest, ATornEndReplaysTheWholeEntriesBeforeIt)
{
    std::unique_ptr<DBase> served = JournalSurvey(0);
    std::vector<std::uintmax_t> ends;
    {
        AnswerJournal journal(path);
        ASSERT_TRUE(journal.Open(*served));
        ends.push_back(std::filesystem::file_size(path));
        for (int n = 0; n < 4; ++n)
        {
            const int o = served->InsertRecord(-1);
            FillRecord(*served, o, n);
            ASSERT_NE(journal.Append(*served, o), 0u);
            ends.push_back(std::filesystem::file_size(path));
        }
    }
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(whole.size(), ends.back());
    const std::string cut = path + ".cut";
    // Every few bytes, and every byte around the ends of the head and the entries.
    std::set<std::size_t> sizes;
    for (std::size_t size = 0; size <= whole.size(); size += 7)
        sizes.insert(size);
    for (const std::uintmax_t end : ends)
        for (std::size_t near = end > 3 ? static_cast<std::size_t>(end) - 3 : 0; near <= end + 3; ++near)
            if (near <= whole.size())
                sizes.insert(near);
    for (const std::size_t size : sizes)
    {
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(size));
        int expected = 0;
        while (expected + 1 < static_cast<int>(ends.size()) && ends[static_cast<std::size_t>(expected) + 1] <= size)
            ++expected;
        std::unique_ptr<DBase> onDisk = JournalSurvey(0);
        const int replayed = AnswerJournal::Replay(cut, *onDisk);
        if (size < ends.front())
        {
            EXPECT_LE(replayed, 0) << size;
            continue;
        }
        ASSERT_EQ(replayed, expected) << size;
        ASSERT_EQ(onDisk->GetRecordCount(), expected) << size;
        for (int o = 0; o < expected; ++o)
            EXPECT_EQ(RecordOf(*onDisk, o), RecordOf(*served, o)) << size;
    }
    // A scrambled byte inside an entry ends the replay there too.
    std::string scrambled = whole;
    scrambled[static_cast<std::size_t>(ends[2]) + 20] ^= 0x5A;
    std::ofstream(cut, std::ios::binary | std::ios::trunc).write(scrambled.data(),
                                                                 static_cast<std::streamsize>(scrambled.size()));
    std::unique_ptr<DBase> onDisk = JournalSurvey(0);
    EXPECT_EQ(AnswerJournal::Replay(cut, *onDisk), 2);
}

// Entries written for another record layout are not applied.
TEST_F(AnswerJournalTest, AnotherLayoutIsRefused)
{
    std::unique_ptr<DBase> served = JournalSurvey(1);
    FillRecord(*served, 0, 3);
    {
        AnswerJournal journal(path);
        ASSERT_NE(journal.Append(*served, 0), 0u);
    }
    std::unique_ptr<DBase> other = JournalSurvey(1);
    AddQuestion(*other, TypeNumeric, "Added");
    const std::string before = RecordOf(*other, 0);
    EXPECT_EQ(AnswerJournal::Replay(path, *other), -1);
    EXPECT_EQ(RecordOf(*other, 0), before);
}

// Once the answer files hold everything, the journal starts over: nothing is
// replayed, and whoever waited on an entry hears it is durable.
TEST_F(AnswerJournalTest, AResetEmptiesTheJournalAndAnswersTheWaiters)
{
    std::unique_ptr<DBase> served = JournalSurvey(2);
    FillRecord(*served, 0, 1);
    FillRecord(*served, 1, 2);
    AnswerJournal journal(path);
    const std::uint64_t first = journal.Append(*served, 0);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(journal.Reset(*served));
    std::atomic<int> told{0};
    journal.WhenDurable(first, [&told](bool durable) { told = durable ? 1 : -1; });
    EXPECT_EQ(told, 1);
    std::unique_ptr<DBase> onDisk = JournalSurvey(2);
    EXPECT_EQ(AnswerJournal::Replay(path, *onDisk), 0);
    EXPECT_FALSE(AnswerJournal::HoldsEntries(path));
    // The journal goes on after the cut.
    const std::uint64_t second = journal.Append(*served, 1);
    EXPECT_GT(second, first);
    EXPECT_TRUE(journal.WaitDurable(second));
    EXPECT_TRUE(AnswerJournal::HoldsEntries(path));
    EXPECT_EQ(AnswerJournal::Replay(path, *onDisk), 1);
    EXPECT_EQ(RecordOf(*onDisk, 1), RecordOf(*served, 1));
    // A ticket of a failed append is never durable.
    EXPECT_FALSE(journal.WaitDurable(0));
}

} // namespace
