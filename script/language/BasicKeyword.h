#pragma once

#include "core/text/String.h"
#include "script/language/BasicCode.h"

class Basic;
class BasicVariant;

// One entry of the keyword table: token code, first name (the one shown) in
// `text`, other name in `text2`, with the syntax and help of its record.
class BasicKeyword : public BasicCode
{
public:
    // The record is "name;other name;syntax;help"; missing fields read as empty.
    BasicKeyword(int code, const String& record, int spacing);

    String syntax;
    String help;
    // Bit 0: the formatter writes a blank before the word; bit 1: after it.
    int spacing = 0;
};

// A built-in's routine: the result value (null for a command) and the
// arguments in source order. Answers 0 or a script error code. It must not
// keep the values it receives.
using BasicCallback = int (*)(Basic& program, BasicVariant* result, BasicVariant* const* arguments,
                              int argumentCount);

// One entry of the built-in table; `type` holds the built-in's index.
class BasicFunction : public BasicKeyword
{
public:
    BasicFunction(int index, const String& record, BasicCallback callback, int argumentCount, bool isCommand);

    BasicCallback callback = nullptr;
    int argumentCount = 0;
    bool isCommand = false;
};
