#include "study/online/PostedQuestions.h"

#include "core/text/StdString.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace studytest;

namespace
{

// V1 single closed "a;b;c;d", V2 multiple of 3 positions, V3 ordered of 2,
// V4 numeric, V5 text, V6 code, V7 date, V8 a closed question named "id".
class PostedFieldsTest : public ::testing::Test
{
protected:
    PostedFieldsTest()
    {
        const File file((TestFolder("posted_fields") + "/posted.que").c_str());
        auto database = std::make_unique<DBase>(file, "test");
        database->SetDatabaseFile(file);
        AddQuestion(*database, TypeClosed, "Colour", "a;b;c;d");
        AddQuestion(*database, TypeMultiple, "Fruits", "a;b;c", 3);
        AddQuestion(*database, TypeOrdered, "Rank", "a;b;c", 2);
        AddQuestion(*database, TypeNumeric, "Age");
        AddQuestion(*database, TypeText, "Name");
        AddQuestion(*database, TypeCode, "Code");
        AddQuestion(*database, TypeDate, "When");
        AddQuestion(*database, TypeClosed, "id", "x;y");
        study.SetDatabase(std::move(database));
        study.id = "ABC123";
    }

    Survey& survey() { return *study.GetSurvey(); }
    std::string Shown(int n, int o)
    {
        const Question& q = *survey().GetQuestion(n - 1);
        std::string out = ToStdString(q.GetValueText(o, -1));
        if (q.IsClosed())
            for (int p = 0; p < q.GetPositions(); p++)
                out += "|" + std::to_string(q.GetClosedAnswer(o, p));
        return out;
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    Study study;
};

// A posted value lands as the survey stores its text, whether or not it is
// plain digits, over an observation that held answers before.
TEST_F(PostedFieldsTest, PostedValuesAreStoredAsTheirTexts)
{
    const std::vector<std::string> values = {"0",   "1",  "3",   "4",         "5",          "007", "2;3", " 2",
                                             "+2",  "2.0", "",   "123456789", "1234567890", "12a", "b",   "-1",
                                             "2 3", "1;1", "31", "01012000",  "999999999", "9999999999"};
    for (int n = 1; n <= 7; n++)
    {
        for (const std::string& value : values)
        {
            SCOPED_TRACE("question " + std::to_string(n) + ", value \"" + value + "\"");
            const int posted = survey().InsertRecord(survey().GetRecordCount());
            const int direct = survey().InsertRecord(survey().GetRecordCount());
            Question& q = *survey().GetQuestion(n - 1);
            for (int o : {posted, direct})
            {
                if (q.IsClosed())
                    q.SetClosedAnswer(o, 2, 0);
                else
                    q.SetValueText(o, q.GetType() == TypeDate ? "01/01/2000" : "17", -1);
                ASSERT_FALSE(q.IsMissing(o, false));
            }
            StudyRequest request;
            request.parameters.Add("v" + std::to_string(n), value, false);
            study.ApplyRequestFields(request, posted, false, false);
            if (q.IsClosed())
                q.SetClosedAnswersText(direct, String(value.c_str()), true);
            else
                q.SetValueText(direct, String(value.c_str()), -1);
            EXPECT_EQ(Shown(n, posted), Shown(n, direct));
        }
    }
}

// Appending closed answers goes on after those already there.
TEST_F(PostedFieldsTest, AppendedCodesFollowTheAnsweredPositions)
{
    const int o = survey().InsertRecord(0);
    survey().GetQuestion(1)->SetClosedAnswer(o, 3, 0);
    StudyRequest request;
    request.parameters.Add("v2", "1", false);
    study.ApplyRequestFields(request, o, true, false);
    EXPECT_EQ(Shown(2, o), ToStdString(survey().GetQuestion(1)->GetValueText(o, -1)) + "|3|1|0");
}

// Each box of a multiple question comes as a field of the question's name:
// every one is kept, in the order posted, each code once, up to the places
// the question has. A single question keeps its first answer.
TEST_F(PostedFieldsTest, RepeatedFieldsOfAClosedQuestionAreAllKept)
{
    const struct
    {
        const char* fields;
        int question;
        std::vector<int> codes;
    } cases[] = {
        {"v2=1&v2=3", 2, {1, 3}},
        {"v2=3&v2=1", 2, {3, 1}},
        {"v2=1&v2=2&v2=3", 2, {1, 2, 3}},
        {"v2=1&v2=1", 2, {1}},
        {"v2=1;3&v2=2", 2, {1, 3, 2}},
        {"v2=2&v2=1;2", 2, {2, 1}},
        {"Fruits=2&v2=c", 2, {2, 3}},
        {"v2=1&v5=x&v2=2", 2, {1, 2}},
        {"v2=9&v2=2", 2, {2}},
        {"v2=&v2=3", 2, {3}},
        {"v3=2&v3=1&v3=3", 3, {2, 1}},
        {"v1=2&v1=3", 1, {2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        String previous;
        String message;
        const int o = study.SaveAnswersRequest(StudyRequest::FromText(c.fields), AnswerSaveOptions(), previous, message);
        ASSERT_GE(o, 0);
        const Question& q = *survey().GetQuestion(c.question - 1);
        std::vector<int> codes;
        for (int p = 0; p < q.GetPositions(); p++)
            if (const int code = q.GetClosedAnswer(o, p))
                codes.push_back(code);
        EXPECT_EQ(codes, c.codes);
    }
}

// A post that ticks more boxes than a question takes is told apart from one
// that fits, whatever way the codes come.
TEST_F(PostedFieldsTest, OverfilledClosedQuestionsAreFound)
{
    const struct
    {
        const char* fields;
        int overfilled; // question number, 0 none
    } cases[] = {
        {"v2=1&v2=2&v2=3", 0},
        {"v3=1&v3=2", 0},
        {"v3=1&v3=2&v3=3", 3},
        {"v3=1;2;3", 3},
        {"v3=1&v3=1&v3=2", 0},
        {"v3=1&v3=2&v3=9", 0},
        {"v1=1&v1=2", 1},
        {"v1=1&v4=5&v5=a&v5=b", 0},
        {"Rank=a&v3=b&v3=c", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        const Question* found = FindOverfilledQuestion(survey(), StudyRequest::FromText(c.fields).parameters);
        EXPECT_EQ(found, c.overfilled == 0 ? nullptr : survey().GetQuestion(c.overfilled - 1));
    }
}

// One lookup kept over many requests follows fields whose place or name
// changes from one request to the next.
TEST_F(PostedFieldsTest, RememberedQuestionsFollowTheFieldsOfEachRequest)
{
    PostedQuestions questions(survey());
    AnswerSaveOptions options;
    options.questions = &questions;
    struct Case
    {
        const char* fields;
        const char* colour;
        const char* age;
        const char* id;
    };
    const Case cases[] = {
        {"v1=1&v4=5&id=2", "a", "5", "y"},
        {"v4=6&v1=2&id=1", "b", "6", "x"},
        {"Age=7&Colour=3", "c", "7", ""},
        {"nothing=1&v4=8&ID=2", "", "8", "y"},
        {"v1=4", "d", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        String previous;
        String message;
        const int o = study.SaveAnswersRequest(StudyRequest::FromText(c.fields), options, previous, message);
        ASSERT_GE(o, 0);
        EXPECT_EQ(ToStdString(survey().GetQuestion(0)->GetValueText(o, -1)), c.colour);
        EXPECT_EQ(ToStdString(survey().GetQuestion(3)->GetValueText(o, -1)), c.age);
        EXPECT_EQ(ToStdString(survey().GetQuestion(7)->GetValueText(o, -1)), c.id);
    }
    EXPECT_EQ(questions.Find(0, "v8").question, survey().GetQuestion(7));
    EXPECT_EQ(questions.Find(0, "v9").question, nullptr);
    EXPECT_EQ(questions.Find(0, "fruits").question, survey().GetQuestion(1));
}

} // namespace
