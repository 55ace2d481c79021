/*
 * Formats script values for display and records the survey codes that may accompany them. ToString
 * takes over only for reals while a decimal count is set; the two setters replace the alternate
 * text and raise its flag together.
 */
#include "script/runtime/BasicVariant.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "script/ScriptSettings.h"

String BasicVariant::ToString() const
{
    int decimals = GetScriptDecimals();
    if (GetType() == TypeReal && decimals >= 0)
    {
        // Optional: a program that reads no settings file writes reals
        // without grouping, as the shipped settings do.
        const ScriptSettings* settings = Service<ScriptSettings>::Find();
        bool grouping = settings != nullptr && settings->GroupThousands();
        return FormatNumber(GetRealValue(), decimals, true, grouping);
    }
    return Variant::ToString();
}

void BasicVariant::SetAlternate(int code)
{
    hasAlternate = true;
    alternate = FormatInteger(code, false);
}

// Codes 1 and 3 give "1 ; 3"; an empty list still raises the flag, over an empty text.
void BasicVariant::SetAlternateList(const Array<int>& codes)
{
    hasAlternate = true;
    alternate.Clear();
    for (int i = 0; i < codes.GetCount(); i++)
    {
        if (i > 0)
            alternate += " ; ";
        alternate += FormatInteger(codes[i], false);
    }
}

int IntegerOf(const Variant& value)
{
    if (value.GetType() == Variant::TypeReal && value.IsInteger())
        return static_cast<int>(value.GetRealValue());
    return value.ToInt();
}
