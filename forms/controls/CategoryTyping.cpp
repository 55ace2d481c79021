/*
 * Turns typed characters into a 0-based category, holding at most one digit between calls.
 */
#include "forms/controls/CategoryTyping.h"

#include "platform/sys/SystemInfo.h"

CategoryTyping::Result CategoryTyping::Type(char c, bool twoDigits, int count, int& choice)
{
    if (c == ' ')
    {
        pending = -1;
        return Result::Cleared;
    }
    if (c < '0' || c > '9')
        return Result::Ignored;
    const int digit = c - '0';
    // With 25 categories, 1 and 2 wait for a second digit while 3 chooses category 2 at once; 0
    // waits whatever the count.
    if (pending < 0 && (twoDigits || count / 10 >= digit))
    {
        pending = digit;
        return Result::Pending;
    }
    const int number = pending < 0 ? digit : pending * 10 + digit;
    pending = -1;
    const int value = number - 1;
    if (value < 0 || value >= count)
    {
        platform::Beep();
        return Result::Beeped;
    }
    choice = value;
    return Result::Chosen;
}
