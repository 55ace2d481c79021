/*
 * Builds small surveys in memory, sets limits on a question's record and compares what
 * ValidateValueText answers with the exact French message expected. An empty message means the
 * text is accepted. The calls pass through one helper that turns the result into a std::string,
 * except for the mail rule, which is also tried directly. Where a table of cases is used, its rows
 * share one question, so a limit set for one row stays until the next sets it again.
 */
#include "survey/Question.h"

#include "core/MissingValue.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

using surveytest::AddQuestion;

namespace
{

// The defaults ask about observation 0 at position -1; the test of an ordered question passes a
// rank instead. With bounds false, the numeric range and the length of a code are not checked.
std::string Check(const Question& q, const char* text, int o = 0, int p = -1, bool bounds = true)
{
    return q.ValidateValueText(o, Literal(text), p, bounds, nullptr).ToUTF8().GetText();
}

TEST(AnswerValidation, SeveralAnswers)
{
    Survey s;
    Question* q = AddQuestion(s, TypeMultiple, "m", "a;b;c;d");
    q->GetRecord().MinReponses = 2;
    q->SetMaxAnswers(3);
    s.SetRecordCount(1);
    // An empty text passes although two answers are the minimum. One label falls short of 2 and
    // four exceed 3, while "a;x" has the right count but names no label. "a;B" passes because
    // labels are matched without regard to case.
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {{"", ""},
                 {"a", "Cocher 2 cases au minimum"},
                 {"a;b;c;d", "Cocher 3 cases au maximum"},
                 {"a;x", "Modalité incorrecte."},
                 {"a;B", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Check(*q, c.text), c.message);
    }
}

TEST(AnswerValidation, RanksOfAnOrderedQuestion)
{
    Survey s;
    Question* q = AddQuestion(s, TypeOrdered, "o", "a;b;c");
    q->SetMaxAnswers(3);
    s.SetRecordCount(1);
    // Observation 0 now holds code 1 ("a") at rank 0. Rank 2 is then refused because rank 1 is
    // still empty, and "a" is refused at rank 1 because it is already ranked; "b" at rank 1 breaks
    // neither rule.
    q->SetClosedAnswer(0, 1, 0);
    EXPECT_EQ(Check(*q, "b", 0, 2), "Rang incorrect.");
    EXPECT_EQ(Check(*q, "a", 0, 1), "Modalité incorrecte.");
    EXPECT_EQ(Check(*q, "b", 0, 1), "");
}

TEST(AnswerValidation, ClosedAndText)
{
    Survey s;
    Question* c = AddQuestion(s, TypeClosed, "c", "Oui;Non");
    Question* t = AddQuestion(s, TypeText, "t");
    s.SetRecordCount(1);
    // The label is "Oui": a closed answer, too, is matched whatever its case.
    EXPECT_EQ(Check(*c, "oui"), "");
    EXPECT_EQ(Check(*c, "Peut-être"), "Modalité incorrecte.");
    EXPECT_EQ(Check(*t, "a*b"), "Le caractère '*' est illégal.");
    EXPECT_EQ(Check(*t, "a|b"), "Le caractère '|' est illégal.");
    EXPECT_EQ(Check(*t, "ab"), "");
}

TEST(AnswerValidation, Numbers)
{
    Survey s;
    Question* q = AddQuestion(s, TypeNumeric, "n");
    s.SetRecordCount(1);
    struct Case
    {
        int kind;
        // 32767 on one side means no limit there: with 32767 and 10 only the upper limit is
        // checked and named in the message. Limits are inclusive, so 10 passes in 1 to 10.
        double min, max;
        const char* text;
        bool bounds;
        const char* message;
    } cases[] = {
        {2, 32767, 32767, "2.5", true, "Le nombre doit être un entier."},
        {4, 32767, 32767, "2.5", true, ""},
        {4, 32767, 32767, "abc", true, "Le nombre est incorrect."},
        {4, 1, 10, "0", true, "Le nombre doit être dans l'intervalle 1, 10."},
        {4, 1, 10, "11", true, "Le nombre doit être dans l'intervalle 1, 10."},
        {4, 1, 10, "10", true, ""},
        {4, 1, 10, "11", false, ""},
        {4, 32767, 10, "11", true, "Le nombre doit être inférieur à 10."},
        {4, 1, 32767, "0.5", true, "Le nombre doit être supérieur à 1."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind));
        // The row sets kind and both limits together, so nothing of the previous row is left to
        // decide its result.
        q->GetRecord().TypeNombre = c.kind;
        q->GetRecord().MinNombre = c.min;
        q->GetRecord().MaxNombre = c.max;
        EXPECT_EQ(Check(*q, c.text, 0, -1, c.bounds), c.message);
    }
}

