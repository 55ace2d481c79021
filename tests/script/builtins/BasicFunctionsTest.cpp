/*
 * Checks the built-in functions of the script language, mostly by running one-line scripts that
 * assign r and comparing the error code and the value of r. The case tables go through CheckCases,
 * which runs each script in a fresh program. Other tests look at the function table itself, at the
 * random generator, and at the callbacks called directly with awkward arguments.
 */
#include "script/builtins/BasicFunctions.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/ScriptRandom.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One script and its outcome. r may be null only when an error is expected, because CheckCases
// reads it whenever error is 0.
struct FunctionCase
{
    const char* script; // UTF-8, assigns r
    int error;
    const char* r; // "type:text" (UTF-8) when error is 0
};

void CheckCases(const FunctionCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        const FunctionCase& c = cases[i];
        SCOPED_TRACE(c.script);
        // A new program and variable table for each case, so no variable or compiled code carries
        // over from the case before.
        Basic program;
        BasicVariables table;
        EXPECT_EQ(RunScript(program, c.script, table).error, c.error);
        if (c.error == 0)
        {
            // Literal converts the UTF-8 expectation to the program's own text, so accented
            // results compare equal.
            EXPECT_EQ(ValueOf(table, "r"), Str(Literal(c.r)));
        }
    }
}

// Indexes run from 0 to BaseFunctionCount - 1 with no gap, and the next one gives null. Each entry
// needs both of its names and a help text.
TEST(BasicFunctions, TheBaseTableHoldsEveryEntryOnce)
{
    Basic program;
    for (int index = 0; index < BaseFunctionCount; index++)
    {
        SCOPED_TRACE(index);
        const BasicFunction* entry = program.GetFunction(index);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->text.IsEmpty());
        EXPECT_FALSE(entry->text2.IsEmpty());
        EXPECT_FALSE(entry->help.IsEmpty());
        // Compares two booleans, so it fails both when another entry lacks a callback and when
        // entry 58 gains one.
        EXPECT_EQ(entry->callback == nullptr, index == 58); // Si is the executor's own
    }
    EXPECT_EQ(program.GetFunction(BaseFunctionCount), nullptr);
    // The name is found without its accent and in another case. The third argument of the call
    // counts the optional length, so 3 arguments must be accepted.
    const BasicFunction* mid = program.FindFunction(Literal("sousChaine"), 3);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->type, 27);
    EXPECT_EQ(Str(mid->text2), "Mid");
    EXPECT_EQ(Str(mid->syntax), Str(Literal("SousChaîne(chaîne, début, [longueur])")));
}

// The format supplies the separators: "# ##0,00" groups with a space and uses a decimal comma,
// "0.00 €" uses a point and keeps the sign after the number. 2.5 with no decimals gives 2, not 3.
// A format with two decimal points gives "###" instead of an error.
TEST(BasicFunctions, NumChaineWithAFormatWritesTheNumberAfterIt)
{
    const FunctionCase cases[] = {
        {"r = NumChaîne(1234.5, \"# ##0,00\")", 0, "3:1 234,50"},
        {"r = Str(-5, \"0.00 €\")", 0, "3:-5.00 €"},
        {"r = NumChaîne(\"2.5\", \"0\")", 0, "3:2"},
        {"r = NumChaîne(1, \"0.00.0\")", 0, "3:###"},
    };
    // The division gives the number of elements, since CheckCases receives only a pointer.
    CheckCases(cases, sizeof cases / sizeof cases[0]);
}

