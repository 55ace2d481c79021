/*
 * Builds the escaped text in one pass, putting out the pending run of plain bytes each time a byte
 * needs an escape and the last run at the end.
 */
#include "html/JsEscape.h"

#include <cstdio>

String EscapeJsString(const String& text)
{
    // Runs of bytes that need nothing are copied whole: pages escape every message of their checks.
    String result;
    const char* bytes = text.GetText();
    const int length = text.GetLength();
    int run = 0;
    for (int i = 0; i < length; ++i)
    {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and pass
        // the c < 0x20 test.
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const char* escaped = nullptr;
        char code[8];
        switch (c)
        {
        case '\\': escaped = "\\\\"; break;
        case '\'': escaped = "\\'"; break;
        case '"': escaped = "\\\""; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '\t': escaped = "\\t"; break;
        case '/':
            if (i > 0 && bytes[i - 1] == '<')
                escaped = "\\/";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                std::snprintf(code, sizeof code, "\\x%02X", c);
                escaped = code;
            }
        }
        if (escaped == nullptr)
            continue;
        result.AppendBytes(bytes + run, i - run);
        result.AppendText(escaped);
        // For "a'b", i = 1 puts out "a" and the escape, run becomes 2, and the final append adds
        // "b".
        run = i + 1;
    }
    result.AppendBytes(bytes + run, length - run);
    return result;
}
