#pragma once

// The 35 error codes of the script language (0: none). Their messages are
// string-table texts (script/ScriptTexts.h, ErrorTextId); Basic::GetErrorText
// gives the text of a code.
enum BasicError : int
{
    BasicErrorNone = 0,
    BasicErrorNotMultiple = 1,
    BasicErrorCaseMismatch = 2,
    BasicErrorRankOutOfRange = 3,
    BasicErrorTooManyIterations = 4,
    BasicErrorWrongNextVariable = 5,
    BasicErrorArgumentCount = 6,
    BasicErrorNoSuchMember = 7,
    BasicErrorBooleanExpected = 8,
    BasicErrorDateExpected = 9,
    BasicErrorDecimalExpected = 10,
    BasicErrorDivisionByZero = 11,
    BasicErrorTypeMismatch = 12,
    BasicErrorIntegerExpected = 13,
    BasicErrorLogarithm = 14,
    BasicErrorLoopWithoutDo = 15,
    BasicErrorExitDoWithoutDo = 16,
    BasicErrorDoWithoutLoop = 17,
    BasicErrorForWithoutNext = 18,
    BasicErrorIfWithoutEndIf = 19,
    BasicErrorSelectWithoutEnd = 20,
    BasicErrorSurveyWithoutEnd = 21,
    BasicErrorNextWithoutFor = 22,
    BasicErrorExitForWithoutFor = 23,
    BasicErrorEndIfWithoutIf = 24,
    BasicErrorSelectMissing = 25,
    BasicErrorEndSurveyWithoutSurvey = 26,
    BasicErrorNumberExpected = 27,
    BasicErrorReadOnly = 28,
    BasicErrorSquareRoot = 29,
    BasicErrorOutOfMemory = 30,
    BasicErrorTextExpected = 31,
    BasicErrorSurveyOpen = 32,
    BasicErrorSyntax = 33,
    BasicErrorAccessDenied = 34,
    // Stopped from outside: cancelled by the user or out of its time.
    BasicErrorStopped = 35,
    BasicErrorCount = 35
};
