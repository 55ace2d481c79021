#pragma once

#include "core/UserPrompts.h"
#include "core/text/StdString.h"

#include <cstdio>

// Nobody can be asked from inside the companion libraries: the analysis
// program waits for them with its own window disabled. Questions answer No
// (the safe answer of every question the data engine asks: share a locked
// survey, replace unread answers, try a failed save again) and messages go to
// the error stream, as the headless message boxes do.
namespace talvekbridge
{

class QuietPrompts : public UserPrompts
{
public:
    bool Ask(const String& text, bool) override
    {
        Print("question", text);
        return false;
    }
    void ShowError(const String& text) override { Print("error", text); }
    void ShowWarning(const String& text) override { Print("warning", text); }

private:
    static void Print(const char* kind, const String& text)
    {
        const std::string bytes = ToStdString(text);
        std::fprintf(stderr, "talvek.so %s: %s\n", kind, bytes.c_str());
    }
};

} // namespace talvekbridge
