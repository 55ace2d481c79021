/*
 * Checks the script operators by their outcome: a result in r or an error code. The table tests
 * pass short scripts to CheckCases, which runs each in its own program with its own variables. The
 * type digit counts as much as the value, since it shows whether a result stayed integer, became
 * real or turned into text. The last two tests build BasicVariant values by hand, because they set
 * a second, alternate form on them.
 */
#include "script/runtime/BasicOperators.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/language/BasicTokens.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// A row with a non-zero error leaves r null, because CheckCases reads it on success only. Prefix 1
// is an integer, 2 a real and 3 a text, so 2:3 and 1:3 are different results.
struct OperatorCase
{
    const char* script; // assigns r
    int error;
    const char* r; // "type:text" when error is 0
};

// Each row starts from an empty table, so the m that one script assigns cannot feed the next.
void CheckCases(const OperatorCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        const OperatorCase& c = cases[i];
        SCOPED_TRACE(c.script);
        TestBasic program;
        BasicVariables table;
        EXPECT_EQ(RunScript(program, c.script, table).error, c.error);
        if (c.error == 0)
        {
            EXPECT_EQ(ValueOf(table, "r"), c.r);
        }
    }
}

TEST(BasicOperators, Arithmetic)
{
    // The smallest integer is built as -2147483647 - 1, since its digits without the sign exceed
    // the largest integer. Dividing it by -1 overflows in plain C++ arithmetic; here it must give
    // the same number again, with remainder 0.
    const OperatorCase cases[] = {
        {"r = 7 \\ 2", 0, "1:3"},
        {"r = -7 \\ 2", 0, "1:-3"},
        {"r = -7 Mod 2", 0, "1:-1"},
        {"r = 7 Mod -2", 0, "1:1"},
        {"r = 7 / 2", 0, "2:3.5"},
        {"r = 1 / 2", 0, "2:0.5"},
        {"r = 2 ^ 10", 0, "1:1024"},
        {"r = 2 ^ 0.5", 0, "2:1.41421356237"},
        {"r = 2 ^ 40", 0, "2:1.09951162778e+012"},
        {"r = 5 / 0", BasicErrorDivisionByZero, nullptr},
        {"r = 5 \\ 0", BasicErrorDivisionByZero, nullptr},
        {"r = 5 Mod 0", BasicErrorDivisionByZero, nullptr},
        {"r = 5.5 Mod 2", BasicErrorIntegerExpected, nullptr},
        {"r = 5.5 \\ 2", BasicErrorIntegerExpected, nullptr},
        {"r = \"abc\" + 1", BasicErrorNumberExpected, nullptr},
        {"r = \"abc\" * 2", BasicErrorNumberExpected, nullptr},
        {"r = \"abc\" ^ 2", BasicErrorNumberExpected, nullptr},
        {"r = \"4\" * 2", 0, "1:8"},
        {"r = 1.5 * 2", 0, "2:3"},
        {"r = 1.5 + 1", 0, "2:2.5"},
        {"r = 4 - 6", 0, "1:-2"},
        {"r = + 3", 0, "1:3"},
        {"r = + 2.5", 0, "2:2.5"},
        {"r = - 2.5", 0, "2:-2.5"},
        {"r = - \"x\"", BasicErrorNumberExpected, nullptr},
        {"r = NonRéponse + 1", BasicErrorNumberExpected, nullptr},
        // Integer results wrap instead of overflowing, and nothing traps.
        {"r = 65536 * 65536", 0, "1:0"},
        {"r = 2147483647 + 1", 0, "1:-2147483648"},
        {"m = -2147483647 - 1\nr = m \\ -1", 0, "1:-2147483648"},
        {"m = -2147483647 - 1\nr = m Mod -1", 0, "1:0"},
        {"m = -2147483647 - 1\nr = -m", 0, "1:-2147483648"},
    };
    CheckCases(cases, std::size(cases));
}

