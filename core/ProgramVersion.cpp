/*
 * Hands out the built-in version constants and turns a version text into four integers that can be
 * compared from the most significant down.
 */
#include "core/ProgramVersion.h"

#include "core/text/Variant.h"

String GetFileVersion()
{
    return String(ProgramVersionText);
}

void GetFileVersionNumbers(int& a, int& b, int& c, int& d)
{
    a = ProgramVersionNumbers[0];
    b = ProgramVersionNumbers[1];
    c = ProgramVersionNumbers[2];
    d = ProgramVersionNumbers[3];
}

void ParseVersionNumbers(const String& text, int numbers[4])
{
    int start = 0;
    for (int i = 0; i < 4; i++)
    {
        if (start > text.GetLength())
        {
            numbers[i] = 0;
            continue;
        }
        int dot = text.FindChar('.', start);
        int end = dot < 0 ? text.GetLength() : dot;
        numbers[i] = Variant(text.Mid(start, end - start)).ToInt();
        // With no dot left, start passes the length, so the remaining parts become 0: "6.1" gives
        // 6, 1, 0, 0.
        start = dot < 0 ? text.GetLength() + 1 : dot + 1;
    }
}

bool IsVersionAtLeast(const int version[4], int a, int b, int c, int d)
{
    const int wanted[4] = {a, b, c, d};
    // The first differing number decides; the last one settles a tie.
    for (int i = 0; i < 3; i++)
        if (version[i] != wanted[i])
            return version[i] > wanted[i];
    return version[3] >= wanted[3];
}
