#pragma once

#include "core/text/String.h"

// The program's own version, written as the first line or top attribute of
// every file it saves. It stays above every threshold that a loader compares a
// file's version with, so that what this program writes is always read in the
// current layout; loaders decide by the version the file carries.
inline constexpr int ProgramVersionNumbers[4] = {6, 1, 0, 0};
inline constexpr const char* ProgramVersionText = "6.1.0.0";

// The version text, "a.b.c.d".
String GetFileVersion();
// The four numbers of the version text.
void GetFileVersionNumbers(int& a, int& b, int& c, int& d);

// A version text split at '.': its first four parts as integers, a missing
// part counting 0.
void ParseVersionNumbers(const String& text, int numbers[4]);
// Whether version is at least a.b.c.d, comparing the four numbers in order.
bool IsVersionAtLeast(const int version[4], int a, int b, int c, int d);
