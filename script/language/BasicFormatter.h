#pragma once

#include "core/text/String.h"
#include "script/runtime/Basic.h"

// The name as the lexer reads it back as one name: unchanged when it is made of
// letters, digits, "." and "_" and is no keyword or base built-in, else between
// brackets.
String QuoteScriptName(const String& name);
