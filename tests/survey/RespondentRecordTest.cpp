/*
 * Checks that a live RespondentRecord diverts an append on the survey to a private observation.
 * InsertRecord then returns the number just after the stored ones, and the usual calls with that
 * number reach the respondent's values, while the survey's count and stored observations stay as
 * they are. The private observation belongs to the thread, so several threads can use one number
 * at once. When the RespondentRecord ends, the number is invalid again until a real append takes
 * it.
 */
#include "survey/RespondentRecord.h"

#include "SurveyTestSupport.h"
#include "survey/Question.h"

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

namespace
{

using surveytest::AddQuestion;

// Copies the characters, so the result outlives a temporary String passed in.
std::string ToStd(const String& text) { return text.GetText(); }

// A survey of every kind of question with a few stored observations.
class RespondentRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddQuestion(survey, TypeClosed, "C", "un;deux;trois");
        Question* multiple = AddQuestion(survey, TypeMultiple, "M", "a;b;c;d");
        multiple->SetMaxAnswers(3);
        AddQuestion(survey, TypeNumeric, "N");
        AddQuestion(survey, TypeText, "T");
        AddQuestion(survey, TypeDate, "D");
        // No RespondentRecord exists yet, so these are real appends. Observation o stores the
        // number o, which the thread test relies on when it expects "1" in observation 1.
        for (int o = 0; o < 3; ++o)
        {
            survey.InsertRecord(o);
            survey.SetRecordFromText(o, Answers("deux", "b ; c", std::to_string(o), "stored"));
        }
    }

    static String Answers(const std::string& closed, const std::string& multiple, const std::string& number,
                          const std::string& text)
    {
        // Each answer ends with the character 1, in the order the questions were added. The
        // literal is split before the date because a hex escape takes every hex digit that follows
        // and would swallow the "01".
        return String((closed + "\x01" + multiple + "\x01" + number + "\x01" + text + "\x01" + "01/02/2024\x01").c_str());
    }

    Survey survey;
};

struct AnswerCase
{
    const char* closed;
    const char* multiple;
    const char* number;
    const char* text;
};

// The rows leave different answers empty and include a negative fraction, a number too large for
// 16 bits and a byte outside ASCII.
const AnswerCase AnswerCases[] = {
    {"un", "a ; d", "12", "premier"},
    {"trois", "", "-3.5", ""},
    {"", "c", "70000", "un texte plus long que les autres r\xE9ponses"},
};

// The respondent's observation reads back what a stored observation given
// the same answers reads, and the survey's own observations stay as they were.
TEST_F(RespondentRecordTest, ReadsAsAStoredObservationAndLeavesTheSurveyAlone)
{
    const String before = survey.GetRecordText(2);
    for (const AnswerCase& row : AnswerCases)
    {
        SCOPED_TRACE(row.number);
        const String answers = Answers(row.closed, row.multiple, row.number, row.text);
        String own;
        {
            // The inner scope ends the RespondentRecord before the second InsertRecord, which must
            // be a real append for the comparison to mean anything.
            RespondentRecord respondent(survey);
            const int o = survey.InsertRecord(survey.GetRecordCount());
            EXPECT_EQ(o, 3);
            EXPECT_EQ(survey.GetRecordCount(), 3) << "the survey's count is not changed";
            EXPECT_TRUE(survey.IsValidRecord(o));
            survey.SetRecordFromText(o, answers);
            // The status goes to the respondent's own header, so stored observation 2 still reads
            // 0.
            survey.GetRecordHeader(o).status = 2;
            own = survey.GetRecordText(o);
            EXPECT_EQ(survey.GetRecordStatus(o), 2);
            EXPECT_EQ(survey.GetRecordStatus(2), 0);
            EXPECT_FALSE(respondent.Overflowed());
            survey.DeleteRecord(o);
            EXPECT_FALSE(survey.IsValidRecord(o));
        }
        const int stored = survey.InsertRecord(survey.GetRecordCount());
        survey.SetRecordFromText(stored, answers);
        EXPECT_EQ(own, survey.GetRecordText(stored));
        // Removing the stored copy brings the survey back to three observations, so the next row
        // gets number 3 again.
        survey.DeleteRecord(stored);
        EXPECT_EQ(survey.GetRecordText(2), before);
    }
}

