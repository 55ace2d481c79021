#include "script/runtime/Basic.h"

#include "ScriptTestSupport.h"
#include "script/language/BasicFormatter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{

// Pieces that scripts are made of, so that random texts reach deep into the
// parser and the blocks rather than stopping at the first character.
const char* const Pieces[] = {
    "Si ", "Alors", "Sinon", "SinonSi ", "FinSi", "Fin ", "Selon Cas ", "Cas ", "FinSelon", "Faire", "TantQue ",
    "Jusque ", "Boucle", "Pour ", "ParPasDe ", "Suivant", "Sortir ", "AvecEnquête ", "FinAvecEnquête", " à ",
    "x", "y", "T", "(", ")", ",", ".", ":", "\n", "\r\n", "\r", "=", "<>", "<", ">", "+", "-", "*", "/", "\\",
    "^", "&", " Mod ", " Et ", " Ou ", " Non ", " Parmi ", " Contient ", "1", "0", "2.5", "\"t\"", "\"",
    "#01/02/2010#", "#", "[", "]", "[q r]", "NonRéponse", "Vrai", "Faux", "Pi", "TestSum", "TestTrace", " ",
    "\t", "Si(", "\xff", "\x01"};

TEST(BasicRobustness, RandomScriptsNeverCrash)
{
    RegisterTestBuiltins();
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> length(1, 60);
    int errors = 0;
    for (int round = 0; round < 3000; round++)
    {
        std::string text;
        int n = length(random);
        for (int i = 0; i < n; i++)
            text += Pieces[piece(random)];
        SCOPED_TRACE(text);
        TestBasic program;
        program.Compile(Literal(text.c_str()));
        RecordingVariables table;
        const BasicCode* stop = nullptr;
        int error = program.Run(table, round % 4 - 1, &stop);
        EXPECT_GE(error, 0);
        EXPECT_LE(error, 34);
        if (error != 0)
        {
            errors++;
            EXPECT_GE(program.IndexOf(stop), 0);
        }
        else
        {
            EXPECT_EQ(stop, nullptr);
        }
        // Survey blocks never close more than they opened.
        int open = 0;
        for (const std::string& call : table.calls)
        {
            open += call == "close" ? -1 : 1;
            EXPECT_GE(open, 0);
        }
        // A program that ran to its end writes back to a text that compiles to the same
        // codes. Left out: "Fin Si", which comes back as the one word FinSi,
        // and names holding a bracket, which brackets cannot quote.
        bool comparable = error == 0;
        for (const BasicCode* code : program)
            comparable = comparable && code->type != 309 && code->text.FindAnyOf("[]") < 0;
        if (comparable)
        {
            TestBasic again;
            again.Compile(program.ToText());
            EXPECT_EQ(DescribeCodes(again), DescribeCodes(program));
        }
        else
        {
            // Whatever it is, writing it back works and stops where asked.
            EXPECT_LE(program.ToText(stop).GetLength(), program.ToText().GetLength());
        }
    }
    // The generator must make both good and bad scripts to be worth anything.
    EXPECT_GT(errors, 100);
    EXPECT_LT(errors, 3000);
}

// Random programs that the grammar accepts: expressions of every operator,
// nested blocks and loops. They run (with or without a runtime error), and
// their written text compiles back to the same codes.
class ProgramGenerator
{
public:
    explicit ProgramGenerator(unsigned seed) : random(seed) {}

    std::string Program()
    {
        std::string text;
        int lines = Pick(12) + 1;
        for (int i = 0; i < lines; i++)
            text += Statement(2);
        return text;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::string Expression(int depth)
    {
        static const char* const terms[] = {"1", "0", "2.5", "x", "y", "[q r]", "\"t\"", "NonRéponse",
                                            "Vrai", "Faux", "Pi", "T(1)", "#01/02/2010#"};
        static const char* const operators[] = {" Et ", " Ou ", " OuX ", " = ", " <> ", " <= ", " >= ", " < ",
                                                " > ", " + ", " - ", " ^ ", " * ", " / ", " \\ ", " Mod ",
                                                " Parmi ", " & ", " Contient ", " Comme ", " Avec ", " AvecMots "};
        int choice = depth <= 0 ? 0 : Pick(6);
        switch (choice)
        {
        case 1:
            return "(" + Expression(depth - 1) + ")";
        case 2:
        case 3:
            return Expression(depth - 1) + operators[Pick(static_cast<int>(std::size(operators)))] +
                   Expression(depth - 1);
        case 4:
            return std::string(Pick(2) ? "-" : "Non ") + Expression(depth - 1);
        case 5:
            return "Si(" + Expression(depth - 1) + ", " + Expression(depth - 1) + ", " + Expression(depth - 1) + ")";
        default:
            return terms[Pick(static_cast<int>(std::size(terms)))];
        }
    }

    std::string Statement(int depth)
    {
        int choice = depth <= 0 ? 0 : Pick(6);
        std::string e = Expression(3);
        switch (choice)
        {
        case 1:
            return "Si " + e + " Alors\n" + Statement(depth - 1) + "Sinon\n" + Statement(depth - 1) + "FinSi\n";
        case 2:
            return "Pour i = 1 à " + std::to_string(Pick(4)) + "\n" + Statement(depth - 1) + "Suivant\n";
        case 3:
            return "Selon Cas " + e + "\nCas 1 à 2\n" + Statement(depth - 1) + "Cas Sinon\n" +
                   Statement(depth - 1) + "FinSelon\n";
        case 4:
            return "Faire Jusque n > 2 : n = n + 1\n" + Statement(depth - 1) + "Boucle\n";
        case 5:
            return "T(" + std::to_string(Pick(3) + 1) + ") = " + e + " : n = 0\n";
        default:
            return (Pick(2) ? "x = " : "y = ") + e + "\n";
        }
    }

    std::mt19937 random;
};

TEST(BasicRobustness, GeneratedProgramsRunAndWriteBack)
{
    ProgramGenerator generator(4711);
    int succeeded = 0;
    for (int round = 0; round < 500; round++)
    {
        std::string text = "n = 0\nT(1) = 1\n" + generator.Program();
        SCOPED_TRACE(text);
        TestBasic program;
        program.Compile(Literal(text.c_str()));
        BasicVariables table;
        int error = program.Run(table, -1);
        EXPECT_NE(error, 33);
        EXPECT_NE(error, 30);
        succeeded += error == 0;
        TestBasic again;
        again.Compile(program.ToText());
        // Dates are written as strings, which read back as the same text value.
        std::string codes = DescribeCodes(program);
        for (size_t at = codes.find("261:"); at != std::string::npos; at = codes.find("261:", at))
            codes.replace(at, 4, "260:");
        EXPECT_EQ(DescribeCodes(again), codes);
    }
    EXPECT_GT(succeeded, 0);
}

} // namespace
