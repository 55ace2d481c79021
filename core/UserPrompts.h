#pragma once

#include "core/text/String.h"

// The questions and warnings that the data engine puts to the person at the
// keyboard, installed from above as Service<UserPrompts>: the desktop
// programs show them in message boxes, a console tool prints them. The
// callers answer No and show nothing in server mode (core/ServerMode.h)
// before they get here.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A Yes/No question; true for Yes. With defaultNo the No button is the
    // default one (a question whose Yes loses something).
    virtual bool Ask(const String& text, bool defaultNo) = 0;
    virtual void ShowError(const String& text) = 0;
    virtual void ShowWarning(const String& text) = 0;
};
