#pragma once

#include "core/text/String.h"
#include "script/runtime/Basic.h"

// The lexer's character class of the character at the position (looking at the
// next one): a token code, 32 blank, 9 tab, 34 double quote, or -1 for a word
// character. Positions outside the text give -1.
int ClassifyCharacter(const String& text, int position);
