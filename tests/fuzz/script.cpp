// The script language: lexer, parser, formatter and executor, each run
// capped in lines so that it ends the same way everywhere.
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/ScriptStop.h"
#include "tests/fuzz/FuzzDriver.h"

namespace
{
// Sees every built-in, as the study's engines do.
class FuzzBasic : public Basic
{
public:
    int NumberOfFunctions() const override { return FunctionTableSize(); }
};
} // namespace

// Takes the input through compiling, the insertion of Then, formatting and a run, then compiles
// the formatted text in a second program, so that the parser also meets what the formatter writes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Basic::InitializeTables();
    String text = String::FromBytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    FuzzBasic program;
    program.Compile(text);
    program.InsertThen();
    (void)program.ToText();
    ScriptStop stop(std::chrono::milliseconds(2000));
    // The count of lines ends a loop at the same point on a fast or a slow machine, which the 2000
    // milliseconds above cannot do. Both limits have to be in place before Run.
    stop.SetLineLimit(20000);
    program.SetStop(&stop);
    BasicVariables table;
    (void)program.Run(table, -1);
    FuzzBasic again;
    again.Compile(program.ToText());
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The seeds compile programs too, so they fill the tables themselves and do not count on a
    // fuzz run having come first.
    Basic::InitializeTables();
    const char* const sources[] = {
        "n = 0\nPour i = 1 \xE0 10\nn = n + i\nSuivant\n",
        "Si x > 2 Alors\ny = \"grand\"\nSinonSi x = 1\ny = \"un\"\nSinon\ny = 0\nFinSi\n",
        "Faire TantQue n < 5\nn = n + 1\nBoucle\nSelon Cas n\nCas 1, 2\nt = #01/02/2010#\nCas Sinon\nt = 2.5\nFinSelon\n",
        "x = Gauche(\"abc\", 2) & \" \" & Str(3.5 * 2 ^ 3 Mod 5)\n"};
    std::vector<std::string> seeds;
    for (const char* source : sources)
    {
        FuzzBasic program;
        program.Compile(String(source));
        String formatted = program.ToText();
        // The seed is the formatter's text, not the source written above.
        seeds.emplace_back(formatted.GetText(), static_cast<std::size_t>(formatted.GetLength()));
    }
    return seeds;
}
