/*
 * Exercises the variable table of a script: whole values, array elements, elements of marked texts
 * and members. Each test starts with an empty BasicVariables and checks both the returned error
 * and what the call left in the table, because a read can create a variable. Text and Number build
 * the values that are stored.
 */
#include "script/runtime/BasicVariable.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"

#include <gtest/gtest.h>

namespace
{

BasicVariant Text(const char* text, bool marked = false)
{
    BasicVariant v;
    v.SetString(Literal(text));
    v.arrayMark = marked;
    return v;
}

BasicVariant Number(int n)
{
    BasicVariant v;
    v.SetInt(n);
    return v;
}

TEST(BasicVariables, ReadingAnUnknownNameCreatesAnEmptyPlainVariable)
{
    BasicVariables table;
    // The 4 is there to be overwritten: an empty result afterwards shows that the read cleared it.
    BasicVariant out = Number(4);
    EXPECT_EQ(table.ReadValue("x", out), 0);
    EXPECT_TRUE(out.IsEmpty());
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_FALSE(table.GetAt(0)->IsArray());
    EXPECT_TRUE(table.GetAt(0)->IsPlain());
}

TEST(BasicVariables, ArraysGrowOnWriteOnly)
{
    BasicVariables table;
    // Writing element 3 first creates elements 1 and 2 as empty ones. Ranks start at 1, so 0 is
    // refused for reads and writes alike, and reading element 4 fails instead of adding it.
    EXPECT_EQ(table.WriteElement("T", 3, Number(5)), 0);
    BasicVariable* t = table.FindVariable("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetElementCount(), 3);
    struct ElementCase
    {
        int n;
        int error;
        const char* value;
    };
    const ElementCase cases[] = {{1, 0, "0:"}, {2, 0, "0:"}, {3, 0, "1:5"}, {4, 3, nullptr}, {0, 3, nullptr}};
    for (const ElementCase& c : cases)
    {
        SCOPED_TRACE(c.n);
        BasicVariant out;
        EXPECT_EQ(table.ReadElement("T", c.n, out), c.error);
        if (c.value)
        {
            EXPECT_EQ(std::to_string(out.GetType()) + ":" + Str(out.ToString()), c.value);
        }
    }
    BasicVariant whole;
    EXPECT_EQ(table.ReadValue("T", whole), 0);
    EXPECT_TRUE(whole.IsEmpty());
    EXPECT_EQ(table.WriteElement("T", 0, Number(1)), BasicErrorRankOutOfRange);
    EXPECT_EQ(table.GetCount(), 1);
    // Reading an element of a new name makes an empty array.
    BasicVariant out;
    EXPECT_EQ(table.ReadElement("U", 1, out), BasicErrorRankOutOfRange);
    EXPECT_TRUE(table.FindVariable("U")->IsArray());
}

// A marked text is cut at the bars, so element 2 of un|deux|trois is deux; without the mark, a
// text with bars has no elements. Elements of a marked text can be read but not written.
TEST(BasicVariables, ElementsOfMarkedTexts)
{
    BasicVariables table;
    ASSERT_EQ(table.WriteValue("m", Text("un|deux|trois", true)), 0);
    ASSERT_EQ(table.WriteValue("p", Text("un|deux")), 0);
    struct ElementCase
    {
        const char* name;
        int n;
        int error;
        const char* value;
    };
    const ElementCase cases[] = {
        {"m", 2, 0, "deux"}, {"m", 4, BasicErrorRankOutOfRange, nullptr},
        {"m", 0, BasicErrorRankOutOfRange, nullptr}, {"p", 1, BasicErrorNotMultiple, nullptr}};
    for (const ElementCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + std::to_string(c.n));
        BasicVariant out;
        EXPECT_EQ(table.ReadElement(c.name, c.n, out), c.error);
        if (c.value)
        {
            EXPECT_EQ(Str(out.ToString()), c.value);
        }
    }
    EXPECT_EQ(table.WriteElement("m", 1, Number(1)), BasicErrorNotMultiple);
    // The mark is sticky, and reads carry it.
    ASSERT_EQ(table.WriteValue("m", Text("abc")), 0);
    // The value just written was built without a mark, so the mark seen here comes from the
    // variable.
    BasicVariant out;
    ASSERT_EQ(table.ReadValue("m", out), 0);
    EXPECT_TRUE(out.arrayMark);
    EXPECT_EQ(Str(out.ToString()), "abc");
}

TEST(BasicVariables, NamesIgnoreCaseAndAccents)
{
    BasicVariables table;
    ASSERT_EQ(table.WriteValue(Literal("Âge"), Number(30)), 0);
    BasicVariable* found = table.FindVariable("age");
    ASSERT_NE(found, nullptr);
    // The variable keeps the spelling it was written with; only the lookup folds case and accents.
    EXPECT_EQ(Str(found->name), Str(Literal("Âge")));
    EXPECT_EQ(table.FindVariable("ages"), nullptr);
}

TEST(BasicVariables, MembersOfUnknownNamesCreateNothing)
{
    BasicVariables table;
    BasicVariant out;
    EXPECT_EQ(table.ReadMember("s", "Titre", out), BasicErrorNoSuchMember);
    EXPECT_EQ(table.ReadMemberNumber("s", "Titre", 1, out), BasicErrorNoSuchMember);
    EXPECT_EQ(table.ReadMemberText("s", "Titre", "a", out), BasicErrorNoSuchMember);
    EXPECT_EQ(table.ReadMemberNumberText("s", "Titre", 1, "a", out), BasicErrorNoSuchMember);
    EXPECT_EQ(table.ReadMemberTextText("s", "Titre", "a", "b", out), BasicErrorNoSuchMember);
    // Unlike ReadValue, a failed member read must not add the name to the table.
    EXPECT_EQ(table.GetCount(), 0);
    // A variable that exists but holds a plain number gives the same error as an unknown name.
    ASSERT_EQ(table.WriteValue("s", Number(1)), 0);
    EXPECT_EQ(table.ReadMember("s", "Titre", out), BasicErrorNoSuchMember);
}

TEST(BasicVariables, FrontInsertionHidesAndRemovalUncovers)
{
    BasicVariables table;
    ASSERT_EQ(table.WriteValue("i", Number(7)), 0);
    auto* counter = new BasicVariable("I");
    table.InsertFirst(counter);
    EXPECT_EQ(table.FindVariable("i"), counter);
    table.RemoveVariable(counter);
    BasicVariant out;
    ASSERT_EQ(table.ReadValue("i", out), 0);
    EXPECT_EQ(IntegerOf(out), 7);
}

} // namespace
