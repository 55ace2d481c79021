#pragma once

#include "core/text/String.h"

// What a shortcut of the publishing wizard opens, read from its link and
// written back into it.
struct ShortcutChoice
{
    enum Action : int
    {
        Other = -1, // a link of another query, kept as it is
        Input = 0,
        Consult = 1,
        Modify = 2,
        Results = 3,
        Table = 4,
    };
    int action = Other;
    int format = 0;       // 0 HTML pages, 1 the applet
    bool modify = false;  // the consultation or table allows changes
    String element;       // the form's or view's name, or the table kind's number
};

// The choice a link makes (a study request, with or without its leading "?").
ShortcutChoice ReadShortcutLink(const String& link);
// The link of the choice; the link itself for an action of another query.
String MakeShortcutLink(const ShortcutChoice& choice, const String& link);
