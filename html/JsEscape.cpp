#include "html/JsEscape.h"

#include <cstdio>

String EscapeJsString(const String& text)
{
    String result;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c)
        {
        case '\\': result += "\\\\"; break;
        case '\'': result += "\\'"; break;
        case '"': result += "\\\""; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '/':
            result += (i > 0 && text[i - 1] == '<') ? "\\/" : "/";
            break;
        default:
            if (c < 0x20 || c == 0x7F)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", c);
                result += escape;
            }
            else
                result += static_cast<char>(c);
        }
    }
    return result;
}
