#pragma once

#include "script/runtime/Basic.h"

// The executor's table-driven LALR(1) parser (Basic::Step, Basic::NextToken).
// Its tables are generated at build time from script/grammar/BasicGrammar.txt.

// The most entries the parser's stacks may hold for one line; a line that
// needs more stops the run with error 30.
constexpr int BasicParserStackLimit = 10000;
// The room the stacks start with.
constexpr int BasicParserStackStart = 200;
