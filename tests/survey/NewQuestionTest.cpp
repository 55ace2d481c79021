/*
 * Pins how evidence levels, labels and a position count turn into a question type, and what the
 * question made from them contains. Most tests write that input straight into a NewQuestion; the
 * date pattern cases gather evidence from raw values with GuessTypeFromValue and copy it over. In
 * both cases DecideType runs before GetType or CreateQuestion is used. CreateQuestion also depends
 * on the Survey it is given, whose header version changes how a number is stored.
 */
#include "survey/NewQuestion.h"

#include "survey/Survey.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Levels are listed in the order date, number, closed, code, so {1, 2, 2, 1} has number and closed
// at 2.
struct Evidence
{
    int date, number, closed, code;
};

void Collect(NewQuestion& q, Evidence e, std::initializer_list<const char*> labels, int positions = 1)
{
    q.dateEvidence = e.date;
    q.numberEvidence = e.number;
    q.closedEvidence = e.closed;
    q.codeEvidence = e.code;
    for (const char* label : labels)
        q.AddLabel(label);
    q.SetPositions(positions);
}

TEST(NewQuestion, TypeFromEvidence)
{
    // {1, 2, 2, 1} gives a scale with the labels 1 to 5 but a number with 1, 2, 4, so the labels
    // weigh in the choice. {1, 1, 2, 1} is closed with one position and multiple with three.
    struct Case
    {
        Evidence e;
        std::initializer_list<const char*> labels;
        int positions;
        unsigned type;
    } cases[] = {
        {{2, 2, 2, 2}, {}, 1, TypeDate},
        {{1, 2, 2, 1}, {"1", "2", "3", "4", "5"}, 1, TypeScale},
        {{1, 2, 2, 1}, {"1", "2", "4"}, 1, TypeNumeric},
        {{1, 1, 2, 1}, {"a"}, 1, TypeClosed},
        {{1, 1, 2, 1}, {"a", "b"}, 3, TypeMultiple},
        {{1, 1, 1, 2}, {}, 1, TypeCode},
        {{1, 1, 1, 1}, {}, 1, TypeNumeric},
        {{0, 0, 1, 0}, {}, 1, TypeClosed},
        {{0, 0, 0, 0}, {}, 1, TypeText},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n++);
        NewQuestion q;
    Collect(q, c.e, c.labels, c.positions);
        q.DecideType(nullptr);
        EXPECT_EQ(q.GetType(), c.type);
    }
}

TEST(NewQuestion, LabelsSortedAsNumbersOrTexts)
{
    NewQuestion numbers;
    // Both halves add the same labels. Number evidence 2 sorts them by value, 1, 9, 10; evidence 1
    // sorts them as text, 1, 10, 9.
    Collect(numbers, {0, 2, 1, 0}, {"10", "9", "1"});
    numbers.DecideType(nullptr);
    EXPECT_STREQ(JoinStrings(numbers.GetLabels()).GetText(), "1 ; 9 ; 10");
    NewQuestion texts;
    Collect(texts, {0, 1, 1, 0}, {"10", "9", "1"});
    texts.DecideType(nullptr);
    EXPECT_STREQ(JoinStrings(texts.GetLabels()).GetText(), "1 ; 10 ; 9");
}

TEST(NewQuestion, CreatedQuestions)
{
    Survey s;
    s.GetHeader().Version = 4000;
    NewQuestion numeric;
    Collect(numeric, {0, 2, 0, 0}, {});
    numeric.DecideType(nullptr);
    std::unique_ptr<Question> n(numeric.CreateQuestion(s));
    EXPECT_EQ(n->GetRecord().TypeNombre, 3);
    // The version is read when the question is created: the same decided NewQuestion gives kind 3
    // under 4000 and kind 4 under 5000.
    s.GetHeader().Version = 5000;
    std::unique_ptr<Question> d(numeric.CreateQuestion(s));
    EXPECT_EQ(d->GetRecord().TypeNombre, 4);
    NewQuestion multiple;
    Collect(multiple, {0, 0, 2, 0}, {"b", "a"}, 2);
    multiple.DecideType(nullptr);
    std::unique_ptr<Question> m(multiple.CreateQuestion(s));
    EXPECT_EQ(m->GetType(), TypeMultiple);
    EXPECT_EQ(m->GetPositions(), 2);
    EXPECT_EQ(m->GetModalityCount(), 2);
    NewQuestion date;
    Collect(date, {1, 0, 0, 0}, {});
    date.dateEvidence = 2;
    date.dateFormat = "aaaa-mm-jj";
    date.DecideType(nullptr);
    std::unique_ptr<Question> t(date.CreateQuestion(s));
    EXPECT_STREQ(t->GetRecord().Format.Get(), "aaaa-mm-jj");
}

TEST(NewQuestion, DatesSeenGiveTheCreatedQuestionTheirPattern)
{
    struct Case
    {
        std::vector<const char*> values;
        const char* first;  // the first value, as the created question shows it
    };
    const Case cases[] = {
        {{"12/03/2020", "05/11/2021"}, "12/03/2020"},
        {{"12/03/20"}, "12/03/20"},
        {{"12/03/2020 10:30", "13/03/2020 11:00"}, "12/03/2020 10:30"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values[0]);
        Survey survey;
        NewQuestion made;
        // One candidates object serves all values of a case, so each value adjusts what the
        // earlier ones left.
        TypeCandidates candidates;
        for (const char* value : c.values)
            made.GuessTypeFromValue(value, candidates);
        made.dateEvidence = candidates.date;
        // The numeric candidate can go above 2, while the evidence used here stops at 2.
        made.numberEvidence = candidates.numeric >= 2 ? 2 : candidates.numeric;
        made.closedEvidence = candidates.closed;
        made.codeEvidence = candidates.code;
        made.DecideType(nullptr);
        std::unique_ptr<Question> q(made.CreateQuestion(survey));
        ASSERT_EQ(q->GetType(), static_cast<unsigned>(TypeDate));
        // The survey keeps the pointer, so the unique_ptr releases it afterwards and does not
        // delete a question still in use.
        survey.InsertQuestion(q.get(), -1);
        Question* shown = q.release();
        survey.SetRecordCount(1);
        // The text is parsed and then shown through the pattern, so "12/03/20" comes back
        // unchanged only with a two-digit year and no time.
        shown->SetValueText(0, c.values[0], -1);
        EXPECT_STREQ(shown->GetValueText(0, -1).GetText(), c.first);
    }
    // Reset forgets the pattern of the values looked at before.
    NewQuestion again;
    TypeCandidates candidates;
    again.GuessTypeFromValue("12/03/2020", candidates);
    again.Reset(nullptr);
    again.dateEvidence = 2;
    again.DecideType(nullptr);
    Survey survey;
    std::unique_ptr<Question> q(again.CreateQuestion(survey));
    EXPECT_STREQ(q->GetRecord().Format.Get(), "jj/mm/aa hh:mm") << "no date seen: the default pattern";
}

} // namespace
