#pragma once

// The built-in functions of the base language, indices 0 to 58 of the
// process-wide built-in table. Registered once, by the first program built
// (Basic::InitializeTables), before any engine appends its own.
constexpr int BaseFunctionCount = 59;

void RegisterBaseFunctions();
