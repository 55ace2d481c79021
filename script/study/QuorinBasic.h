#pragma once

#include "script/runtime/Basic.h"

// The program of every script run against a study: the base language and the
// study built-ins (indices 59 to 70), which read the current observation of
// the survey of the current study table (Basic::Execute).
class QuorinBasic : public Basic
{
public:
    QuorinBasic();

    int NumberOfFunctions() const override;

    // The base tables, the study built-ins and the member tables; safe to call
    // any number of times. Programs call it at start-up.
    static void InitializeTables();
};

// The number of built-ins that study programs see.
constexpr int StudyFunctionCount = 71;