TEST(AnswerValidation, Dates)
{
    Survey s;
    Question* q = AddQuestion(s, TypeDate, "d");
    s.SetRecordCount(1);
    q->GetRecord().Format.Set("jj/mm/aaaa");
    EXPECT_EQ(Check(*q, "pas une date"), "Date / heure incorrecte.");
    // 1 January 2000 and 31 December 2000, counted from 1 January 1900.
    q->GetRecord().MinDate = 36524;
    // 2000 has 366 days, so its last day is 36524 + 365.
    q->GetRecord().MaxDate = 36889;
    EXPECT_EQ(Check(*q, "15/06/2000"), "");
    std::string refused = Check(*q, "15/06/2001");
    // rfind from position 0 finds the text only at the very start, so this checks the opening
    // words and leaves the dates that follow free.
    EXPECT_EQ(refused.rfind("La date doit être dans la période du ", 0), 0u) << refused;
    // A date limit of 0 means none, unlike the 32767 of numbers: the message now names the upper
    // limit alone.
    q->GetRecord().MinDate = 0;
    EXPECT_EQ(Check(*q, "15/06/2001").rfind("La date doit être antérieure au ", 0), 0u);
    q->GetRecord().MinDate = 36524;
    q->GetRecord().MaxDate = 0;
    EXPECT_EQ(Check(*q, "15/06/1999").rfind("La date doit être postérieure au ", 0), 0u);
}

TEST(AnswerValidation, MailAddresses)
{
    // The refused rows each break one rule: a dot just after the @, nothing before it, no dot
    // after it, a dot just before it, a single letter after the last dot, a '<', a second @.
    struct Case
    {
        const char* text;
        bool valid;
    } cases[] = {{"a@b.fr", true},     {"a@.bfr", false}, {"@ab.fr", false}, {"a@bcdef", false},
                 {"a.@b.fr", false},   {"a@b.f", false},  {"a<b@c.fr", false}, {"jean.dupont@exemple.org", true},
                 {"a@b@c.fr", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidMailAddress(c.text), c.valid);
    }
    Survey s;
    s.GetHeader().Version = 5000;
    Question* q = AddQuestion(s, TypeCode, "mail");
    // This format name makes a code question apply the address rule tested above.
    q->GetRecord().Format.Set("Mail");
    s.SetRecordCount(1);
    EXPECT_EQ(Check(*q, "a@.bfr"), "Adresse mail invalide");
    EXPECT_EQ(Check(*q, "a@b.fr"), "");
}

TEST(AnswerValidation, CodeLengthAndFormat)
{
    Survey s;
    s.GetHeader().Version = 5000;
    Question* q = AddQuestion(s, TypeCode, "k");
    s.SetRecordCount(1);
    // Four marks ask for four characters, so "123" is one short. The same text passes once bounds
    // is false.
    q->GetRecord().Format.Set("####");
    EXPECT_EQ(Check(*q, "123"), "Le code doit être de longueur 4.");
    EXPECT_EQ(Check(*q, "1234"), "");
    EXPECT_EQ(Check(*q, "123", 0, -1, false), "");
    // "non" has as many letters as "oui", so its refusal comes from the format and not from the
    // length.
    q->GetRecord().Format.Set("oui");
    EXPECT_EQ(Check(*q, "OUI"), "");
    EXPECT_EQ(Check(*q, "non"), "Format incorrect : oui");
}

TEST(AnswerValidation, AlertReplacesEveryMessage)
{
    Survey s;
    Question* q = AddQuestion(s, TypeNumeric, "n");
    q->GetRecord().TypeNombre = 1;
    s.SetRecordCount(1);
    // The question's own alert stands in for both the "not a number" and the "not a whole number"
    // message. A valid value still gives an empty result, so the alert cannot turn an accepted
    // answer into a refused one.
    q->GetRecord().Alerte.Set("Entrez un nombre entier");
    EXPECT_EQ(Check(*q, "x"), "Entrez un nombre entier");
    EXPECT_EQ(Check(*q, "1.5"), "Entrez un nombre entier");
    EXPECT_EQ(Check(*q, "3"), "");
}

TEST(AnswerValidation, KeysAndUniqueValues)
{
    Survey s;
    Question* key = AddQuestion(s, TypeText, "cle");
    key->SetSystemKind(SystemKindKey);
    Question* unique = AddQuestion(s, TypeText, "u");
    unique->GetRecord().Attributs = 0x40000;
    s.SetRecordCount(2);
    key->SetText(0, "ABCD-EFGH");
    unique->SetText(0, "x");
    // Observation 0 holds this key, so observation 1 may not take it. Checked for observation 0
    // itself it passes: an observation is not compared with itself, or an unchanged answer could
    // not be validated again.
    EXPECT_EQ(Check(*key, "ABCD-EFGH", 1), "Cette clé est déjà utilisé.");
    EXPECT_EQ(Check(*key, "ABCD-EFGH", 0), "");
    EXPECT_EQ(Check(*unique, "x", 1), "La valeur \"x\" est déjà utilisée.");
}

} // namespace