// SousChaîne counts from 0, so start 2 of "abcdef" gives "cdef"; a negative start acts as 0, and a
// start past the end or a negative length gives an empty text. CompChaîne answers 1 for equal and
// 0 otherwise, never an order. NumChaîne without a format leaves a number a number, which is why
// NbrCar then refuses it. The SupprEsp functions strip punctuation as well as spaces.
TEST(BasicFunctions, Strings)
{
    // Car wraps its code: 321 - 256 = 65, the letter A. Length is limited and going over it is a
    // script error: 600000 spaces each replaced by 30 would make 18000000 characters and is
    // refused, as is a text of 9000000 joined to itself, while 3000000 + 6 = 3000006 passes.
    const FunctionCase cases[] = {
        {"r = SousChaîne(\"abcdef\", 2)", 0, "3:cdef"},
        {"r = SousChaîne(\"abcdef\", 2, 2)", 0, "3:cd"},
        {"r = Mid(\"abcdef\", -3, 2)", 0, "3:ab"},
        {"r = SousChaîne(\"abcdef\", 9)", 0, "3:"},
        {"r = SousChaîne(\"abcdef\", 1, -1)", 0, "3:"},
        {"r = SousChaîne(3, 1)", BasicErrorTextExpected, nullptr},
        {"r = SousChaîne(\"abc\", \"x\", \"y\")", BasicErrorIntegerExpected, nullptr},
        {"r = Gauche(\"abc\")", BasicErrorArgumentCount, nullptr},
        {"r = Gauche(\"abc\", 2)", 0, "3:ab"},
        {"r = Left(\"abc\", -1)", 0, "3:"},
        {"r = Droite(\"abc\", 5)", 0, "3:abc"},
        {"r = Droite(\"abc\", 2)", 0, "3:bc"},
        {"r = NbrCar(\"abc\")", 0, "1:3"},
        {"r = NumChaîne(5)", 0, "2:5"}, // number literals are reals
        {"r = NumChaîne(\"7\")", 0, "3:7"},
        {"r = NbrCar(NumChaîne(5))", BasicErrorTextExpected, nullptr},
        {"r = NumChaîne(\"x\")", BasicErrorNumberExpected, nullptr},
        {"r = NumChaîne(2.5, 3)", BasicErrorTextExpected, nullptr},
        {"r = NbrMots(\"l'eau, feu!\")", 0, "1:3"},
        {"r = NbrMots(\" -- \")", 0, "1:0"},
        {"r = SupprEsp(\"  (abc).  \")", 0, "3:abc"},
        {"r = SupprEspG(\" -a- \")", 0, "3:a- "},
        {"r = SupprEspD(\" -a- \")", 0, "3: -a"},
        {"r = SupprEsp(\" ; \")", 0, "3:"},
        {"r = Car(321)", 0, "3:A"},
        {"r = Car(\"x\")", BasicErrorIntegerExpected, nullptr},
        {"r = Espace(-3)", 0, "3:"},
        {"r = Espace(3) & \"|\"", 0, "3:   |"},
        {"r = Espace(100000000)", BasicErrorOutOfMemory, nullptr},
        {"r = NbrCar(Remplacer(Espace(600000), \" \", Espace(30)))", BasicErrorOutOfMemory, nullptr},
        {"r = NbrCar(Remplacer(Espace(3000000) & \"x\", \"x\", \"abcdef\"))", 0, "1:3000006"},
        {"r = Espace(9000000)\r\nr = r & r", BasicErrorOutOfMemory, nullptr},
        {"r = Chaîne(0, \"x\")", 0, "3:"},
        {"r = Chaîne(3, \"xy\")", 0, "3:xxx"},
        {"r = Chaîne(3, \"\")", 0, "3:"},
        {"r = Minuscule(\"ÉCOLE\")", 0, "3:école"},
        {"r = Majuscule(\"école\")", 0, "3:ÉCOLE"},
        {"r = ChaîneNum(\"12,5\")", 0, "2:12.5"},
        {"r = ChaîneNum(\"abc\")", 0, "1:0"},
        {"r = ChaîneNum(3)", BasicErrorTextExpected, nullptr},
        {"r = CompChaîne(\"a\", \"A\")", 0, "1:0"},
        {"r = CompChaîne(\"a\", \"A\", Vrai)", 0, "1:1"},
        {"r = CompChaîne(\"b\", \"a\")", 0, "1:0"},
        {"r = CompChaîne(\"a\", \"a\")", 0, "1:1"},
        {"r = CompChaîne(\"a\", \"A\", \"x\")", BasicErrorIntegerExpected, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

// A numeric first argument of DansChaîne is the start, otherwise the arguments are text, pattern
// and case flag; that decides which type error is reported. Positions count from 1, but a start of
// 0 makes them count from 0, so there "a" in "abc" is at 0, the same answer as not found.
TEST(BasicFunctions, PositionsAndPatterns)
{
    // Patterns are regular expressions, with "*" alone standing for anything. A malformed one such
    // as "(" matches nothing and raises no error, so Remplacer returns the text unchanged.
    // CommeChaîne must match the whole text, whereas AvecListe finds an item anywhere, "chat"
    // inside "chaton". "$0" in a replacement is plain text. Ignoring case also ignores accents:
    // "ete" finds "Été".
    const FunctionCase cases[] = {
        {"r = DansChaîne(\"abcabc\", \"c\")", 0, "1:3"},
        {"r = DansChaîne(4, \"abcabc\", \"c\")", 0, "1:6"},
        {"r = DansChaîne(\"abc\", \"x\")", 0, "1:0"},
        {"r = DansChaîne(\"abc\", \"*\")", 0, "1:1"},
        {"r = DansChaîne(5, \"abc\", \".*\")", 0, "1:5"},
        {"r = DansChaîne(0, \"abc\", \"a\")", 0, "1:0"},
        {"r = DansChaîne(0, \"abc\", \"b\")", 0, "1:1"},
        {"r = DansChaîne(\"ABC\", \"b\")", 0, "1:0"},
        {"r = DansChaîne(\"ABC\", \"b\", Vrai)", 0, "1:2"},
        {"r = DansChaîne(1, \"Été\", \"ete\", 1)", 0, "1:1"},
        {"r = DansChaîne(\"a1b22\", \"[0-9]+\")", 0, "1:2"},
        {"r = DansChaîne(\"a b\", \"^w\")", 0, "1:2"},
        {"r = DansChaîne(1, 2, \"a\")", BasicErrorTextExpected, nullptr},
        {"r = DansChaîne(\"x\", 1, \"a\")", BasicErrorTextExpected, nullptr},
        {"r = DansChaîne(\"abc\", \"b\", \"x\")", BasicErrorIntegerExpected, nullptr},
        {"r = DansChaîne(\"x\", \"abc\", \"b\", 1)", BasicErrorIntegerExpected, nullptr},
        {"r = DansChaîne(\"a(b\", \"(\")", 0, "1:0"},
        {"r = CommeChaîne(\"Paris\", \"P.*\")", 0, "1:1"},
        {"r = CommeChaîne(\"Paris\", \"ar\")", 0, "1:0"},
        {"r = CommeChaîne(\"Paris\", \".ar\")", 0, "1:0"},
        {"r = CommeChaîne(\"paris\", \"PARIS\", Vrai)", 0, "1:1"},
        {"r = CommeChaîne(\"paris\", \"PARIS\")", 0, "1:0"},
        {"r = CommeChaîne(\"Paris\", \"P(\")", 0, "1:0"},
        {"r = CommeChaîne(\"x\", \"*\")", 0, "1:1"},
        {"r = Remplacer(\"a-b-c\", \"-\", \"+\")", 0, "3:a+b+c"},
        {"r = Remplacer(\"abc\", \"B\", \"x\")", 0, "3:abc"},
        {"r = Remplacer(\"abc\", \"B\", \"x\", Vrai)", 0, "3:axc"},
        {"r = Remplacer(\"abc\", \"*\", \"z\")", 0, "3:z"},
        {"r = Remplacer(\"a(c\", \"(\", \"x\")", 0, "3:a(c"},
        {"r = Remplacer(\"ab\", \"b\", \"$0\")", 0, "3:a$0"},
        {"r = Remplacer(\"aXbXc\", \"X\", \"\")", 0, "3:abc"},
        {"r = AvecListe(\"le petit chaton\", \"chien;chat\")", 0, "1:1"},
        {"r = AvecListe(\"le chien\", \"CHIEN\")", 0, "1:0"},
        {"r = AvecListe(\"le chien\", \"CHIEN\", Vrai)", 0, "1:1"},
        {"r = AvecListe(\"le chien\", \"ch.en\")", 0, "1:1"},
    };
    CheckCases(cases, std::size(cases));
}

// A number is tested against intervals and a text against items, so the text "15" is not in
// "10-20". The upper bound is excluded unless bracketed. In "-10--1" the first and last dashes are
// signs and the middle one separates the bounds.
TEST(BasicFunctions, ListsAndArrays)
{
    // Scinde trims its parts and drops an empty one in the middle but keeps a leading one, so ";a"
    // has 2 elements and an empty text has 0. Elements are read from rank 1. Bornes refuses a text
    // that is not an array.
    const FunctionCase cases[] = {
        {"r = DansListe(\"b\", \"a;b;c\")", 0, "1:1"},
        {"r = DansListe(\"B\", \"a;b\")", 0, "1:0"},
        {"r = DansListe(\"B\", \"a; b\", Vrai)", 0, "1:1"},
        {"r = DansListe(15, \"10-20\")", 0, "1:1"},
        {"r = DansListe(20, \"10-20\")", 0, "1:0"},
        {"r = DansListe(20, \"[10-20]\")", 0, "1:1"},
        {"r = DansListe(10, \"]10-20]\")", 0, "1:0"},
        {"r = DansListe(25, \"20-*\")", 0, "1:1"},
        {"r = DansListe(-5, \"*--1\")", 0, "1:1"},
        {"r = DansListe(-5, \"-10--1\")", 0, "1:1"},
        {"r = DansListe(5, \"1;x\")", 0, "1:0"},
        {"r = DansListe(\"15\", \"10-20\")", 0, "1:0"},
        {"r = DansListe(NonRéponse, \"a\")", BasicErrorTextExpected, nullptr},
        {"r = DansListe(1, 2)", BasicErrorTextExpected, nullptr},
        {"r = DansListe(\"a\", \"a\", \"x\")", BasicErrorIntegerExpected, nullptr},
        {"r = Scinde(\" a ; ;b \", \";\")", 0, "3:a|b"},
        {"r = Scinde(\";a\", \";\")", 0, "3:|a"},
        {"r = Scinde(\"a b,c\", \"^w,\")", 0, "3:a|b|c"},
        {"r = Bornes(Scinde(\";a\", \";\"))", 0, "1:2"},
        {"r = Bornes(Scinde(\"\", \";\"))", 0, "1:0"},
        {"r = Bornes(\"abc\")", BasicErrorNotMultiple, nullptr},
        {"x = Scinde(\"a;b;c\", \";\")\r\nr = x(2)", 0, "3:b"},
    };
    CheckCases(cases, std::size(cases));
}

// Values outside a function's domain have their own errors, distinct from wrong types: Rac2(-1)
// against Rac2("x").
TEST(BasicFunctions, Maths)
{
    // Exp(710) exceeds the largest double and must be an error, not infinity. PartieEntière cuts
    // towards zero, -8.4 to -8, while ValEntière goes down to -9 and must also cope with 1e12,
    // which does not fit a 32-bit integer.
    const FunctionCase cases[] = {
        {"r = Exp(710)", BasicErrorNumberExpected, nullptr},
        {"r = Exp(0)", 0, "2:1"},
        {"r = Log(0)", BasicErrorLogarithm, nullptr},
        {"r = Log(-1)", BasicErrorLogarithm, nullptr},
        {"r = Log(\"x\")", BasicErrorDecimalExpected, nullptr},
        {"r = Log(e)", 0, "2:1"},
        {"r = Rac2(-1)", BasicErrorSquareRoot, nullptr},
        {"r = Rac2(\"x\")", BasicErrorDecimalExpected, nullptr},
        {"r = Rac2(16)", 0, "2:4"},
        {"r = Abs(-2.5)", 0, "2:2.5"},
        {"r = Abs(-3)", 0, "2:3"},
        {"r = Abs(\"x\")", BasicErrorNumberExpected, nullptr},
        {"r = Abs(NonRéponse)", BasicErrorNumberExpected, nullptr},
        {"r = PartieEntière(-8.4)", 0, "1:-8"},
        {"r = ValEntière(-8.4)", 0, "1:-9"},
        {"r = ValEntière(1e12 + 0.5) = 1e12", 0, "1:1"},
        {"r = Signe(-2)", 0, "1:-1"},
        {"r = Signe(0)", 0, "1:0"},
        {"r = Cos(0)", 0, "2:1"},
        {"r = Sin(0)", 0, "2:0"},
        {"r = Arctan(0)", 0, "2:0"},
        {"r = Tan(0)", 0, "2:0"},
        {"r = Si(1, \"a\", \"b\")", 0, "3:a"},
        {"r = ValAléatoire(1.5, 2)", BasicErrorIntegerExpected, nullptr},
    };
    CheckCases(cases, std::size(cases));
}

TEST(BasicFunctions, RandomNumbersStayInTheirRange)
{
    // A fixed seed makes the draws repeat from run to run, so the checks that 1 and 6 both turn up
    // cannot fail by chance.
    GetScriptRandom().Seed(7);
    Basic program;
    BasicVariables table;
    // n counts the draws outside their range and must stay 0. The third draw covers 4000000001
    // values, more than a 32-bit integer can count, so a width computed in int would overflow. six
    // and un record that both ends of 1 to 6 are reached.
    const char* script = "n = 0\r\nPour i = 1 à 500\r\n"
                         "x = ValAléatoire()\r\nSi x < 0 Ou x >= 1 Alors\r\nn = n + 1\r\nFinSi\r\n"
                         "y = ValAléatoire(1, 6)\r\nSi y < 1 Ou y > 6 Alors\r\nn = n + 1\r\nFinSi\r\n"
                         "z = ValAléatoire(-2000000000, 2000000000)\r\n"
                         "Si z < -2000000000 Ou z > 2000000000 Alors\r\nn = n + 1\r\nFinSi\r\n"
                         "Si y = 6 Alors\r\nsix = 1\r\nFinSi\r\nSi y = 1 Alors\r\nun = 1\r\nFinSi\r\n"
                         "Suivant\r\n";
    ASSERT_EQ(RunScript(program, script, table).error, 0);
    EXPECT_EQ(ValueOf(table, "n"), "2:0");
    EXPECT_EQ(ValueOf(table, "six"), "2:1");
    EXPECT_EQ(ValueOf(table, "un"), "2:1");
    // Only the type is checked: a draw between two integers is an integer.
    EXPECT_EQ(ValueOf(table, "y").substr(0, 2), "1:");
}

TEST(BasicFunctions, SeededDrawsRepeat)
{
    // Two separate generators with the same seed must give the same sequence, each value from 0 to
    // Range - 1.
    ScriptRandom a(42), b(42);
    for (int i = 0; i < 100; i++)
    {
        int x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, 0);
        EXPECT_LT(x, ScriptRandom::Range);
    }
}

// Age counts completed years, so the day before the birthday gives 19 and the day itself 20;
// reversed dates give 0. The format picks the unit: "mm" gives 20 * 12 + 6 = 246 months, and an
// unknown or empty format gives 0, not an error. With one date the age runs to today, hence the
// loose ">= 40".
TEST(BasicFunctions, Dates)
{
    // Durée gives a text of hours, minutes and seconds when times are present, a number of days
    // when not, and an empty text when reversed. A time alone falls in the year 1900. Weekdays
    // count from Monday as 1, and 1 January 2010 belongs to week 53 of the year before. When
    // several arguments are wrong, the date error comes first.
    const FunctionCase cases[] = {
        {"r = Age(\"15/06/1980\", \"14/06/2000\")", 0, "2:19"},
        {"r = Age(\"15/06/1980\", \"15/06/2000\")", 0, "2:20"},
        {"r = Age(\"15/06/2000\", \"15/06/1980\")", 0, "2:0"},
        {"r = Age(\"15/06/1980\", \"15/12/2000\", \"aa,a\")", 0, "2:20.5"},
        {"r = Age(\"15/06/1980\", \"15/12/2000\", \"aa\")", 0, "2:20"},
        {"r = Age(\"15/06/1980\", \"15/12/2000\", \"mm\")", 0, "2:246"},
        {"r = Age(\"01/01/2000\", \"11/01/2000 12:00\", \"j.\")", 0, "2:10.5"},
        {"r = Age(\"01/01/2000\", \"11/01/2000\", \"x\")", 0, "2:0"},
        {"r = Age(\"01/01/2000\", \"11/01/2000\", \"\")", 0, "2:0"},
        {"r = Age(\"15/06/1980\") >= 40", 0, "1:1"},
        {"r = Age(\"15/06/1980\", \"x\")", BasicErrorDateExpected, nullptr},
        {"r = Age(\"15/06/1980\", \"15/06/2000\", 3)", BasicErrorTextExpected, nullptr},
        {"r = Age(1, \"15/06/2000\", 3)", BasicErrorDateExpected, nullptr},
        {"r = Durée(\"01/01/2010 08:00\", \"01/01/2010 09:30\")", 0, "3:01:30:00"},
        {"r = Durée(\"01/01/2010\", \"03/01/2010\")", 0, "2:2"},
        {"r = Durée(\"03/01/2010\", \"01/01/2010\")", 0, "3:"},
        {"r = Année(\"14:30\")", 0, "1:1900"},
        {"r = Heure(\"01/02/2010\")", 0, "1:0"},
        {"r = Mois(\"15/06/1980\")", 0, "1:6"},
        {"r = Jour(#15/06/1980#)", 0, "1:15"},
        {"r = JourSem(\"15/12/2026\")", 0, "1:2"},
        {"r = Semaine(\"01/01/2010\")", 0, "1:53"},
        {"r = Minute(\"14:30\")", 0, "1:30"},
        {"r = Seconde(\"14:30:15\")", 0, "1:15"},
        {"r = Année(5)", BasicErrorDateExpected, nullptr},
        {"r = Année(NonRéponse)", BasicErrorDateExpected, nullptr},
        {"r = NbrCar(Maintenant)", 0, "1:19"},
        {"r = Mois(Maintenant) >= 1", 0, "1:1"},
    };
    CheckCases(cases, std::size(cases));
}

// Repeats results already expected from the French names. A difference between the two would mean
// that the second name leads to another entry.
TEST(BasicFunctions, EnglishNamesCallTheSameEntries)
{
    const FunctionCase cases[] = {
        {"r = Mid(\"abcdef\", 2, 2)", 0, "3:cd"},
        {"r = InStr(4, \"abcabc\", \"c\")", 0, "1:6"},
        {"r = Val(\"12,5\")", 0, "2:12.5"},
        {"r = Old(\"15/06/1980\", \"15/06/2000\")", 0, "2:20"},
        {"r = Bounds(Split(\"a;b\", \";\"))", 0, "1:2"},
    };
    CheckCases(cases, std::size(cases));
}

} // namespace

namespace
{

// Every base built-in, called with every mix of argument kinds: each answers
// 0 or a script error code and never fails otherwise.
TEST(BasicFunctions, AnyArgumentsGiveAValueOrAnErrorCode)
{
    // Builds one of eight argument kinds picked to strain the callbacks: no value, both integer
    // limits, a huge real, a date, a regular expression with nested repetition, an empty array,
    // and an array that also looks like a broken interval list.
    auto make = [](int kind) {
        BasicVariant v;
        switch (kind)
        {
        case 0: break; // empty
        // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot
        // be spelled directly.
        case 1: v.SetInt(-2147483647 - 1); break;
        case 2: v.SetDouble(1e300); break;
        case 3: v.SetString("15/06/1980 10:00"); break;
        case 4: v.SetString("(a+)+$"); break;
        case 5: v.SetString(""); v.arrayMark = true; break;
        case 6: v.SetInt(2147483647); break;
        default: v.SetString("a|b;[1-*"); v.arrayMark = true; break;
        }
        return v;
    };
    // Must equal the number of kinds make tells apart; kind 7 is its default branch.
    constexpr int kinds = 8;
    Basic program;
    for (int index = 0; index < BaseFunctionCount; index++)
    {
        const BasicFunction* entry = program.GetFunction(index);
        ASSERT_NE(entry, nullptr);
        // Si has no callback to call.
        if (entry->callback == nullptr)
            continue;
        // Gives 8 to the power of the argument count, so three arguments mean 512 calls.
        int combinations = 1;
        for (int i = 0; i < entry->argumentCount; i++)
            combinations *= kinds;
        for (int combination = 0; combination < combinations; combination++)
        {
            // Holds at most five arguments: an entry that takes more needs larger arrays here.
            BasicVariant values[5];
            BasicVariant* arguments[5] = {};
            // Reads the combination as a number in base 8, one digit per argument. With two
            // arguments, combination 10 gives kinds 2 and 1, since 10 % 8 = 2 and 10 / 8 = 1.
            for (int i = 0, rest = combination; i < entry->argumentCount; i++, rest /= kinds)
            {
                values[i] = make(rest % kinds);
                // Sets the array mark explicitly, so the argument has it whatever the assignment
                // above does with it.
                values[i].arrayMark = make(rest % kinds).arrayMark;
                arguments[i] = &values[i];
            }
            BasicVariant result;
            // Calls the callback directly, with none of the checks a compiled script would make
            // first, so the callback alone has to deal with unsuitable types.
            int code = entry->callback(program, &result, arguments, entry->argumentCount);
            // Script error codes end at 34, so a new code above that means raising this limit. A
            // failure is recorded and the sweep goes on.
            if (code < 0 || code > 34)
                ADD_FAILURE() << "entry " << index << " combination " << combination << " answered " << code;
        }
    }
}

} // namespace