// Logic works on truth and not on bits: 1 Et 2 is 1, and 1 OuX 2 is 0 because both sides are true.
// NonRéponse equals itself, but both < and >= against 1 give 0. Text equality ignores the case of
// plain letters yet keeps é apart from e and from É. Dates are read day first: #02/01/2010# is 2
// January, so not later than 1 February.
TEST(BasicOperators, LogicAndComparisons)
{
    const OperatorCase cases[] = {
        {"r = 1 Et 2", 0, "1:1"},
        {"r = 1 Et 0", 0, "1:0"},
        {"r = 0 Ou 3", 0, "1:1"},
        {"r = 1 OuX 2", 0, "1:0"},
        {"r = 1 OuX 0", 0, "1:1"},
        {"r = Non 0", 0, "1:1"},
        {"r = Non 5", 0, "1:0"},
        {"r = Non \"abc\"", BasicErrorBooleanExpected, nullptr},
        {"r = 1 Et 0.5", BasicErrorBooleanExpected, nullptr},
        {"r = NonRéponse = NonRéponse", 0, "1:1"},
        {"r = NonRéponse <> NonRéponse", 0, "1:0"},
        {"r = NonRéponse = 1", 0, "1:0"},
        {"r = NonRéponse <> 1", 0, "1:1"},
        {"r = NonRéponse < 1", 0, "1:0"},
        {"r = NonRéponse >= 1", 0, "1:0"},
        {"r = 1 = \"1\"", 0, "1:1"},
        {"r = 1.5 = \"1.5\"", 0, "1:1"},
        {"r = 1 = \"abc\"", BasicErrorTypeMismatch, nullptr},
        {"r = 1 < \"abc\"", BasicErrorTypeMismatch, nullptr},
        {"r = \"abc\" = \"ABC\"", 0, "1:1"},
        {"r = \"é\" = \"e\"", 0, "1:0"},
        {"r = \"é\" = \"É\"", 0, "1:0"},
        {"r = \"abc\" < \"abd\"", 0, "1:1"},
        {"r = \"B\" > \"a\"", 0, "1:1"},
        {"r = 2 <= 2", 0, "1:1"},
        {"r = 2 >= 3", 0, "1:0"},
        {"r = 2.5 > 2", 0, "1:1"},
        {"r = 3 <> 3", 0, "1:0"},
        {"r = #02/01/2010# > #01/02/2010#", 0, "1:0"},
        {"r = #01/02/2010# = #01/02/2010#", 0, "1:1"},
    };
    CheckCases(cases, std::size(cases));
}