TEST_F(RespondentRecordTest, ItsObservationIsNoneOnceTheRecordEnds)
{
    int o = -1;
    {
        RespondentRecord respondent(survey);
        // -1 appends, as passing the current count does.
        o = survey.InsertRecord(-1);
        survey.GetQuestion(3)->SetValueText(o, "brouillon", -1);
        EXPECT_EQ(survey.GetQuestion(3)->FindRecordWithValue("brouillon", -1), -1)
            << "the respondent's text is not in the survey's lookup";
    }
    EXPECT_FALSE(survey.IsValidRecord(o));
    EXPECT_EQ(survey.GetRecordCount(), 3);
    // A real append now takes the number with fresh values.
    const int stored = survey.InsertRecord(-1);
    // The number is reused but not the values: "brouillon" was written under it and must not
    // appear.
    EXPECT_EQ(stored, o);
    EXPECT_EQ(survey.GetQuestion(3)->GetValueText(stored, -1), "");
}

TEST_F(RespondentRecordTest, ASecondAppendIsReportedAsOverflow)
{
    RespondentRecord respondent(survey);
    const int first = survey.InsertRecord(-1);
    EXPECT_FALSE(respondent.Overflowed());
    // There is room for one private observation. A second append returns the same number, and only
    // Overflowed tells the caller.
    EXPECT_EQ(survey.InsertRecord(-1), first);
    EXPECT_TRUE(respondent.Overflowed());
    EXPECT_EQ(survey.GetRecordCount(), 3);
}

// Threads answering the same survey at once each read only their own
// answers, under the same observation number, while the stored ones stay.
TEST_F(RespondentRecordTest, EachThreadSeesOnlyItsOwnObservation)
{
    constexpr int Threads = 6;
    constexpr int Rounds = 200;
    std::barrier meet(Threads);
    // Each thread writes only its own slot, so no lock is needed, and the slots are checked after
    // the join. A fault does not end the loop, since the barrier waits for all six threads in
    // every round.
    std::vector<std::string> faults(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round)
            {
                RespondentRecord respondent(survey);
                const int o = survey.InsertRecord(-1);
                // Rounds stay below 1000, so no two threads share a number: thread 2 in round 5
                // writes 2005.
                const std::string mine = std::to_string(t * 1000 + round);
                survey.GetQuestion(2)->SetValueText(o, mine.c_str(), -1);
                survey.GetQuestion(3)->SetValueText(o, ("r" + mine).c_str(), -1);
                // The code stays within the three categories, so threads 0 and 3 choose the same
                // one.
                survey.GetQuestion(0)->SetClosedAnswer(o, 1 + t % 3, -1);
                // Every thread has written before any reads back.
                meet.arrive_and_wait();
                if (ToStd(survey.GetQuestion(2)->GetValueText(o, -1)) != mine ||
                    ToStd(survey.GetQuestion(3)->GetValueText(o, -1)) != "r" + mine ||
                    survey.GetQuestion(0)->GetClosedAnswer(o, -1) != 1 + t % 3)
                    faults[t] = "another thread's answer in round " + std::to_string(round);
                if (ToStd(survey.GetQuestion(2)->GetValueText(1, -1)) != "1")
                    faults[t] = "a stored observation changed in round " + std::to_string(round);
                // Holds every thread until all have read, so none starts the next round and writes
                // while another is still checking.
                meet.arrive_and_wait();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(faults[t], "") << "thread " << t;
    EXPECT_EQ(survey.GetRecordCount(), 3);
}

} // namespace
