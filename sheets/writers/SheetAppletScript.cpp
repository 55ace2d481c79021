// The applet markup handed to the page's script, which inserts it.
#include "sheets/Sheet.h"

#include "html/JsEscape.h"

// Splits the markup at its line breaks and joins the pieces as one concatenated script string, so
// the breaks themselves do not reach WriteAppletTag.
String Sheet::WriteAppletScript(const String& markup)
{
    Strings lines;
    int start = 0;
    // Runs one step past the end so that the text after the last break is added too.
    for (int i = 0; i <= markup.GetLength(); ++i)
    {
        if (i < markup.GetLength() && markup[i] != '\n')
            continue;
        int end = i;
        if (end > start && markup[end - 1] == '\r')
            --end;
        lines.AddString(markup.Mid(start, end - start));
        start = i + 1;
    }
    String out = "<script type=\"text/javascript\">\r\nWriteAppletTag(";
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const bool last = i == lines.GetCount() - 1;
        out += "'" + EscapeJsString(lines.GetAt(i)) + (last ? "');\r\n" : "' +\r\n");
    }
    out += "</script>\r\n";
    return out;
}
