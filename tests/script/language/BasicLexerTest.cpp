/*
 * Checks how source text becomes a list of codes, each shown by DescribeCodes as "type:text". The
 * tests cover names, numbers, strings, dates and operators, keywords in French and English,
 * registered built-ins, and the classes given to single characters. Keywords and built-ins are
 * stored under one spelling whatever was typed, so the other parts can rely on the type and that
 * text. InsertThen, tested last, changes a list that has already been compiled.
 */
#include "script/language/BasicLexer.h"

#include "tests/script/ScriptTestSupport.h"
#include "script/language/BasicTokens.h"

#include <gtest/gtest.h>

namespace
{

struct LexCase
{
    const char* source; // UTF-8
    const char* codes;  // "type:text ..."; keyword texts in windows-1252 shown as UTF-8 below
};

TEST(BasicLexer, TokenLists)
{
    // Spaces and tabs only separate codes, so "<>" is one operator but "< >" is two. A point
    // followed by a digit stays in the name ("x.5"), while a point before a letter starts a member
    // ("x.y"). A comma always separates: "3,14" is two numbers. An unclosed string runs to the end
    // of the text, line ends included, and an unclosed bracket stays part of the name. A lone \r
    // is no line end and becomes part of the name. Many rows use p and b because "a" is read as
    // the keyword à.
    const LexCase cases[] = {
        {"x<>y", "262:x 276:<> 262:y"},
        {"p<=b", "262:p 277:<= 262:b"},
        {"p>=b", "262:p 278:>= 262:b"},
        {"p < > b", "262:p 279:< 280:> 262:b"},
        {"Si X=1 Alors", "294:Si 262:X 275:= 259:1 302:Alors"},
        {"IF x=1 then", "294:Si 262:x 275:= 259:1 302:Alors"},
        {"3.14", "259:3.14"},
        {"3,14", "259:3 44:, 259:14"},
        {"x.5", "262:x.5"},
        {"x.y", "262:x 46:. 263:y"},
        {"Enquête.Titre", "262:Enquête 46:. 263:Titre"},
        {"Q.Si", "262:Q 46:. 294:Si"},
        {"2x", "262:2x"},
        {"1e5", "259:1e5"},
        {"\"a\\\"b\"", "260:a\"b"},
        {"\"a\\b\"", "260:a\\b"},
        {"\"open\r\nrest", "260:open\\r\\nrest"},
        {"#01/02/2010#", "261:01/02/2010"},
        {"a#b", "262:a#b"},
        {"[Question 1]", "262:Question 1"},
        {"[Q]x = 1", "262:Qx 275:= 259:1"},
        {"[open", "262:[open"},
        {"p\rb\r\nc\nd", "262:p\\rb 258:\\r\\n 262:c 258:\\n 262:d"},
        {"\t x \t=\t1", "262:x 275:= 259:1"},
        {"x = a", "262:x 275:= 305:\xC3\xA0"},
        {"e + PI", "269:e 281:+ 268:Pi"},
        {"Fin Si : FinSi", "309:Fin 294:Si 58:: 310:FinSi"},
        {"f(p, b)", "262:f 40:( 262:p 44:, 262:b 41:)"},
        {"x = 1 ^ 2 * 3 / 4 \\ 5 & 6 - 7 + 8", "262:x 275:= 259:1 283:^ 259:2 284:* 259:3 285:/ 259:4 286:\\ "
                                              "259:5 289:& 259:6 282:- 259:7 281:+ 259:8"},
        {"", ""},
    };
    for (const LexCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        Basic program;
        // Literal turns the UTF-8 source into the encoding the lexer reads; without it accented
        // keywords would not be recognised.
        program.Compile(Literal(c.source));
        // The expected keyword texts are UTF-8 in this file, the codes hold windows-1252.
        EXPECT_EQ(DescribeCodes(program), Str(Literal(c.codes)));
    }
}

TEST(BasicLexer, AccentedKeywordsReadInBothLanguages)
{
    Basic program;
    // Accents and case may be left out, and the English OnSurvey gives the same code as
    // AvecEnquête, stored with the French spelling.
    program.Compile(Literal("AvecEnquête x\nOnSurvey y\nnonreponse\nFINAVECENQUETE"));
    EXPECT_EQ(DescribeCodes(program),
              Str(Literal("312:AvecEnquête 262:x 258:\\n 312:AvecEnquête 262:y 258:\\n 270:NonRéponse 258:\\n "
                          "313:FinAvecEnquête")));
}

TEST(BasicLexer, BuiltinsAndCommandsByTheirFirstName)
{
    // Has to precede Compile, which is when a name is looked up among the built-ins.
    RegisterTestBuiltins();
    TestBasic program;
    program.Compile("x = testsomme(1, 2)\ntesttracer 1");
    // The alias testsomme is stored as TestSum. Type 264 marks a function and 265 a command, so
    // the two can be told apart without another lookup.
    EXPECT_EQ(DescribeCodes(program),
              "262:x 275:= 264:TestSum 40:( 259:1 44:, 259:2 41:) 258:\\n 265:TestTrace 259:1");
    // A member is never a built-in.
    program.Compile("p.TestSum");
    EXPECT_EQ(DescribeCodes(program), "262:p 46:. 263:TestSum");
}

TEST(BasicLexer, CompileReplacesTheCodes)
{
    Basic program;
    program.Compile("a = 1\nb = 2");
    program.Compile("c");
    EXPECT_EQ(DescribeCodes(program), "262:c");
}

TEST(BasicLexer, CharacterClasses)
{
    struct ClassCase
    {
        const char* text;
        int position;
        int expected;
    };
    // The result is the code type the character starts, or -1 when it is no separator or operator.
    // Some characters need the next one: "<" is 279 alone but 277 before "=", "\r" counts only
    // before "\n", and a point before a digit gives -1 so that it stays in the number. A position
    // past the end, as 5 in "ab", also gives -1.
    const ClassCase cases[] = {
        {" ", 0, 32},    {"\t", 0, 9},      {"\n", 0, 258},    {"\r\n", 0, 258},  {"\rx", 0, -1},
        {".5", 0, -1},   {".x", 0, 46},     {".", 0, 46},      {":", 0, 58},      {",", 0, 44},
        {"\"", 0, 34},   {"(", 0, 40},      {")", 0, 41},      {"^", 0, 283},     {"*", 0, 284},
        {"/", 0, 285},   {"\\", 0, 286},    {"+", 0, 281},     {"-", 0, 282},     {"&", 0, 289},
        {"=", 0, 275},   {"<>", 0, 276},    {"<=", 0, 277},    {"<", 0, 279},     {">=", 0, 278},
        {">", 0, 280},   {"_", 0, -1},      {"#", 0, -1},      {"[", 0, -1},      {";", 0, -1},
        {"'", 0, -1},    {"!", 0, -1},      {"ab", 5, -1},
    };
    for (const ClassCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClassifyCharacter(String(c.text), c.position), c.expected);
    }
}

TEST(BasicLexer, InsertThen)
{
    struct ThenCase
    {
        const char* source;
        const char* expected;
    };
    // Alors is added before the line end of a Si or SinonSi line that lacks it, and a line that
    // has one is not given a second.
    const ThenCase cases[] = {
        {"Si x\ny = 1\n", "294:Si 262:x 302:Alors 258:\\n 262:y 275:= 259:1 258:\\n"},
        {"Si x Alors\n", "294:Si 262:x 302:Alors 258:\\n"},
        {"SinonSi x\nFinSi", "296:SinonSi 262:x 302:Alors 258:\\n 310:FinSi"},
        // The program's last line end gets no Alors.
        {"Si x\n", "294:Si 262:x 258:\\n"},
    };
    for (const ThenCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        Basic program;
        program.Compile(c.source);
        program.InsertThen();
        EXPECT_EQ(DescribeCodes(program), c.expected);
    }
}

} // namespace
