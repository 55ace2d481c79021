/*
 * Prepares formulas and conditions as programs, runs them and reads their results. Execute() keeps
 * a stack of the variable tables in use, so GetCurrentTable() can find the innermost run's table.
 * LoadCondition() assigns to the same variable that GetResult() reads. The remaining functions
 * classify texts, values and option numbers.
 */
#include "script/language/BasicFormulas.h"

#include "core/text/Variant.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/ScriptLock.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <vector>

namespace
{

// The tables of the runs in progress, innermost last; under the script lock.
std::vector<BasicVariables*>& CurrentTables()
{
    // Allocated once and never deleted, so it stays valid even while static objects are being
    // destroyed.
    static auto* stack = new std::vector<BasicVariables*>();
    return *stack;
}

bool HasStatementAssignment(const Basic& program)
{
    bool statementStart = true;
    for (int i = 0; i < program.GetCount(); i++)
    {
        int type = program.GetAt(i)->type;
        // Only a name that opens a statement counts: "x = 1" is an assignment, while the "=" in a
        // comparison further along is not.
        if (statementStart && type == TokenName && i + 1 < program.GetCount() &&
            program.GetAt(i + 1)->type == TokenEqual)
            return true;
        statementStart = type == TokenEndOfLine || type == TokenColon;
    }
    return false;
}

} // namespace

void Basic::LoadFormula(Basic& program, const String& text, String* prefix)
{
    program.Compile(text);
    String front;
    // A bare expression such as "2 + 3" is compiled again as "V = 2 + 3"; prefix then receives the
    // added part, otherwise an empty string.
    if (!HasStatementAssignment(program))
    {
        front = "V = ";
        program.Compile(front + text);
    }
    if (prefix)
        *prefix = front;
}

void Basic::LoadCondition(Basic& program, const String& text)
{
    String full = "_V_=";
    full += text;
    full += "\n";
    program.Compile(full);
}

int Basic::Execute(Basic& program, BasicVariables& table, int decimals, const BasicCode** stopCode)
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    // A run started from within another stacks its table on top, and the pop brings the outer one
    // back.
    CurrentTables().push_back(&table);
    int error = program.Run(table, decimals, stopCode);
    CurrentTables().pop_back();
    return error;
}

BasicVariables* Basic::GetCurrentTable()
{
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    return CurrentTables().empty() ? nullptr : CurrentTables().back();
}

bool BasicVariables::GetResult(BasicVariables& table, Variant& out)
{
    BasicVariable* result = table.FindVariable("_V_");
    if (!result)
    {
        result = new BasicVariable("_V_");
        if (!table.Add(result))
        {
            // The table did not take the variable, so it is still ours to free.
            delete result;
            return false;
        }
    }
    BasicVariant value;
    if (result->GetValue(value) != 0)
        return false;
    out.Assign(value);
    return true;
}

bool IsSingleExpression(const String& text)
{
    Basic program;
    program.Compile(text);
    for (const BasicCode* code : program)
        if (code->type == TokenEndOfLine || code->type == TokenColon)
            return false;
    return true;
}

bool ConditionHolds(const Variant& value)
{
    double x = 0;
    switch (value.GetType())
    {
    case Variant::TypeInteger:
        return value.GetIntValue() != 0;
    case Variant::TypeReal:
        x = value.GetRealValue();
        break;
    case Variant::TypeText:
        if (!value.IsNumeric())
            return false;
        x = value.ToDouble();
        break;
    default:
        return false;
    }
    // Only whole numbers in int range can hold: 2.0 does, 0.5 and 3e9 do not, nor does NaN.
    if (!std::isfinite(x) || x != std::trunc(x) || x < std::numeric_limits<int>::min() ||
        x > std::numeric_limits<int>::max())
        return false;
    return x != 0;
}

int MissingModeOfOptions(int options)
{
    // The last decimal digit: 12 gives 2.
    return options % 10;
}

bool ScalesAsNumbersOfOptions(int options)
{
    return options < 10;
}