// Contient answers with a 1-based position: JOUR starts at 4 in Bonjour, and 0 means not found.
// Adding days to a date yields a text, while the difference of two dates yields a real number of
// days.
TEST(BasicOperators, TextsAndDates)
{
    const OperatorCase cases[] = {
        {"r = 2 & \"a\"", 0, "3:2a"},
        {"r = 1.5 & \"\"", 0, "3:1.5"},
        {"r = NonRéponse & \"a\"", BasicErrorTextExpected, nullptr},
        {"r = \"Bonjour\" Contient \"JOUR\"", 0, "1:4"},
        {"r = \"Bonjour\" Contient \"nuit\"", 0, "1:0"},
        {"r = 3 Contient \"a\"", BasicErrorTextExpected, nullptr},
        {"r = \"abc\" Comme \"ABC\"", 0, "1:1"},
        {"r = \"abc\" Avec \"b\"", 0, "1:1"},
        {"r = \"abc\" AvecMots \"b\"", 0, "1:0"},
        {"r = \"abc\" Avec 1", BasicErrorTextExpected, nullptr},
        {"r = 2 Parmi \"1;2\"", 0, "1:1"},
        {"r = \"b\" Parmi \"a;B\"", 0, "1:1"},
        {"r = \"c\" Parmi \"a;B\"", 0, "1:0"},
        {"r = NonRéponse Parmi \"a\"", 0, "1:0"},
        {"r = \"a\" Parmi 2", BasicErrorTextExpected, nullptr},
        {"r = #01/02/2010# Parmi \"01/02/2010\"", 0, "1:1"},
        {"r = #01/02/2010# + 1", 0, "3:02/02/2010"},
        {"r = #03/02/2010# - 1", 0, "3:02/02/2010"},
        {"r = #03/02/2010# - #01/02/2010#", 0, "2:2"},
        {"r = #03/02/2010# * 2", BasicErrorNumberExpected, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

// Texts that read as dates act as dates: as plain text, 31/12/2009 would sort after 01/01/2010. A
// time on one side only is ignored by = but counts in a subtraction, so 14:00 equals the bare date
// while 12:00 minus it is 0.5. In Parmi a bare interval leaves out its upper bound, and square
// brackets take it in.
TEST(BasicOperators, DateArms)
{
    const OperatorCase cases[] = {
        {"r = \"28/02/2011\" + 1", 0, "3:01/03/2011"},
        {"r = \"01/03/2011\" - 1", 0, "3:28/02/2011"},
        {"r = \"01/02/10\" + 1", 0, "3:02/02/10"},
        {"r = \"01/02/2010 10:00\" + 0.5", 0, "3:01/02/2010 22:00"},
        {"r = #01/02/2010# - #03/02/2010#", 0, "2:-2"},
        {"r = \"01/02/2010 12:00\" - \"01/02/2010\"", 0, "2:0.5"},
        {"r = \"01/02/2010 14:00\" = \"01/02/2010\"", 0, "1:1"},
        {"r = \"01/02/2010 14:00\" > \"01/02/2010 09:30\"", 0, "1:1"},
        {"r = \"31/12/2009\" < \"01/01/2010\"", 0, "1:1"},
        {"r = #15/06/2010# Parmi \"01/01/2010-31/12/2010\"", 0, "1:1"},
        {"r = #31/12/2010# Parmi \"01/01/2010-31/12/2010\"", 0, "1:0"},
        {"r = #31/12/2010# Parmi \"[01/01/2010-31/12/2010]\"", 0, "1:1"},
        {"r = #15/06/2010# Parmi \"01/01/2011-*\"", 0, "1:0"},
        {"r = #15/06/2010# Parmi \"01/01/2000 ; 15/06/2010\"", 0, "1:1"},
        {"r = #01/01/2010# Parmi \"01-01-2010\"", 0, "1:0"},
    };
    CheckCases(cases, std::size(cases));
}

// The matching operators fold accents as well as case, unlike =, and a dot stands for a character.
// Comme must match the whole text, Contient a part of it, and AvecMots whole words. A pattern that
// cannot be read, such as a lone parenthesis, gives 0 and no error. Parmi splits its left side
// too: a;b meets x;b through b.
TEST(BasicOperators, TextMatchingArms)
{
    const OperatorCase cases[] = {
        {"r = \"Été\" Contient \"ete\"", 0, "1:1"},
        {"r = \"Bonjour\" Contient \"J.U\"", 0, "1:4"},
        {"r = \"abc\" Contient \"(\"", 0, "1:0"},
        {"r = \"abc\" Comme \"A.C\"", 0, "1:1"},
        {"r = \"abc\" Comme \"b\"", 0, "1:0"},
        {"r = \"École\" Comme \"ecole\"", 0, "1:1"},
        {"r = \"abc\" Comme \"a(\"", 0, "1:0"},
        {"r = \"le chaton\" Avec \"chien;CHAT\"", 0, "1:1"},
        {"r = \"le chaton\" AvecMots \"chat\"", 0, "1:0"},
        {"r = \"le chat noir\" AvecMots \"chien; CHAT\"", 0, "1:1"},
        {"r = \"le chat\" AvecMots \"ch.t\"", 0, "1:1"},
        {"r = \"le chaton\" AvecMots \"ch.t\"", 0, "1:0"},
        {"r = \"l'été\" AvecMots \"ETE\"", 0, "1:1"},
        {"r = \"b\" Parmi \"a; b\"", 0, "1:1"},
        {"r = \"a;b\" Parmi \"x;b\"", 0, "1:1"},
        {"r = 15 Parmi \"10-20\"", 0, "1:1"},
        {"r = \"15\" Parmi \"[10-15]\"", 0, "1:1"},
        {"r = 20 Parmi \"10-20\"", 0, "1:0"},
    };
    CheckCases(cases, std::size(cases));
}

// The answer has the text Oui and the alternate 1, and a text on the other side may match either.
// The integer 1 is still a type mismatch: the alternate does not turn the answer into a number.
TEST(BasicOperators, AlternateFormOfSurveyAnswers)
{
    BasicVariant answer;
    answer.SetString("Oui");
    answer.SetAlternate(1);
    struct AltCase
    {
        int code;
        Variant right;
        int error;
        int truth;
    };
    const AltCase cases[] = {
        {TokenEqual, Variant("Oui"), 0, 1},     {TokenEqual, Variant("oui"), 0, 1},
        {TokenEqual, Variant("1"), 0, 1},       {TokenNotEqual, Variant("1"), 0, 0},
        {TokenEqual, Variant("2"), 0, 0},       {TokenEqual, Variant(1), BasicErrorTypeMismatch, 0},
        {TokenIn, Variant("1;2"), 0, 1},        {TokenIn, Variant("3;4"), 0, 0},
        {TokenIn, Variant("oui"), 0, 1},
    };
    for (const AltCase& c : cases)
    {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(Str(c.right.ToString()));
        BasicVariant right;
        right.Assign(c.right);
        BasicVariant out;
        EXPECT_EQ(ApplyInfixOperator(c.code, answer, right, out), c.error);
        if (c.error == 0)
        {
            EXPECT_EQ(out.GetType(), Variant::TypeInteger);
            EXPECT_EQ(out.GetIntValue(), c.truth);
        }
        // The alternate form is looked at from either side.
        if (c.code == TokenEqual && c.error == 0)
        {
            BasicVariant swapped;
            // Parmi is left out of the swap because its right side is a list, so its operands have
            // different roles.
            EXPECT_EQ(ApplyInfixOperator(c.code, right, answer, swapped), 0);
            EXPECT_EQ(swapped.GetIntValue(), c.truth);
        }
    }
}

// An empty list still counts as having an alternate, whose text is empty. The second call replaces
// the first, and the codes keep the order in which they were added.
TEST(BasicOperators, AlternateLists)
{
    BasicVariant v;
    Array<int> codes;
    v.SetAlternateList(codes);
    EXPECT_TRUE(v.hasAlternate);
    EXPECT_EQ(Str(v.GetAlternate()), "");
    codes.Add(1);
    codes.Add(-3);
    codes.Add(12);
    v.SetAlternateList(codes);
    EXPECT_EQ(Str(v.GetAlternate()), "1 ; -3 ; 12");
}

} // namespace
