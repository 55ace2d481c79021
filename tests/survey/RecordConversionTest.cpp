/*
 * Checks the conversion between a Question and the fixed-size QuestionRecord, in both directions
 * and at the limits of its fields. ToRecord fills a record the caller provides, and SetFromRecord
 * rebuilds a question from one. The remaining tests cover what surrounds the questions in a
 * survey: finding and making names, splitting texts, groups, jumps, and guessing a type from
 * values. Guessing changes both the candidates and the question it is called on.
 */
#include "survey/Survey.h"

#include "SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

namespace
{

using surveytest::AddQuestion;

TEST(RecordConversion, ClosedCategoriesWithinTheRecordLimits)
{
    Survey survey;
    Question* empty = AddQuestion(survey, TypeClosed, "E");
    auto record = std::make_unique<QuestionRecord>();
    // A closed question without categories is written with the placeholder "..." and a count of 1,
    // not with an empty list.
    empty->ToRecord(*record, true);
    EXPECT_STREQ(record->Modalites.Get(), "...");
    EXPECT_EQ(record->NbModalites, 1);
    EXPECT_EQ(record->Type, 1);

    Question* many = AddQuestion(survey, TypeScale, "M");
    Strings labels;
    // The record counts at most 255 categories, so the 300 labels are cut.
    for (int i = 0; i < 300; i++)
        labels.Add(("c" + std::to_string(i)).c_str());
    many->SetModalities(labels);
    many->ToRecord(*record, true);
    EXPECT_EQ(record->NbModalites, 255);
    EXPECT_EQ(record->Type, 5);

    Question* wide = AddQuestion(survey, TypeClosed, "W");
    Strings one;
    // Each label is cut by itself at 511 characters, so the long first one does not push out "b".
    one.Add(std::string(600, 'x').c_str());
    one.Add("b");
    wide->SetModalities(one);
    wide->ToRecord(*record, true);
    EXPECT_EQ(std::string(record->Modalites.Get()), std::string(511, 'x') + " ; b");

    Question* named = AddQuestion(survey, TypeNumeric, std::string(45, 'n').c_str());
    named->GetRecord().VariableAutomatique.Set("AUTRE");
    named->GetRecord().Restriction.emplace();
    // The record still holds the categories of the previous question, so the empty Modalites below
    // shows that old content is cleared. The name is cut from 45 to 40 characters.
    named->ToRecord(*record, false);
    EXPECT_EQ(std::string(record->Variable.Get()), std::string(40, 'n'));
    EXPECT_STREQ(record->Modalites.Get(), "");
    EXPECT_EQ(record->Attributs & 0x20, 0);
    EXPECT_EQ(record->Attributs & 0x40, 0x40);
    EXPECT_EQ(record->Attributs & 0x100, 0x100);
    EXPECT_EQ(record->Type, 4);
}

TEST(RecordConversion, FromRecord)
{
    Survey survey;
    survey.SetRecordCount(3);
    auto record = std::make_unique<QuestionRecord>();
    SetQuestionRecordDefaults(*record);
    record->Type = 3;
    record->MaxReponses = 4;
    record->Variable.Set("RANG");
    // Of two equal categories the later one is kept, so the list becomes b, a, c.
    record->Modalites.Set("a ; b ; a ; c");
    Question q(&survey);
    q.SetFromRecord(*record);
    EXPECT_EQ(q.GetType(), TypeOrdered);
    EXPECT_EQ(q.GetPositions(), 4);
    EXPECT_EQ(q.GetName(), "RANG");
    EXPECT_EQ(JoinStrings(q.GetOwnModalities()), "b ; a ; c");
    // Last observation, last category and last position: this works only if the values were sized
    // for three observations and four positions.
    q.SetClosedAnswer(2, 3, 3);
    EXPECT_EQ(q.GetClosedAnswer(2, 3), 3);

    record->Type = 8;
    // The same question is filled again. A date has one position whatever the record says, and the
    // stored maximum is capped as well.
    record->MaxReponses = 1 << 30;
    q.SetFromRecord(*record);
    EXPECT_EQ(q.GetType(), TypeDate);
    EXPECT_STREQ(q.GetRecord().Format.Get(), "jj/mm/aaaa");
    EXPECT_EQ(q.GetPositions(), 1);
    EXPECT_EQ(q.GetRecord().MaxReponses, MaxAnswerPositions) << "a damaged count cannot size the values";
}

TEST(RecordConversion, FindQuestionAndUniqueNames)
{
    Survey survey;
    Question* age = AddQuestion(survey, TypeNumeric, "Age");
    AddQuestion(survey, TypeNumeric, "Q1");
    AddQuestion(survey, TypeNumeric, "Q2");
    AddQuestion(survey, TypeNumeric, "123");
    EXPECT_EQ(survey.FindQuestion("age"), age);
    // A number in front must match the question's place, counted from 1. Age is first, so "1. AGE"
    // finds it and "2. Age" does not.
    EXPECT_EQ(survey.FindQuestion("1. AGE"), age);
    EXPECT_EQ(survey.FindQuestion("2. Age"), nullptr);
    // A taken name has its final number raised until it is free: Q1 and Q2 exist, so Q1 gives Q3,
    // and a start of 5 gives Q6. "123" has no text before its digits and falls back to VARIABLE_1.
    // The ignored question may keep its own name, and a dot becomes a dash.
    struct Case
    {
        const char* base;
        int start;
        const Question* ignore;
        const char* expected;
    } cases[] = {
        {"Libre", 0, nullptr, "Libre"},
        {"Q1", 0, nullptr, "Q3"},
        {"Q1", 5, nullptr, "Q6"},
        {"123", 0, nullptr, "VARIABLE_1"},
        {"Age", 0, age, "Age"},
        {"a.b", 0, nullptr, "a-b"},
        {"", 0, nullptr, "VARIABLE_1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(survey.MakeUniqueQuestionName(c.base, c.start, c.ignore), c.expected);
    }
}

TEST(RecordConversion, TextHelpers)
{
    EXPECT_EQ(GetNumberedLine("1=a\r\n2=b", 2), "b");
    EXPECT_EQ(GetNumberedLine("1=a\r\n2=b", 3), "");
    // The number before '=' selects the line, not its place in the text.
    EXPECT_EQ(GetNumberedLine("sans\n3=c", 3), "c");
    // Line ends and tabs separate categories, and of labels differing only in case the first
    // spelling stays.
    EXPECT_EQ(NormalizeModalitiesText("Oui\r\noui\tNon"), "Oui ; Non");
    EXPECT_EQ(NormalizeModalitiesText("a\rb\nc;;"), "a ; b ; c");
    Strings none;
    EXPECT_EQ(JoinStrings(none), "");
}

TEST(RecordConversion, GroupsAndJumps)
{
    Survey survey;
    Question* a = AddQuestion(survey, TypeClosed, "A", "x;y");
    Question* b = AddQuestion(survey, TypeClosed, "B", "x;y");
    Question* c = AddQuestion(survey, TypeNumeric, "C");
    grouperec g;
    // The group lists its questions by index, so 0 and 1 are A and B.
    g.NbCriteres = 2;
    g.Criteres[0] = 0;
    g.Criteres[1] = 1;
    survey.GetHeader().groups.push_back(g);
    EXPECT_NE(survey.FindGroupOfQuestion(b, false), nullptr);
    // With true, only the first question of a group finds it, so B gets nothing and A does.
    EXPECT_EQ(survey.FindGroupOfQuestion(b, true), nullptr);
    EXPECT_NE(survey.FindGroupOfQuestion(a, true), nullptr);
    EXPECT_EQ(survey.FindGroupOfQuestion(c, false), nullptr);
    b->SetLabel("Satisfaction : Accueil : Oui");
    EXPECT_EQ(b->GetGroupColumnLabel(), "Oui");
    EXPECT_EQ(b->GetGroupRowLabel(), "Accueil");
    EXPECT_EQ(c->GetGroupColumnLabel(), "");

    JumpRecord single;
    single.Depart = 0;
    FilterCondition cond;
    cond.Variable = 0;
    single.condition.conditions.push_back(cond);
    // The copy also starts at question 0 but tests question 1, so GetJumpsFrom returns it and
    // GetSingleConditionJumps then drops it from the same list.
    JumpRecord other = single;
    other.condition.conditions[0].Variable = 1;
    JumpRecord elsewhere = single;
    elsewhere.Depart = 2;
    survey.GetHeader().jumps = {single, other, elsewhere};
    std::vector<const JumpRecord*> jumps;
    survey.GetJumpsFrom(a, jumps);
    EXPECT_EQ(jumps.size(), 2u);
    std::vector<const FilterCondition*> conditions;
    survey.GetSingleConditionJumps(a, jumps, conditions);
    ASSERT_EQ(jumps.size(), 1u);
    // The results point into the header's own jumps, so they hold only while that vector is not
    // changed.
    EXPECT_EQ(jumps[0], &survey.GetHeader().jumps[0]);
    EXPECT_EQ(conditions.size(), 1u);
}

} // namespace

namespace
{

TEST(RecordConversion, GuessingTypesFromValues)
{
    // A fraction raises numeric to 3 and it stays there in either order, while whole numbers alone
    // give 2. Length matters for a code: 12 characters keep it possible and 14 rule it out. An
    // empty value leaves everything at 1.
    struct Case
    {
        std::vector<const char*> values;
        TypeCandidates expected;
    } cases[] = {
        {{"1", "2.5"}, {0, 3, 1, 2}},
        {{"2.5", "1"}, {0, 3, 1, 2}},
        {{"12"}, {0, 2, 1, 2}},
        {{"oui", "non", "oui"}, {0, 0, 2, 2}},
        {{"quatorze carac"}, {0, 0, 1, 0}},
        {{"douze caract"}, {0, 0, 1, 2}},
        {{"25/12/2024"}, {2, 0, 1, 2}},
        {{""}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.values[0]);
        Survey survey;
        Question* q = AddQuestion(survey, TypeClosed, "NEW");
        TypeCandidates t;
        for (const char* v : c.values)
            q->GuessTypeFromValue(v, t);
        EXPECT_EQ(t.date, c.expected.date);
        EXPECT_EQ(t.numeric, c.expected.numeric);
        // Closed is only compared as possible or not, so the 1 or 2 in the table makes no
        // difference.
        EXPECT_EQ(t.closed != 0, c.expected.closed != 0);
        EXPECT_EQ(t.code, c.expected.code);
    }
    Survey survey;
    Question* q = AddQuestion(survey, TypeClosed, "NEW");
    TypeCandidates t;
    // The value splits into three answers, so the question itself grows to three categories and a
    // maximum of three answers.
    q->GuessTypeFromValue("a ; b ; c", t);
    EXPECT_EQ(q->GetRecord().MaxReponses, 3);
    EXPECT_EQ(q->GetModalityCount(), 3);
    q->GuessTypeFromValue(std::string(600, 'x').c_str(), t);
    EXPECT_EQ(t.closed, 0) << "a category beyond 511 characters rules the closed type out";
}

} // namespace
