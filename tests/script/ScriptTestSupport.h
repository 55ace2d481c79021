#pragma once

#include "core/text/String.h"
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/runtime/BasicVariant.h"

#include <string>
#include <vector>

// A program that sees every registered built-in, as the derived engines do,
// so that the test built-ins below are callable whatever the base table holds.
class TestBasic : public Basic
{
public:
    int NumberOfFunctions() const override { return FunctionTableSize(); }
};

// Registers, once per process, the built-ins the tests call:
//   TestSum(a, b)     function: the real sum of two numbers, else error 27
//   TestFail()        function: answers error 9
//   TestTrace(x)      command: appends x's text to TraceLog()
//   TestTrace()       command: appends "()" to TraceLog()
void RegisterTestBuiltins();
std::vector<std::string>& TraceLog();

// A table that records the survey openings and closings of AvecEnquête blocks.
class RecordingVariables : public BasicVariables
{
public:
    int OpenSurvey(const String& path) override;
    int CloseSurvey() override;

    std::vector<std::string> calls;
    int openAnswer = 0;
    int closeAnswer = 0;
};

// The codes of a program as "type:text" separated by blanks; CR and LF shown
// as \r and \n.
std::string DescribeCodes(const Basic& program);

// Bytes of a String as a std::string, and back.
std::string Str(const String& text);

// Runs text on the table; the error code, with the stop code's index (-1 for none).
struct RunResult
{
    int error = 0;
    int stopIndex = -1;
};
RunResult RunScript(Basic& program, const char* text, BasicVariables& table, int decimals = -1);

// The value of a variable as "type:text" ("0:" when absent or empty).
std::string ValueOf(BasicVariables& table, const char* name);
