/*
 * Declares the callbacks through which scripts reach the text, list and array functions, plus
 * three helpers on separators that C++ code can call directly. The callbacks share one signature,
 * so they can be stored in a table and called alike: the answer goes out through result, while the
 * returned int is an error code, as in the study built-ins, where BasicErrorNone is 0. The helpers
 * need no interpreter and no variants, only a String, and return their answer directly.
 */
#pragma once

#include "core/text/String.h"

// Forward declarations are enough, since the signatures use these classes only by reference and
// pointer; code that reads a variant needs the full class.
class Basic;
class BasicVariant;

// The text, list and array built-ins of the base language. Each is a
// BasicCallback: result first, then the arguments in source order; the names
// are the English ones, with the argument count where several entries share one.
namespace BasicTextFunctions
{
// The const fixes the pointers in the array, not the variants behind them: a write through
// arguments[0] would change the caller's variant, so answers belong in result.
int InList2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int InList3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Chr(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int NumWds(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int InStr2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int InStr3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int InStr4(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int LCase(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Left(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Len(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int LikeStr2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int LikeStr3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int LTrim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Mid2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Mid3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Replace3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Replace4(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Right(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int RTrim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Space(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Split(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Str1(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Str2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int StrComp2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int StrComp3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int StringFill(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Trim(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int UCase(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Val(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int WithList2(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int WithList3(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
int Bounds(Basic&, BasicVariant* result, BasicVariant* const* arguments, int count);
} // namespace BasicTextFunctions

// The trimming and word count of the built-ins, over WordSeparators.
String TrimSeparatorsLeft(const String& text);
// Takes a const reference and returns a String, so the caller's text stays as it was; trimming
// both ends means passing one helper's result to the other.
String TrimSeparatorsRight(const String& text);
int CountSeparatedWords(const String& text);
