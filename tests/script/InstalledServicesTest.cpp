// The libraries below the script as a program runs them: the services that
// InstallScriptServices puts in place, and the pattern matching of core/text,
// with no test double anywhere.
#include "script/ScriptServices.h"

#include "core/MissingValue.h"
#include "survey/files/Dictionary.h"
#include "survey/Question.h"
#include "survey/Survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class InstalledServicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    Question* Add(unsigned type, const char* name)
    {
        auto* q = new Question(&survey);
        q->SetNameText(name);
        q->SetType(type);
        survey.InsertQuestion(q, -1);
        return q;
    }

    static FilterCondition Condition(int variable, const char* list)
    {
        FilterCondition c;
        c.Operateur = -1;
        c.Variable = variable;
        c.Compris = 1;
        c.Rang = 0;
        c.BorneInf = c.BorneSup = UnsetNumber;
        c.Parmi.Set(list);
        return c;
    }

    // Which records hold the condition, as "0110".
    std::string Holding(const FilterCondition& c) const
    {
        std::string out;
        for (int o = 0; o < survey.GetRecordCount(); o++)
            out += survey.ConditionMatches(c, o) ? '1' : '0';
        return out;
    }

    Survey survey;
};

TEST_F(InstalledServicesTest, TextConditions)
{
    Add(TypeText, "T");
    const char* answers[] = {"le chat noir", "Chaton", "un chien", ""};
    survey.SetRecordCount(4);
    for (int o = 0; o < 4; o++)
        survey.GetQuestion(0)->SetValueText(o, answers[o], -1);
    struct Case
    {
        const char* list;
        int wholeWords;
        const char* holding;
    } cases[] = {
        {"chat.*", 0, "0100"},       // one pattern: the whole answer, case ignored
        {"*", 0, "1111"},
        {"le chat noir", 0, "1000"}, // plain text: equal answers
        {"chat;chien", 0, "1110"},   // a list: anywhere in the answer
        {"chat;chien", 1, "1010"},   // a list of whole words
        {"ch[a-z]+n", 1, "0110"},    // a pattern that must cover a whole word
        {"(", 0, "0000"},            // a pattern that does not compile matches nothing
        {"", 0, "0001"},             // an empty list: no answer
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.list) + (c.wholeWords ? " (words)" : ""));
        FilterCondition condition = Condition(0, c.list);
        condition.Rang = c.wholeWords;
        EXPECT_EQ(Holding(condition), c.holding);
    }
}

TEST_F(InstalledServicesTest, NumericParmiLists)
{
    Question* q = Add(TypeNumeric, "N");
    const double values[] = {1, 15, 20, 30, 45, -2};
    survey.SetRecordCount(7); // the last record has no answer
    for (int o = 0; o < 6; o++)
        q->SetNumericValue(o, values[o], -1);
    struct Case
    {
        const char* list;
        const char* holding;
    } cases[] = {
        {"1;45", "1000100"},
        {"10-20", "0100000"},      // lower included, upper excluded
        {"[10-20]", "0110000"},
        {"]15-30]", "0011000"},
        {"40-*", "0000100"},       // an open end
        {"-5--1", "0000010"},      // a negative lower bound
        {"1;x", "0000000"},        // one bad element spoils the list
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        FilterCondition condition = Condition(0, c.list);
        condition.Numerique = 1;
        EXPECT_EQ(Holding(condition), c.holding);
    }
}

TEST_F(InstalledServicesTest, AnswersOfAQuestionWithAFormat)
{
    survey.GetHeader().Version = 5000;
    Question* q = Add(TypeCode, "C");
    survey.SetRecordCount(1);
    q->GetRecord().Format.Set("[A-Z]{2}[0-9]{3}");
    struct Case
    {
        const char* answer;
        bool accepted;
    } cases[] = {{"AB123", true}, {"ab123", true}, {"AB1234", false}, {"A1234", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        String message = q->ValidateValueText(0, String(c.answer), -1, true, nullptr);
        EXPECT_EQ(message.IsEmpty(), c.accepted) << message.ToUTF8().GetText();
    }
}

TEST_F(InstalledServicesTest, DictionaryPatternKeys)
{
    Dictionary d(String("Rouge=rouge.*\tvermillon\nBleu=bleu(et|s)?\n"), false);
    struct Case
    {
        const char* token;
        const char* after; // unchanged when no key matches
    } cases[] = {
        {"rougeoyant", "Rouge"}, {"VERMILLON", "Rouge"}, {"bleuet", "Bleu"}, {"bleus", "Bleu"}, {"bleuâtre", "bleuâtre"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.token);
        String token(c.token);
        EXPECT_EQ(d.MatchToken(token), std::string(c.token) != c.after);
        EXPECT_STREQ(token.GetText(), c.after);
    }
}

} // namespace
