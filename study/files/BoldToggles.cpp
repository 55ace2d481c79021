/*
 * Scans once, swapping each backslash-b pair for a bold tag and flipping a flag that picks the
 * opening or closing form next time.
 */
#include "study/files/BoldToggles.h"

String ConvertBoldToggles(const String& text)
{
    if (text.FindText("\\b") < 0)
        return text;
    String out;
    bool open = false;
    for (int i = 0; i < text.GetLength(); i++)
    {
        if (text[i] == '\\' && i + 1 < text.GetLength() && text[i + 1] == 'b')
        {
            out.AppendText(open ? "</B>" : "<B>");
            open = !open;
            i++;
            continue;
        }
        out.AppendChar(text[i]);
    }
    return out;
}
