/*
 * Fills keyword and built-in table entries by splitting a record at its semicolons, so a semicolon
 * inside a field would push the fields after it out of place.
 */
#include "script/language/BasicKeyword.h"

#include "core/text/Strings.h"

BasicKeyword::BasicKeyword(int code, const String& record, int spacing) : spacing(spacing)
{
    type = code;
    StringTokens fields(record.GetText(), ';');
    text = fields.GetAt(0);
    text2 = fields.GetAt(1);
    syntax = fields.GetAt(2);
    help = fields.GetAt(3);
}

// Spacing 0 asks the formatter for no blank on either side of a built-in's name.
BasicFunction::BasicFunction(int index, const String& record, BasicCallback callback, int argumentCount,
                             bool isCommand)
    : BasicKeyword(index, record, 0), callback(callback), argumentCount(argumentCount), isCommand(isCommand)
{
}
