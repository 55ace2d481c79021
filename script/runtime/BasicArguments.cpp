/*
 * Reads the arguments of built-ins out of script values and writes results back. Each check tests
 * the value's kind before it touches the output, and its error code is meant to be returned as it
 * stands by the built-in, while SetTruth and SetReal put the result in the script's form.
 */
#include "script/runtime/BasicArguments.h"

#include "core/MissingValue.h"
#include "core/time/DateTime.h"
#include "script/language/BasicErrors.h"
#include "script/runtime/BasicVariant.h"

#include <cmath>

int ArgumentText(const BasicVariant& value, String& out)
{
    if (value.GetType() != Variant::TypeText)
        return BasicErrorTextExpected;
    out = value.GetTextValue();
    return BasicErrorNone;
}

int ArgumentInteger(const BasicVariant& value, int& out)
{
    if (!value.IsInteger())
        return BasicErrorIntegerExpected;
    out = IntegerOf(value);
    return BasicErrorNone;
}

int ArgumentNumber(const BasicVariant& value, double& out, int error)
{
    if (!value.IsNumeric())
        return error;
    out = value.ToDouble();
    return BasicErrorNone;
}

int ArgumentDate(const BasicVariant& value, DateTime& out)
{
    if (value.IsEmpty() || !out.Parse(value.ToString().GetText()))
        return BasicErrorDateExpected;
    return BasicErrorNone;
}

int ArgumentArray(const BasicVariant& value)
{
    return value.arrayMark ? BasicErrorNone : BasicErrorNotMultiple;
}

int ArgumentCaseSensitive(const BasicVariant& value, bool& caseSensitive)
{
    // A failed check leaves flag at 0, so caseSensitive comes out true beside the error code.
    int flag = 0;
    int code = ArgumentInteger(value, flag);
    caseSensitive = flag == 0;
    return code;
}

void SetTruth(BasicVariant& out, bool value)
{
    out.SetInt(value ? 1 : 0);
}

void SetReal(BasicVariant& out, double value)
{
    out.SetDouble(std::isnan(value) ? MissingValue : value);
}
