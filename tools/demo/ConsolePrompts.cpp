#include "tools/demo/ConsolePrompts.h"

#include <cstdio>

namespace
{

// The terminal speaks UTF-8; the program's texts are code-page bytes.
void Print(const char* kind, const String& text, const char* answer)
{
    std::fprintf(stderr, "[%s] %s%s\n", kind, text.ToUTF8().GetText(), answer);
}

} // namespace

bool ConsolePrompts::Ask(const String& text, bool)
{
    Print("question", text, " -> Non");
    return false;
}

void ConsolePrompts::ShowError(const String& text) { Print("error", text, ""); }

void ConsolePrompts::ShowWarning(const String& text) { Print("warning", text, ""); }
