/*
 * Looks up interface texts by number with a French fallback, and fills the "%s" places of a note
 * from a list of values.
 */
#include "objects/results/ResultsTexts.h"

#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"

String ResultsText(int id, const char* french)
{
    const String text = StringID(id);
    return text.IsEmpty() ? InterfaceText(french) : text;
}

String FillNoteText(const String& format, const std::vector<String>& values)
{
    String out;
    std::size_t next = 0;
    for (int i = 0; i < format.GetLength(); ++i)
    {
        // Other "%" signs, including one at the very end, are copied unchanged.
        if (format[i] == '%' && i + 1 < format.GetLength() && format[i + 1] == 's')
        {
            out += next < values.size() ? values[next++] : String();
            ++i;
        }
        else
            out += String(format[i], 1);
    }
    return out;
}
