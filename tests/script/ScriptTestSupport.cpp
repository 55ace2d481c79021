/*
 * Provides the built-ins, the recording table and the text renderings with which script tests
 * observe a run. The built-ins enter the shared function table once, and TestTrace then writes to
 * one log common to the whole process, which a test clears before it reads its own entries.
 * RunScript compiles and runs a text on the caller's table, so ValueOf can read the variables
 * afterwards.
 */
#include "ScriptTestSupport.h"

#include "core/text/Strings.h"
#include "script/language/BasicErrors.h"

#include <mutex>

namespace
{

// Both arguments are checked before the result is touched, so a refused call leaves it unset.
int TestSum(Basic&, BasicVariant* result, BasicVariant* const* arguments, int)
{
    if (!arguments[0]->IsNumeric() || !arguments[1]->IsNumeric())
        return BasicErrorNumberExpected;
    result->SetDouble(arguments[0]->ToDouble() + arguments[1]->ToDouble());
    return BasicErrorNone;
}

int TestFail(Basic&, BasicVariant*, BasicVariant* const*, int)
{
    return BasicErrorDateExpected;
}

// Serves both registrations of the command, with one argument and with none; count tells them
// apart, and arguments is not read when it is zero.
int TestTrace(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count)
{
    if (result != nullptr)
        return BasicErrorSyntax; // a command gets no result value
    TraceLog().push_back(count == 0 ? "()" : Str(arguments[0]->ToString()));
    return BasicErrorNone;
}

} // namespace

void RegisterTestBuiltins()
{
    static std::once_flag once;
    // A thread that arrives during the first registration waits until all four entries are in
    // place.
    std::call_once(once, [] {
        Basic::InitializeTables();
        Basic::RegisterFunction(9001, "TestSum;TestSomme", TestSum, 2, false);
        Basic::RegisterFunction(9002, "TestFail;TestEchec", TestFail, 0, false);
        Basic::RegisterFunction(9003, "TestTrace;TestTracer", TestTrace, 1, true);
        Basic::RegisterFunction(9004, "TestTrace;TestTracer", TestTrace, 0, true);
    });
}

std::vector<std::string>& TraceLog()
{
    static std::vector<std::string> log;
    return log;
}

// The call is noted before the answer is given, so an opening that a test makes fail through
// openAnswer still appears in calls.
int RecordingVariables::OpenSurvey(const String& path)
{
    calls.push_back("open " + Str(path));
    return openAnswer;
}

int RecordingVariables::CloseSurvey()
{
    calls.push_back("close");
    return closeAnswer;
}

// Copies by length, so a zero byte inside the text does not cut it short.
std::string Str(const String& text)
{
    return std::string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

std::string DescribeCodes(const Basic& program)
{
    std::string out;
    for (const BasicCode* code : program)
    {
        if (!out.empty())
            out += ' ';
        out += std::to_string(code->type) + ":";
        for (char c : Str(code->text))
            out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

RunResult RunScript(Basic& program, const char* text, BasicVariables& table, int decimals)
{
    program.Compile(Literal(text));
    const BasicCode* stop = nullptr;
    RunResult result;
    result.error = program.Run(table, decimals, &stop);
    // The stop code is turned into an index while the program still owns its codes; a null stop
    // gives -1.
    result.stopIndex = stop ? program.IndexOf(stop) : -1;
    return result;
}

// An unknown variable gives "0:", while one whose value cannot be read gives "error", so the two
// cases stay distinct.
std::string ValueOf(BasicVariables& table, const char* name)
{
    BasicVariable* variable = table.FindVariable(Literal(name));
    if (!variable)
        return "0:";
    BasicVariant value;
    if (variable->GetValue(value) != 0)
        return "error";
    return std::to_string(static_cast<int>(value.GetType())) + ":" + Str(value.ToString());
}
