/*
 * Checks that compiled programs are written back as text with keywords in their standard spelling,
 * even spacing and indented blocks. Most of the checks then compile the written text again and
 * compare code lists, since a program must keep its meaning after being written and read. The last
 * test covers the quoting of names, which decides whether a name needs brackets to be read back as
 * one name.
 */
#include "script/language/BasicFormatter.h"

#include "tests/script/ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(BasicFormatter, WritesProgramsBack)
{
    struct FormatCase
    {
        const char* source;
        const char* expected;
        // False where the text is right but compiles to other codes: "END IF" is two codes and is
        // written as FinSi, which reads back as one.
        bool readsBackSame;
    };
    // Line ends are kept as they were, \r\n or \n, and none is added at the end. Cas stands at the
    // level of its Selon and only the statements below it are indented. The indent takes effect on
    // the next line, so "Si 1 Alors:x = 1" stays on one line and "y = 2" is indented. Spaces
    // follow fixed rules per code, which gives the two spaces in "x =  - 1".
    const FormatCase cases[] = {
        {"si x=1 alors\r\ny=2\r\nfinsi\r\n", "Si x = 1 Alors\r\n    y = 2\r\nFinSi\r\n", true},
        {"IF x=1 THEN\ny=2\nELSE\ny=3\nEND IF\n", "Si x = 1 Alors\n    y = 2\nSinon\n    y = 3\nFinSi \n", false},
        {"selon cas x\ncas 1 a 3\ny=1\ncas sinon\ny=2\nfinselon\n",
         "Selon Cas x\nCas 1 à 3\n    y = 1\nCas Sinon\n    y = 2\nFinSelon\n", true},
        {"pour i=1 a 10 parpasde 2\nfaire tantque j<3\nj=j+1\nboucle\nsuivant i\n",
         "Pour i = 1 à 10 ParPasDe 2\n    Faire TantQue j < 3\n        j = j + 1\n    Boucle\nSuivant i\n", true},
        {"faire\nsortir faire\nboucle\n", "Faire\n    Sortir Faire\nBoucle\n", true},
        {"x = \"a\\\"b\"", "x = \"a\\\"b\"", true},
        {"x = #01/02/2010#", "x = \"01/02/2010\"", false},
        {"[Question 1] = [Si] & Enquête.Titre", "[Question 1] = [Si] & Enquête.Titre", true},
        {"x = -1 : y = 2", "x =  - 1:y = 2", true},
        {"x = f(1,2)", "x = f(1,2)", true},
        {"Si 1 Alors : x = 1\ny = 2", "Si 1 Alors:x = 1\n    y = 2", true},
        {"avecenquete \"a\"\nx=1\nfinavecenquete", "AvecEnquête \"a\"\n    x = 1\nFinAvecEnquête", true},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        Basic program;
        program.Compile(Literal(c.source));
        String text = program.ToText();
        EXPECT_EQ(Str(text), Str(Literal(c.expected)));
        // What is written compiles back to the same codes (but "Fin Si" comes
        // back as FinSi, and a date as a string).
        Basic again;
        again.Compile(text);
        // Compiled afresh from the source, so the comparison does not depend on what ToText did
        // with the first program.
        Basic original;
        original.Compile(Literal(c.source));
        if (c.readsBackSame)
        {
            EXPECT_EQ(DescribeCodes(again), DescribeCodes(original));
        }
    }
}

TEST(BasicFormatter, StopsAtTheStopCode)
{
    Basic program;
    program.Compile("x = 1\r\ny = 2\r\nz = 3\r\n");
    // Codes: x = 1 EOL (0-3), y = 2 EOL (4-7), z (8).
    EXPECT_EQ(Str(program.ToText(program.GetAt(8))), "x = 1\r\ny = 2\r\n");
    EXPECT_EQ(Str(program.ToText(program.GetAt(0))), "");
}

TEST(BasicFormatter, RenamedNameKeepsTheOtherCodes)
{
    Basic program;
    program.Compile("Si Q1 = 2 Alors\nx = Q1 + [Q 2]\nFinSi\n");
    // 262 is the type the lexer gives to names. Changing the text in place renames both uses of Q1
    // without compiling again, and [Q 2] is left alone.
    for (BasicCode* code : program)
        if (code->type == 262 && code->text == "Q1")
            code->text = "Nouveau nom";
    String text = program.ToText();
    // The new name holds a space, so it is written in brackets; without them it would be read back
    // as two names.
    EXPECT_EQ(Str(text), "Si [Nouveau nom] = 2 Alors\n    x = [Nouveau nom] + [Q 2]\nFinSi\n");
    Basic again;
    again.Compile(text);
    EXPECT_EQ(DescribeCodes(again), DescribeCodes(program));
}

TEST(BasicFormatter, QuoteScriptName)
{
    // The result depends on the registered built-ins, because a name that matches one has to be
    // bracketed.
    RegisterTestBuiltins();
    struct QuoteCase
    {
        const char* name; // UTF-8
        const char* expected;
    };
    // Keywords are bracketed in both languages ("Si", "then"), and so is "a", which the lexer
    // reads as the keyword à. A point between name characters needs no brackets, but a space or an
    // operator sign does. An empty name stays empty and gets no brackets.
    const QuoteCase cases[] = {
        {"Q1", "Q1"},
        {"Q1.2", "Q1.2"},
        {"q_1", "q_1"},
        {"Ménage", "Ménage"},
        // The lexer reads these as the built-ins Age and Gauche: bracketed.
        {"Âge", "[Âge]"},
        {"gauche", "[gauche]"},
        {"12", "12"},
        {"", ""},
        {"Question 1", "[Question 1]"},
        {"Si", "[Si]"},
        {"then", "[then]"},
        {"a", "[a]"},
        {"Œuvre", "[Œuvre]"},
        {"Æ", "[Æ]"},
        {"x-y", "[x-y]"},
    };
    for (const QuoteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Str(QuoteScriptName(Literal(c.name))), Str(Literal(c.expected)));
    }
}

} // namespace
