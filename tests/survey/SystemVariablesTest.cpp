/*
 * Checks the questions a survey fills by itself: counters, dates, repeated or identity texts, and
 * unique keys. The kind is kept as a name in the question's record and the filling goes by it, so
 * SetSystemKind comes before FillSystemValues or GenerateKeys. Counters and repeated values are
 * taken from the observation just before, which must therefore hold its value first.
 */
#include "survey/SystemVariables.h"

#include "survey/Survey.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using surveytest::AddQuestion;

namespace
{

TEST(SystemVariables, KindsByName)
{
    Survey s;
    Question* q = AddQuestion(s, TypeText, "q");
    EXPECT_EQ(q->GetSystemKind(), SystemKindNone);
    for (int k = 0; k <= 8; k++)
    {
        SCOPED_TRACE(k);
        q->SetSystemKind(k);
        EXPECT_EQ(q->GetSystemKind(), k);
    }
    // The name written straight into the record decides the kind; one that is not known counts as
    // none.
    q->GetRecord().VariableAutomatique.Set("cle");
    EXPECT_EQ(q->GetSystemKind(), SystemKindKey);
    q->GetRecord().VariableAutomatique.Set("autre");
    EXPECT_EQ(q->GetSystemKind(), SystemKindNone);
    q->SetSystemKind(-1);
    EXPECT_TRUE(q->GetRecord().VariableAutomatique.IsEmpty());
}

TEST(SystemVariables, CounterTexts)
{
    // Only the digits at the end count up. Their width is kept, as in x007 to x008, and grows when
    // needed, as in A9 to A10; a text without digits gets a 1.
    struct Case
    {
        const char* previous;
        const char* next;
    } cases[] = {{"A099", "A100"}, {"A9", "A10"}, {"AB", "AB1"}, {"99", "100"}, {"x007", "x008"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.previous);
        EXPECT_STREQ(NextCounterText(c.previous).GetText(), c.next);
    }
}

TEST(SystemVariables, CountersFollowThePreviousObservation)
{
    Survey s;
    Question* t = AddQuestion(s, TypeText, "t");
    Question* c = AddQuestion(s, TypeClosed, "c", "a;b;c");
    Question* n = AddQuestion(s, TypeNumeric, "n");
    for (Question* q : {t, c, n})
        q->SetSystemKind(SystemKindCounter);
    s.SetRecordCount(4);
    t->SetText(0, "A099");
    c->SetClosedAnswer(0, 3, -1);
    n->SetNumericValue(0, 41, -1);
    // The closed counter goes round: 3 is the last of its categories, so the next is 1.
    s.FillSystemValues(1, false, 0, String());
    EXPECT_STREQ(t->GetValueText(1, -1).GetText(), "A100");
    EXPECT_EQ(c->GetClosedAnswer(1, -1), 1);
    EXPECT_EQ(n->GetNumericValue(1, -1), 42);
    // After a missing value the counter starts again.
    s.FillSystemValues(3, false, 0, String());
    EXPECT_STREQ(t->GetValueText(3, -1).GetText(), "1");
    EXPECT_EQ(n->GetNumericValue(3, -1), 1);
}

TEST(SystemVariables, DatesOnEntryAndSave)
{
    Survey s;
    Question* entry = AddQuestion(s, TypeDate, "saisie");
    Question* saved = AddQuestion(s, TypeDate, "enreg");
    Question* modified = AddQuestion(s, TypeDate, "modif");
    Question* same = AddQuestion(s, TypeText, "pareil");
    Question* who = AddQuestion(s, TypeText, "qui");
    entry->SetSystemKind(SystemKindEntryDate);
    saved->SetSystemKind(SystemKindSaveDate);
    modified->SetSystemKind(SystemKindModifyDate);
    same->SetSystemKind(SystemKindSame);
    who->SetSystemKind(SystemKindIdentity);
    s.SetRecordCount(2);
    same->SetText(0, "avant");
    s.FillSystemValues(1, false, 0, "enqueteur");
    EXPECT_FALSE(entry->IsMissing(1, false));
    EXPECT_TRUE(saved->IsMissing(1, false));
    EXPECT_STREQ(same->GetValueText(1, -1).GetText(), "avant");
    EXPECT_STREQ(who->GetValueText(1, -1).GetText(), "enqueteur");
    // The same old date is put in all three, so that the save pass shows which it replaces: the
    // first two are kept once set, and only the modification date moves on to a later day.
    entry->SetNumericValue(1, 700000, -1);
    saved->SetNumericValue(1, 700000, -1);
    modified->SetNumericValue(1, 700000, -1);
    s.FillSystemValues(1, true, 0, String());
    EXPECT_EQ(entry->GetNumericValue(1, -1), 700000);
    EXPECT_EQ(saved->GetNumericValue(1, -1), 700000);
    EXPECT_GT(modified->GetNumericValue(1, -1), 700000);
}

void ExpectKeyForm(const std::string& key)
{
    // A fatal check leaves only this helper, which is enough to keep the next line from indexing a
    // key that is too short.
    ASSERT_EQ(key.size(), 9u) << key;
    EXPECT_EQ(key[4], '-') << key;
    EXPECT_EQ(key.find_first_of("0O"), std::string::npos) << key;
}

TEST(SystemVariables, GeneratedKeysAreWellFormedAndUnique)
{
    Survey s;
    Question* key = AddQuestion(s, TypeCode, "cle");
    key->GetRecord().NbCarCode = 10;
    key->SetSystemKind(SystemKindKey);
    s.SetRecordCount(500);
    // With false, only observations without a key get one, and the result tells whether there were
    // some. With true, used further down, the call succeeds although all have one.
    ASSERT_TRUE(s.GenerateKeys(false));
    EXPECT_FALSE(s.GenerateKeys(false)); // every observation has one now
    std::set<std::string> seen;
    for (int o = 0; o < 500; o++)
    {
        std::string k = key->GetValueText(o, -1).GetText();
        ExpectKeyForm(k);
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 500u);
    EXPECT_EQ(s.FindRecordByKey(key->GetValueText(123, -1)), 123);
    // A short number fills its missing turns with random symbols.
    ASSERT_TRUE(s.GenerateKeys(true));
    for (unsigned number : {1u, 36u, 24u, 123456789u})
    {
        SCOPED_TRACE(number);
        key->GenerateKey(0, number);
        ExpectKeyForm(key->GetValueText(0, -1).GetText());
    }
    key->GenerateKey(0, 1);
    EXPECT_EQ(key->GetValueText(0, -1)[1], '1');
}

TEST(SystemVariables, KeySum)
{
    Survey s;
    AddQuestion(s, TypeText, "t");
    s.SetRecordCount(3);
    EXPECT_EQ(s.GetKeySum(2), 2);
    Question* key = AddQuestion(s, TypeText, "cle");
    key->SetSystemKind(SystemKindKey);
    key->SetText(1, "AB");
    // With a key the sum adds the character codes, 65 + 66 for AB. The rank itself is the result
    // when there is no key question, as above, or no such observation, as with 7 here.
    EXPECT_EQ(s.GetKeySum(1), 131);
    EXPECT_EQ(s.GetKeySum(7), 7);
}

} // namespace
